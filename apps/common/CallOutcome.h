#pragma once
// What a call into the plug-in came to, beside its return value: the
// plug-in says why something failed only in the output facility, so the
// error lines it wrote during the call are the call's reason.

#include <string>
#include <vector>

namespace NHdl {

struct SCallOutcome {
    std::vector<std::string> errors;  // the error lines, in order, as shown
    int lines = 0;                    // every line the plug-in wrote

    bool failed() const { return !errors.empty(); }
    // The first error line, or empty.
    std::string reason() const { return errors.empty() ? std::string() : errors.front(); }
    // The first error line that names the file and the line (as both
    // simulators' refusals of a breakpoint do: "... at line 3 of
    // ".../counter.vhd""), taken out of the list; empty when none does.
    std::string takeReasonAbout(const std::string& fileName, int line);
};

} // namespace NHdl
