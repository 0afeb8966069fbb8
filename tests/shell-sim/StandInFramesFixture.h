#pragma once
// The stand-in shell stopped three calls deep (p_leaf → bump → twice, in
// tests/shell-sim/designs).

#include "StandInShellTalk.h"
#include "StandInWorkspace.h"

#include "ShellInterpreter.h"

#include <gtest/gtest.h>

#include <sstream>

namespace NHdl {
namespace {

using namespace test;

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

} // namespace
} // namespace NHdl
