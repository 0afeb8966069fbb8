// corvanesim on designs/gen_regs.vhd: generate blocks in "Show" and
// "find blocks", instances below them, and values, breakpoints and steps
// inside them.
#include "ScriptRun.h"

#include <gtest/gtest.h>

namespace {

// Loads gen_regs.vhd once and asks about its generate blocks before a run, after 30 ns and at a
// breakpoint. The table of cases becomes the command list, and the answers are checked in a second
// pass by the same index. Rows depend on those above them, since runs, the breakpoint and the step
// all change the state.
const std::string kProgram = CORVANESIM_PATH;
const std::string kDesign = std::string(CSIM_DESIGNS) + "/gen_regs.vhd";

std::vector<std::vector<std::string>> runScript(const NHdl::support::CScratchFolder& dir,
                                                const std::vector<std::string>& commands)
{
    return NHdl::test::runScript(kProgram, dir, commands);
}

TEST(CorvaneGenerateProgram, BlocksAreListedFoundAndExamined)
{
    NHdl::support::CScratchFolder dir;
    struct Case {
        const char* command;
        const char* reply; // the first reply line
    };
    // A null reply asks only for the absence of errors. A null command marks a row whose text
    // needs kDesign and is filled in below. The breakpoint rows show that a stop comes before its
    // statement runs: seen is 3 at the stop and 4 after the step.
    const Case cases[] = {
        {"pelk work", nullptr},
        {"zund -c work work", nullptr},
        {nullptr, nullptr}, // compile
        {"trel -noquib -t 1ns work.gen_top", nullptr},
        {"Show", "# {{Generic n} {Signal clk} {Signal count} {Signal flag} {Generate g_0}"},
        {"Show {/gen_top/g_1 }", "# {{Architecture ..} {Signal d} {Signal q} {Architecture u} {Process line__53}}"},
        {"find blocks {/gen_top/*}",
         "# {/gen_top/g_0 (g)} {/gen_top/g_1 (g)} {/gen_top/g_2 (g)} {/gen_top/g_3 (g)} {/gen_top/f (f)}"},
        {"find blocks {/gen_top/g_* }", "# {/gen_top/g_0 (g)} {/gen_top/g_1 (g)} {/gen_top/g_2 (g)} {/gen_top/g_3 (g)}"},
        {"find blocks {*}", "# No matches"},
        {"find instances {/gen_top/*}", "# No matches"},
        {"find instances {/gen_top/g_2/*}", "# {/gen_top/g_2/u (gen_reg)}"},
        {"find instances -r {*}",
         "# {/gen_top (gen_top)} {/gen_top/g_0/u (gen_reg)} {/gen_top/g_1/u (gen_reg)} {/gen_top/g_2/u (gen_reg)} "
         "{/gen_top/g_3/u (gen_reg)}"},
        {"run 30 ns", nullptr},
        {"examine {/gen_top/g_2/q }", "# 0100"},
        {"examine {/gen_top/g_2/u/q }", "# 0100"},
        {"examine {/gen_top/g_3/d }", "# 0110"},
        {"examine {/gen_top/g_2/i }", "# 2"},
        {"examine {/gen_top/f/seen }", "# 3"},
        {"describe {/gen_top/g_2/q }", "# std_logic_vector(3 downto 0)"},
        {"describe {/gen_top/g_2 }", "# Generate block /gen_top/g_2 in entity gen_top"},
        {"examine {/gen_top/never/flag }", "# ** Error"},
        {nullptr, nullptr}, // breakpoint inside the if-generate's process
        {"run 100 ns", "# Breakpoint 1 hit"},
        {"examine seen", "# 3"},
        {"step", "# Stopped at " },
        {"examine {/gen_top/f/seen }", "# 4"},
    };
    std::vector<std::string> commands;
    for (const Case& k : cases)
        commands.push_back(k.command ? k.command : commands.size() == 2 ? "dask -work \"work\" \"" + kDesign + "\""
                                                                        : "bp " + kDesign + " 63");
    const auto replies = runScript(dir, commands);
    ASSERT_GE(replies.size(), commands.size());
    for (std::size_t k = 0; k < commands.size(); ++k) {
        SCOPED_TRACE(commands[k]);
        if (!cases[k].reply) {
            for (const std::string& line : replies[k])
                EXPECT_EQ(line.find("** Error"), std::string::npos) << line;
            continue;
        }
        ASSERT_FALSE(replies[k].empty());
        // Compares the beginning only. That lets the plain "Show" row give just the start of its
        // listing, and the breakpoint row leave out what follows "hit".
        EXPECT_EQ(replies[k][0].rfind(cases[k].reply, 0), 0u) << replies[k][0];
    }
}

} // namespace
