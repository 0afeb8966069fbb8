#include "backends/shell/ShellParsers.h"

#include "backends/shell/ShellGrammarSupport.h"

#include <algorithm>

namespace NHdl {
namespace shell {

using namespace boost::spirit::classic;

// Hit breakpoint at line 12 of c:/work/top.vhd, process p1
// Break at line 12 of c:/work/top.vhd, process p1 at 40 ns
// The second is a run the break event stopped: the shell names its place
// as well, and the run's own report takes it from here.
std::vector<std::string> runStopMarkers() { return {"Hit breakpoint", "Break at line "}; }

SSourceLocation parseRunStop(const std::string& reply)
{
    SSourceLocation result;
    // Only the shell's own report counts: the first line that begins with
    // one of its forms (a design's message that holds the words does not).
    std::string::size_type at = std::string::npos;
    for (std::string::size_type line = 0; line < reply.size();) {
        if (reply.compare(line, 14, "Hit breakpoint") == 0 || reply.compare(line, 14, "Break at line ") == 0) {
            at = line;
            break;
        }
        const std::string::size_type end = reply.find_first_of("\r\n", line);
        if (end == std::string::npos)
            break;
        line = end + 1;
    }
    if (at == std::string::npos)
        return result;
    const std::string text = reply.substr(at);
    // The file ends where ", process " begins; a report without it ends
    // the file at its first comma, as it always did.
    const auto head = (str_p("Hit breakpoint at line ") | str_p("Break at line ")) >> int_p[assign_a(result.line)]
        >> str_p(" of ");
    result.valid = parseWhole(text, head >> (+(textSet() - str_p(", process ")))[append_text(result.file)]
                                         >> str_p(", process ") >> rest());
    if (!result.valid) {
        result.file.clear();
        result.valid = parseWhole(text, head >> (+(textSet() - ch_p(',')))[append_text(result.file)] >> ch_p(',')
                                             >> rest());
    }
    return result;
}

// At line 7, file 'a.vhd' [Break at top:u1]
SBoolStrIntStr parseLocation(const std::string& reply)
{
    SBoolStrIntStr result;
    result.valid = parseWhole(reply,
                              str_p("At line ") >> int_p[assign_a(result.line)] >> str_p(", file '")
                                  >> (+(textSet() - str_p("' [Break at ")))[append_text(result.file)]
                                  >> str_p("' [Break at ")
                                  >> (+chset_p(kScopeSet))[append_text(result.scope)] >> ch_p(']') >> rest());
    return result;
}

// At line 21, file 'c:/w/pkg.vhd' [Break at top:u1:p1:incr]
// At line 14, file 'c:/w/top.vhd' [Break at top:u1:p1]
std::vector<SBoolStrIntStr> parseCallStack(const std::string& reply)
{
    std::vector<SBoolStrIntStr> frames;
    SBoolStrIntStr frame;
    const auto frameLine = (str_p("At line ")[clear_a(frame.file)][clear_a(frame.scope)] >> int_p[assign_a(frame.line)]
                            >> str_p(", file '") >> (+(textSet() - str_p("' [Break at ")))[append_text(frame.file)]
                            >> str_p("' [Break at ") >> (+chset_p(kScopeSet))[append_text(frame.scope)] >> ch_p(']')
                            >> *space_p)[push_back_a(frames, frame)];
    parsePrefix(reply, +frameLine);
    return frames;
}

// Current Simulation Time is 100 ns. Current Simulation Cycle is {3}.
SCurrentTime parseCurrentTime(const std::string& reply)
{
    SCurrentTime result;
    const std::size_t at = reply.find("Current Simulation");
    if (at == std::string::npos)
        return result;
    const std::string text = reply.substr(at);
    result.valid = parseWhole(text,
                              str_p("Current Simulation Time is ") >> (+chset_p(kTimeSet))[append_text(result.time)]
                                  >> *space_p >> (+chset_p(kTimeSet))[append_text(result.unit)] >> ch_p('.')
                                  >> *space_p >> str_p("Current Simulation Cycle is {")
                                  >> (+chset_p(kTimeSet))[append_text(result.delta)] >> str_p("}.") >> rest());
    return result;
}

} // namespace shell
} // namespace NHdl
