/*
 * Hands fixed console replies to parseCallStack and checks the file, line and scope of each frame
 * it returns. Together the tests pin down the shape of a frame line and show that lines of another
 * shape yield no frame and no error. Nothing is shared between the tests, and no process is
 * started.
 */
#include "backends/corvane/CorvaneParsers.h"

#include <gtest/gtest.h>

namespace NHdl {
namespace {

struct Frame {
    const char* file;
    int line;
    const char* scope;
};

TEST(CorvaneCallStackParser, InnermostFrameFirst)
{
    const std::vector<SBoolStrIntStr> frames = corvane::parseCallStack(
        "tb\r\n"
        "# /work/cpu.vhd 42 [address 0x2c10] Function inc\r\n"
        "#    called from /work/cpu.vhd 57 [address 0x1f08] Process :cpu_tb:stim\r\n"
        "#    called from C:/hdl/my tb.vhd 9 [address 0x10] Procedure drive(clk)\r\n"
        "#    called from /w/my designs-2 (copy)/\xc3\xbc" "bung/top.vhd 3 [address 0x8] Process :top:p\r\n"
        "> ");
    // The frames keep the order of the reply. The "called from" prefix and the bracketed address
    // are gone, and the last blank before the number ends the file, so "C:/hdl/my tb.vhd 9" gives
    // "C:/hdl/my tb.vhd" and 9.
    const Frame expected[] = {
        {"/work/cpu.vhd", 42, "Function inc"},
        {"/work/cpu.vhd", 57, "Process :cpu_tb:stim"},
        {"C:/hdl/my tb.vhd", 9, "Procedure drive(clk)"},
        {"/w/my designs-2 (copy)/\xc3\xbc" "bung/top.vhd", 3, "Process :top:p"},
    };
    // The size must be right before the loop, which indexes expected by the number of frames
    // returned.
    ASSERT_EQ(4u, frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].file, frames[i].file);
        EXPECT_EQ(expected[i].line, frames[i].line);
        EXPECT_EQ(expected[i].scope, frames[i].scope);
    }
}

TEST(CorvaneCallStackParser, LinesThatDoNotFitAreSkipped)
{
    const char* const replies[] = {
        "tb\r\n# No stack.\r\n> ",
        // No blank after "#".
        "tb\r\n#/work/cpu.vhd 42 [address 0x2c10] Function inc\r\n> ",
        // A character outside the scope set ("-").
        "tb\r\n# /work/cpu.vhd 42 [address 0x2c10] Function in-c\r\n> ",
        // Without "] " there is no scope.
        "tb\r\n# /work/cpu.vhd 42 [address 0x2c10]\r\n> ",
        // A location without a blank between file and number names no file.
        "tb\r\n# 42 [address 0x2c10] Function inc\r\n> ",
        // A location that does not end in a line number.
        "tb\r\n# /work/cpu.vhd here [address 0x2c10] Function inc\r\n> ",
        "",
    };
    for (const char* reply : replies) {
        SCOPED_TRACE(reply);
        EXPECT_TRUE(corvane::parseCallStack(reply).empty());
    }
}

TEST(CorvaneCallStackParser, TheEchoLineIsNeverAFrame)
{
    const std::vector<SBoolStrIntStr> frames =
        corvane::parseCallStack("# /work/a.vhd 1 [address 0x1] Process p\r\n# /work/b.vhd 2 [address 0x2] Process q\r\n> ");
    // Both lines have the shape of a frame, but the first stands where the console echoes the
    // command, so one frame remains.
    ASSERT_EQ(1u, frames.size());
    EXPECT_EQ("/work/b.vhd", frames[0].file);
}

} // namespace
} // namespace NHdl
