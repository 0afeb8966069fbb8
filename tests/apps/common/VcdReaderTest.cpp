#include "apps/common/VcdReader.h"

#include <gtest/gtest.h>

namespace NHdl {
namespace {

const char kDump[] =
    "$date today $end\n"
    "$version corvanesim $end\n"
    "$timescale 1ns $end\n"
    "$scope module top $end\n"
    "$var wire 1 ! clk $end\n"
    "$scope module u_counter $end\n"
    "$var reg 4 \" count [3:0] $end\n"
    "$var real 64 # level $end\n"
    "$upscope $end\n"
    "$upscope $end\n"
    "$enddefinitions $end\n"
    "#0\n"
    "$dumpvars\n"
    "0!\n"
    "b0000 \"\n"
    "r0.5 #\n"
    "$end\n"
    "#5\n"
    "1!\n"
    "#10\n"
    "0!\n"
    "B0X01 \"\n"
    "#10\n"
    "b0001 \"\n"
    "#15\n"
    "1!\n";

TEST(VcdReader, ReadsScopesVariablesAndChanges)
{
    SVcdDump dump;
    std::string error;
    ASSERT_TRUE(CVcdReader::parse(kDump, dump, error)) << error;
    EXPECT_EQ(1u, dump.timescaleNumber);
    EXPECT_EQ("ns", dump.timescaleUnit);
    ASSERT_EQ(3u, dump.variables.size());
    EXPECT_EQ("top.clk", dump.variables[0].fullName());
    EXPECT_EQ("top.u_counter.count [3:0]", dump.variables[1].fullName());
    EXPECT_EQ(4, dump.variables[1].width);
    EXPECT_EQ("reg", dump.variables[1].type);
    EXPECT_EQ("real", dump.variables[2].type);
    EXPECT_EQ(0u, dump.firstTime);
    EXPECT_EQ(15u, dump.lastTime);

    struct SChangeCase {
        std::size_t variable;
        std::vector<std::pair<std::uint64_t, std::string> > changes;
    };
    const SChangeCase cases[] = {
        {0, {{0, "0"}, {5, "1"}, {10, "0"}, {15, "1"}}},
        // Two values at one time: the later one is the value; case folded.
        {1, {{0, "b0000"}, {10, "b0001"}}},
        {2, {{0, "r0.5"}}},
    };
    for (const SChangeCase& c : cases) {
        std::vector<std::pair<std::uint64_t, std::string> > got;
        for (const SVcdChange& change : dump.variables[c.variable].changes)
            got.push_back(std::make_pair(change.time, change.value));
        EXPECT_EQ(c.changes, got) << dump.variables[c.variable].fullName();
    }
}

TEST(VcdReader, TakesTheLettersOfStdLogicAsTheirLevels)
{
    // As a VHDL simulator dumps a std_logic: its own letter for each value.
    const char dump9[] = "$timescale 1 fs $end\n$scope module tb $end\n$var reg 1 ! s $end\n$upscope $end\n"
                         "$enddefinitions $end\n#0\nU!\n#1\nH!\n#2\nL!\n#3\nW!\n#4\n-!\n#5\nZ!\n#6\nq!\n";
    SVcdDump dump;
    std::string error;
    ASSERT_TRUE(CVcdReader::parse(dump9, dump, error)) << error;
    std::string levels;
    for (const SVcdChange& change : dump.variables.at(0).changes)
        levels += change.value;
    EXPECT_EQ("x10xxz", levels);
}

TEST(VcdReader, FindsSignalsByTheNamesSimulatorsUse)
{
    SVcdDump dump;
    std::string error;
    ASSERT_TRUE(CVcdReader::parse(kDump, dump, error)) << error;
    struct SFindCase {
        const char* name;
        const char* found;  // full name, or null
    };
    const SFindCase cases[] = {
        {"top.clk", "top.clk"},
        {":top:clk", "top.clk"},
        {"/top/clk", "top.clk"},
        {"CLK", "top.clk"},
        {"count", "top.u_counter.count [3:0]"},
        {"u_counter.count", "top.u_counter.count [3:0]"},
        {":top:u_counter:count", "top.u_counter.count [3:0]"},
        {"ount", nullptr},     // not at a scope boundary
        {"nothing", nullptr},
        {"", nullptr},
    };
    for (const SFindCase& c : cases) {
        const SVcdVariable* v = dump.find(c.name);
        if (!c.found) {
            EXPECT_EQ(nullptr, v) << c.name;
            continue;
        }
        ASSERT_NE(nullptr, v) << c.name;
        EXPECT_EQ(c.found, v->fullName()) << c.name;
    }
}

TEST(VcdReader, AnAmbiguousShortNameFindsNothing)
{
    const char text[] =
        "$scope module a $end\n$var wire 1 ! x $end\n$upscope $end\n"
        "$scope module b $end\n$var wire 1 % x $end\n$upscope $end\n"
        "$enddefinitions $end\n#0\n0!\n1%\n";
    SVcdDump dump;
    std::string error;
    ASSERT_TRUE(CVcdReader::parse(text, dump, error)) << error;
    EXPECT_EQ(nullptr, dump.find("x"));
    ASSERT_NE(nullptr, dump.find("b.x"));
    EXPECT_EQ("%", dump.find("b.x")->id);
}

TEST(VcdReader, ReadsTimescalesWithAndWithoutBlank)
{
    struct STimescaleCase {
        const char* declaration;
        std::uint64_t number;
        const char* unit;
    };
    const STimescaleCase cases[] = {
        {"$timescale 1ns $end", 1, "ns"},
        {"$timescale 10 ps $end", 10, "ps"},
        {"$timescale\n 100 fs\n$end", 100, "fs"},
    };
    for (const STimescaleCase& c : cases) {
        SVcdDump dump;
        std::string error;
        ASSERT_TRUE(CVcdReader::parse(std::string(c.declaration) + "\n$enddefinitions $end\n", dump, error)) << error;
        EXPECT_EQ(c.number, dump.timescaleNumber) << c.declaration;
        EXPECT_EQ(c.unit, dump.timescaleUnit) << c.declaration;
    }
}

TEST(VcdReader, KeepsWhatCameBeforeALineStillBeingWritten)
{
    const std::string text = "$scope module top $end\n$var wire 1 ! clk $end\n$upscope $end\n"
                             "$enddefinitions $end\n#0\n0!\n#5\n1!\n#1";
    SVcdDump dump;
    std::string error;
    ASSERT_TRUE(CVcdReader::parse(text, dump, error)) << error;
    EXPECT_EQ(5u, dump.lastTime);
    ASSERT_EQ(2u, dump.variables[0].changes.size());
}

TEST(VcdReader, RefusesWhatIsNoDump)
{
    const char* bad[] = {
        "",
        "hello world\n",
        "$var wire one ! clk $end\n$enddefinitions $end\n",
    };
    for (const char* text : bad) {
        SVcdDump dump;
        std::string error;
        EXPECT_FALSE(CVcdReader::parse(text, dump, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    SVcdDump dump;
    std::string error;
    EXPECT_FALSE(CVcdReader::readFile("/nonexistent/waves.vcd", dump, error));
    EXPECT_NE(std::string::npos, error.find("/nonexistent/waves.vcd"));
}

} // namespace
} // namespace NHdl
