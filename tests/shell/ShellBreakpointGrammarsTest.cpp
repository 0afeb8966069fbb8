/*
 * Pins how two replies of back end B's shell are read: the one to setting a breakpoint and the one
 * to removing it. Each test runs a table of replies through one parser function and compares the
 * result with the row, so no shell is started. Some rows carry the prompt after the reply, which
 * must not change the result.
 */
#include "backends/shell/ShellParsers.h"

#include <gtest/gtest.h>

namespace NHdl {
namespace {

TEST(ShellBreakpointGrammar, ReadsTheConfirmationOfASetBreakpoint)
{
    struct Case {
        const char* reply;
        bool valid;
        int number;
        const char* file;
        int line;
    } cases[] = {
        {"Breakpoint (3) set at line 12 of 'c:/w/a.vhd'", true, 3, "c:/w/a.vhd", 12},
        {"Breakpoint (1) set at line 7 of 'top@x.vhd'\nshl> ", true, 1, "top@x.vhd", 7},
        {"Breakpoint (3) set at line 12 of 'c:/my w/a.vhd'", true, 3, "c:/my w/a.vhd", 12},
        {"Breakpoint (2) set at line 27 of '/w/my designs-2 (copy)/\xc3\xbc" "bung/a.vhd'", true, 2,
         "/w/my designs-2 (copy)/\xc3\xbc" "bung/a.vhd", 27},
        // The quote at the end of the line ends the file; any other
        // character stands inside it.
        {"Breakpoint (3) set at line 12 of 'c:/w/a\"b.vhd'", true, 3, "c:/w/a\"b.vhd", 12},
        {"Breakpoint (4) set at line 2 of '/w/50% done/it's %TEMP%.vhd'\nshl> ", true, 4,
         "/w/50% done/it's %TEMP%.vhd", 2},
        {"Breakpoint (3) set at line 12 of 'c:/w/a.vhd", false, 3, "c:/w/a.vhd", 12},
        {"Breakpoint (3) removed at line 12 of 'c:/w/a.vhd'", false, 3, "", 0},
        {"No executable statement at line 12 of c:/w/a.vhd\nshl> ", false, 0, "", 0},
        {"", false, 0, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        const SBreakpointInfo info = shell::parseBreakpointSet(c.reply);
        EXPECT_EQ(c.valid, info.valid);
        EXPECT_EQ(c.number, info.number);
        EXPECT_EQ(c.file, info.file);
        EXPECT_EQ(c.line, info.line);
    }
}

// The wording alone decides: numbers 3 and 99 both confirm, while "set" with the same number and
// place does not.
TEST(ShellBreakpointGrammar, ConfirmsARemovalWhateverNumberItNames)
{
    struct Case {
        const char* reply;
        bool removed;
    } cases[] = {
        {"Breakpoint (3) removed at line 12 of 'c:/w/a.vhd'", true},
        {"Breakpoint (99) removed at line 1 of 'b.vhd'\nshl> ", true},
        {"Breakpoint (3) set at line 12 of 'c:/w/a.vhd'", false},
        {"No breakpoint (3)\nshl> ", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        EXPECT_EQ(c.removed, shell::parseBreakpointRemoved(c.reply));
    }
}

} // namespace
} // namespace NHdl
