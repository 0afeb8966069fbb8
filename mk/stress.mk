# Fuzzing of the reply parsers, included by the top-level Makefile.
#
#   make fuzz                      every target, FUZZ_SECONDS (60) each
#   make fuzz FUZZ_SECONDS=600     longer
#   make fuzz FUZZ_TARGETS="corvane_time shell_value"
#   make fuzz-corpus               re-collect seeds from the tests' replies
#
# A separate clang build in $(FUZZ_DIR) with -fsanitize=fuzzer,address,
# undefined; fails on any crash, leak, sanitizer report, broken property
# or hang (fuzz/run-fuzz).

FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 4
FUZZ_TARGETS ?=
FUZZ_PACKAGES = clang-14 libclang-rt-14-dev cmake make libboost-dev nlohmann-json3-dev python3

.PHONY: fuzz fuzz-build fuzz-deps fuzz-corpus clean-fuzz

fuzz-deps:
	@scripts/ensure-packages $(FUZZ_PACKAGES)

fuzz-build: fuzz-deps
	cmake -S fuzz -B $(FUZZ_DIR) -DCMAKE_CXX_COMPILER=clang++-14
	$(CMAKE_BUILD) $(FUZZ_DIR) -j $(JOBS)

fuzz: fuzz-build
	FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_JOBS=$(FUZZ_JOBS) fuzz/run-fuzz $(FUZZ_DIR) $(FUZZ_TARGETS)

fuzz-corpus:
	fuzz/collect_corpus.py

clean-fuzz:
	rm -rf $(FUZZ_DIR)
