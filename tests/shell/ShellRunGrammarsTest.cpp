/*
 * Feeds literal replies to the parsers for run stops, source locations, call stacks and the
 * simulation time, and compares the fields they return. The run stop and the time are found behind
 * other output, while a location or a call stack must begin at the first character of the reply. A
 * parse that fails part way can leave the fields it had already read, so callers have to look at
 * the valid flag before using a location or a time. The tables pin down these partial results as
 * well.
 */
#include "backends/shell/ShellParsers.h"

#include <gtest/gtest.h>

namespace NHdl {
namespace {

// The file runs up to ", process " if that follows, otherwise up to the first comma. So "a,b.vhd,
// process p" gives a,b.vhd, while "a.vhd,b" gives a.vhd. The first report decides the result, even
// when it is incomplete and a complete one comes after it.
TEST(ShellRunStopGrammar, ReadsTheBreakpointReport)
{
    struct Case {
        const char* reply;
        bool valid;
        const char* file;
        int line;
    } cases[] = {
        {"Hit breakpoint at line 12 of c:/work/top.vhd, process p1", true, "c:/work/top.vhd", 12},
        {"some output\r\nmore\nHit breakpoint at line 12 of c:/work/top.vhd, process p1\nshl> ", true,
         "c:/work/top.vhd", 12},
        {"Hit breakpoint at line 3 of C:\\w\\a<1>.vhd,", true, "C:\\w\\a<1>.vhd", 3},
        // A file is ended by the form's ", process ", not by a set of
        // characters: @, %, quotes and commas stand inside it.
        {"Hit breakpoint at line 3 of c:/w@/a.vhd, process p", true, "c:/w@/a.vhd", 3},
        {"Hit breakpoint at line 5 of /w/50% done/%TEMP%/a.vhd, process p", true, "/w/50% done/%TEMP%/a.vhd", 5},
        {"Hit breakpoint at line 6 of /w/O'Brien's \"x\"/a.vhd, process p", true, "/w/O'Brien's \"x\"/a.vhd", 6},
        {"Hit breakpoint somewhere", false, "", 0},
        // The comma ends the file: blanks, hyphens, parentheses and UTF-8
        // letters stand inside it.
        {"Hit breakpoint at line 4 of c:/my dir/a.vhd, process p", true, "c:/my dir/a.vhd", 4},
        {"Hit breakpoint at line 27 of /w/my designs-2 (copy)/\xc3\xbc" "bung/a.vhd, process :top:p at 15 ns", true,
         "/w/my designs-2 (copy)/\xc3\xbc" "bung/a.vhd", 27},
        {"Hit breakpoint at line 4 of c:/my dir/a,b.vhd, process p", true, "c:/my dir/a,b.vhd", 4},
        // Without ", process " the first comma ends it, as it always did.
        {"Hit breakpoint at line 4 of c:/w/a.vhd,b", true, "c:/w/a.vhd", 4},
        {"Simulation stopped at 100 ns\nshl> ", false, "", 0},
        {"", false, "", 0},
        // Only the first report counts.
        {"Hit breakpoint at line x\nHit breakpoint at line 5 of a.vhd, p", false, "", 0},
        // A run the break event stopped names its place too.
        {"Break at line 22 of /w/util_pkg.vhd, process top:u1:p_count at 137 ns\nshl> ", true, "/w/util_pkg.vhd",
         22},
        {"Note: tick (at 5 ns in top)\nBreak at line 7 of a.vhd, process p at 9 ns", true, "a.vhd", 7},
        {"Break at line 7 of a.vhd\nHit breakpoint at line 9 of b.vhd, p", false, "a.vhd", 7},
        // The frame of a "where" listing is no run report.
        {"At line 7, file 'a.vhd' [Break at top:u1]", false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        const SSourceLocation location = shell::parseRunStop(c.reply);
        EXPECT_EQ(c.valid, location.valid);
        if (c.valid || *c.file) {
            EXPECT_EQ(c.file, location.file);
            EXPECT_EQ(c.line, location.line);
        }
    }
}

// Only the first frame is read, and text after it is ignored. A quote ends the file only where the
// rest of the form follows, which is why 'it's.vhd' gives it's.vhd. The line may be negative: -2
// is passed on as it stands.
TEST(ShellLocationGrammar, ReadsTheFirstFrame)
{
    struct Case {
        const char* reply;
        bool valid;
        const char* file;
        int line;
        const char* scope;
    } cases[] = {
        {"At line 7, file 'a.vhd' [Break at top:u1]", true, "a.vhd", 7, "top:u1"},
        {"At line 7, file 'c:/w/a.vhd' [Break at top:u1:p1]\nAt line 3, file 'b.vhd' [Break at top]\nshl> ", true,
         "c:/w/a.vhd", 7, "top:u1:p1"},
        {"At line 9, file 'x@y.vhd' [Break at top:gen(1):\\esc\\:$p]", true, "x@y.vhd", 9, "top:gen(1):\\esc\\:$p"},
        {"At line -2, file 'a.vhd' [Break at top]", true, "a.vhd", -2, "top"},
        // The grammar reads from the first character.
        {" At line 7, file 'a.vhd' [Break at top]", false, "", 0, ""},
        // The quote ends the file.
        {"At line 7, file 'my a.vhd' [Break at top]", true, "my a.vhd", 7, "top"},
        {"At line 3, file 'C:/Users/First Last/OneDrive - Company/\xc3\xbc" "bung (2)/a.vhd' [Break at top:p]", true,
         "C:/Users/First Last/OneDrive - Company/\xc3\xbc" "bung (2)/a.vhd", 3, "top:p"},
        {"At line 7, file 'it's.vhd' [Break at top]", true, "it's.vhd", 7, "top"},
        {"At line 8, file '/w/50% done/a.vhd' [Break at top]", true, "/w/50% done/a.vhd", 8, "top"},
        {"At line 7, file 'a.vhd' [Break at top", false, "a.vhd", 7, "top"},
        {"send_sim_cmd: simulator not started\nshl> ", false, "", 0, ""},
        {"", false, "", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        const SBoolStrIntStr frame = shell::parseLocation(c.reply);
        EXPECT_EQ(c.valid, frame.valid);
        EXPECT_EQ(c.file, frame.file);
        EXPECT_EQ(c.line, frame.line);
        // The scope is compared on failed rows too: with the closing bracket missing the frame is
        // invalid, yet file, line and scope are already filled.
        EXPECT_EQ(c.scope, frame.scope);
    }
}

// The frames keep the order of the reply, innermost first, and may be separated by "\n" or "\r\n".
// The prompt is the first text that is not a frame and ends the list.
TEST(ShellCallStackGrammar, ReadsFramesInReplyOrderUpToTheFirstOtherText)
{
    const std::vector<SBoolStrIntStr> frames = shell::parseCallStack(
        "At line 21, file 'c:/w/pkg.vhd' [Break at top:u1:p1:incr]\n"
        "At line 14, file 'c:/w/top.vhd' [Break at top:u1:p1]\r\n"
        "At line 2, file 'c:/w/top.vhd' [Break at top]\n"
        "shl> ");
    // Must hold before the loop, which uses the number of frames to index the three expected
    // entries.
    ASSERT_EQ(3u, frames.size());
    const struct {
        const char* file;
        int line;
        const char* scope;
    } expected[] = {
        {"c:/w/pkg.vhd", 21, "top:u1:p1:incr"}, {"c:/w/top.vhd", 14, "top:u1:p1"}, {"c:/w/top.vhd", 2, "top"}};
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // The frames of a stack have valid false even when they are complete, unlike the result of
        // parseLocation. Being in the list is what marks a frame as read.
        EXPECT_FALSE(frames[i].valid);
        EXPECT_EQ(expected[i].file, frames[i].file);
        EXPECT_EQ(expected[i].line, frames[i].line);
        EXPECT_EQ(expected[i].scope, frames[i].scope);
    }
}

// A broken frame ends the list but does not discard the frames before it: with the second closing
// bracket missing, one frame remains. Text ahead of the first frame gives an empty list, even if a
// good frame follows.
TEST(ShellCallStackGrammar, StopsAtABrokenFrameAndGivesNothingWithoutALeadingFrame)
{
    struct Case {
        const char* reply;
        std::size_t frames;
    } cases[] = {
        {"At line 1, file 'a.vhd' [Break at top]\nAt line 2, file 'a b.vhd' [Break at top]\n", 2},
        {"At line 1, file 'a.vhd' [Break at top]\nAt line 2, file 'a'b.vhd' [Break at top]\n", 2},
        {"At line 1, file 'a.vhd' [Break at top]\nAt line 2, file 'a.vhd' [Break at top\n", 1},
        {"shl> ", 0},
        {"", 0},
        {"text\nAt line 1, file 'a.vhd' [Break at top]", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        EXPECT_EQ(c.frames, shell::parseCallStack(c.reply).size());
    }
}

// Time, unit and cycle stay strings. The time must be a whole number with a blank before the unit,
// and the cycle must stand in braces. The failed rows show how far reading got: "1.5 ns" leaves
// the time "1", and a cycle without braces leaves time and unit but no delta.
TEST(ShellCurrentTimeGrammar, ReadsTimeUnitAndCycle)
{
    struct Case {
        const char* reply;
        bool valid;
        const char* time;
        const char* unit;
        const char* delta;
    } cases[] = {
        {"Current Simulation Time is 100 ns. Current Simulation Cycle is {3}.", true, "100", "ns", "3"},
        {"noise\nCurrent Simulation Time is 0 fs.\nCurrent Simulation Cycle is {0}.\nshl> ", true, "0", "fs", "0"},
        {"Current Simulation Time is 100ns. Current Simulation Cycle is {3}.", false, "100ns", "", ""},
        {"Current Simulation Time is 1.5 ns. Current Simulation Cycle is {3}.", false, "1", "", ""},
        {"Current Simulation Time is 100 ns. Current Simulation Cycle is 3.", false, "100", "ns", ""},
        {"send_sim_cmd: simulator not started\nshl> ", false, "", "", ""},
        {"", false, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        const SCurrentTime time = shell::parseCurrentTime(c.reply);
        EXPECT_EQ(c.valid, time.valid);
        EXPECT_EQ(c.time, time.time);
        EXPECT_EQ(c.unit, time.unit);
        EXPECT_EQ(c.delta, time.delta);
    }
}

} // namespace
} // namespace NHdl
