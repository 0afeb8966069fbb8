// The breakpoint as the program registered it:
//   bp -query /work/cpu.vhd 42
//   # 1 0 /work/cpu.vhd 42 1
//   >
// Of the four integers only the line after the file and the number at the
// end are kept; the number is what "bd" takes.

#include "backends/corvane/CorvaneParsers.h"

#include <boost/spirit/include/classic.hpp>

namespace NHdl {
namespace corvane {

namespace sc = boost::spirit::classic;

SBreakpointInfo parseBreakpointQuery(const std::string& reply)
{
    SBreakpointInfo result;
    const std::vector<std::string> lines = replyLines(reply);
    if (lines.empty())
        return result;
    const std::string& line = lines.front();

    const sc::chset<char> fileChars("a-zA-Z0-9@:<>_./\\");
    const sc::parse_info<std::string::const_iterator> info = sc::parse(
        line.begin(), line.end(),
        sc::str_p("# ") >> sc::int_p >> +sc::space_p >> sc::int_p >> +sc::space_p
            >> (+fileChars)[sc::assign_a(result.file)] >> +sc::space_p
            >> sc::int_p[sc::assign_a(result.line)] >> +sc::space_p
            >> sc::int_p[sc::assign_a(result.number)]
            >> *sc::anychar_p);
    result.valid = info.full;
    return result;
}

} // namespace corvane
} // namespace NHdl
