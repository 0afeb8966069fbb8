#pragma once
// The small text helpers the host programs share. Blanks are spaces, tabs
// and the bytes of a line end.

#include <cstddef>
#include <string>

namespace NHdl {

class CHostText {
public:
    static std::string trimmed(const std::string& text);
    // Only the blanks at its end go (an indented line keeps its indent).
    static std::string trimmedEnd(const std::string& text);
    // ASCII letters in lower case; other bytes as they are.
    static std::string lower(std::string text);
    // A text a message quotes back: at most `limit` bytes, cut where a
    // character starts, then how long it was ("abc... (1048576 bytes)").
    static std::string cut(const std::string& text, std::size_t limit);
};

} // namespace NHdl
