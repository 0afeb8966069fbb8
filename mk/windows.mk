# The Windows build: the plug-in and everything around it cross-built for
# 32-bit Windows with MinGW-w64 into build-windows/, tests run under Wine
# with no display. Included by the top-level Makefile.
#
#   make windows        installs what is missing, cross-builds GoogleTest,
#                       configures and builds everything, checks the exports
#   make test-windows   the above, then every test under Wine through ctest

WINDOWS_DIR ?= build-windows
WINDOWS_JOBS ?= $(JOBS)
WINDOWS_CMAKE_FLAGS ?=

WINDOWS_PACKAGES = cmake make g++-mingw-w64-i686-posix mingw-w64-i686-dev libboost-dev nlohmann-json3-dev googletest wine wine32:i386
WINDOWS_TOOLCHAIN = $(CURDIR)/cmake/toolchain-i686-w64-mingw32.cmake
WINDOWS_ABS = $(abspath $(WINDOWS_DIR))
WINDOWS_DEPS = $(WINDOWS_ABS)/deps
WINDOWS_RUN = $(CURDIR)/scripts/wine-run;$(WINDOWS_ABS)
MINGW_RUNTIME_DIRS = $(wildcard /usr/lib/gcc/i686-w64-mingw32/*-posix) /usr/i686-w64-mingw32/lib

# Included before the first rule of the including Makefile, this file must
# not become its default goal.
ifeq ($(.DEFAULT_GOAL),)
.DEFAULT_GOAL := all
endif

.PHONY: windows windows-build test-windows windows-deps windows-clean

windows-deps:
	@if ! dpkg --print-foreign-architectures | grep -qx i386; then \
	    echo "Adding the i386 architecture for 32-bit Wine"; \
	    if [ "$$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi; \
	    $$SUDO dpkg --add-architecture i386; \
	fi
	@scripts/ensure-packages $(WINDOWS_PACKAGES)

# GoogleTest from the Debian sources, built by the cross compiler.
$(WINDOWS_DEPS)/.gtest-ready: | windows-deps
	cmake -S /usr/src/googletest -B $(WINDOWS_ABS)/googletest \
	    -DCMAKE_TOOLCHAIN_FILE=$(WINDOWS_TOOLCHAIN) -DCMAKE_BUILD_TYPE=Release \
	    -DCMAKE_INSTALL_PREFIX=$(WINDOWS_DEPS) -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
	$(CMAKE_BUILD) $(WINDOWS_ABS)/googletest -j $(WINDOWS_JOBS)
	cmake --install $(WINDOWS_ABS)/googletest
	@touch $@

# Boost is header-only here: an include folder with nothing but a link, so
# the cross compiler never sees the build machine's /usr/include.
$(WINDOWS_DEPS)/boost-include/boost: | windows-deps
	mkdir -p $(WINDOWS_DEPS)/boost-include
	ln -sfn /usr/include/boost $@

# The same for the JSON headers trel-dap uses.
$(WINDOWS_DEPS)/json-include/nlohmann: | windows-deps
	mkdir -p $(WINDOWS_DEPS)/json-include
	ln -sfn /usr/include/nlohmann $@

$(WINDOWS_DIR)/CMakeCache.txt: $(WINDOWS_DEPS)/.gtest-ready $(WINDOWS_DEPS)/boost-include/boost $(WINDOWS_DEPS)/json-include/nlohmann
	cmake -S . -B $(WINDOWS_DIR) -DCMAKE_TOOLCHAIN_FILE=$(WINDOWS_TOOLCHAIN) \
	    -DTREL_WINDOWS_DEPS=$(WINDOWS_DEPS) "-DTREL_WINE_RUNNER=$(WINDOWS_RUN)" \
	    -DTREL_BUILD_BENCH=OFF $(WINDOWS_CMAKE_FLAGS)

# The build alone; both targets below run their tests in one Wine session.
windows-build: windows-deps $(WINDOWS_DIR)/CMakeCache.txt
	@mkdir -p $(WINDOWS_DIR)/bin
	@# The compiler's runtime DLLs beside our programs, before any test
	@# program is run for its list of tests.
	@for dll in libstdc++-6.dll libgcc_s_dw2-1.dll libwinpthread-1.dll; do \
	    for dir in $(MINGW_RUNTIME_DIRS); do \
	        if [ -f $$dir/$$dll ]; then cp -u $$dir/$$dll $(WINDOWS_DIR)/bin/; break; fi; \
	    done; \
	done
	$(CMAKE_BUILD) $(WINDOWS_DIR) -j $(WINDOWS_JOBS)

# One Wine server for all the Windows programs a ctest run lists and runs
# (scripts/wine-session), ended after the run whatever its outcome.
WINE_SESSION = $(CURDIR)/scripts/wine-session $(WINDOWS_ABS)

windows: windows-build
	@# trel.dll exports ITrelFactory and nothing else (objdump -p, nm).
	cd $(WINDOWS_DIR) && $(WINE_SESSION) ctest -R '^windows_dll_exports$$' --output-on-failure -V

# Not run there: the test programs declared with the label not-under-wine
# (Ctrl+C typed into the simulator's window, which Wine without a display
# does not have, and a session whose run never ends under Wine); those
# labelled posix-only (shell-script launchers, signals and process groups,
# POSIX file names compared as text, UTF-8 folder names, a semaphore that
# outlives its name) are not even built for Windows. The labels are set
# where each program is declared (cmake/TrelTesting.cmake says what they
# mean). The export check above is one of the tests run here.
WINDOWS_TEST_EXCLUDE_LABELS = posix-only|not-under-wine

test-windows: windows-build
	cd $(WINDOWS_DIR) && $(WINE_SESSION) ctest --output-on-failure -j $(WINDOWS_JOBS) -LE '$(WINDOWS_TEST_EXCLUDE_LABELS)'

windows-clean:
	rm -rf $(WINDOWS_DIR)
