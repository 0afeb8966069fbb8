#include "process/CommandLine.h"

#include <gtest/gtest.h>

using NHdl::commandLineArgv;
using NHdl::environmentEntries;
using NHdl::splitWindowsArguments;
using NHdl::splitWindowsCommandLine;

namespace {

typedef std::vector<std::string> Words;

// A literal with its NUL bytes, without the terminating one.
template <std::size_t N>
std::string bytes(const char (&text)[N])
{
    return std::string(text, N - 1);
}

TEST(CommandLine, ArgumentsFollowTheWindowsRuntimeRules)
{
    struct Case {
        const char* text;
        Words words;
    } cases[] = {
        {"", {}},
        {"   \t ", {}},
        {"-c", {"-c"}},
        {"a  b\tc", {"a", "b", "c"}},
        {"\"two words\" x", {"two words", "x"}},
        {"ab\"c d\"e", {"abc de"}},
        {"\"\"", {""}},
        {"a \"\" b", {"a", "", "b"}},
        {"a\\b\\\\c", {"a\\b\\\\c"}},             // backslashes without a quote are literal
        {"a\\\"b", {"a\"b"}},                     // 2n+1 backslashes: a literal quote
        {"a\\\\\"b c\"", {"a\\b c"}},             // 2n: n backslashes, the quote groups
        {"a\\\\\\\"b", {"a\\\"b"}},               // three backslashes and a quote
        {"\"C:\\dir with blank\\\\\" next", {"C:\\dir with blank\\", "next"}},
        {"\"a\"\"b\" c", {"a\"b", "c"}},          // "" inside a group: one quote
        {"\"open ended", {"open ended"}},
        {"trailing\\", {"trailing\\"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.words, splitWindowsArguments(c.text)) << "text: " << c.text;
}

TEST(CommandLine, TheProgramWordOnlyGroupsByQuotes)
{
    struct Case {
        const char* line;
        Words words;
    } cases[] = {
        {"prog -c", {"prog", "-c"}},
        {"\"C:\\Program Files\\x\\trel.exe\" -c", {"C:\\Program Files\\x\\trel.exe", "-c"}},
        {"C:\\dir\\ \"a b\"", {"C:\\dir\\", "a b"}},   // the program's backslash is no escape
        {"\"/opt/a b\"/peer x", {"/opt/a b/peer", "x"}},
        {"  lead ", {"lead"}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.words, splitWindowsCommandLine(c.line)) << "line: " << c.line;
}

TEST(CommandLine, ProgramAndArgumentsGiveArgv)
{
    struct Case {
        const char* program;
        const char* arguments;
        Words argv;
    } cases[] = {
        {"/usr/bin/prog", "", {"/usr/bin/prog"}},                 // the trailing blank adds no word
        {"/opt/my tools/trel", "-c", {"/opt/my tools/trel", "-c"}}, // unquoted path with blanks
        {"\"/opt/my tools/trel\"", "-c \"x y\"", {"/opt/my tools/trel", "-c", "x y"}},
        {"", "-c", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.argv, commandLineArgv(c.program, c.arguments)) << "program: " << c.program;
}

TEST(CommandLine, EnvironmentBlockEntries)
{
    struct Case {
        std::string block;
        Words entries;
    } cases[] = {
        {bytes("A=1\0B=two words\0\0"), {"A=1", "B=two words"}},
        {bytes("A=1\0"), {"A=1"}},                    // final NUL missing
        {bytes("A=1"), {"A=1"}},
        {bytes("A=1\0\0B=2\0\0"), {"A=1"}},          // nothing after the end
        {bytes("PATH=\0\0"), {"PATH="}},
        {bytes("\0"), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.entries, environmentEntries(c.block));
}

} // namespace
