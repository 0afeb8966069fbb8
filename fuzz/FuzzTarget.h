#pragma once
// One fuzz target: a name and the function that feeds it one input. Every
// target program links all of them and picks its own by the name it was
// built with, so adding a parser to the fuzzing is one table row.

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace NHdl {
namespace fuzz {

struct SFuzzTarget {
    const char* name;
    void (*run)(const std::string& input);
};

// The rows of each group of targets.
const std::vector<SFuzzTarget>& corvaneTargets();
const std::vector<SFuzzTarget>& shellTargets();
const std::vector<SFuzzTarget>& utilityTargets();
const std::vector<SFuzzTarget>& exchangeTargets();
const std::vector<SFuzzTarget>& dapTargets();

// Functions of several texts take them from one input: the parts between
// NUL bytes, as many as asked; the last part keeps any further NULs, and
// missing parts are empty. A reply never holds a NUL (the child process
// drops them), so the seeds stay readable texts.
inline std::vector<std::string> splitArguments(const std::string& input, std::size_t count)
{
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (parts.size() + 1 < count) {
        const std::string::size_type nul = input.find('\0', start);
        if (nul == std::string::npos)
            break;
        parts.push_back(input.substr(start, nul - start));
        start = nul + 1;
    }
    parts.push_back(start <= input.size() ? input.substr(start) : std::string());
    parts.resize(count);
    return parts;
}

// A broken property is a finding like a crash: print it and abort, so that
// libFuzzer keeps the input.
[[noreturn]] inline void propertyFailed(const char* what, const char* file, int line)
{
    std::fprintf(stderr, "fuzz property broken at %s:%d: %s\n", file, line, what);
    std::abort();
}

// Keeps the optimiser from dropping a result that is only looked at.
inline void consume(std::size_t value)
{
    static volatile std::size_t sink;
    sink = sink + value;
}

} // namespace fuzz
} // namespace NHdl

#define TREL_FUZZ_CHECK(condition)                                                                  \
    do {                                                                                            \
        if (!(condition))                                                                           \
            ::NHdl::fuzz::propertyFailed(#condition, __FILE__, __LINE__);                           \
    } while (0)
