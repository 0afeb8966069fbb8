// The breakpoint as the program registered it:
//   bp -query /work/cpu.vhd 42
//   # 1 0 /work/cpu.vhd 42 1
//   >
// Of the four integers only the line after the file and the number at the
// end are kept; the number is what "bd" takes. The file may hold blanks:
//   # 1 0 /home/me/my designs-2 (copy)/a.vhd 42 1

#include "backends/corvane/CorvaneGrammarSupport.h"
#include "backends/corvane/CorvaneParsers.h"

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

    // Every character is a file character, and so is a blank, except where
    // the two integers after the file begin: blanks, an integer, blanks,
    // an integer, then a blank or the end of the line. "/w/rev 2 4/a.vhd
    // 27 1" is thus one file, and so is "/w/50% done/it's.vhd 3 1".
    const sc::chset<char> fileChars = textChars(" ");
    const auto tail = +sc::space_p >> sc::int_p >> +sc::space_p >> sc::int_p >> (sc::space_p | sc::end_p);
    const auto head = sc::str_p("# ") >> sc::int_p >> +sc::space_p >> sc::int_p >> +sc::space_p;
    SBreakpointInfo read;
    const auto file = +fileChars >> *((+sc::ch_p(' ') >> +fileChars) - tail);
    const auto withBlanks = head >> file[sc::assign_a(read.file)]
        >> +sc::space_p >> sc::int_p[sc::assign_a(read.line)] >> +sc::space_p
        >> sc::int_p[sc::assign_a(read.number)] >> *sc::anychar_p;
    if (sc::parse(line.begin(), line.end(), withBlanks).full) {
        read.valid = true;
        return read;
    }
    // A line the rule above does not take is read as it always was (a
    // file without blanks, and the number may run into the text after it),
    // so that no answer read before is lost.
    const sc::chset<char> plainFileChars = textChars(" ");
    const sc::parse_info<std::string::const_iterator> info = sc::parse(
        line.begin(), line.end(),
        head >> (+plainFileChars)[sc::assign_a(result.file)] >> +sc::space_p
            >> sc::int_p[sc::assign_a(result.line)] >> +sc::space_p
            >> sc::int_p[sc::assign_a(result.number)] >> *sc::anychar_p);
    result.valid = info.full;
    return result;
}

} // namespace corvane
} // namespace NHdl
