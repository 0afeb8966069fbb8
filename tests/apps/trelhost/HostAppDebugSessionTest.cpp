// trelhost driven as a debugging user would, on designs of its own (not
// the example): subprogram calls, tasks, generate blocks and a compiler
// error, with both stand-in simulators.

#include "HostRunner.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <vector>

namespace NHdl {
namespace {

namespace fs = std::filesystem;
using test::CEnvironment;
using test::CPtyHost;
using test::environment;
using test::hasLine;
using test::processesGoneFrom;
using test::processesWorkingIn;
using test::SRunResult;
using test::outputOf;
using test::runHost;

const char kPackage[] = R"(library ieee;
use ieee.std_logic_1164.all;

package alu_pkg is
  constant DEPTH : integer := 3;
  function add_sat(a : integer; b : integer) return integer;
  procedure bump(variable acc : inout integer; step : in integer);
end package alu_pkg;

package body alu_pkg is
  function add_sat(a : integer; b : integer) return integer is
    variable s : integer;
  begin
    s := a + b;
    if s > 100 then
      s := 100;
    end if;
    return s;
  end function add_sat;

  procedure bump(variable acc : inout integer; step : in integer) is
    variable t : integer;
  begin
    t := add_sat(acc, step);
    acc := t;
  end procedure bump;
end package body alu_pkg;
)";
// Lines that matter: 14 "s := a + b" in add_sat, 24 "t := add_sat" in bump.

const char kFsm[] = R"(library ieee;
use ieee.std_logic_1164.all;
use work.alu_pkg.all;

entity fsm is
end entity fsm;

architecture sim of fsm is
  type state_t is (IDLE, RUN, HOLD);
  signal clk   : std_logic := '0';
  signal state : state_t := IDLE;
  signal total : integer := 0;
  signal taps  : std_logic_vector(3 downto 0) := "0000";
begin
  clk <= not clk after 5 ns;

  p_fsm : process (clk)
    variable acc : integer := 0;
  begin
    if rising_edge(clk) then
      case state is
        when IDLE =>
          state <= RUN;
        when RUN =>
          bump(acc, 7);
          total <= acc;
          if acc > 20 then
            state <= HOLD;
          end if;
        when HOLD =>
          acc := 0;
          state <= IDLE;
      end case;
    end if;
  end process p_fsm;

  g_tap : for i in 0 to DEPTH generate
    signal local : std_logic := '0';
  begin
    p_tap : process (clk)
    begin
      if rising_edge(clk) then
        local <= not local;
        taps(i) <= local;
      end if;
    end process p_tap;
  end generate g_tap;
end architecture sim;
)";
// Lines that matter: 25 "bump(acc, 7)", 26 "total <= acc".

const char kBroken[] = R"(library ieee;
use ieee.std_logic_1164.all;

entity broke is
end entity broke;

architecture a of broke is
  signal x : std_logic;
begin
  x <= y;
end architecture a;
)";

const char kCalc[] = R"(`timescale 1ns/1ps
module calc;
    reg clk;
    reg [7:0] acc;
    reg [3:0] taps;
    integer n;

    function [7:0] twice;
        input [7:0] x;
        begin
            twice = x + x;
        end
    endfunction

    task add_step;
        input [7:0] d;
        begin
            acc = acc + twice(d);
            n = n + 1;
        end
    endtask

    initial begin
        clk = 0;
        acc = 0;
        n = 0;
        taps = 0;
    end

    always #5 clk = ~clk;

    always @(posedge clk) begin
        add_step(8'd3);
    end

    genvar i;
    generate
        for (i = 0; i < 3; i = i + 1) begin : g_bit
            always @(posedge clk)
                taps[i] <= ~taps[i];
        end
    endgenerate
endmodule
)";
// Lines that matter: 11 "twice = x + x" in the function, 18 in the task.

const char kProject[] = R"(simulator
{
    kind 0
    executable "${TREL_BUILD}/substitutes/corvane/corvanesim"
    workdir work
}
environment
{
    QTA_HOME "${TREL_BUILD}/qta"
    QTA_PLATFORM linux
}
files
{
    file
    {
        path ../hdl/alu_pkg.vhd
        library work
        language VHDL
        dialect VHDL93
    }
    file
    {
        path ../hdl/fsm.vhd
        library work
        language VHDL
        dialect VHDL93
    }
    file
    {
        path ../hdl/calc.v
        library work
        language Verilog
    }
}
designs
{
    design
    {
        name fsm
        library work
        unit fsm
    }
    design
    {
        name calc
        library work
        unit calc
    }
}
breakpoints
{
}
watches
{
}
waveforms
{
    file waves.vcd
}
)";

