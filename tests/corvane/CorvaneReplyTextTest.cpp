/*
 * Feeds literal reply strings to the parsing functions of the corvane namespace and compares what
 * they return; no program is started. A reply is laid out as the console delivers it: the echoed
 * command, then lines that begin with "# ", then the prompt "> ". The first tests fix how a reply
 * is cut into lines, and the later ones fix what is taken from those lines: a value, a type
 * description, a path separator, a working directory. The last one covers the notice that is
 * removed before a reply is shown.
 */
#include "backends/corvane/CorvaneParsers.h"

#include <gtest/gtest.h>

namespace NHdl {
namespace {

TEST(CorvaneReplyText, ReplyLinesDropTheEcho)
{
    // The prompt has no line break after it and still counts as a line, so callers of replyLines
    // have to expect it at the end.
    EXPECT_EQ(std::vector<std::string>({"# a", "> "}), corvane::replyLines("cmd\r\n# a\r\n> "));
    EXPECT_TRUE(corvane::replyLines("cmd").empty());
    EXPECT_TRUE(corvane::replyLines("").empty());
}

// Long replies are read in place line by line; the lines must be those
// replyLines cuts, whatever ends them.
TEST(CorvaneReplyText, LinesReadInPlaceAreTheReplyLines)
{
    // The endings mix \n, \r and runs such as \r\r\n. No expected lines are written out, because
    // replyLines itself is the reference.
    const char* const replies[] = {
        "cmd\r\n# a\r\n> ", "cmd", "", "\r\n", "cmd\r\n", "cmd\n# a\n# b", "cmd\r# a\r\r\n# b\r",
        "cmd\n\n\r\n\r\r\nx", "\n\rcmd", "cmd\r\n\n",
    };
    for (const char* reply : replies) {
        SCOPED_TRACE(::testing::PrintToString(std::string(reply)));
        const std::string text = reply;
        std::vector<std::string> read;
        // The reader gets the named string and not the char pointer: a temporary string would be
        // gone before the loop reads from it.
        CReplyLines lines = corvane::replyLineReader(text);
        std::string_view line;
        while (lines.next(line))
            read.emplace_back(line);
        const std::vector<std::string> expected = corvane::replyLines(text);
        EXPECT_EQ(expected, read);
        // With no lines there is no front() to call, and firstReplyLine has to give an empty
        // string.
        EXPECT_EQ(expected.empty() ? std::string() : expected.front(), corvane::firstReplyLine(text));
    }
}

TEST(CorvaneReplyText, Values)
{
    // A bare "#" is a valid, empty value, so only the valid flag tells it from a failure. A line
    // without "#" is refused even when it holds a plausible number.
    const struct {
        const char* reply;
        bool valid;
        const char* text;
    } cases[] = {
        {"examine {/top/count }\r\n# 42\r\n> ", true, "42"},
        {"examine {/top/bus }\r\n# {0 1 1 0}\r\n> ", true, "{0 1 1 0}"},
        {"examine {/top/x }\r\n#\r\n> ", true, ""},
        {"examine {/top/x }\r\n# can't read \"/top/x\": no such object\r\n> ", false, ""},
        {"examine {/top/x }\r\n# ** Error: (examine) no such object\r\n> ", false, ""},
        {"examine {/top/x }\r\n42\r\n> ", false, ""},
        {"examine {/top/x }", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        const SObjectValue v = corvane::parseValue(c.reply);
        EXPECT_EQ(c.valid, v.valid);
        EXPECT_EQ(c.text, v.text);
    }
}

TEST(CorvaneReplyText, DescriptionLinesAreJoined)
{
    // The two "# " lines are joined with nothing between them, which gives "state_t(idle". The
    // line without "# " is left out, and so is the prompt.
    const SObjectType t =
        corvane::parseDescription("describe {/top/state }\r\n# Enum state_t\r\n# (idle, busy)\r\nnot mine\r\n> ");
    EXPECT_TRUE(t.valid);
    EXPECT_EQ("Enum state_t(idle, busy)", t.kind);
    EXPECT_EQ(t.kind, t.type);

    const SObjectType error = corvane::parseDescription("describe {/top/x }\r\n# ** Error: no such object\r\n> ");
    EXPECT_FALSE(error.valid);
    EXPECT_EQ("", error.kind);
}

TEST(CorvaneReplyText, PathSeparator)
{
    // The separator has to be followed by a blank: "# / " gives "/", while "# /" gives nothing.
    const struct {
        const char* reply;
        const char* separator;
    } cases[] = {
        {"echo $PathSeparator\r\n# / \r\n> ", "/"},
        {"echo $PathSeparator\r\n# :. \r\n> ", ":."},
        // The blank of "# " itself leaves nothing between.
        {"echo $PathSeparator\r\n# /\r\n> ", ""},
        {"echo $PathSeparator\r\n/ \r\n> ", ""},
        {"echo $PathSeparator", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.separator, corvane::parsePathSeparator(c.reply)) << c.reply;
}

TEST(CorvaneReplyText, WorkingDirectoryIsTheRestOfItsLine)
{
    // Blanks inside the directory are kept, and \r, \n or the end of the text ends it.
    const struct {
        const char* reply;
        const char* directory;
    } cases[] = {
        {"pwd\r\n# /work/sim\r\n> ", "/work/sim"},
        {"pwd\n# C:/my sim/run\n> ", "C:/my sim/run"},
        {"pwd\r\n# /work/sim", "/work/sim"},
        {"pwd\r# /work/sim\r> ", "/work/sim"},
        // What the program prints after the directory's line is not part of it.
        {"pwd\r\n# /work/sim\r\n# 0123456789abcde\r\n# 0123456789abcde\r\n> ", "/work/sim"},
        {"pwd\r\n# ", ""},
        // No "# ": no directory.
        {"pwd\r\n/work/sim\r\n> ", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.directory, corvane::parseWorkingDirectory(c.reply)) << c.reply;
}

TEST(CorvaneReplyText, StartNoticeIsCutOnlyRightAfterTheFirstLineBreak)
{
    // In the second case "\n\r\n" counts as one line break, so the notice behind it is still cut.
    const std::string notice = corvane::kStartNotice;
    const struct {
        std::string reply;
        std::string shown;
    } cases[] = {
        {"trel -noquib -t 1ns work.top\r\n" + notice + "# Loading work.top\r\n> ",
         "trel -noquib -t 1ns work.top\r\n# Loading work.top\r\n> "},
        {"trel work.top\n\r\n" + notice + "> ", "trel work.top\n\r\n> "},
        // Anything between the line break and the notice keeps it.
        {"trel work.top\r\n# Loading\r\n" + notice + "> ", "trel work.top\r\n# Loading\r\n" + notice + "> "},
        {"trel work.top\r\n " + notice, "trel work.top\r\n " + notice},
        {"no line break " + notice, "no line break " + notice},
        {"trel work.top\r\n", "trel work.top\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.shown, corvane::filterStartNotice(c.reply)) << c.reply;
}

} // namespace
} // namespace NHdl
