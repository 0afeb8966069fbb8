// The shared time object: how a reading is kept and printed.

#include "managers/SimulationTime.h"

#include <gtest/gtest.h>

namespace NHdl {
namespace test {
namespace {

SCurrentTime reading(bool valid, const char* time, const char* unit, const char* delta)
{
    SCurrentTime t;
    t.valid = valid;
    t.time = time;
    t.unit = unit;
    t.delta = delta;
    return t;
}

TEST(SimulationTime, AssignAndPrint)
{
    struct Case {
        SCurrentTime reading;
        const char* text;
        const char* value;
        const char* unit;
        const char* delta;
    } cases[] = {
        {reading(true, "100", "ns", "2"), "100 ns + 2", "100", "ns", "2"},
        {reading(true, "0", "fs", "0"), "0 fs + 0", "0", "fs", "0"},
        // Texts are kept as printed, never converted.
        {reading(true, "007", "NS", "+1"), "007 NS + +1", "007", "NS", "+1"},
        {reading(true, "5", "", ""), "5  + ", "5", "", ""},
        // No value: nothing printed, whatever the other parts hold.
        {reading(true, "", "ns", "3"), "", "", "ns", "3"},
        // An invalid reading empties everything.
        {reading(false, "100", "ns", "2"), "", "", "", ""},
    };
    CSimulationTime time;
    EXPECT_EQ("", time.toString());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        time.assign(reading(true, "9", "us", "9"));
        time.assign(c.reading);
        EXPECT_EQ(c.text, time.toString());
        EXPECT_EQ(c.value, time.getValue());
        EXPECT_EQ(c.unit, time.getUnit());
        EXPECT_EQ(c.delta, time.getDelta());
    }
}

} // namespace
} // namespace test
} // namespace NHdl
