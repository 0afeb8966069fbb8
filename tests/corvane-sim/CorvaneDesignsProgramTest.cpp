// corvanesim running designs of the model's own tests from a script:
// generate blocks listed and described, a Verilog $stop, the end of a run
// after a cancelled transaction, textio lines and a stimulus file.
#include "ScriptRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kDesigns = CSIM_DESIGNS;

TEST(VerilogConstructsProgram, GenerateBlocksAreListedFoundAndDescribed)
{
    NHdl::support::CScratchFolder dir;
    const std::string design = kDesigns + "/verilog_ripple.v";
    struct Step {
        std::string command;
        const char* reply; // the first reply line; null: no error
    };
    // The order counts: the library is made, mapped and filled before the load, and the examine
    // steps read values that exist only after run -all. The hierarchy queries come before the run,
    // as the load alone has to provide the generate blocks.
    const std::vector<Step> steps = {
        {"pelk work", nullptr},
        {"zund -c work work", nullptr},
        {"mirv -work \"work\" \"" + design + "\"", nullptr},
        {"trel -noquib -t 1ns work.verilog_ripple_tb", nullptr},
        {"find blocks {/verilog_ripple_tb/dut/*}",
         "# {/verilog_ripple_tb/dut/stage_0 (stage)} {/verilog_ripple_tb/dut/stage_1 (stage)} "
         "{/verilog_ripple_tb/dut/stage_2 (stage)} {/verilog_ripple_tb/dut/stage_3 (stage)} "
         "{/verilog_ripple_tb/dut/wide (wide)}"},
        {"find instances {/verilog_ripple_tb/dut/stage_1/*}", "# {/verilog_ripple_tb/dut/stage_1/fa (verilog_full_adder)}"},
        {"Show {/verilog_ripple_tb/dut/stage_1 }", "# {{Module ..} {Net p} {Module fa} {Process line__15}}"},
        {"describe {/verilog_ripple_tb/dut/stage_2 }", "# Generate block /verilog_ripple_tb/dut/stage_2 in entity verilog_ripple"},
        {"run -all", nullptr},
        {"examine {/verilog_ripple_tb/dut/stage_2/i }", "# 2"},
        {"examine {/verilog_ripple_tb/dut/stage_0/fa/s }", "# 0"},
        {"examine {/verilog_ripple_tb/errors }", "# 0"},
    };
    std::vector<std::string> commands;
    for (const Step& s : steps)
        commands.push_back(s.command);
    const auto replies = NHdl::test::runScript(CORVANESIM_PATH, dir, commands);
    // The loop below indexes the replies by step, so a missing one has to end the test here.
    // Additional replies are accepted.
    ASSERT_GE(replies.size(), commands.size());
    for (std::size_t k = 0; k < steps.size(); ++k) {
        SCOPED_TRACE(steps[k].command);
        // Steps without an expected reply may print whatever they like, as long as no line carries
        // an error.
        if (!steps[k].reply) {
            for (const std::string& line : replies[k])
                EXPECT_EQ(line.find("** Error"), std::string::npos) << line;
            continue;
        }
        ASSERT_FALSE(replies[k].empty());
        // Searching backwards from position 0 can match only at the start of the line, so this
        // compares the beginning and lets the line go on.
        EXPECT_EQ(replies[k][0].rfind(steps[k].reply, 0), 0u) << replies[k][0];
    }
}

