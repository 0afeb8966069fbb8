// The frames of the stand-in shell whose answers hold file names, compared
// with POSIX names as text: "where" naming three frames, the objects of
// outer frames with their declarations, the VCD file's writer.
#include "StandInFramesFixture.h"

namespace NHdl {
namespace {

// Each outer frame is named by the line of the call it is waiting in, not by where it is declared:
// bump stands at its call of twice, and the process at its call of bump.
TEST_F(StandInFrames, WhereNamesThreeFramesInnermostFirst)
{
    const std::vector<std::string> replies = talkInTwice("where\n");
    ASSERT_EQ(1u, replies.size());
    const std::string pkg = workspace.source("calc_pkg.vhd");
    const std::string leaf = workspace.source("leaf.vhd");
    // The expected line numbers are looked up by statement text, so they move along when the
    // design files are edited.
    EXPECT_EQ("At line " + line("calc_pkg.vhd", "r := x + x;") + ", file '" + pkg + "' [Break at " + kTwice + "]\n"
                  + "At line " + line("calc_pkg.vhd", "t := twice(step);") + ", file '" + pkg + "' [Break at "
                  + kBump + "]\n" + "At line " + line("leaf.vhd", "bump(acc, 1);") + ", file '" + leaf
                  + "' [Break at " + kProcess + "]\n",
              replies[0]);
}

// Each name is looked up in its own frame only. bump passes step on to twice, so x is 1 there,
// while asking for x under bump is an error although twice is active. A declaration reads file,
// line, type, class and mode, with "default" as the mode of locals that are not parameters.
TEST_F(StandInFrames, ObjectsOfOuterFramesAnswerValueTypeAndDeclaration)
{
    const std::string pkg = workspace.source("calc_pkg.vhd");
    const std::string leaf = workspace.source("leaf.vhd");
    const std::string bumpLine = line("calc_pkg.vhd", "procedure bump(variable acc : inout integer; step : in integer) is");
    const std::string twiceLine = line("calc_pkg.vhd", "function twice(x : integer) return integer is");
    struct Case { std::string command; std::string reply; };
    const Case cases[] = {
        // bump was called with acc = 0 (the reset cleared it) and step = 1.
        {"value " + kBump + ":step", "1\n"},
        {"value " + kBump + ":acc", "0\n"},
        {"value " + kTwice + ":x", "1\n"},
        {"value " + kProcess + ":acc", "0\n"},
        {"value " + kBump + ":x", "dbg ERROR : no such object " + kBump + ":x\n"},
        {"showtype " + kBump + ":t", "variable integer\n"},
        {"showtype " + kBump + ":step", "constant integer\n"},
        {"showdeclaration " + kBump + ":acc", pkg + ", " + bumpLine + ", integer, variable, inout\n"},
        {"showdeclaration " + kBump + ":step", pkg + ", " + bumpLine + ", integer, constant, in\n"},
        {"showdeclaration " + kBump + ":t", pkg + ", " + line("calc_pkg.vhd", "variable t : integer;")
                                                + ", integer, variable, default\n"},
        // A parameter declared without a mode is an in parameter.
        {"showdeclaration " + kTwice + ":x", pkg + ", " + twiceLine + ", integer, constant, in\n"},
        {"showdeclaration " + kProcess + ":acc", leaf + ", " + line("leaf.vhd", "variable acc : integer := 0;")
                                                     + ", integer, variable, default\n"},
    };
    // All the questions go out in one session, stopped at the same breakpoint, so they see the
    // same values and the design is compiled and run just once.
    std::string commands;
    for (const Case& c : cases)
        commands += c.command + "\n";
    const std::vector<std::string> replies = talkInTwice(commands);
    // Must hold before the loop, which pairs reply k with command k: a missing or extra reply
    // would shift the pairs or run past the end of the cases.
    ASSERT_EQ(sizeof cases / sizeof cases[0], replies.size());
    for (std::size_t k = 0; k < replies.size(); ++k)
        EXPECT_EQ(cases[k].reply, replies[k]) << cases[k].command;
}

// The dump is ended with simstop before the file is read. The prologue changes to the workspace
// folder, and that is where the file is looked for under its bare name.
TEST_F(StandInFrames, TheVcdFileNamesThisShellAsItsWriter)
{
    const std::vector<std::string> replies = talkInTwice("dumpvars tb:clk\nsimstop\n");
    ASSERT_EQ(2u, replies.size());
    EXPECT_EQ(0u, replies[0].find("Dumping 1 signal(s) into '")) << replies[0];
    const std::string vcd = workspace.read("zebshell.vcd");
    EXPECT_NE(std::string::npos, vcd.find("$version\n   zebshell VCD writer\n$end\n")) << vcd;
    EXPECT_EQ(std::string::npos, vcd.find("Corvane"));
}

} // namespace
} // namespace NHdl
