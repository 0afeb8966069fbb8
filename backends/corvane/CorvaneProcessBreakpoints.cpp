// Back end A: source-line breakpoints. Setting takes two exchanges: "bp"
// itself, whose answer is only searched for an error, and "bp -query",
// which reports the number that "bd" takes later.

#include "backends/corvane/CorvaneProcess.h"

#include "backends/corvane/CorvaneParsers.h"

namespace NHdl {

namespace {

const char* const kErrorMarker = "** Error";

} // namespace

SBreakpointInfo CCorvaneProcess::setBreakpoint(const SFileLine& place)
{
    const SBreakpointInfo unset;
    const std::string where = place.file + " " + std::to_string(place.line);
    std::string reply;
    if (!query("bp " + where, reply) || reply.find(kErrorMarker) != std::string::npos)
        return unset;
    if (!query("bp -query " + where, reply))
        return unset;
    return corvane::parseBreakpointQuery(reply);
}

bool CCorvaneProcess::deleteBreakpoint(int number)
{
    std::string reply;
    if (!query("bd " + std::to_string(number), reply))
        return false;
    return reply.find(kErrorMarker) == std::string::npos;
}

} // namespace NHdl
