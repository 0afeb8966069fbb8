// corvanesim stopped three calls deep (fsm → bump → twice, in
// designs/probe_fsm.vhd): the scopes "tb" prints name frames for "Show",
// "examine" and "describe", the innermost frame stays the default, and its
// VCD files keep the program's own writer name.
#include "ScriptRun.h"
#include "tests/support/VcdCheck.h"

#include <gtest/gtest.h>

namespace {

// Stops probe_fsm.vhd inside nested calls and checks which names reach which call frame.
// expectReplies runs kPrologue to get to that stop, appends the commands of a test and compares
// the first line of each answer. The commands of one test share one program run, so a step among
// them changes what the later ones see. The VCD test needs no stop and builds its own script.
const std::string kProgram = CORVANESIM_PATH;
const std::string kDesign = std::string(CSIM_DESIGNS) + "/probe_fsm.vhd";

std::vector<std::vector<std::string>> runScript(const NHdl::support::CScratchFolder& dir,
                                                const std::vector<std::string>& commands)
{
    return NHdl::test::runScript(kProgram, dir, commands);
}

// Ends with three frames open: twice, bump and the process fsm. The breakpoint has to come after
// the load and before the run. The list uses kDesign, which must stay defined above it, as objects
// of one source file are initialised in order.
const std::vector<std::string> kPrologue = {
    "pelk work",
    "zund -c work work",
    "dask -work \"work\" \"" + kDesign + "\"",
    "trel -noquib -t 1ns work.top",
    "bp " + kDesign + " 85",
    "run -all",
    "step",
    "step", // into twice, called from bump
};

struct Case {
    std::string command;
    std::string reply; // its first line
};

// Runs the prologue and the cases as one script, so the reply to case k is at kPrologue.size() +
// k, which is 8 + k with the present eight commands.
void expectReplies(const std::vector<Case>& cases)
{
    NHdl::support::CScratchFolder dir;
    std::vector<std::string> commands = kPrologue;
    for (const Case& c : cases)
        commands.push_back(c.command);
    const std::vector<std::vector<std::string>> replies = runScript(dir, commands);
    ASSERT_EQ(replies.size(), commands.size());
    ASSERT_FALSE(replies[kPrologue.size() - 1].empty());
    // Checks the starting point first. If probe_fsm.vhd gains or loses lines, the test ends here
    // instead of failing in every case with a misleading message.
    ASSERT_EQ(replies[kPrologue.size() - 1][0], "# Stopped at " + kDesign + " line 51");
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(cases[k].command);
        const std::vector<std::string>& reply = replies[kPrologue.size() + k];
        ASSERT_FALSE(reply.empty());
        EXPECT_EQ(reply[0], cases[k].reply);
    }
}

const std::string kBumpListing = "# {{Architecture ..} {Signal c} {Variable v} {Variable t}}";
const std::string kTwiceListing = "# {{Architecture ..} {Variable x}}";

// A scope can be named by kind and name or by its path. The kind has to fit: bump is a procedure,
// so "Function bump" finds nothing.
TEST(CorvaneFrames, CallStackScopesListTheirFramesObjects)
{
    expectReplies({
        {"Show {Procedure bump }", kBumpListing},
        {"Show {Function twice }", kTwiceListing},
        {"Show {Process fsm }", "# {{Architecture ..} {Variable steps}}"},
        {"Show {/top/fsm/bump }", kBumpListing},
        {"Show", kTwiceListing}, // the innermost frame by default
        {"Show {Procedure nosuch }", "# ** Error: (Show) No scope named \"Procedure nosuch\"."},
        {"Show {Function bump }", "# ** Error: (Show) No scope named \"Function bump\"."},
    });
}

TEST(CorvaneFrames, PathsBelowAFrameScopeReadThatFramesLocals)
{
    // Looking into bump does not select it, so the plain "x" further down still means the x of
    // twice. The separator may be "/" or ":".
    expectReplies({
        {"examine {Procedure bump/v }", "# 1"},
        {"examine {Procedure bump/c }", "# 0"}, // the signal parameter reads its actual, cnt
        {"examine {Process fsm/steps }", "# 3"},
        {"examine {Function twice/x }", "# 1"},
        {"examine {Procedure bump:v }", "# 1"},
        {"examine {/top/fsm/bump/v }", "# 1"},
        {"examine {x }", "# 1"},
        {"examine {Procedure bump/x }", "# ** Error: (examine) No object named \"Procedure bump/x\"."},
        // The frame's own locals only: an instance signal is no local of it.
        {"examine {Procedure bump/clk }", "# ** Error: (examine) No object named \"Procedure bump/clk\"."},
        {"examine {Procedure bump/u_mid/din }",
         "# ** Error: (examine) No object named \"Procedure bump/u_mid/din\"."},
        {"describe {Procedure bump }", "# Procedure /top/fsm/bump"},
        {"describe {/top/fsm/bump }", "# Procedure /top/fsm/bump"},
        {"describe {Procedure bump/v }", "# integer"},
    });
}

TEST(CorvaneFrames, AFrameScopeEndsWithItsCall)
{
    expectReplies({
        {"step -out", "# Stopped at " + kDesign + " line 58"},
        {"Show {Function twice }", "# ** Error: (Show) No scope named \"Function twice\"."},
        {"Show {Procedure bump }", kBumpListing},
        {"examine {Procedure bump/v }", "# 1"},
    });
}

TEST(CorvaneFrames, VcdFilesKeepTheProgramsWriterName)
{
    NHdl::support::CScratchFolder dir;
    const std::vector<std::string> commands = {
        "pelk work", "zund -c work work", "dask -work \"work\" \"" + kDesign + "\"",
        "trel -noquib -t 1ns work.top", "vcd add -file w.vcd /top/clk", "run 20 ns", "vcd flush",
    };
    const std::vector<std::vector<std::string>> replies = runScript(dir, commands);
    ASSERT_EQ(replies.size(), commands.size());
    // Read only after "vcd flush", which has the recorded changes written to the file. The header
    // text is then compared to the letter, with its line breaks and indentation.
    const std::string vcd = NHdl::support::readText(dir.file("w.vcd"));
    EXPECT_NE(vcd.find("$version\n   Corvane simulator VCD writer\n$end\n"), std::string::npos) << vcd;
    EXPECT_TRUE(NHdl::support::checkVcd(vcd).valid());
}

} // namespace