// A project of these designs in a fresh folder.
class CDesignFolder {
public:
    CDesignFolder() : m_root("treldebug")
    {
        write("hdl/alu_pkg.vhd", kPackage);
        write("hdl/fsm.vhd", kFsm);
        write("hdl/broken.vhd", kBroken);
        write("hdl/calc.v", kCalc);
        write("project/designs.info", kProject);
    }
    std::string folder() const { return m_root.file("project"); }
    std::string write(const std::string& name, const std::string& text) const { return m_root.write(name, text); }

private:
    support::CScratchFolder m_root;
};

SRunResult runScript(const CDesignFolder& designs, const std::string& script)
{
    return runHost({"--project", "designs.info", "--script", designs.write("project/session.trel", script)}, "",
                   environment(), designs.folder());
}

struct SKindCase {
    int kind;
    const char* frameAddSat;  // how the simulator names the frames
    const char* frameBump;
    const char* frameProcess;
    const char* parameterB;   // the short name b, resolved
};

const SKindCase kKinds[] = {
    {0, "Function add_sat", "Procedure bump", "Process p_fsm", "b"},
    {1, "fsm:p_fsm:add_sat", "fsm:p_fsm:bump", "fsm:p_fsm", "fsm:p_fsm:add_sat:b"},
};

TEST(HostAppDebugSession, StepsThroughSubprogramCallsOfAVhdlDesign)
{
    for (const SKindCase& c : kKinds) {
        CDesignFolder designs;
        const SRunResult r = runScript(designs, "simulator kind " + std::to_string(c.kind) + "\n"
                                                "lib create work\n"
                                                "-compile ../hdl/broken.vhd\n"
                                                "compile\n"
                                                "break fsm.vhd:7\n"
                                                "start\n"
                                                "tree\n"
                                                "break alu_pkg.vhd:24\n"
                                                "run\n"
                                                "step\n"
                                                "stack\n"
                                                "print b\n"
                                                "step out\n"
                                                "step out\n"
                                                "finish\n"
                                                "-finish\n");
        const std::string& out = r.output;
        SCOPED_TRACE("simulator kind " + std::to_string(c.kind));
        ASSERT_TRUE(r.exited) << out;
        EXPECT_EQ(0, r.exitCode) << out;
        // The error is clickable and says its place once.
        EXPECT_TRUE(hasLine(out, "^/.*/hdl/broken\\.vhd:10: error: Unknown identifier \"y\"\\.$")) << out;
        // A breakpoint set before the start on a line without code: the
        // start says the simulator did not take it.
        EXPECT_TRUE(hasLine(outputOf(out, "start"), "» breakpoint not set by the simulator at "
                                                    "\\.\\./hdl/fsm\\.vhd:7 \\(no code on that line\\?\\)$"))
            << out;
        // With the simulator's own reason; the start itself succeeded.
        EXPECT_TRUE(hasLine(outputOf(out, "start"), "^error: .*No statement at line 7 of \".*/hdl/fsm\\.vhd\"")) << out;
        // The generate blocks in the order they are numbered.
        const std::string tree = outputOf(out, "tree");
        const std::size_t first = tree.find("g_tap_0");
        const std::size_t last = tree.find("g_tap_3");
        ASSERT_NE(std::string::npos, first) << out;
        ASSERT_NE(std::string::npos, last) << out;
        EXPECT_LT(first, last) << tree;
        // Into the procedure, then into the function it calls.
        EXPECT_TRUE(hasLine(outputOf(out, "run"), "» stopped at \\.\\./hdl/alu_pkg\\.vhd:24( in [^,]+)?, time 15 ns")) << out;
        EXPECT_TRUE(hasLine(outputOf(out, "step"), "» stopped at \\.\\./hdl/alu_pkg\\.vhd:14( in [^,]+)?,")) << out;
        const std::string stack = outputOf(out, "stack");
        EXPECT_TRUE(hasLine(stack, std::string("^#0 +") + c.frameAddSat + "  at \\.\\./hdl/alu_pkg\\.vhd:14$")) << out;
        EXPECT_TRUE(hasLine(stack, std::string("^#1 +") + c.frameBump + "  at \\.\\./hdl/alu_pkg\\.vhd:24$")) << out;
        EXPECT_TRUE(hasLine(stack, std::string("^#2 +") + c.frameProcess + "  at \\.\\./hdl/fsm\\.vhd:25$")) << out;
        // A parameter by its short name, as seen from inside the function.
        EXPECT_TRUE(hasLine(outputOf(out, "print b"), std::string("^") + c.parameterB + " = 7  : integer$")) << out;
        // Out of the function, then out of the procedure, back in the process.
        const std::size_t firstOut = out.find("trel> step out\n");
        ASSERT_NE(std::string::npos, firstOut) << out;
        EXPECT_TRUE(hasLine(outputOf(out, "step out", firstOut + 1), "» stopped at \\.\\./hdl/fsm\\.vhd:26( in [^,]+)?,")) << out;
        // The end hands the breakpoint back in one line, not as if it had
        // just been set; ending again is refused.
        const std::string finish = outputOf(out, "finish");
        EXPECT_TRUE(hasLine(finish, "» breakpoints kept for the next start: 2$")) << finish;
        EXPECT_FALSE(hasLine(finish, "breakpoint set at")) << finish;
        EXPECT_TRUE(hasLine(outputOf(out, "finish", out.find("trel> finish\n") + 1),
                            "^note: there is no simulation to end \\(as expected\\)$"))
            << out;
    }
}

