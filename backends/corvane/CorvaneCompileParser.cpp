// The compiler's answer:
//   dask -93 -work "work" "/work/hdl/bad.vhd"
//   # ** Error: /work/hdl/bad.vhd(12): near "end": syntax error
//   # ** Error: dask failed.
//   dask failed
//   >
// Error lines get the jump-to-source markup of the compiled file.

#include "backends/corvane/CorvaneGrammarSupport.h"
#include "backends/corvane/CorvaneParsers.h"

namespace NHdl {
namespace corvane {

namespace sc = boost::spirit::classic;

bool parseCompilerErrorLine(const std::string& line, int& lineNumber)
{
    // A parenthesis belongs to the file unless "(<line>):" begins there:
    // /w/a (copy)/x.vhd(12): ...
    const sc::chset<char> fileChars = textChars("\"");
    const auto place = sc::ch_p('(') >> sc::int_p >> sc::str_p("):");
    int parsed = 0;
    const sc::parse_info<std::string::const_iterator> info = sc::parse(
        line.begin(), line.end(),
        sc::str_p("# ** Error: ") >> !sc::ch_p('"') >> +(fileChars - place) >> !sc::ch_p('"')
            >> sc::ch_p('(') >> sc::int_p[sc::assign_a(parsed)] >> sc::str_p("):")
            >> *sc::anychar_p);
    if (!info.full)
        return false;
    lineNumber = parsed;
    return true;
}

bool isCompilerFailureLine(const std::string& line)
{
    return sc::parse(line.begin(), line.end(), sc::str_p("dask failed") >> *sc::anychar_p).full;
}

bool compileReplyHasErrors(const std::string& reply) { return reply.find("** Error") != std::string::npos; }

std::string dialectOption(const std::string& dialect)
{
    if (dialect == "VHDL87")
        return " -87";
    if (dialect == "VHDL93")
        return " -93";
    if (dialect == "VHDL2002")
        return " -2002";
    return std::string();
}

namespace {

// Every run of line feeds and carriage returns ends a line; empty lines
// vanish.
std::vector<std::string> nonEmptyLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    while (start < text.size()) {
        const std::string::size_type begin = text.find_first_not_of("\r\n", start);
        if (begin == std::string::npos)
            break;
        std::string::size_type end = text.find_first_of("\r\n", begin);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(begin, end - begin));
        start = end;
    }
    return lines;
}

} // namespace

std::vector<SOutputLine> compileOutputLines(const std::string& reply, const std::string& compiledFile)
{
    std::vector<SOutputLine> out;
    const std::vector<std::string> lines = nonEmptyLines(reply);
    // The first line is the program's echo of the command, the last the
    // prompt.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        SOutputLine shown;
        int lineNumber = 0;
        if (parseCompilerErrorLine(line, lineNumber)) {
            shown.text = fileLineMarkup(line, compiledFile, lineNumber);
        } else if (isCompilerFailureLine(line)) {
            shown.style = SOutputLine::error;
            shown.text = line;
        } else if (i + 1 == lines.size()) {
            continue;
        } else {
            shown.text = line;
        }
        out.push_back(shown);
    }
    return out;
}

} // namespace corvane
} // namespace NHdl
