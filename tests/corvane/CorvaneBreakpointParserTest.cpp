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
        // A blank in the file name cannot come back.
        {"bp -query /work/my dir/cpu.vhd 4\r\n# 1 0 /work/my dir/cpu.vhd 4 1\r\n> ", false, "", 0, 0},
        // Only three integers.
        {"bp -query /work/cpu.vhd 42\r\n# 1 /work/cpu.vhd 42 1\r\n> ", false, "", 0, 0},
        {"bp -query /work/cpu.vhd 42\r\n# ** Error: no such breakpoint\r\n> ", false, "", 0, 0},
        {"bp -query /work/cpu.vhd 42", false, "", 0, 0},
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
