/*
 * Cuts a command line into words in one pass over its characters, and glues words back into text.
 * The scan carries two things from one character to the next: the quote that is open (0 for none)
 * and whether a word has begun.
 */
#include "apps/trelhost/CommandLine.h"

namespace NHdl {

bool CCommandLine::split(const std::string& line, std::vector<std::string>& words, std::string& error)
{
    words.clear();
    std::string word;
    bool inWord = false;
    char quote = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quote) {
            if (c == quote) {
                quote = 0;
            } else if (c == '\\' && quote == '"' && i + 1 < line.size()
                       && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                // Taking both characters at once keeps an escaped quote from closing the group.
                // Before any other character the backslash stays in the word, so "a\n" keeps it.
                word += line[++i];
            } else {
                word += c;
            }
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
            continue;
        }
        if (c == '#' && !inWord)
            break;
        // Set before the quote is looked at, so "" yields an empty word and the # in a#b is plain
        // text.
        inWord = true;
        if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '\\') {
            if (i + 1 == line.size()) {
                error = "a backslash ends the line";
                return false;
            }
            word += line[++i];
        } else {
            word += c;
        }
    }
    if (quote) {
        error = std::string("unclosed ") + (quote == '"' ? "double" : "single") + " quote";
        return false;
    }
    if (inWord)
        words.push_back(word);
    return true;
}

std::string CCommandLine::join(const std::vector<std::string>& words, std::size_t first)
{
    std::string out;
    for (std::size_t i = first; i < words.size(); ++i) {
        // Leading empty words add no blank: "" and "a" join to "a".
        if (!out.empty())
            out += ' ';
        out += words[i];
    }
    return out;
}

} // namespace NHdl
