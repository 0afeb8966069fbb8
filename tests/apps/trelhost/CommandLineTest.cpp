/*
 * Checks how a console line becomes words: split fills a word list and returns true, or returns
 * false with an error text, and join puts the words from a given index back together with single
 * blanks.
 */
#include "apps/trelhost/CommandLine.h"

#include <gtest/gtest.h>

namespace NHdl {
namespace {

struct SSplitCase {
    const char* line;
    std::vector<std::string> words;
};

TEST(CommandLine, SplitsWordsQuotesAndComments)
{
    // A # starts a comment only where a word would start, so a#b stays whole. Empty quotes still
    // give a word, and a carriage return separates like a blank.
    const SSplitCase cases[] = {
        {"", {}},
        {"   ", {}},
        {"run", {"run"}},
        {"  run   100 ns ", {"run", "100", "ns"}},
        {"break counter.vhd:24", {"break", "counter.vhd:24"}},
        {"lib map work \"my libs/work\"", {"lib", "map", "work", "my libs/work"}},
        {"echo 'a \"quoted\" word'", {"echo", "a \"quoted\" word"}},
        {"echo \"say \\\"hi\\\"\"", {"echo", "say \"hi\""}},
        {"watch add a\\ b", {"watch", "add", "a b"}},
        {"run # the rest is a comment", {"run"}},
        {"echo a#b", {"echo", "a#b"}},
        {"echo \"\"", {"echo", ""}},
        {"\tstep\tover\r", {"step", "over"}},
    };
    for (const SSplitCase& c : cases) {
        std::vector<std::string> words;
        std::string error;
        EXPECT_TRUE(CCommandLine::split(c.line, words, error)) << c.line;
        EXPECT_EQ(c.words, words) << c.line;
    }
}

TEST(CommandLine, RefusesUnclosedQuotesAndATrailingBackslash)
{
    // The last line ends in a single backslash once C++ has read the literal, leaving nothing to
    // escape.
    const char* bad[] = {"echo \"open", "echo 'open", "echo end\\"};
    for (const char* line : bad) {
        std::vector<std::string> words;
        std::string error;
        EXPECT_FALSE(CCommandLine::split(line, words, error)) << line;
        EXPECT_FALSE(error.empty()) << line;
    }
}

TEST(CommandLine, JoinsFromAWord)
{
    EXPECT_EQ("100 ns", CCommandLine::join({"run", "100", "ns"}, 1));
    // Index 1 equals the word count here: the result is empty, not an error.
    EXPECT_EQ("", CCommandLine::join({"run"}, 1));
}

} // namespace
} // namespace NHdl