TEST(HostAppDebugSession, FollowsAVerilogTaskIntoItsFunctionAndWatchesRegisters)
{
    struct SVerilogCase {
        int kind;
        const char* frameTwice;
        const char* frameTask;
        const char* accValue;  // /calc/acc after three rising edges
    };
    const SVerilogCase cases[] = {
        {0, "Function twice", "Procedure add_step", "00010010"},
        {1, "calc:line__32:twice", "calc:line__32:add_step", "\"00010010\""},
    };
    for (const SVerilogCase& c : cases) {
        CDesignFolder designs;
        const SRunResult r = runScript(designs, "simulator kind " + std::to_string(c.kind) + "\n"
                                                "lib create work\n"
                                                "compile\n"
                                                "start calc\n"
                                                "break calc.v:11\n"
                                                "run\n"
                                                "stack\n"
                                                "break calc.v:11\n"
                                                "watch add /calc/acc\n"
                                                "watch add /calc/nothing\n"
                                                "run 20 ns\n"
                                                "time\n"
                                                "watch\n"
                                                "close\n");
        const std::string& out = r.output;
        SCOPED_TRACE("simulator kind " + std::to_string(c.kind));
        ASSERT_TRUE(r.exited) << out;
        EXPECT_EQ(0, r.exitCode) << out;
        EXPECT_TRUE(hasLine(outputOf(out, "run"), "» stopped at \\.\\./hdl/calc\\.v:11( in [^,]+)?, time 5 ns")) << out;
        const std::string stack = outputOf(out, "stack");
        EXPECT_TRUE(hasLine(stack, std::string("^#0 +") + c.frameTwice + "  at \\.\\./hdl/calc\\.v:11$")) << out;
        EXPECT_TRUE(hasLine(stack, std::string("^#1 +") + c.frameTask + "  at \\.\\./hdl/calc\\.v:18$")) << out;
        // A watch the simulator cannot see is kept, with a word why it has
        // no value.
        EXPECT_TRUE(hasLine(outputOf(out, "watch add /calc/nothing"),
                            "^note: the simulator knows no object '/calc/nothing' here"))
            << out;
        EXPECT_TRUE(hasLine(outputOf(out, "time"), "^time 25 ns")) << out;
        // The value after running on, and a type without trailing blanks.
        EXPECT_TRUE(hasLine(outputOf(out, "watch"), std::string("^  1  /calc/acc +  = ") + c.accValue
                                                        + "  : reg( \\[7:0\\])?$"))
            << out;
    }
}

