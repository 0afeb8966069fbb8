// The comparison of a reference run with a stand-in's, on texts as each
// program writes them.
#include "tests/reference/ReferenceCompare.h"

#include <gtest/gtest.h>

using namespace NHdl;
using namespace NHdl::reference;

namespace {

using Lines = std::vector<std::string>;

TEST(ReferenceLines, EachProgramsOutputGivesTheDesignsLines)
{
    // The flag reference selects which function is called, and with it whether ref or standIn is
    // used; the other of the two is only a filler in that row.
    struct Case {
        const char* what;
        bool reference;
        EReference ref;
        EStandIn standIn;
        const char* output;
        Lines lines;
    };
    const Case cases[] = {
        {"GHDL: reports, assertions, textio; the back trace of a failure dropped", true, EReference::Ghdl,
         EStandIn::Corvane,
         "text line\n"
         "g.vhd:6:3:@0ms:(report note): rep\n"
         "g.vhd:8:3:@3ns:(assertion error): bad: a:b\n"
         "../../src/ieee2008/numeric_std-body.vhdl:3036:7:@1500ps:(assertion warning): NUMERIC_STD.TO_INTEGER: "
         "metavalue detected, returning 0\n"
         "g.vhd:9:3:@2us:(report failure): fail\n"
         "/usr/bin/ghdl-mcode:error: report failed\n"
         "in process .g(a).P0\n"
         "  from: process work.g(a).P0 at g.vhd:10\n"
         "/usr/bin/ghdl-mcode:error: simulation failed\n"
         "ghdl:info: simulation stopped by --stop-time @100ns\n",
         {"text line", "note @0 ns: rep", "error @3 ns: bad: a:b",
          "warning @1500 ps: NUMERIC_STD.TO_INTEGER: metavalue detected, returning 0", "failure @2 us: fail"}},
        {"Icarus: lines as printed, not its note of the dump file", true, EReference::Icarus, EStandIn::Corvane,
         "VCD info: dumpfile /tmp/x/reference.vcd opened for output.\nhello 12\n\n  indented\n",
         {"hello 12", "", "  indented"}},
        {"Icarus: SystemVerilog's severity tasks with their time in the unit (1 ns)", true, EReference::Icarus,
         EStandIn::Corvane,
         "ERROR: /w/a.sv:6: x is 3, not 4\n       Time: 1 Scope: tb\nERROR: /w/a.sv:7: \n       Time: 1 Scope: tb\n"
         "WARNING: a.sv:9: careful\n         Time: 12 Scope: tb.u\nINFO: a.sv:10: info\n      Time: 1 Scope: tb\n"
         "FATAL: a.sv:11: fatal here\n       Time: 2 Scope: tb\nplain\n",
         {"error @1 ns: x is 3, not 4", "error @1 ns: ", "warning @12 ns: careful", "note @1 ns: info",
          "failure @2 ns: fatal here", "plain"}},
        {"corvanesim: reports with their place, lines of several, plain lines; run lines and trelhost's dropped",
         false, EReference::Ghdl, EStandIn::Corvane,
         "# ** Note: wrap 1\n"
         "#    at 165 ns, delta 0, in /tb\n"
         "# two wraps at 325 ns\n"
         "#\n"
         "# ** Warning: first\n"
         "#    second\n"
         "#    at 1500 ps, delta 2, in /tb/u\n"
         "# Simulation ended at 400 ns: nothing more is scheduled.\n"
         "Simulation stopped at time 400 ns + 0\n"
         "  \xc2\xbb stopped (no source line), time 400 ns + 0\n",
         {"note @165 ns: wrap 1", "two wraps at 325 ns", "", "warning @1500 ps: first", "second"}},
        {"corvanesim: the end of $finish and of a stop", false, EReference::Ghdl, EStandIn::Corvane,
         "# done\n# Simulation finished at 20 ns.\n# Breakpoint 1 hit\n# Stopped at /w/t.v line 12\n# Run interrupted\n",
         {"done"}},
        {"zebshell: reports with their place, lines of several, plain lines; run lines and trelhost's dropped", false,
         EReference::Ghdl, EStandIn::Shell,
         "Note: wrap 1 (at 165 ns in tb)\n"
         "two wraps: count=0000 top=0\n"
         "Warning: first\n"
         "second (at 1500 ps in tb:u)\n"
         "Error: (x) in a message (at 2 ns in tb)\n"
         "Simulation ended at 400 ns: nothing left to simulate.\n"
         "Simulation finished at 20 ns.\n"
         "Run ended at 30 ns.\n"
         "Simulation stopped at time 400 ns + 0\n"
         "  \xc2\xbb stopped (no source line), time 400 ns + 0\n",
         {"note @165 ns: wrap 1", "two wraps: count=0000 top=0", "warning @1500 ps: first", "second",
          "error @2 ns: (x) in a message"}},
    };
    for (const Case& c : cases) {
        // No time unit is passed, so the default of 1000000 fs applies and Icarus's "Time: 12" is
        // expected as 12 ns.
        const Lines got = c.reference ? referenceLines(c.ref, c.output) : standInLines(c.standIn, c.output);
        EXPECT_EQ(c.lines, got) << c.what;
    }
}

TEST(ReferenceLines, TheFirstDifferenceIsNamedWithBothSides)
{
    EXPECT_EQ("", compareLines({"a", "b"}, {"a", "b"}));
    struct Case {
        Lines reference;
        Lines ours;
        const char* first;
    };
    const Case cases[] = {
        {{"a", "b", "c"}, {"a", "x", "c"}, "printed line 2: the reference has \"b\", ours \"x\"\n"},
        {{"a"}, {"a", "extra"}, "printed line 2: the reference has no more lines, ours \"extra\"\n"},
        {{"a", "b"}, {}, "printed line 1: the reference has \"a\", ours no more lines\n"},
    };
    for (const Case& c : cases) {
        const std::string text = compareLines(c.reference, c.ours);
        // Only the opening line is compared in full; of the excerpt after it, just the heading is
        // looked for.
        EXPECT_EQ(0u, text.find(c.first)) << text;
        EXPECT_NE(std::string::npos, text.find("reference:\n")) << text;
    }
}

SVcdDump dumpOf(const std::string& text)
{
    SVcdDump dump;
    std::string error;
    // EXPECT and not ASSERT, because googletest's fatal assertions return without a value and
    // cannot be used in a function that returns one. After a failed parse the test therefore goes
    // on with whatever the dump holds.
    EXPECT_TRUE(CVcdReader::parse(text, dump, error)) << error << "\n" << text;
    return dump;
}

// As GHDL writes it: femtoseconds, nine-valued letters, "name[3:0]".
const char kGhdl[] = "$timescale\n  1 fs\n$end\n"
                     "$scope module standard $end\n$upscope $end\n"
                     "$scope module tb $end\n"
                     "$var reg 1 ! s $end\n$var reg 4 \" v[3:0] $end\n$var integer 32 # i $end\n"
                     "$var real 64 % r $end\n$comment e is not handled $end\n"
                     "$upscope $end\n$enddefinitions $end\n"
                     "#0\nU!\nbUUUU \"\nb0 #\nr5.0e-1 %\n"
                     "#1000000\nH!\nbZWLH \"\nb11 #\nr2.5 %\n"
                     "#2000000\nL!\nb1111111111111111111111111111111 #\n";

TEST(ReferenceWaves, TheSameChangesInEachWritersFormAgree)
{
    // As the stand-ins write it: nanoseconds, four levels, "name [3:0]",
    // an enumeration the reference has not dumped, a value written twice.
    const char ours[] = "$timescale\n   1 ns\n$end\n$scope module tb $end\n"
                        "$var wire 1 ! s $end\n$var reg 4 \" v [3:0] $end\n$var integer 32 # i $end\n"
                        "$var real 64 % r $end\n$var integer 32 $ e $end\n$upscope $end\n$enddefinitions $end\n"
                        "#0\n$dumpvars\nx!\nbxxxx \"\nb0 #\nr0.5 %\nb0 $\n$end\n"
                        "#1\n0!\n1!\nbz0x01 \"\nbzx01 \"\nb00000000000000000000000000000011 #\nr2.50 %\nb1 $\n"
                        "#2\n0!\nb1111111111111111111111111111111 #\nr2.5 %\n";
    // One tick of ours is 1000000 of the reference's, so #1 here meets #1000000 there. At that
    // time H stands against 0 and then 1, of which the last counts, and ZWLH against zx01. The
    // integer is b11 on one side and written out to 32 digits on the other, and 2.5 is also
    // spelled 2.50. The variable e exists only in ours and must not be reported.
    const std::vector<std::string> differences = compareWaves(dumpOf(kGhdl), dumpOf(ours));
    // The streamed part is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(differences.empty()) << differences.front();
}

TEST(ReferenceWaves, EachVariableThatDiffersIsNamedAtItsFirstDifference)
{
    const std::string head = "$timescale 1 ns $end\n$scope module tb $end\n$var reg 1 ! s $end\n"
                             "$var reg 4 \" v [3:0] $end\n$var integer 32 # i $end\n$var real 64 % r $end\n"
                             "$upscope $end\n$enddefinitions $end\n";
    // These values equal the reference's at time 0, so in the rows that use them any difference
    // comes from the changes they add.
    const std::string start = "#0\nx!\nbxxxx \"\nb0 #\nr0.5 %\n";
    struct Case {
        const char* what;
        std::string ours;
        std::vector<std::string> differences;
    };
    // In the first row s is still x at 1 ns, where the reference's H counts as 1. Its later
    // changes are off as well, but only the first is named. In the second row, b100 is 4 against
    // 3. In the third, s changes at 3 ns, after the reference's last change, so the 0 from 2 ns
    // still holds there. In the last row the widths of v differ, which is reported without a time
    // because the values are then not compared.
    const Case cases[] = {
        {"a level one step late", head + start + "#1\nbzx01 \"\nb11 #\nr2.5 %\n#2\n1!\nb1111111111111111111111111111111 #\n#3\n0!\n",
         {"tb.s: at 1 ns the reference has 1, ours x"}},
        {"a vector and an integer of other values",
         head + start + "#1\n1!\nbzx00 \"\nb100 #\nr2.5 %\n#2\n0!\nb1111111111111111111111111111111 #\n",
         {"tb.v: at 1 ns the reference has zx01, ours zx00", "tb.i: at 1 ns the reference has 3, ours 4"}},
        {"a change the reference does not have, and a real",
         head + start + "#1\n1!\nbzx01 \"\nb11 #\nr2.25 %\n#2\n0!\nb1111111111111111111111111111111 #\n#3\n1!\n",
         {"tb.r: at 1 ns the reference has 2.5, ours 2.25", "tb.s: at 3 ns the reference has 0, ours 1"}},
        {"a variable missing and one of another width",
         "$timescale 1 ns $end\n$scope module tb $end\n$var reg 1 ! s $end\n$var reg 8 \" v [7:0] $end\n"
         "$var integer 32 # i $end\n$upscope $end\n$enddefinitions $end\n"
         "#0\nx!\nb0 \"\nb0 #\n#1\n1!\nb11 #\n#2\n0!\nb1111111111111111111111111111111 #\n",
         {"tb.v: the reference has a reg of 4 bits, ours a reg of 8", "tb.r: not in our dump"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got = compareWaves(dumpOf(kGhdl), dumpOf(c.ours));
        std::vector<std::string> wanted = c.differences;
        // The results come in the order of the reference's variables, the table's rows in any
        // order: the third names r before s. Sorting both makes the comparison independent of
        // that.
        std::sort(got.begin(), got.end());
        std::sort(wanted.begin(), wanted.end());
        EXPECT_EQ(wanted, got) << c.what;
    }
}

TEST(ReferenceWaves, IterationsOfAGenerateAreTheStandInsBlocks)
{
    // The second and fourth paths check that text after an iteration is kept and that several
    // iterations in one path are each renamed. A path without brackets comes back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"tb.g[0]", "tb.g_0"}, {"tb.gen(12).inner", "tb.gen_12.inner"}, {"tb", "tb"}, {"tb.u[3].g(1)", "tb.u_3.g_1"}};
    for (const auto& c : cases)
        EXPECT_EQ(c.second, standInScope(c.first));
    // The scope g[1] has to be found as g_1 in ours for the variable w to be compared at all. The
    // timescales differ too, but the only change is at time 0, which is the same in both.
    const char icarus[] = "$timescale 1ps $end\n$scope module tb $end\n$scope begin g[1] $end\n$var reg 2 ! w [1:0] $end\n"
                          "$upscope $end\n$upscope $end\n$enddefinitions $end\n#0\nb10 !\n";
    const char ours[] = "$timescale 1 ns $end\n$scope module tb $end\n$scope module g_1 $end\n$var reg 2 ! w [1:0] $end\n"
                        "$upscope $end\n$upscope $end\n$enddefinitions $end\n#0\nb10 !\n";
    const std::vector<std::string> differences = compareWaves(dumpOf(icarus), dumpOf(ours));
    EXPECT_TRUE(differences.empty()) << differences.front();
}

TEST(ReferenceWaves, TimesAreShownInTheLargestWholeUnit)
{
    // 1500000 fs is 1.5 ns and so falls back to ps, while 2000000000 fs goes up to 2 us. Zero has
    // its own spelling, and 7 fits no unit but fs.
    const std::pair<std::uint64_t, const char*> cases[] = {
        {0, "0 ns"}, {42000000, "42 ns"}, {1500000, "1500 ps"}, {2000000000, "2 us"}, {7, "7 fs"}};
    for (const auto& c : cases)
        EXPECT_EQ(c.second, timeText(c.first));
}

} // namespace
