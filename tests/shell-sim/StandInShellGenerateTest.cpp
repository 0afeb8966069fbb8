// The stand-in shell on a design with generate statements
// (tests/hdlmodel/designs/gen_regs.vhd): block scopes in showscopes,
// their objects, and values inside them.

#include "StandInShellTalk.h"
#include "StandInWorkspace.h"

#include "ShellInterpreter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace NHdl {
namespace {

using namespace test;

// One session runs the whole table, so a later case sees the state the earlier ones left: simstart
// has to come first, and the values are those at 30 ns because the run stands before them.
TEST(StandInGenerate, BlockScopesObjectsAndValues)
{
    CStandInWorkspace workspace;
    std::filesystem::copy_file(GEN_REGS_DESIGN, workspace.source("gen_regs.vhd"),
                               std::filesystem::copy_options::overwrite_existing);
    struct Case {
        const char* command;
        const char* reply;
    };
    // showscopes lists direct children alone: u appears under gen_top:g_2 but not under gen_top.
    // The unknown scope gets a one-line refusal and the session goes on.
    const Case cases[] = {
        {"simstart -d work.gen_top", "Simulation of 'work.gen_top' loaded at 0 ns.\n"},
        {"showscopes gen_top", "gen_top:g_0\ngen_top:g_1\ngen_top:g_2\ngen_top:g_3\ngen_top:f\ngen_top:tick\n"},
        {"showscopes gen_top:g_2", "gen_top:g_2:u\n"},
        {"showscopes gen_top:f", "gen_top:f:watch\n"},
        {"showscopes gen_top:never", "unknown scope gen_top:never\n"},
        {"showobjects gen_top:g_2", "signal gen_top:g_2:d\nsignal gen_top:g_2:q\n"},
        {"showobjects gen_top:g_2:u", "port gen_top:g_2:u:clk\nport gen_top:g_2:u:d\nport gen_top:g_2:u:q\n"},
        {"run 30 ns", "Run ended at 30 ns.\n"},
        {"value gen_top:g_2:q", "\"0100\"\n"},
        {"value gen_top:g_2:u:q", "\"0100\"\n"},
        {"value gen_top:g_3:d", "\"0110\"\n"},
        {"value gen_top:f:seen", "3\n"},
    };
    std::string script = "cd \"" + workspace.directory() + "\"\npelk work\ndask \"" + workspace.source("gen_regs.vhd")
        + "\" -udebug\n";
    for (const Case& k : cases)
        script += std::string(k.command) + "\n";
    const SShellTalk talk = talkToShell(script);
    std::vector<std::string> replies = talk.replies;
    // The text after the last prompt becomes one more entry, the final 1 in the expected count: 4
    // + 12 + 1 = 17.
    replies.push_back(talk.rest);
    const std::string& text = talk.text;
    // The banner, cd, pelk and dask come first.
    ASSERT_EQ(replies.size(), 4u + sizeof cases / sizeof cases[0] + 1) << text;
    EXPECT_EQ(replies[3].find("-- Successfully completed syntax and semantics analysis of "), 0u) << replies[3];
    // The answer to case k stands at 4 + k, behind the setup replies: the run has k = 7 and is
    // answered in replies[11].
    for (std::size_t k = 0; k < sizeof cases / sizeof cases[0]; ++k)
        EXPECT_EQ(cases[k].reply, replies[4 + k]) << cases[k].command;
}

} // namespace
} // namespace NHdl
