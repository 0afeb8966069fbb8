// The stand-in shell on its own, driven through streams: the reply forms
// back end B relies on, and what happens to a run that waits at a stop.

#include "StandInShellTalk.h"
#include "StandInWorkspace.h"

#include "ShellInterpreter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

namespace NHdl {
namespace {

using namespace test;

// The replies to a script of commands, split at the prompt; the first is
// the banner.
std::vector<std::string> talk(const std::string& commands, const zebshell::SShellOptions& options = {})
{
    const SShellTalk talk = talkToShell(commands, options);
    EXPECT_EQ("", talk.rest) << "text after the last prompt";
    return talk.replies;
}

TEST(StandInShell, AnswersWithoutADesign)
{
    CStandInWorkspace workspace;
    zebshell::SShellOptions options;
    options.compilerVersion = "1.2";
    struct Case {
        const char* command;
        std::string reply;
    } cases[] = {
        {"shell_version", "78.25\n"},
        {"elwox_version", "1.2\n"},
        {"kivhdl_version", "78.25\n"},
        {"kivhdl_proc_id", std::to_string(::getpid()) + "\n"},
        {"", ""},
        {"frobnicate now", "Error: unknown command 'frobnicate'\n"},
        {"simstop", "No simulation to stop.\n"},
        {"where", "send_sim_cmd: simulator not started\n"},
        {"currenttime", "send_sim_cmd: simulator not started\n"},
        {"value top:clk", "send_sim_cmd: simulator not started\n"},
        {"run", "send_sim_cmd: simulator not started\n"},
        {"showscopes ", "Noobject\n"},
        {"showscopes top", "Noobject\n"},
        {"cd \"/no/such/dir\"", "cd: cannot change to '/no/such/dir'\n"},
        {"setcurrentlibrary mine", "Current library is 'mine'.\n"},
        // No mapping yet: only the alias of the default current library.
        {"showlibraries", "WORK, work\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const std::vector<std::string> replies =
            talk("cd \"" + workspace.directory() + "\"\n" + c.command + "\n", options);
        ASSERT_EQ(3u, replies.size());
        EXPECT_EQ("zebshell stand-in 78.25\n", replies[0]);
        EXPECT_EQ("", replies[1]);
        EXPECT_EQ(c.reply, replies[2]);
    }
}

// What cannot be read is not analysed at all: the reason, and none of the
// summaries that would count the file as analysed. A folder opens as a
// stream, yet it is no file to analyse.
TEST(StandInShell, WhatCannotBeReadIsNotAnalysed)
{
    CStandInWorkspace workspace;
    // A plain file where the current library's folder would be made.
    const std::string blocked = workspace.directory() + "/blocked";
    { std::ofstream(blocked) << "not a folder\n"; }
    const std::string work = "pelk work\nsetcurrentlibrary work\n";
    struct Case {
        const char* name;
        std::string setup;
        std::string file;
        std::string reason; // the start of the reply
    } cases[] = {
        {"missing file", work, workspace.directory() + "/nofile.vhd", "dask: Cannot open file \""},
        {"folder", work, workspace.directory(), "dask: Cannot open file \""},
        {"library that cannot be made", "setcurrentlibrary blocked\n", workspace.source("util_pkg.vhd"), "dask: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> replies = talk("cd \"" + workspace.directory() + "\"\n" + c.setup + "dask \""
                                                      + c.file + "\" -udebug -uindex -urange\n");
        ASSERT_FALSE(replies.empty());
        const std::string& reply = replies.back();
        EXPECT_EQ(0u, reply.find(c.reason)) << reply;
        EXPECT_EQ(reply.size() - 1, reply.find('\n')) << "one line: " << reply;
        for (const char* summary : {"Successfully completed", "Already done", "Error found during"})
            EXPECT_EQ(std::string::npos, reply.find(summary)) << reply;
    }
}

TEST(StandInShell, ExitEndsWithoutAPromptAndIgnoresTheRest)
{
    const std::vector<std::string> replies = talk("pwd\nexit\nshell_version\n");
    EXPECT_EQ(2u, replies.size());
}

// A run to the end stops at the last event, not at a transaction a
// zero-delay assignment removed; the image of a character literal keeps
// its apostrophes.
TEST(StandInShell, RunEndsAtTheLastEventAndCharacterImagesAreQuoted)
{
    CStandInWorkspace workspace;
    const std::string file = workspace.directory() + "/cn.vhd";
    std::ofstream(file) << "library ieee; use ieee.std_logic_1164.all;\nentity cn is end entity;\n"
                           "architecture sim of cn is\n  signal clk : std_logic := '0';\n"
                           "  signal stop : boolean := false;\nbegin\n"
                           "  clk <= not clk after 5 ns when not stop else '0';\n"
                           "  process begin\n    wait for 23 ns; stop <= true;\n"
                           "    report \"clk \" & std_logic'image(clk);\n    wait;\n  end process;\nend architecture;\n";
    const std::vector<std::string> replies = talk("cd \"" + workspace.directory() + "\"\npelk work\ndask \"" + file
                                                  + "\"\nsimstart -d cn\nrun\nrun\ncurrenttime\nvalue cn:clk\n");
    ASSERT_EQ(9u, replies.size());
    EXPECT_EQ("Note: clk '0' (at 23 ns in cn)\nSimulation ended at 23 ns: nothing left to simulate.\n", replies[5]);
    EXPECT_EQ("Simulation has ended at 23 ns.\n", replies[6]);
    EXPECT_EQ("Current Simulation Time is 23 ns. Current Simulation Cycle is {2}.\n", replies[7]);
    EXPECT_EQ("'0'\n", replies[8]);
}

struct StandInShellDesign : ::testing::Test {
    std::string prologue() const
    {
        std::string text = "cd \"" + workspace.directory() + "\"\npelk work\n";
        for (const char* name : {"util_pkg.vhd", "counter.vhd", "blink.v", "top.vhd"})
            text += "dask \"" + workspace.source(name) + "\" -udebug -uindex -urange\n";
        return text + "simstart -d top\nbreakat "
            + std::to_string(workspace.lineOf("counter.vhd", "next_value := increment(value);")) + " "
            + workspace.source("counter.vhd") + "\n";
    }

    // Replies after the prologue's.
    std::vector<std::string> after(const std::string& commands)
    {
        std::vector<std::string> replies = talk(prologue() + commands);
        const std::size_t prologueReplies = 1 + 2 + 4 + 2;
        EXPECT_GE(replies.size(), prologueReplies);
        return std::vector<std::string>(replies.begin() + std::min(replies.size(), prologueReplies), replies.end());
    }

    CStandInWorkspace workspace;
};

TEST_F(StandInShellDesign, CommandsThatEndARunWaitingAtAStopActAfterIt)
{
    const std::string line = std::to_string(workspace.lineOf("counter.vhd", "next_value := increment(value);"));
    const std::vector<std::string> replies = after("run\nsimstop\nwhere\n");
    ASSERT_EQ(3u, replies.size());
    EXPECT_EQ("Hit breakpoint at line " + line + " of " + workspace.source("counter.vhd")
                  + ", process top:u1:p_count at 15 ns\n",
              replies[0]);
    EXPECT_EQ("Simulation of 'work.top' stopped.\n", replies[1]);
    EXPECT_EQ("send_sim_cmd: simulator not started\n", replies[2]);
}

TEST_F(StandInShellDesign, ARunForATimeGoesOnFromAStop)
{
    const std::vector<std::string> replies = after("run\ndelete 1\nrun 30 ns\ncurrenttime\n");
    ASSERT_EQ(4u, replies.size());
    EXPECT_EQ(0u, replies[0].find("Hit breakpoint at line "));
    EXPECT_EQ(0u, replies[1].find("Breakpoint (1) removed at line "));
    EXPECT_EQ("Run ended at 45 ns.\n", replies[2]);
    EXPECT_EQ("Current Simulation Time is 45 ns. Current Simulation Cycle is {2}.\n", replies[3]);
}

// Spans past the last time the simulator can count are refused and leave
// the time alone, from a stop as well as from an idle simulation.
TEST_F(StandInShellDesign, RunSpansPastTheLastCountableTimeAreRefused)
{
    struct Case {
        const char* command;
        const char* reply; // the reply, or its start when it ends with "..."
    } cases[] = {
        {"run 999999999999 sec", "Error: '999999999999 sec' is no time\n"},
        {"run 9999 sec", "Error: '9999 sec' is no time\n"},
        {"currenttime", "Current Simulation Time is 0 ns. Current Simulation Cycle is {0}.\n"},
        {"run", "Hit breakpoint at line ..."},
        {"run 9999 sec", "Error: '9999 sec' is no time\n"},
        {"currenttime", "Current Simulation Time is 15 ns. Current Simulation Cycle is {0}.\n"},
    };
    std::string commands;
    for (const Case& c : cases)
        commands += std::string(c.command) + "\n";
    const std::vector<std::string> replies = after(commands);
    ASSERT_EQ(std::size(cases), replies.size());
    for (std::size_t i = 0; i < replies.size(); ++i) {
        SCOPED_TRACE(cases[i].command);
        std::string expected = cases[i].reply;
        if (expected.size() > 3 && expected.compare(expected.size() - 3, 3, "...") == 0) {
            expected.erase(expected.size() - 3);
            EXPECT_EQ(0u, replies[i].find(expected)) << replies[i];
        } else {
            EXPECT_EQ(expected, replies[i]);
        }
    }
}

TEST_F(StandInShellDesign, TheInputEndingAtAStopEndsTheShell)
{
    const std::vector<std::string> replies = after("run\n");
    ASSERT_EQ(1u, replies.size());
    EXPECT_EQ(0u, replies[0].find("Hit breakpoint at line "));
}

TEST_F(StandInShellDesign, AnUnknownTopCannotStart)
{
    const std::vector<std::string> replies = after("simstart -d nothing\nwhere\n");
    ASSERT_EQ(2u, replies.size());
    EXPECT_NE(std::string::npos, replies[0].find("Cannot start simulation.\n"));
    // The earlier simulation went with the attempt.
    EXPECT_EQ("send_sim_cmd: simulator not started\n", replies[1]);
}

} // namespace
} // namespace NHdl