TEST(VerilogStopProgram, CorvanesimReportsTheStopAndRunGoesOn)
{
    NHdl::support::CScratchFolder dir;
    dir.write("s.v", "`timescale 1ns/1ps\nmodule tb;\n  reg [3:0] q = 0;\n  initial begin\n    #5 q = 3;\n    $stop;\n"
                     "    q = 4;\n    #5 $display(\"end %0t\", $time);\n  end\nendmodule\n");
    const std::vector<std::string> commands = {
        "pelk work", "zund -c work work", "mirv -work \"work\" \"s.v\"", "trel work.tb",
        "run -all", "examine /tb/q", "run -all", "examine /tb/q"};
    const auto replies = NHdl::test::runScript(CORVANESIM_PATH, dir, commands);
    ASSERT_EQ(replies.size(), commands.size());
    // back() on an empty reply would be undefined, hence the check first.
    ASSERT_FALSE(replies[4].empty());
    const std::string& where = replies[4].back();
    // Only the file name is compared, as the text in front of it depends on the scratch folder; a
    // place without any separator is taken whole.
    const std::size_t sep = where.find_last_of("/\\");
    EXPECT_EQ(where.rfind("# Stopped at ", 0), 0u) << where;
    EXPECT_EQ(sep == std::string::npos ? where : where.substr(sep + 1), "s.v line 7");
    EXPECT_EQ(replies[5], std::vector<std::string>{"# 0011"});
    EXPECT_EQ(replies[6], (std::vector<std::string>{"# end 10000", "# Simulation ended at 10000 ps: nothing more is scheduled."}));
    EXPECT_EQ(replies[7], std::vector<std::string>{"# 0100"});
}

