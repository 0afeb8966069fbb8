// Where a run or a step stopped:
//   run -all
//   # Stopped at /work/cpu.vhd line 42
//   >

#include "backends/corvane/CorvaneParsers.h"

#include <boost/spirit/include/classic.hpp>

namespace NHdl {
namespace corvane {

namespace sc = boost::spirit::classic;

namespace {

const char* const kStopMarker = "# Stopped at ";
const char* const kLineMarker = " line ";

} // namespace

std::vector<std::string> stopLocationMarkers() { return {kStopMarker}; }

// Only the program's own report counts: a line that begins with the marker
// (a design's message that holds the words is indented or prefixed). The
// file runs from the marker to the last " line " of that line, so that a
// folder named "my line 2" stays in it; the number follows.
SSourceLocation parseStopLocation(const std::string& reply)
{
    SSourceLocation invalid;
    const std::string marker = kStopMarker;
    std::string::size_type stop = reply.find(marker);
    while (stop != std::string::npos && stop > 0 && reply[stop - 1] != '\n' && reply[stop - 1] != '\r')
        stop = reply.find(marker, stop + 1);
    if (stop == std::string::npos)
        return invalid;
    const std::string::size_type from = stop + marker.size();
    const std::string::size_type lineEnd = reply.find_first_of("\r\n", from);
    const std::string line = reply.substr(from, lineEnd == std::string::npos ? std::string::npos : lineEnd - from);
    const std::string::size_type fileEnd = line.rfind(kLineMarker);
    if (fileEnd == std::string::npos || fileEnd == 0)
        return invalid;
    const std::string tail = line.substr(fileEnd);

    SSourceLocation result;
    result.file = line.substr(0, fileEnd);
    const sc::parse_info<std::string::const_iterator> info = sc::parse(
        tail.begin(), tail.end(),
        sc::str_p(kLineMarker) >> sc::int_p[sc::assign_a(result.line)] >> *sc::anychar_p);
    result.valid = info.full;
    return result;
}

} // namespace corvane
} // namespace NHdl
