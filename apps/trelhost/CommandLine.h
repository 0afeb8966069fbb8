#pragma once
// One command line of trelhost cut into words: blanks separate, "double"
// and 'single' quotes group, a backslash outside single quotes takes the
// next character as it is, and "#" at the start of a word begins a comment.

#include <string>
#include <vector>

namespace NHdl {

class CCommandLine {
public:
    // False with a message for an unclosed quote or a trailing backslash.
    static bool split(const std::string& line, std::vector<std::string>& words, std::string& error);
    // The words from `first` on, joined by single blanks.
    static std::string join(const std::vector<std::string>& words, std::size_t first);
};

} // namespace NHdl
