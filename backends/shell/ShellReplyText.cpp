/*
 * Reduces raw shell replies to what callers need: the text before the prompt, the error lines or a
 * leading number. The functions share no state and leave the reply they are given unchanged.
 */
#include "backends/shell/ShellParsers.h"

#include <boost/spirit/include/classic.hpp>

namespace NHdl {
namespace shell {

const char* const kPrompt = "shl> ";

namespace {

void cutLineBreaks(std::string& text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
}

} // namespace

std::string cutPrompt(const std::string& reply)
{
    std::string text = reply;
    // Blanks must stay, since the prompt itself ends in one and would not match without it.
    cutLineBreaks(text);
    const std::string prompt(kPrompt);
    if (text.size() >= prompt.size() && text.compare(text.size() - prompt.size(), prompt.size(), prompt) == 0) {
        text.erase(text.size() - prompt.size());
        cutLineBreaks(text);
    }
    return text;
}

std::vector<std::string> refusalLines(const std::string& reply)
{
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    while (start < reply.size()) {
        std::string::size_type end = reply.find('\n', start);
        if (end == std::string::npos)
            end = reply.size();
        std::string line = reply.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.compare(0, 6, "Error:") == 0)
            lines.push_back(line);
        // For a last line without a break this passes the end of the reply and stops the loop.
        start = end + 1;
    }
    return lines;
}

// 4711
// shl>
int parseLeadingNumber(const std::string& text)
{
    using namespace boost::spirit::classic;
    int number = 0;
    const uint_parser<int, 10, 1, -1> digits;
    // A hit needs only a matching start, so "4711\nshl> " gives 4711; a leading blank or sign, or
    // an overflow, gives 0.
    if (!parse(text.c_str(), digits[assign_a(number)]).hit)
        return 0;
    return number;
}

} // namespace shell
} // namespace NHdl
