/*
 * Turns Windows-style command text and environment blocks into vectors of strings. The argument
 * rules sit in one scanner, splitFrom, which appends to the caller's vector; a whole command line
 * first has its program name cut off by a simpler quote-only loop, and the scanner then carries on
 * from where that loop stopped. Nothing is kept between calls, and malformed text is split as far
 * as it goes rather than reported.
 */
#include "process/CommandLine.h"

namespace NHdl {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Splits the arguments from position i on into words.
void splitFrom(const std::string& text, std::string::size_type i, std::vector<std::string>& words)
{
    const std::string::size_type n = text.size();
    for (;;) {
        while (i < n && isBlank(text[i]))
            ++i;
        if (i >= n)
            return;
        std::string word;
        bool quoted = false;
        while (i < n) {
            // Backslashes are counted before any is written, since their meaning depends on
            // whether a quote follows.
            std::string::size_type slashes = 0;
            while (i < n && text[i] == '\\') {
                ++slashes;
                ++i;
            }
            if (i < n && text[i] == '"') {
                // Three backslashes and a quote: 3 / 2 gives one backslash, and the odd one left
                // makes the quote literal. With two, one backslash is written and the quote is
                // left to the branches below.
                word.append(slashes / 2, '\\');
                if (slashes % 2 == 1) {
                    word += '"';
                    ++i;
                } else if (quoted && i + 1 < n && text[i + 1] == '"') {
                    // "" inside a group: one literal quote, the group goes on.
                    word += '"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
                continue;
            }
            word.append(slashes, '\\');
            if (i >= n)
                break;
            if (!quoted && isBlank(text[i]))
                break;
            word += text[i];
            ++i;
        }
        // Pushed even when empty, so that "" yields an empty argument. A group left open runs to
        // the end of the text.
        words.push_back(word);
    }
}

} // namespace

std::vector<std::string> splitWindowsArguments(const std::string& text)
{
    std::vector<std::string> words;
    splitFrom(text, 0, words);
    return words;
}

std::vector<std::string> splitWindowsCommandLine(const std::string& line)
{
    std::vector<std::string> words;
    std::string::size_type i = 0;
    const std::string::size_type n = line.size();
    while (i < n && isBlank(line[i]))
        ++i;
    if (i >= n)
        return words;
    std::string program;
    bool quoted = false;
    for (; i < n; ++i) {
        const char c = line[i];
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (!quoted && isBlank(c))
            break;
        program += c;
    }
    words.push_back(program);
    // i rests on the blank after the name or at the end, and splitFrom accepts both.
    splitFrom(line, i, words);
    return words;
}

std::vector<std::string> commandLineArgv(const std::string& program, const std::string& arguments)
{
    if (!program.empty() && program[0] == '"')
        return splitWindowsCommandLine(program + " " + arguments);
    std::vector<std::string> argv;
    // Without a program the arguments are dropped too, or the first of them would become argv[0].
    if (program.empty())
        return argv;
    argv.push_back(program);
    splitFrom(arguments, 0, argv);
    return argv;
}

std::vector<std::string> environmentEntries(const std::string& block)
{
    std::vector<std::string> entries;
    std::string::size_type start = 0;
    while (start < block.size()) {
        std::string::size_type end = block.find('\0', start);
        // An unended last entry runs to the end of the block; start then passes the size and the
        // loop stops.
        if (end == std::string::npos)
            end = block.size();
        if (end == start)
            break; // the empty entry that ends the block
        entries.push_back(block.substr(start, end - start));
        start = end + 1;
    }
    return entries;
}

} // namespace NHdl
