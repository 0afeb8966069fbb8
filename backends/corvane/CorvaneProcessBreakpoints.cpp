// Back end A: source-line breakpoints. Setting takes two exchanges: "bp"
// itself, whose answer is only searched for an error, and "bp -query",
// which reports the number that "bd" takes later.

#include "backends/corvane/CorvaneProcess.h"

#include "backends/corvane/CorvaneCommandText.h"
#include "backends/corvane/CorvaneParsers.h"

namespace NHdl {

SBreakpointInfo CCorvaneProcess::setBreakpoint(const SFileLine& place)
{
    const SBreakpointInfo unset;
    const std::string where = corvane::bareWord(place.file) + " " + std::to_string(place.line);
    std::string reply;
    // The answer has no room for the program's reason ("No statement at
    // line 33"): it goes to the output window.
    if (!queryAccepted("bp " + where, reply))
        return unset;
    if (!query("bp -query " + where, reply))
        return unset;
    return corvane::parseBreakpointQuery(reply);
}

bool CCorvaneProcess::deleteBreakpoint(int number)
{
    std::string reply;
    return queryAccepted("bd " + std::to_string(number), reply);
}

} // namespace NHdl
