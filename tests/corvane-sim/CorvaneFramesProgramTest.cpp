// corvanesim stopped three calls deep (fsm → bump → twice, in
// designs/probe_fsm.vhd): the scopes "tb" prints name frames for "Show",
// "examine" and "describe", the innermost frame stays the default, and its
// VCD files keep the program's own writer name.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const std::string kProgram = CORVANESIM_PATH;
const std::string kDesign = std::string(CSIM_DESIGNS) + "/probe_fsm.vhd";

// Runs the program once on a whole script (its input ends after the last
// command) and gives each command's reply lines, without the echo line and
// the prompt. A script that stops inside a run keeps the stop open for the
// commands after it, as the back end sees it.
std::vector<std::vector<std::string>> runScript(const csimtest::ScratchDir& dir,
                                                const std::vector<std::string>& commands)
{
    std::string script;
    for (const std::string& c : commands)
        script += c + "\n";
    dir.write("script.txt", script);
    const std::string in = dir.file("script.txt");
    const std::string out = dir.file("replies.txt");
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int input = ::open(in.c_str(), O_RDONLY);
        const int output = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (input < 0 || output < 0 || ::dup2(input, 0) < 0 || ::dup2(output, 1) < 0 || ::dup2(output, 2) < 0
            || ::chdir(dir.path().c_str()) != 0)
            ::_exit(126);
        ::execl(kProgram.c_str(), kProgram.c_str(), "-c", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = -1;
    if (pid > 0)
        ::waitpid(pid, &status, 0);
    EXPECT_TRUE(pid > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    // "<echo>\r\n# line\r\n...> ": a prompt at a line start ends a reply.
    const std::string text = csimtest::readText(out);
    std::vector<std::vector<std::string>> replies;
    std::vector<std::string> current;
    bool banner = true;
    std::size_t start = 0;
    while (start < text.size()) {
        if (text.compare(start, 2, "> ") == 0) {
            if (!banner)
                replies.push_back(current);
            banner = false;
            current.clear();
            start += 2;
        }
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos)
            break;
        current.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    for (std::vector<std::string>& r : replies)
        if (!r.empty())
            r.erase(r.begin());
    return replies;
}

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

void expectReplies(const std::vector<Case>& cases)
{
    csimtest::ScratchDir dir;
    std::vector<std::string> commands = kPrologue;
    for (const Case& c : cases)
        commands.push_back(c.command);
    const std::vector<std::vector<std::string>> replies = runScript(dir, commands);
    ASSERT_EQ(replies.size(), commands.size());
    ASSERT_FALSE(replies[kPrologue.size() - 1].empty());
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
    csimtest::ScratchDir dir;
    const std::vector<std::string> commands = {
        "pelk work", "zund -c work work", "dask -work \"work\" \"" + kDesign + "\"",
        "trel -noquib -t 1ns work.top", "vcd add -file w.vcd /top/clk", "run 20 ns", "vcd flush",
    };
    const std::vector<std::vector<std::string>> replies = runScript(dir, commands);
    ASSERT_EQ(replies.size(), commands.size());
    const std::string vcd = csimtest::readText(dir.file("w.vcd"));
    EXPECT_NE(vcd.find("$version\n   Corvane simulator VCD writer\n$end\n"), std::string::npos) << vcd;
    EXPECT_TRUE(csimtest::parseVcd(vcd).valid);
}

} // namespace
