#include "backends/corvane/CorvaneParsers.h"

#include <gtest/gtest.h>

namespace NHdl {
namespace {

struct StopCase {
    const char* reply;
    bool valid;
    const char* file;
    int line;
};

TEST(CorvaneStopLocationParser, FindsFileAndLineOfTheStop)
{
    const StopCase cases[] = {
        {"run -all\r\n# Stopped at /work/cpu.vhd line 42\r\n> ", true, "/work/cpu.vhd", 42},
        {"step\r\n# Break in Process stim at C:/hdl/tb.vhd line 7\r\n# Stopped at C:/hdl/tb.vhd line 7\r\n> ",
         true, "C:/hdl/tb.vhd", 7},
        // A path with blanks ends only at " line ".
        {"run -all\r\n# Stopped at /work/my dir/cpu.vhd line 3\r\n> ", true, "/work/my dir/cpu.vhd", 3},
        // The simulation ended without stopping at a source line.
        {"run -all\r\n# ** Note: end of test\r\n> ", false, "", 0},
        // A marker without " line " after it.
        {"step\r\n# Stopped at /work/cpu.vhd\r\n> ", false, "", 0},
        // " line " not followed by a number.
        {"step\r\n# Stopped at /work/cpu.vhd line x\r\n> ", false, "/work/cpu.vhd", 0},
        {"", false, "", 0},
        // Only the program's own report counts, a line that begins with the
        // marker: a design's message holding the words is none.
        {"run -all\r\n# ** Note: # Stopped at /w/fake.vhd line 1\r\n# Stopped at /w/top.vhd line 12\r\n> ", true,
         "/w/top.vhd", 12},
        {"run -all\r\n# ** Note: # Stopped at /w/fake.vhd line 1\r\n> ", false, "", 0},
        // The file runs to the last " line " of the report's line.
        {"run -all\r\n# Stopped at /w/my line 2/top.vhd line 12\r\n> ", true, "/w/my line 2/top.vhd", 12},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.reply);
        const SSourceLocation place = corvane::parseStopLocation(c.reply);
        EXPECT_EQ(c.valid, place.valid);
        EXPECT_EQ(c.file, place.file);
        if (c.valid) {
            EXPECT_EQ(c.line, place.line);
        }
    }
}

// File and number both come from the report's own line, whatever the
// lines before it hold.
TEST(CorvaneStopLocationParser, FileAndNumberFromTheReportsOwnLine)
{
    const SSourceLocation place = corvane::parseStopLocation(
        "run 100 ns\r\n# Assertion line 9 of /work/tb.vhd\r\n# Stopped at /work/cpu.vhd line 42\r\n> ");
    EXPECT_TRUE(place.valid);
    EXPECT_EQ("/work/cpu.vhd", place.file);
    EXPECT_EQ(42, place.line);
}

} // namespace
} // namespace NHdl
