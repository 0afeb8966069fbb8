// The stand-in shell stopped three calls deep (p_leaf → bump → twice, in
// tests/shell/designs): every frame "where" names can be inspected by its
// scope, parameters report their modes, and its VCD file names this shell
// as the writer.

#include "StandInShellTalk.h"
#include "StandInWorkspace.h"

#include "ShellInterpreter.h"

#include <gtest/gtest.h>

#include <sstream>

namespace NHdl {
namespace {

using namespace testing_shell;

const std::string kProcess = "tb:u_mid:u_leaf:p_leaf";
const std::string kBump = kProcess + ":bump";
const std::string kTwice = kProcess + ":twice";

struct StandInFrames : ::testing::Test {
    StandInFrames() { workspace.addDesigns(); }

    // The replies to the commands after a prologue that compiles the
    // design and stops in twice, called from bump; the prologue's replies
    // are checked and dropped.
    std::vector<std::string> talkInTwice(const std::string& commands)
    {
        std::string prologue = "cd \"" + workspace.directory() + "\"\npelk work\n";
        for (const char* name : {"calc_pkg.vhd", "leaf.vhd", "mid.vhd", "tb.vhd"})
            prologue += "dask \"" + workspace.source(name) + "\" -udebug -uindex -urange\n";
        prologue += "simstart -d tb\nbreakat " + line("calc_pkg.vhd", "r := x + x;") + " "
            + workspace.source("calc_pkg.vhd") + "\nrun\n";
        const std::size_t skipped = 10; // the greeting, cd, pelk, four dasks, simstart, breakat, run
        std::vector<std::string> replies = talkToShell(prologue + commands).replies;
        EXPECT_GE(replies.size(), skipped);
        if (replies.size() >= skipped) {
            EXPECT_EQ(0u, replies[skipped - 1].find("Hit breakpoint at line " + line("calc_pkg.vhd", "r := x + x;")))
                << replies[skipped - 1];
        }
        replies.erase(replies.begin(), replies.begin() + std::min(skipped, replies.size()));
        return replies;
    }

    std::string line(const std::string& file, const std::string& text) const
    {
        return std::to_string(workspace.lineOf(file, text));
    }

    CStandInWorkspace workspace;
};

TEST_F(StandInFrames, WhereNamesThreeFramesInnermostFirst)
{
    const std::vector<std::string> replies = talkInTwice("where\n");
    ASSERT_EQ(1u, replies.size());
    const std::string pkg = workspace.source("calc_pkg.vhd");
    const std::string leaf = workspace.source("leaf.vhd");
    EXPECT_EQ("At line " + line("calc_pkg.vhd", "r := x + x;") + ", file '" + pkg + "' [Break at " + kTwice + "]\n"
                  + "At line " + line("calc_pkg.vhd", "t := twice(step);") + ", file '" + pkg + "' [Break at "
                  + kBump + "]\n" + "At line " + line("leaf.vhd", "bump(acc, 1);") + ", file '" + leaf
                  + "' [Break at " + kProcess + "]\n",
              replies[0]);
}

// Each frame's scope lists that frame's locals, whichever frame is innermost.
TEST_F(StandInFrames, EveryFrameScopeListsItsOwnObjects)
{
    struct Case { std::string scope; std::string listing; };
    const Case cases[] = {
        {kTwice, "variable " + kTwice + ":x\nvariable " + kTwice + ":r\n"},
        {kBump, "variable " + kBump + ":acc\nvariable " + kBump + ":step\nvariable " + kBump + ":t\n"},
        {kProcess, "variable " + kProcess + ":acc\n"},
        {kProcess + ":nosuch", "unknown scope " + kProcess + ":nosuch\n"},
        {kProcess + ":twice:bump", "unknown scope " + kProcess + ":twice:bump\n"}, // frames do not nest in names
    };
    std::string commands;
    for (const Case& c : cases)
        commands += "showobjects " + c.scope + "\n";
    const std::vector<std::string> replies = talkInTwice(commands);
    ASSERT_EQ(sizeof cases / sizeof cases[0], replies.size());
    for (std::size_t k = 0; k < replies.size(); ++k)
        EXPECT_EQ(cases[k].listing, replies[k]) << cases[k].scope;
}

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
    std::string commands;
    for (const Case& c : cases)
        commands += c.command + "\n";
    const std::vector<std::string> replies = talkInTwice(commands);
    ASSERT_EQ(sizeof cases / sizeof cases[0], replies.size());
    for (std::size_t k = 0; k < replies.size(); ++k)
        EXPECT_EQ(cases[k].reply, replies[k]) << cases[k].command;
}

// Once the run has left the subprograms, their scopes are gone again.
TEST_F(StandInFrames, FrameScopesEndWithTheirCalls)
{
    const std::vector<std::string> replies = talkInTwice("stepout\nshowobjects " + kTwice + "\nvalue " + kBump
                                                         + ":step\nstepout\nshowobjects " + kBump + "\n");
    ASSERT_EQ(5u, replies.size());
    EXPECT_EQ("unknown scope " + kTwice + "\n", replies[1]);
    EXPECT_EQ("1\n", replies[2]);
    EXPECT_EQ("unknown scope " + kBump + "\n", replies[4]);
}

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
