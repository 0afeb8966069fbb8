// The entry libFuzzer calls. TREL_FUZZ_TARGET names the row this program
// runs; it is set per program by the build.

#include "FuzzTarget.h"

#include <cstdint>
#include <cstring>

#ifndef TREL_FUZZ_TARGET
#error "TREL_FUZZ_TARGET must name a fuzz target"
#endif

namespace {

// Walks the groups in the order listed and returns the first row whose name matches exactly, so of
// two rows with one name only the earlier can run.
void (*findTarget())(const std::string&)
{
    using NHdl::fuzz::SFuzzTarget;
    const std::vector<SFuzzTarget>* groups[] = {&NHdl::fuzz::corvaneTargets(), &NHdl::fuzz::shellTargets(),
                                                &NHdl::fuzz::utilityTargets(), &NHdl::fuzz::exchangeTargets(),
                                                &NHdl::fuzz::dapTargets()};
    for (const std::vector<SFuzzTarget>* group : groups)
        for (const SFuzzTarget& target : *group)
            if (std::strcmp(target.name, TREL_FUZZ_TARGET) == 0)
                return target.run;
    // An unknown name ends the program on its first input, so a misspelt target can't pass as a
    // run that found nothing.
    std::fprintf(stderr, "no fuzz target named %s\n", TREL_FUZZ_TARGET);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Looked up on the first call only; later inputs reuse the pointer.
    static void (*const run)(const std::string&) = findTarget();
    run(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
