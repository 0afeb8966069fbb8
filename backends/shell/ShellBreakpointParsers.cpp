#include "backends/shell/ShellParsers.h"

#include "backends/shell/ShellGrammarSupport.h"

namespace NHdl {
namespace shell {

using namespace boost::spirit::classic;

namespace {

// The file is quoted and the quote ends its line: a quote inside the name
// is the name's.
bool parseBreakpointReply(const std::string& reply, const char* action, SBreakpointInfo& info)
{
    const auto closing = ch_p('\'') >> (eol_p | end_p);
    return parseWhole(reply, str_p("Breakpoint (") >> int_p[assign_a(info.number)] >> str_p(action)
                                 >> int_p[assign_a(info.line)] >> str_p(" of '")
                                 >> (+(textSet() - closing))[append_text(info.file)] >> closing >> rest());
}

} // namespace

// Breakpoint (3) set at line 12 of 'c:/w/a.vhd'
SBreakpointInfo parseBreakpointSet(const std::string& reply)
{
    SBreakpointInfo info;
    // Numbers are stored during the match, so they may be set although valid is false.
    info.valid = parseBreakpointReply(reply, ") set at line ", info);
    return info;
}

// Breakpoint (3) removed at line 12 of 'c:/w/a.vhd'
bool parseBreakpointRemoved(const std::string& reply)
{
    SBreakpointInfo info;
    return parseBreakpointReply(reply, ") removed at line ", info);
}

} // namespace shell
} // namespace NHdl
