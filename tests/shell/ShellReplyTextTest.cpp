/*
 * Checks the helpers that turn a raw shell reply into usable text, refusals or a number. They work
 * on strings alone, so no shell or peer is needed, and each test walks a table of replies and
 * expected results.
 */
#include "backends/shell/ShellParsers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace NHdl {
namespace {

// The prompt counts only with its trailing blank, so "a shl>" is left whole. Line breaks inside
// the text stay.
TEST(ShellReplyText, CutsThePromptAndTheLineBreaksAroundIt)
{
    struct Case {
        const char* reply;
        const char* expected;
    } cases[] = {
        {"78.25\nshl> ", "78.25"},
        {"78.25\r\nshl> ", "78.25"},
        {"/work/dir\r\n\r\nshl> \r\n", "/work/dir"},
        {"top:u1\ntop:u2\nshl> ", "top:u1\ntop:u2"},
        {"'1'shl> ", "'1'"},
        {"shl> ", ""},
        // Text that does not end with the prompt keeps all but its last line breaks.
        {"abc\r\n", "abc"},
        {"a shl>", "a shl>"},
        {"line one\nline two", "line one\nline two"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        EXPECT_EQ(c.expected, shell::cutPrompt(c.reply));
    }
}

// The match is on the first characters of a line, case by case. A "\r" at the end is dropped from
// the result.
TEST(ShellReplyText, RefusalsAreTheLinesThatBeginWithError)
{
    struct Case {
        const char* reply;
        std::vector<std::string> refusals;
    } cases[] = {
        {"Error: Library \"nosuch\" not found.\nshl> ", {"Error: Library \"nosuch\" not found."}},
        {"Error: usage: gorf [-r] <library>\r\nshl> ", {"Error: usage: gorf [-r] <library>"}},
        {"done\nError: one\nError: two\nshl> ", {"Error: one", "Error: two"}},
        {"done\nshl> ", {}},
        // Not at the start of its line: what a design or a name says.
        {"Library Error: x\nshl> ", {}},
        {" Error: indented\nshl> ", {}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.refusals, shell::refusalLines(c.reply)) << c.reply;
}

// A sign or blank in front gives 0, and so does a number too large for an int. A result of 0
// therefore does not tell a real zero from an unreadable reply.
TEST(ShellReplyText, ReadsLeadingDigitsOrZero)
{
    struct Case {
        const char* text;
        int expected;
    } cases[] = {
        {"1234", 1234},
        {"1234\nshl> ", 1234},
        {"42abc", 42},
        {"007", 7},
        {"-12", 0},
        {" 12", 0},
        {"pid 12", 0},
        {"99999999999999999999", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.expected, shell::parseLeadingNumber(c.text));
    }
}

} // namespace
} // namespace NHdl
