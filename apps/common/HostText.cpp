#include "apps/common/HostText.h"

namespace NHdl {

std::string CHostText::cut(const std::string& text, std::size_t limit)
{
    if (text.size() <= limit)
        return text;
    std::size_t at = limit;
    // Not inside a UTF-8 sequence: its continuation bytes are 10xxxxxx.
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xc0) == 0x80)
        --at;
    return text.substr(0, at) + "... (" + std::to_string(text.size()) + " bytes)";
}

} // namespace NHdl
