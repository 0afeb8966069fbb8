// The call stack, innermost frame first:
//   tb
//   # /work/cpu.vhd 42 [address 0x2c10] Function inc
//   #    called from /work/cpu.vhd 57 [address 0x1f08] Process :cpu_tb:stim
//   >

#include "backends/corvane/CorvaneGrammarSupport.h"
#include "backends/corvane/CorvaneParsers.h"

#include <cstdlib>

namespace NHdl {
namespace corvane {

namespace sc = boost::spirit::classic;

namespace {

bool isDecimal(const std::string& text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// "/work/cpu.vhd 42 " -> file and line. A location without a blank
// between file and number, or without a number, names no place to jump
// to: the line gives no frame.
bool splitLocation(std::string location, std::string& file, int& line)
{
    if (location.empty())
        return false;
    location.erase(location.size() - 1); // the blank before "[address"
    const std::string::size_type blank = location.rfind(' ');
    if (blank == std::string::npos)
        return false;
    const std::string number = location.substr(blank + 1);
    if (!isDecimal(number) || number.size() > 9)
        return false;
    file = location.substr(0, blank);
    line = std::atoi(number.c_str());
    return true;
}

} // namespace

std::vector<SBoolStrIntStr> parseCallStack(const std::string& reply)
{
    // "[address" ends the location, so any character is safe in it.
    const auto locationChars = textChars() - sc::str_p("[address");
    const sc::chset<char> scopeChars("a-zA-Z0-9:<>_()\\$ ");

    std::vector<SBoolStrIntStr> frames;
    const std::vector<std::string> lines = replyLines(reply);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& text = lines[i];
        std::string location;
        std::string scope;
        const sc::parse_info<std::string::const_iterator> info = sc::parse(
            text.begin(), text.end(),
            sc::ch_p('#') >> +sc::space_p
                >> !(sc::str_p("called from") >> +sc::space_p)
                >> (+locationChars)[sc::assign_a(location)]
                >> sc::str_p("[address") >> +scopeChars >> sc::str_p("] ")
                >> (+scopeChars)[sc::assign_a(scope)]);
        if (!info.full)
            continue;
        SBoolStrIntStr frame;
        if (!splitLocation(location, frame.file, frame.line))
            continue;
        // The frame flag stays false: the call stack manager reads only
        // file, line and scope.
        frame.scope = scope;
        frames.push_back(frame);
    }
    return frames;
}

} // namespace corvane
} // namespace NHdl
