// corvanesim on the VHDL construct designs: records and arrays of records
// in examine and describe, records left out of VCD files, and the blocks
// of if-generate branches and block statements.
#include "ScriptRun.h"

#include <gtest/gtest.h>

namespace {

const std::string kProgram = CORVANESIM_PATH;
const std::string kDesigns = CSIM_DESIGNS;

// The cases of one test share a single simulator session and run in order, so a "run" case sets
// the simulation time at which the later examines read their values.
struct Case {
    const char* command;
    const char* reply; // the first reply line; null: not looked at
};

// Sends four setup commands and then the cases to one run of the program, and checks the replies
// only after that run has ended. A failed case therefore does not keep the later ones from being
// sent or compared.
void runCases(const std::string& design, const std::string& top, const std::vector<Case>& cases)
{
    // The program runs inside this folder, so relative names such as the work library and w.vcd
    // land here.
    NHdl::support::CScratchFolder dir;
    // The number of setup commands is tied to the offset 4 in the reply lookup below: case 0 is
    // read from replies[4]. Adding or removing a setup command means changing that offset too.
    std::vector<std::string> commands = {"pelk work", "zund -c work work",
                                         "dask -work \"work\" \"" + kDesigns + "/" + design + "\"",
                                         "trel -noquib -t 1ns work." + top};
    for (const Case& k : cases)
        commands.push_back(k.command);
    const std::vector<std::vector<std::string>> replies = NHdl::test::runScript(kProgram, dir, commands);
    // A program that ends early gives fewer replies than commands; stopping here keeps the
    // indexing below in range.
    ASSERT_GE(replies.size(), commands.size());
    for (std::size_t k = 0; k < cases.size(); ++k) {
        if (!cases[k].reply)
            continue;
        const std::vector<std::string>& r = replies[4 + k];
        // Only the first reply line counts. A command that printed nothing is compared as
        // "<nothing>", which lets a case demand silence, as the last VCD case does.
        EXPECT_EQ(r.empty() ? std::string("<nothing>") : r[0], cases[k].reply) << cases[k].command;
    }
}

// The expected values agree with each other: the four entries are 10, 20, 30 and 40 in binary,
// total is their sum 100, and rout equals the third entry.
TEST(CorvaneVhdlProgram, RecordsAreExaminedAndDescribed)
{
    runCases("vhdl_regfile.vhd", "regfile_tb",
             {{"run 60 ns", nullptr},
              {"examine {/regfile_tb/rout }", "# {value 00011110} {valid true}"},
              {"examine {/regfile_tb/regs }",
               "# {{{value 00001010} {valid true}} {{value 00010100} {valid true}} {{value 00011110} {valid true}} "
               "{{value 00101000} {valid true}}}"},
              {"examine {/regfile_tb/total }", "# 100"},
              {"describe {/regfile_tb/rout }", "# entry_t"},
              {"describe {/regfile_tb/regs }", "# file_t"},
              {"vcd add -file {w.vcd} {/regfile_tb/rout }",
               "# ** Error: (vcd) Records are not recorded in VCD files: \"rout\"."},
              {"vcd add -file {w.vcd} {/regfile_tb/total }", "<nothing>"}});
}

// The same record value is expected at the testbench signal and at the port inside dut.
TEST(CorvaneVhdlProgram, RecordPortOfTheFsm)
{
    runCases("vhdl_fsm.vhd", "fsm_tb",
             {{"run 22 ns", nullptr},
              {"examine {/fsm_tb/outs }", "# {red 0} {yellow 0} {green 1} {code 01} {ticks 1}"},
              {"examine {/fsm_tb/dut/o }", "# {red 0} {yellow 0} {green 1} {code 01} {ticks 1}"},
              {"describe {/fsm_tb/dut/outs }", "# lights_t"},
              {"examine {/fsm_tb/dut/state }", "# s_green"}});
}

TEST(CorvaneVhdlProgram, BranchesAndBlocksAreScopes)
{
    runCases("vhdl_blocks.vhd", "blocks_top",
             {{"run 5 ns", nullptr},
              {"Show", "# {{Generic mode} {Signal src} {Signal dst} {Signal kind} {Generate pick}"},
              {"find blocks {/blocks_top/*}",
               "# {/blocks_top/pick (pick)} {/blocks_top/other (other)} {/blocks_top/counting (counting)}"},
              {"examine {/blocks_top/pick/swapped }", "# 1001"},
              {"examine {/blocks_top/counting/ones }", "# 2"},
              {"describe {/blocks_top/counting }", "# Generate block /blocks_top/counting in entity blocks_top"}});
}

// The run has no time limit, and neither does the wait for the program, so this test ends only if
// the simulation stops by itself.
TEST(CorvaneVhdlProgram, AdderThroughPartialPortMaps)
{
    runCases("vhdl_rca.vhd", "rca_tb",
             {{"run -all", nullptr},
              {"examine {/rca_tb/errors }", "# 0"},
              {"examine {/rca_tb/s }", "# 01100111"},
              {"examine {/rca_tb/dut/g_4/u/cin }", "# 1"},
              {"examine {/rca_tb/half/g_2/u/a }", "# 1"},
              {"examine {/rca_tb/half/cout }", "# 1"}});
}

} // namespace
