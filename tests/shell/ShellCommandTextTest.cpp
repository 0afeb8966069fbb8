// How back end B makes an outside text its part of a command line: the
// bytes for texts of each kind. (ShellCommandWordsTest.cpp holds every
// command form against the shell's word rule.)

#include "backends/shell/ShellCommandText.h"
#include "process/RunTimeText.h"

#include <gtest/gtest.h>

namespace NHdl {
namespace {

TEST(ShellCommandText, QuotesOnlyBlanksTabsAndQuotesAndEscapesOnlyWhatTheShellReadsAsAnEscape)
{
    const struct {
        const char* text;
        const char* bare;
        const char* quoted;
    } cases[] = {
        {"c:/w/a.vhd", "c:/w/a.vhd", "\"c:/w/a.vhd\""},
        // A backslash outside quotes is itself; inside only before a quote,
        // a backslash or the closing quote does it need one of its own.
        {"C:\\temp\\new", "C:\\temp\\new", "\"C:\\temp\\new\""},
        {"C:\\Users\\", "C:\\Users\\", "\"C:\\Users\\\\\""},
        {"a\\\\b", "a\\\\b", "\"a\\\\\\b\""},
        {"$x;[y]{z}", "$x;[y]{z}", "\"$x;[y]{z}\""},
        {"my dir/a.vhd", "\"my dir/a.vhd\"", "\"my dir/a.vhd\""},
        {"a\tb", "\"a\tb\"", "\"a\tb\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\"", "\"say \\\"hi\\\"\""},
        {"a\\\"b", "\"a\\\\\\\"b\"", "\"a\\\\\\\"b\""},
        {"", "\"\"", "\"\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.bare, shell::bareWord(c.text)) << c.text;
        EXPECT_EQ(c.quoted, shell::quotedWord(c.text)) << c.text;
    }
}

TEST(RunTimeText, WhateverTheSimulatorReadsAsATimeButNothingThatMakesAnotherCommand)
{
    // The simulators read the time themselves: every form they take goes
    // as it is, also the ones no time grammar of ours would know.
    const std::string tcl = "[]{}$\\\";";
    const std::string shell = "\"";
    for (const char* time : {"20 ns", "20ns", "1.5 us", "100", "3  PS", "2 sec", "7 fs", "9 ms", "1 s", "2 min",
                             "1 hr", " 1 ns", "1 ns ", "1\tns", "1e3 ns", "1,5 ns", "1 parsec"}) {
        EXPECT_TRUE(isRunTimeText(time, tcl)) << time;
        EXPECT_TRUE(isRunTimeText(time, shell)) << time;
    }
    // Nothing, options, line breaks and other control characters, for both.
    for (const char* text : {"", " ", "\t", "-all", " -next", "1 ns\nquit", "1 ns\rquit", "1\x01ns", "1\x7fns"}) {
        EXPECT_FALSE(isRunTimeText(text, tcl)) << text;
        EXPECT_FALSE(isRunTimeText(text, shell)) << text;
    }
    EXPECT_FALSE(isRunTimeText(std::string("1 ns\0quit", 10), tcl));
    // What each console interprets.
    for (const char* text : {"1 ns; quit", "[exec rm] ns", "$t", "{1 ns}", "1\\ ns", "\"1 ns\""})
        EXPECT_FALSE(isRunTimeText(text, tcl)) << text;
    EXPECT_FALSE(isRunTimeText("\"1 ns\" quit", shell));
    EXPECT_TRUE(isRunTimeText("1 ns; quit", shell)); // one word of the shell's line, no separator
}

} // namespace
} // namespace NHdl