TEST(HostAppDebugSession, TheShellSimulatorKeepsBreakpointsWatchesAndItsKindAcrossSessions)
{
    CDesignFolder designs;
    const SRunResult first = runScript(designs, "simulator kind 1\nbreak fsm.vhd:25\nwatch add /fsm/total\nsave\n");
    ASSERT_TRUE(first.exited) << first.output;
    EXPECT_EQ(0, first.exitCode) << first.output;

    const SRunResult second =
        runScript(designs, "simulator\nbreak list\nlib create work\ncompile\nstart\nrun\nwatch\nclose\n");
    const std::string& out = second.output;
    ASSERT_TRUE(second.exited) << out;
    EXPECT_EQ(0, second.exitCode) << out;
    EXPECT_TRUE(hasLine(outputOf(out, "simulator"), "^simulator kind 1 ")) << out;
    EXPECT_TRUE(hasLine(outputOf(out, "break list"), "^  1  \\.\\./hdl/fsm\\.vhd:25$")) << out;
    EXPECT_TRUE(hasLine(outputOf(out, "run"), "^Hit breakpoint at line 25 of .*/hdl/fsm\\.vhd")) << out;
    EXPECT_TRUE(hasLine(outputOf(out, "watch"), "^  1  /fsm/total = 0  : integer$")) << out;
}

TEST(HostAppDebugSession, CtrlCBreaksAnEndlessRunOfTheShellSimulator)
{
    CDesignFolder designs;
    CPtyHost host({"designs.info"}, environment(), designs.folder());
    ASSERT_TRUE(host.started());
    ASSERT_TRUE(host.expect("trel> ")) << host.transcript();
    ASSERT_TRUE(host.command("simulator kind 1")) << host.transcript();
    ASSERT_TRUE(host.command("lib create work")) << host.transcript();
    ASSERT_TRUE(host.command("compile", {"3 files: 3 ok"})) << host.transcript();
    ASSERT_TRUE(host.command("start", {"simulation started"})) << host.transcript();
    // The clock never stops and no breakpoint is set.
    host.send("run\n");
    ASSERT_TRUE(host.expect("(Ctrl+C breaks the run)")) << host.transcript();
    host.send("\x03");
    ASSERT_TRUE(host.expect("break: asking the simulator to stop")) << host.transcript();
    ASSERT_TRUE(host.expect("trel> ")) << host.transcript();
    // The simulation is still there and answers.
    ASSERT_TRUE(host.command("time", {"time ", " ns)"})) << host.transcript();
    ASSERT_TRUE(host.command("run 10 ns")) << host.transcript();
    host.send("quit\n");
    const SRunResult r = host.wait();
    ASSERT_TRUE(r.exited) << "ended by signal " << r.signal << "\n" << r.output;
    EXPECT_EQ(0, r.exitCode) << r.output;
}

TEST(HostAppDebugSession, AskedToEndDuringARunItClosesTheSimulatorFirst)
{
    struct SEndCase {
        int kind;
        int signal;
    };
    for (const SEndCase c : {SEndCase{0, SIGTERM}, SEndCase{1, SIGTERM}, SEndCase{1, SIGHUP}}) {
        SCOPED_TRACE("simulator kind " + std::to_string(c.kind) + ", signal " + std::to_string(c.signal));
        CDesignFolder designs;
        CPtyHost host({"designs.info"}, environment(), designs.folder());
        ASSERT_TRUE(host.started());
        ASSERT_TRUE(host.expect("trel> ")) << host.transcript();
        ASSERT_TRUE(host.command("simulator kind " + std::to_string(c.kind))) << host.transcript();
        ASSERT_TRUE(host.command("lib create work")) << host.transcript();
        ASSERT_TRUE(host.command("compile", {"3 files: 3 ok"})) << host.transcript();
        ASSERT_TRUE(host.command("start", {"simulation started"})) << host.transcript();
        host.send("run\n");
        ASSERT_TRUE(host.expect("(Ctrl+C breaks the run)")) << host.transcript();
        ASSERT_FALSE(processesWorkingIn(designs.folder()).empty()) << "no simulator seen running";
        host.signal(c.signal);
        ASSERT_TRUE(host.expect("closing the simulator")) << host.transcript();
        const SRunResult r = host.wait();
        ASSERT_TRUE(r.exited) << "ended by signal " << r.signal << "\n" << r.output;
        EXPECT_EQ(128 + c.signal, r.exitCode) << r.output;
        // No simulator is left running on its own.
        EXPECT_TRUE(processesGoneFrom(designs.folder())) << r.output;
    }
}

} // namespace
} // namespace NHdl