// A resolution coarser than the design's precision is said at the load,
// and the delays are rounded to it as said: #2.5 at 1 ns waits 3 ns.
// ($time is in the module's unit, %t prints in the resolution.)
TEST(ResolutionProgram, APrecisionFinerThanTheResolutionIsWarnedOfAndRounded)
{
    NHdl::support::CScratchFolder dir;
    dir.write("p.v", "`timescale 1ns/100ps\nmodule tb;\n  initial begin\n    #2.5 $display(\"at %0t\", $time);\n"
                     "    #1.2 $display(\"at %0t\", $realtime);\n  end\nendmodule\n");
    struct Case {
        const char* load;
        std::vector<std::string> loaded;
        std::vector<std::string> ran;
    };
    // At 1 ns the delays become 3 and 1, which ends the run at 4 ns. At 100 ps they are kept as 25
    // and 12 units, 37 in all. The first line still says 30 and not 25, because $time rounds 2.5
    // to 3 whole ns before it is printed in units of 100 ps; $realtime keeps the fraction and
    // gives 37. Without -t the load takes the design's precision, so the third case repeats the
    // second.
    const Case cases[] = {
        {"trel -noquib -t 1ns work.tb",
         {"# Loading work.tb",
          "# ** Warning: (trel) The design's precision 100 ps is finer than the resolution 1 ns; delays are rounded "
          "to 1 ns."},
         {"# at 3", "# at 4", "# Simulation ended at 4 ns: nothing more is scheduled."}},
        {"trel -noquib -t 100ps work.tb", {"# Loading work.tb"},
         {"# at 30", "# at 37", "# Simulation ended at 3700 ps: nothing more is scheduled."}},
        {"trel work.tb", {"# Loading work.tb"},
         {"# at 30", "# at 37", "# Simulation ended at 3700 ps: nothing more is scheduled."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.load);
        const std::vector<std::string> commands = {"pelk work", "zund -c work work", "mirv -work \"work\" \"p.v\"",
                                                   c.load, "run -all"};
        // The cases share one folder, so from the second on the library is already there. Only the
        // replies to the load and the run are compared.
        const auto replies = NHdl::test::runScript(CORVANESIM_PATH, dir, commands);
        ASSERT_EQ(replies.size(), commands.size());
        EXPECT_EQ(replies[3], c.loaded);
        EXPECT_EQ(replies[4], c.ran);
    }
}

// corvanesim ends a run at the last event, not at a transaction a zero-delay
// assignment removed, and reports the image of a character literal with
// its apostrophes.
TEST(VhdlDelayProgram, CorvanesimEndsAtTheLastEventAndQuotesCharacterImages)
{
    NHdl::support::CScratchFolder dir;
    // clk toggles every 5 ns and is '0' again from 20 ns, with a change to '1' waiting at 25 ns.
    // At 23 ns stop becomes true and the undelayed '0' replaces that waiting change. Nothing is
    // left at 25 ns, so the run has to end at 23 ns.
    dir.write("cn.vhd", "library ieee; use ieee.std_logic_1164.all;\nentity cn is end entity;\n"
                        "architecture sim of cn is\n  signal clk : std_logic := '0';\n"
                        "  signal stop : boolean := false;\nbegin\n"
                        "  clk <= not clk after 5 ns when not stop else '0';\n"
                        "  process begin\n    wait for 23 ns; stop <= true;\n"
                        "    report \"clk \" & std_logic'image(clk);\n    wait;\n  end process;\nend architecture;\n");
    const std::vector<std::string> commands = {"pelk work", "zund -c work work", "dask -work \"work\" \"cn.vhd\"",
                                               "trel -noquib -t 1ns work.cn", "run -all", "run -next", "examine /cn/clk"};
    const auto replies = NHdl::test::runScript(CORVANESIM_PATH, dir, commands);
    ASSERT_EQ(replies.size(), commands.size());
    EXPECT_EQ(replies[4], (std::vector<std::string>{"# ** Note: clk '0'", "#    at 23 ns, delta 0, in /cn",
                                                    "# Simulation ended at 23 ns: nothing more is scheduled."}));
    // With nothing scheduled, a further run says the same again and leaves the time at 23 ns.
    EXPECT_EQ(replies[5], std::vector<std::string>{"# Simulation ended at 23 ns: nothing more is scheduled."});
    // examine prints the bare value, while the report above shows the image with its apostrophes.
    EXPECT_EQ(replies[6], std::vector<std::string>{"# 0"});
}

// corvanesim prints textio lines as it prints other plain output of the
// design, and finds a stimulus file in its working folder.
TEST(VhdlTextioProgram, TextioLinesAndStimulusFileInCorvanesim)
{
    struct Case {
        const char* design;
        const char* top;
        std::vector<std::string> runReply; // the reply of run -all
    };
    // The lines of the design keep their own leading blank after the "# ". In the first one C8 +
    // 64 is 12C in hexadecimal, cut to eight bits 2C, which is 00101100.
    const std::vector<Case> cases = {
        {"vhdl_alu_log.vhd", "alu_log_tb",
         {"#  10 ns op_add a=C8 b=64 y=00101100 zero=0", "#  20 ns op_sub a=0F b=0F y=00000000 zero=1",
          "#  30 ns op_and a=F0 b=3C y=00110000 zero=0", "#  40 ns op_xor a=55 b=55 y=00000000 zero=1",
          "# alu done, errors = 0", "# Simulation ended at 40 ns: nothing more is scheduled."}},
        {"vhdl_stimulus.vhd", "stimulus_tb",
         {"# ** Note: stimulus done: 4 vectors, 0 failures", "#    at 40 ns, delta 0, in /stimulus_tb",
          "# Simulation ended at 40 ns: nothing more is scheduled."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.design);
        NHdl::support::CScratchFolder dir;
        // The designs are compiled by full path from where they lie, but the data file has to be
        // in the folder the program works in, so each case gets a copy in its own scratch folder.
        dir.write("vhdl_stimulus.txt", NHdl::support::readFile(kDesigns + "/vhdl_stimulus.txt"));
        const std::vector<std::string> commands = {"pelk work", "zund -c work work",
                                                   "dask -work \"work\" \"" + kDesigns + "/" + c.design + "\"",
                                                   "trel -noquib -t 1ns work." + std::string(c.top), "run -all"};
        const auto replies = NHdl::test::runScript(CORVANESIM_PATH, dir, commands);
        ASSERT_EQ(replies.size(), commands.size() + 0u);
        EXPECT_EQ(replies[4], c.runReply);
    }
}

} // namespace
