# Set-up and everyday commands. Each target installs the Debian packages it
# needs when they are missing, then drives CMake in build/.

BUILD_DIR ?= build
# Jobs for the build and the tests: `make -j N` or JOBS=N; one a core
# without either. Expanded in the recipes, where MAKEFLAGS holds the -j
# of the command line.
JOBS ?= $(or $(patsubst -j%,%,$(filter -j%,$(MAKEFLAGS))),$(shell nproc 2>/dev/null || echo 2))
CMAKE_FLAGS ?=
# CMake's own make runs as a top-level make with the job count it is
# given: outside this make's job server and without its Entering/Leaving
# directory lines.
CMAKE_BUILD = env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL cmake --build

# ghdl and iverilog: the reference simulators the tests compare the
# stand-ins with (tests/reference).
BUILD_PACKAGES = ca-certificates cmake g++ make libboost-dev libgtest-dev libgmock-dev libbenchmark-dev libreadline-dev nlohmann-json3-dev python3 tcl ghdl iverilog

.PHONY: all build test test-sanitize demo bench deps clean docs package package-deb package-windows

all: build

# Commands the tests need, with the Debian package that brings each where
# the command is missing (Node.js and npm drive trel-dap as a real client).
BUILD_COMMANDS = node:nodejs npm:npm

deps:
	@scripts/ensure-packages $(BUILD_PACKAGES)
	@scripts/ensure-commands $(BUILD_COMMANDS)

$(BUILD_DIR)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)

build: deps $(BUILD_DIR)/CMakeCache.txt
	$(CMAKE_BUILD) $(BUILD_DIR) -j $(JOBS)

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

SANITIZE_DIR ?= build-sanitize
test-sanitize: deps
	cmake -S . -B $(SANITIZE_DIR) -DTREL_SANITIZE=ON -DTREL_BUILD_BENCH=OFF $(CMAKE_FLAGS)
	$(CMAKE_BUILD) $(SANITIZE_DIR) -j $(JOBS)
	cd $(SANITIZE_DIR) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# Quiet until the walk-through starts: the build's output goes to a log
# file, shown only when the build fails.
DEMO_LOG = $(BUILD_DIR)/demo-build.log
demo: deps
	@mkdir -p $(BUILD_DIR)
	@echo "Building into $(BUILD_DIR) (output in $(DEMO_LOG)) ..."
	@{ cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS) && $(CMAKE_BUILD) $(BUILD_DIR) -j $(JOBS); } >$(DEMO_LOG) 2>&1 \
	    || { cat $(DEMO_LOG); echo "demo: the build failed; its output is above and in $(DEMO_LOG)" >&2; exit 1; }
	@scripts/demo $(BUILD_DIR)

bench: build
	scripts/bench $(BUILD_DIR)

# The API documentation of the interface headers: Doxygen into
# $(BUILD_DIR)/docs/html; any warning fails.
docs: deps $(BUILD_DIR)/CMakeCache.txt
	@scripts/ensure-packages doxygen
	$(CMAKE_BUILD) $(BUILD_DIR) --target docs

# The Debian packages trel-runtime, trel-dev and trel-tools from the build
# in $(BUILD_DIR), checked (scripts/check-packages), and the ZIP of the
# Windows build in $(WINDOWS_DIR). Both build folders are reused as they
# are; only what is out of date is built.
PACKAGE_TOOLS = dpkg-dev file lintian
package: package-deb package-windows

package-deb: build docs
	@scripts/ensure-packages $(PACKAGE_TOOLS)
	cd $(BUILD_DIR) && cpack -G DEB
	scripts/check-packages $(BUILD_DIR)

package-windows: windows
	@scripts/ensure-packages doxygen
	$(CMAKE_BUILD) $(WINDOWS_DIR) --target docs
	cd $(WINDOWS_DIR) && cpack -G ZIP
	scripts/check-windows-package $(WINDOWS_DIR)

clean: windows-clean
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR)

# Fuzzing of the reply parsers: make fuzz [FUZZ_SECONDS=60] [FUZZ_JOBS=4] [FUZZ_TARGETS="..."], make fuzz-corpus
include mk/stress.mk

# The Windows build: make windows, make test-windows (32-bit MinGW-w64, tests under Wine)
include mk/windows.mk
