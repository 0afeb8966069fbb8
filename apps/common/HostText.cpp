/*
 * Trims, lower-cases and shortens strings byte by byte. The functions keep no state and hand back
 * new strings, and both trimming functions share one set of blanks.
 */
#include "apps/common/HostText.h"

#include <cctype>

namespace NHdl {

namespace {

const char kBlanks[] = " \t\r\n";

} // namespace

std::string CHostText::trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos)
        return std::string();
    // Some non-blank byte exists here, so this second search cannot fail.
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::string CHostText::trimmedEnd(const std::string& text)
{
    const std::size_t last = text.find_last_not_of(kBlanks);
    return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

std::string CHostText::lower(std::string text)
{
    // std::tolower is undefined for negative values, which bytes above 127 can be where char is
    // signed.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string CHostText::cut(const std::string& text, std::size_t limit)
{
    if (text.size() <= limit)
        return text;
    // The text is longer than the limit, so text[at] exists. With limit 2, "aé" (3 bytes) steps
    // back from 2 to 1 and gives "a... (3 bytes)".
    std::size_t at = limit;
    // Not inside a UTF-8 sequence: its continuation bytes are 10xxxxxx.
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xc0) == 0x80)
        --at;
    return text.substr(0, at) + "... (" + std::to_string(text.size()) + " bytes)";
}

} // namespace NHdl
