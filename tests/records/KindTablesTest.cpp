// The kind words and mode words of a declaration reply: exact, case
// sensitive, and a word listed at several values gives the lowest.

#include "records/Records.h"

#include <gtest/gtest.h>

using namespace NHdl;

namespace {

struct SKindCase {
    const char* label;
    int expected;
};

const SKindCase kKindCases[] = {
    {"unknown", 0},
    {"library", 1},
    {"entity", 2},
    {"architecture", 3},
    {"package body", 5},
    {"generic", 21},
    {"variable", 22},
    {"COG-elaborated object", 24},
    {"signal", 26},
    {"block", 38},
    {"design entity", 43},
    {"driver", 46},
    {"driver (0 delay)", 47},
    {"library reference", 56},
    {"driver (DU4SVA)", 60},
    {"SVA GSP", 84},
    {"RFSU GSP", 92},
    // Listed more than once: the first row wins.
    {"port", 25},
    {"for-generated block", 40},
    {"split GSP", 87},
    {"driver (FDU)", 57},
    {"driver (DUSU)", 58},
    {"driver (DU)", 59},
    {"driver (COMP FDU)", 62},
    {"driver (COMP FDUSU)", 63},
    {"driver (COMP DU)", 64},
    {"driver (COMP BASIC DU)", 65},
    {"driver (COMP DUSU)", 66},
    {"driver (COMP BASIC DUSU)", 67},
    {"driver (SUBDU)", 68},
    {"driver (BASIC)", 70},
    {"driver (FDUSU)", 73},
    // Anything not written exactly as in the table.
    {"Signal", 0},
    {" signal", 0},
    {"signal ", 0},
    {"SIGNAL", 0},
    {"package  body", 0},
    {"driver(DU)", 0},
    {"", 0},
    {"Process", 0}, // back end A's own kind words have no label here
    {"Module", 0},
};

TEST(ObjectKindFromLabel, ExactLabelsGiveTheirLowestValue)
{
    for (int round = 0; round < 2; ++round) // the second call finds the table filled
        for (const SKindCase& c : kKindCases)
            EXPECT_EQ(c.expected, objectKindFromLabel(c.label)) << "'" << c.label << "' round " << round;
}

TEST(PortModeFromLabel, ExactLabelsGiveTheirValue)
{
    const SKindCase cases[] = {
        {"default", 0},   {"in", 1},         {"inout", 2},      {"buffer", 3},
        {"out", 4},       {"linkage", 5},    {"read_mode", 6},  {"write_mode", 7},
        {"append_mode", 8}, {"deferred", 9}, {"completion", 10},
        {"IN", 0},        {"Inout", 0},      {" in", 0},        {"in ", 0},
        {"", 0},          {"read mode", 0},  {"signal", 0},
    };
    for (int round = 0; round < 2; ++round)
        for (const SKindCase& c : cases)
            EXPECT_EQ(c.expected, portModeFromLabel(c.label)) << "'" << c.label << "' round " << round;
}

TEST(Records, DefaultsAreEmptyZeroAndFalse)
{
    const SObject object;
    EXPECT_EQ("", object.name);
    EXPECT_EQ(okUnknown, object.kind);
    const SLibraryUnit unit;
    EXPECT_EQ(ukNone, unit.kind);
    EXPECT_TRUE(unit.secondaryUnits.empty());
    const SMapping mapping;
    EXPECT_FALSE(mapping.isWork || mapping.isStandard);
    const SBoolStrIntStr frame;
    EXPECT_FALSE(frame.valid);
    EXPECT_EQ(0, frame.line);
    // The numeric values the host was built against.
    EXPECT_EQ(93, okProcess);
    EXPECT_EQ(102, okAssertion);
    EXPECT_EQ(6, ukModule);
    EXPECT_EQ(4u, sizeof(EObjectKind));
    EXPECT_EQ(4u, sizeof(EPortMode));
    EXPECT_EQ(4u, sizeof(EUnitKind));
}

} // namespace
