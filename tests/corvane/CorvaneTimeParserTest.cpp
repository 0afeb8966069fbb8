#include "backends/corvane/CorvaneParsers.h"

#include <gtest/gtest.h>

namespace NHdl {
namespace {

struct TimeCase {
    const char* reply;
    bool valid;
    const char* time;
    const char* unit;
    const char* delta;
};

TEST(CorvaneTimeParser, ReadsTheFirstLineAfterTheEcho)
{
    const TimeCase cases[] = {
        {"echo $Now $delta\r\n# 1500 ns 3\r\n> ", true, "1500", "ns", "3"},
        {"echo $Now $delta\n# 0 ps 0\n> ", true, "0", "ps", "0"},
        // Comma and full stop belong to a token.
        {"echo $Now $delta\r\n# 1,500.25 us 12\r\n> ", true, "1,500.25", "us", "12"},
        // Anything after the delta is allowed, also more blanks.
        {"echo $Now $delta\r\n# 20  ns   1 extra words\r\n> ", true, "20", "ns", "1"},
        // Only two tokens: no match, the partial texts stay.
        {"echo $Now $delta\r\n# 1500 ns\r\n> ", false, "1500", "ns", ""},
        // A token character the set lacks ends the token too early.
        {"echo $Now $delta\r\n# 15-00 ns 3\r\n> ", false, "15", "", ""},
        // No "# " at the start of the line.
        {"echo $Now $delta\r\n1500 ns 3\r\n> ", false, "", "", ""},
        // Only the first reply line counts.
        {"echo $Now $delta\r\n# ** Error: no design\r\n# 10 ns 0\r\n> ", false, "", "", ""},
        // The echo line alone: there is no reply line to read.
        {"echo $Now $delta", false, "", "", ""},
        {"", false, "", "", ""},
    };
    for (const TimeCase& c : cases) {
        SCOPED_TRACE(c.reply);
        const SCurrentTime t = corvane::parseTime(c.reply);
        EXPECT_EQ(c.valid, t.valid);
        EXPECT_EQ(c.time, t.time);
        EXPECT_EQ(c.unit, t.unit);
        EXPECT_EQ(c.delta, t.delta);
    }
}

} // namespace
} // namespace NHdl
