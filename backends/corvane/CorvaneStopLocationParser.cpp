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

std::vector<std::string> stopLocationMarkers() { return {kStopMarker, kLineMarker}; }

SSourceLocation parseStopLocation(const std::string& reply)
{
    SSourceLocation invalid;
    const std::string::size_type stop = reply.find(kStopMarker);
    if (stop == std::string::npos)
        return invalid;
    const std::string rest = reply.substr(stop + std::string(kStopMarker).size());
    const std::string::size_type fileEnd = rest.find(kLineMarker);
    if (fileEnd == std::string::npos)
        return invalid;

    // The number comes from the first " line " of the whole reply, the file
    // from behind the marker: the program prints the marker first, so both
    // normally name the same place.
    const std::string::size_type lineMarker = reply.find(kLineMarker);
    if (lineMarker == std::string::npos)
        return invalid;
    const std::string tail = reply.substr(lineMarker);

    SSourceLocation result;
    result.file = rest.substr(0, fileEnd);
    const sc::parse_info<std::string::const_iterator> info = sc::parse(
        tail.begin(), tail.end(),
        sc::str_p(kLineMarker) >> sc::int_p[sc::assign_a(result.line)] >> *sc::anychar_p);
    result.valid = info.full;
    return result;
}

} // namespace corvane
} // namespace NHdl
