#include "backends/corvane/CorvaneParsers.h"

#include <gtest/gtest.h>

namespace NHdl {
namespace {

struct QueryCase {
    const char* reply;
    bool valid;
    const char* file;
    int line;
    int number;
};

TEST(CorvaneBreakpointParser, ReadsLineAfterTheFileAndNumberAtTheEnd)
{
    const QueryCase cases[] = {
        {"bp -query /work/cpu.vhd 42\r\n# 1 0 /work/cpu.vhd 42 1\r\n> ", true, "/work/cpu.vhd", 42, 1},
        {"bp -query C:\\hdl\\tb.vhd 7\r\n# 3  1\tC:\\hdl\\tb.vhd  7  12 enabled\r\n> ", true, "C:\\hdl\\tb.vhd", 7, 12},
        {"bp -query <lib>/a_b.v 5\r\n# 0 0 <lib>/a_b.v 5 2\r\n> ", true, "<lib>/a_b.v", 5, 2},
        // Blanks, hyphens, parentheses and UTF-8 letters in the file.
        {"bp -query /work/my dir/cpu.vhd 4\r\n# 1 0 /work/my dir/cpu.vhd 4 1\r\n> ", true, "/work/my dir/cpu.vhd", 4, 1},
        {"bp -query x 27\r\n# 1 0 /home/me/my designs-2 (copy)/\xc3\xbc" "bung/a.vhd 27 3 enabled\r\n> ", true,
         "/home/me/my designs-2 (copy)/\xc3\xbc" "bung/a.vhd", 27, 3},
        {"bp -query x 9\r\n# 1 0 C:\\Users\\First Last\\OneDrive - Company\\a.vhd 9 2\r\n> ", true,
         "C:\\Users\\First Last\\OneDrive - Company\\a.vhd", 9, 2},
        // Two integers inside the file do not end it unless a blank or the
        // end of the line follows them: not file /w/rev, line 2, number 4.
        {"bp -query /w/rev 2 4/a.vhd 27\r\n# 1 0 /w/rev 2 4/a.vhd 27 1\r\n> ", true, "/w/rev 2 4/a.vhd", 27, 1},
        {"bp -query /w/a.vhd 27\r\n# 1 0 /w/a.vhd  27\t1\r\n> ", true, "/w/a.vhd", 27, 1},
        // A blank belongs to the file only between its characters.
        {"bp -query /w/a.vhd 27\r\n# 1 0 /w/a.vhd \f27 1\r\n> ", true, "/w/a.vhd", 27, 1},
        // Read as before where that rule finds no end: the number runs into
        // the text after it.
        {"bp -query /w/a.vhd 27\r\n# 1 0 /w/a.vhd 27 1x\r\n> ", true, "/w/a.vhd", 27, 1},
        // Only three integers.
        {"bp -query /work/cpu.vhd 42\r\n# 1 /work/cpu.vhd 42 1\r\n> ", false, "", 0, 0},
        {"bp -query /work/cpu.vhd 42\r\n# ** Error: no such breakpoint\r\n> ", false, "", 0, 0},
        {"bp -query /work/cpu.vhd 42", false, "", 0, 0},
        // A file of blanks only, and no file at all.
        {"bp -query x 1\r\n# 1 0   1 2\r\n> ", false, "", 0, 0},
    };
    for (const QueryCase& c : cases) {
        SCOPED_TRACE(c.reply);
        const SBreakpointInfo info = corvane::parseBreakpointQuery(c.reply);
        EXPECT_EQ(c.valid, info.valid);
        if (c.valid) {
            EXPECT_EQ(c.file, info.file);
            EXPECT_EQ(c.line, info.line);
            EXPECT_EQ(c.number, info.number);
        }
    }
}

} // namespace
} // namespace NHdl
