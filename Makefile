# Set-up and everyday commands. Each target installs the Debian packages it
# needs when they are missing, then drives CMake in build/.

BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

BUILD_PACKAGES = cmake g++ make libboost-dev libgtest-dev libgmock-dev libbenchmark-dev
DEMO_PACKAGES = libreadline-dev

.PHONY: all build test demo bench deps clean

all: build

deps:
	@scripts/ensure-packages $(BUILD_PACKAGES)

$(BUILD_DIR)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)

build: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

demo: deps
	@scripts/ensure-packages $(DEMO_PACKAGES)
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR) -j $(JOBS)
	scripts/demo $(BUILD_DIR)

bench: build
	scripts/bench $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR)
