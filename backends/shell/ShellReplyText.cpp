#include "backends/shell/ShellReplyText.h"

#include <boost/spirit/include/classic.hpp>

namespace NHdl {

const char* const kShellPrompt = "shl> ";

namespace {

void cutLineBreaks(std::string& text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
}

} // namespace

std::string cutShellPrompt(const std::string& reply)
{
    std::string text = reply;
    cutLineBreaks(text);
    const std::string prompt(kShellPrompt);
    if (text.size() >= prompt.size() && text.compare(text.size() - prompt.size(), prompt.size(), prompt) == 0) {
        text.erase(text.size() - prompt.size());
        cutLineBreaks(text);
    }
    return text;
}

// 4711
// shl>
int parseLeadingNumber(const std::string& text)
{
    using namespace boost::spirit::classic;
    int number = 0;
    const uint_parser<int, 10, 1, -1> digits;
    if (!parse(text.c_str(), digits[assign_a(number)]).hit)
        return 0;
    return number;
}

} // namespace NHdl
