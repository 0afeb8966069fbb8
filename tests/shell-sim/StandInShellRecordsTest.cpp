// The stand-in shell on the record designs of tests/hdlmodel/designs:
// value prints a record as a named aggregate, showtype and
// showdeclaration name its type, dumpvars leaves records out.

#include "StandInShellTalk.h"
#include "StandInWorkspace.h"

#include "ShellInterpreter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace NHdl {
namespace {

using namespace test;

struct Case {
    const char* command;
    // Null when the command is to be run and its reply counted, but not compared.
    const char* reply;
};

// Runs all cases in one session on a fresh workspace; the bare file name serves for both the
// design and its copy. The return type has to stay void because ASSERT_EQ leaves the function with
// a plain return. It does so on a wrong number of replies, before the indexing below could run
// past the end.
void runShell(const std::string& design, const std::vector<Case>& cases)
{
    CStandInWorkspace workspace;
    std::filesystem::copy_file(std::string(VHDL_DESIGNS) + "/" + design, workspace.source(design),
                               std::filesystem::copy_options::overwrite_existing);
    std::string script = "cd \"" + workspace.directory() + "\"\npelk work\ndask \"" + workspace.source(design) + "\"\n";
    for (const Case& k : cases)
        script += std::string(k.command) + "\n";
    const SShellTalk talk = talkToShell(script);
    std::vector<std::string> replies = talk.replies;
    // Supplies the + 1 of the count below: the eight commands on the register file give 4 + 8 + 1
    // = 13 entries.
    replies.push_back(talk.rest);
    const std::string& text = talk.text;
    // The banner, cd, pelk and dask come first.
    ASSERT_EQ(replies.size(), 4u + cases.size() + 1) << text;
    EXPECT_EQ(replies[3].find("-- Successfully completed syntax and semantics analysis of "), 0u) << replies[3];
    for (std::size_t k = 0; k < cases.size(); ++k) {
        if (cases[k].reply) {
            EXPECT_EQ(cases[k].reply, replies[4 + k]) << cases[k].command;
        }
    }
}

TEST(StandInRecords, ValuesTypesAndDumps)
{
    // An array of records prints its elements in braces with a blank between them. At 60 ns rout
    // equals the third element of regs, 00011110 or 30.
    runShell("vhdl_regfile.vhd",
             {{"simstart -d work.regfile_tb", "Simulation of 'work.regfile_tb' loaded at 0 ns.\n"},
              {"run 60 ns", "Run ended at 60 ns.\n"},
              {"value regfile_tb:rout", "(value => \"00011110\", valid => true)\n"},
              {"value regfile_tb:regs",
               "{(value => \"00001010\", valid => true) (value => \"00010100\", valid => true) "
               "(value => \"00011110\", valid => true) (value => \"00101000\", valid => true)}\n"},
              {"showtype regfile_tb:rout", "signal entry_t\n"},
              {"showtype regfile_tb:regs", "signal file_t\n"},
              {"dumpvars regfile_tb:rout", nullptr},
              {"dumpvars", nullptr}});
}

TEST(StandInRecords, RecordPortAndItsFields)
{
    // Each field prints in the form of its own type: '1' for a single bit, "10" for a vector, a
    // bare 2 for a number. The type reply starts with port because the name goes through dut.
    runShell("vhdl_fsm.vhd",
             {{"simstart -d work.fsm_tb", "Simulation of 'work.fsm_tb' loaded at 0 ns.\n"},
              {"run 32 ns", "Run ended at 32 ns.\n"},
              {"value fsm_tb:outs", "(red => '0', yellow => '1', green => '0', code => \"10\", ticks => 2)\n"},
              {"showtype fsm_tb:dut:outs", "port lights_t\n"},
              {"value fsm_tb:seen_green", "true\n"}});
}

TEST(StandInRecords, DumpvarsLeavesRecordsOut)
{
    CStandInWorkspace workspace;
    // The copy gets another file name, yet simstart still asks for work.regfile_tb: the name of a
    // design unit comes from the source text.
    std::filesystem::copy_file(std::string(VHDL_DESIGNS) + "/vhdl_regfile.vhd", workspace.source("r.vhd"),
                               std::filesystem::copy_options::overwrite_existing);
    std::istringstream in("cd \"" + workspace.directory() + "\"\npelk work\ndask \"" + workspace.source("r.vhd")
                          + "\"\nsimstart -d work.regfile_tb\ndumpvars regfile_tb:rout\ndumpvars\n");
    std::ostringstream out;
    zebshell::CShellInterpreter shell(in, out, zebshell::SShellOptions());
    // The refused dumpvars does not end the session: run still returns 0, and the second dumpvars
    // takes the signals that are left.
    EXPECT_EQ(0, shell.run());
    const std::string text = out.str();
    EXPECT_NE(text.find("dbg ERROR : no signal regfile_tb:rout: Records are not recorded in VCD files: \"rout\"."),
              std::string::npos)
        << text;
    // clk, waddr, wdata, we, raddr and total
    EXPECT_NE(text.find("Dumping 6 signal(s)"), std::string::npos) << text;
}

} // namespace
} // namespace NHdl
