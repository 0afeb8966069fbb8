// Libraries, elaboration and simulation of the HDL model.
#include "ExampleWorkspace.h"

#include "substitutes/hdlmodel/Library.h"
#include "substitutes/hdlmodel/Simulation.h"

#include <gtest/gtest.h>

using namespace hdlmodel;
using NHdl::test::messages;
using NHdl::test::valueOf;

namespace {

// Compiles small VHDL and Verilog designs into a fresh work library and checks the stored units,
// the instance tree, object values and run results against figures worked out by hand. Every test
// makes its own workspace, so no units and no simulation time carry over from one to another. The
// order of calls matters: units are compiled before load can bind them, and a host or interrupt
// flag is set on the loaded simulation before run. The argument of run is an absolute time, not a
// duration, so later calls within a test go on from where the previous one stopped.
const std::string kExamples = CSIM_EXAMPLES;

using Workspace = NHdl::test::ExampleWorkspace;
using NHdl::test::ScriptedHost;

TEST(HdlLibrary, RecompilingAFileReplacesItsUnits)
{
    Workspace ws;
    ASSERT_TRUE(ws.compileText("a.vhd", "entity one is end;\narchitecture x of one is begin end;\n").ok);
    // Writing to the same a.vhd makes this a second compile of one file. Under another file name
    // there would be nothing to replace, and entity one would rightly stay in the library.
    ASSERT_TRUE(ws.compileText("a.vhd", "entity two is end;\narchitecture y of two is begin end;\n").ok);
    Library lib;
    std::string error;
    ASSERT_TRUE(ws.map().openLibrary("work", lib, &error));
    EXPECT_EQ(lib.find(UnitKind::Entity, "one"), nullptr);
    ASSERT_NE(lib.find(UnitKind::Entity, "two"), nullptr);
    // Entity two and its architecture y make 2. Without replacement the first pair would still be
    // there and the count would be 4.
    EXPECT_EQ(lib.units().size(), 2u);
}

TEST(HdlLibrary, FailedCompileStoresNothing)
{
    Workspace ws;
    const CompileOutcome o = ws.compile(kExamples + "/broken.vhd");
    EXPECT_FALSE(o.ok);
    // An ASSERT, because the next two lines index the vector. Two errors on neighbouring lines
    // also show that reading goes on after the first one.
    ASSERT_EQ(o.diagnostics.size(), 2u);
    EXPECT_EQ(o.diagnostics[0].line, 12);
    EXPECT_EQ(o.diagnostics[1].line, 13);
    Library lib;
    std::string error;
    ASSERT_TRUE(ws.map().openLibrary("work", lib, &error));
    // A failed outcome alone is not enough: the library is opened again to show that no part of
    // the file was stored.
    EXPECT_TRUE(lib.units().empty());
}

TEST(HdlElaboration, BuildsTheInstanceTreeWithGenericsAndProcesses)
{
    Workspace ws;
    ws.compileExamples();
    std::vector<Diagnostic> errors;
    auto sim = ws.load("top", &errors);
    ASSERT_TRUE(sim) << (errors.empty() ? "" : errors[0].message);
    const Instance& top = sim->root();
    EXPECT_EQ(top.path, "/top");
    ASSERT_EQ(top.children.size(), 3u);
    struct Case { const char* path; const char* unit; const char* countType; };
    // Both instances come from the one entity counter, so only the generic can make their port
    // types differ: 3 downto 0 is 4 bits for u1, 7 downto 0 is 8 bits for u2.
    const Case cases[] = {{"/top/u1", "counter", "unsigned(3 downto 0)"}, {"/top/u2", "counter", "unsigned(7 downto 0)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const Instance* i = sim->findInstance(c.path);
        ASSERT_NE(i, nullptr);
        EXPECT_EQ(i->unitName(), c.unit);
        const ObjectView count = sim->findObject(std::string(c.path) + "/count");
        ASSERT_TRUE(count.found);
        EXPECT_EQ(count.kind, ScopeObjectKind::Port);
        EXPECT_EQ(count.type->name, c.countType);
        // Checked with ASSERT because processes[0] is read next. The order within the vector
        // matters too, since p_count is expected first.
        ASSERT_EQ(i->processes.size(), 2u);
        EXPECT_EQ(i->processes[0]->name, "p_count");
    }
    const Instance* u3 = sim->findInstance("/top/u3");
    ASSERT_NE(u3, nullptr);
    EXPECT_TRUE(u3->isVerilog());
    // A Verilog parameter is found by path like a signal, and its value is read as the plain
    // integer 2, not as a string of bits.
    EXPECT_EQ(sim->findObject("/top/u3/LIMIT").value.i, 2);
    // The counter's port and the top's signal are one net.
    EXPECT_EQ(sim->findObject("/top/u1/clk").found, true);
    EXPECT_TRUE(sim->hasStatement(kExamples + "/counter.vhd", 27));
    EXPECT_FALSE(sim->hasStatement(kExamples + "/counter.vhd", 22));
    EXPECT_TRUE(sim->hasStatement("util_pkg.vhd", 15));
}

TEST(HdlElaboration, ReportsUnboundInstancesAndMissingUnits)
{
    Workspace ws;
    ASSERT_TRUE(ws.compileText("t.vhd", "entity t is end;\narchitecture a of t is\n  component ghost is end component;\n"
                                        "begin\n  u : ghost;\nend;\n").ok);
    std::vector<Diagnostic> errors;
    EXPECT_FALSE(ws.load("t", &errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0].line, 5);
    EXPECT_NE(errors[0].message.find("no entity or module \"ghost\""), std::string::npos);
    // Empties the list so that errors[0] below can only come from the second load.
    errors.clear();
    EXPECT_FALSE(ws.load("nosuch", &errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].message.find("not found"), std::string::npos);
}

TEST(HdlSimulation, ClockAndCountersAdvanceWithTime)
{
    Workspace ws;
    ws.compileExamples();
    auto sim = ws.load("top");
    ASSERT_TRUE(sim);
    // Rising edges at 5, 15, 25 ns...; reset holds until 12 ns.
    struct Case { Time at; const char* clk; const char* count1; const char* count2; const char* ticks; const char* led; };
    // The times rise because one simulation is run onwards through the rows. By 100 ns the edges
    // at 15 to 95 have counted 9, which is 1001, while ticks also counts the edge at 5 during
    // reset and shows 10. By 175 ns there are 17 counted edges: the 4-bit counter has wrapped to
    // 0001, and the 8-bit one shows 00010001.
    const Case cases[] = {
        {0, "0", "0000", "00000000", "0", "U"},
        {10 * kNs, "0", "0000", "00000000", "1", "0"},
        {15 * kNs, "1", "0001", "00000001", "2", "0"},
        {100 * kNs, "0", "1001", "00001001", "10", "0"},
        {175 * kNs, "1", "0001", "00010001", "18", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(formatTime(c.at));
        // The limit is inclusive: run(15 ns) also carries out the clock edge at exactly 15 ns, so
        // the row for that time already shows clk at 1 and the counters at 1.
        EXPECT_EQ(sim->run(c.at), RunEnd::TimeLimit);
        EXPECT_EQ(sim->now(), c.at);
        EXPECT_EQ(valueOf(*sim, "/top/clk"), c.clk);
        EXPECT_EQ(valueOf(*sim, "/top/count1"), c.count1);
        EXPECT_EQ(valueOf(*sim, "/top/u2/count"), c.count2);
        EXPECT_EQ(valueOf(*sim, "/top/ticks"), c.ticks);
        EXPECT_EQ(valueOf(*sim, "/top/led"), c.led);
    }
}

TEST(HdlSimulation, DesignsThatStopSchedulingEnd)
{
    Workspace ws;
    // The loop assigns 1, 2 and 3 at 0, 10 and 20 ns, and the third wait ends at 30 ns. The report
    // comes then, and the bare wait suspends the process for good.
    ASSERT_TRUE(ws.compileText("s.vhd",
                               "entity s is end;\narchitecture a of s is\n  signal x : integer := 0;\nbegin\n"
                               "  process\n  begin\n    for i in 1 to 3 loop\n      x <= i;\n      wait for 10 ns;\n"
                               "    end loop;\n    report \"done\";\n    wait;\n  end process;\nend;\n")
                    .ok);
    auto sim = ws.load("s");
    ASSERT_TRUE(sim);
    ScriptedHost host;
    host.sim = sim.get();
    sim->setHost(&host);
    // With no time limit, the run can end here only because nothing is scheduled any more. Time
    // stays at the last event, 30 ns, and does not jump to the limit.
    EXPECT_EQ(sim->run(kForever), RunEnd::NoMoreEvents);
    EXPECT_EQ(sim->now(), 30 * kNs);
    EXPECT_EQ(valueOf(*sim, "/s/x"), "3");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "done");
    EXPECT_EQ(host.messages[0].time, 30 * kNs);
    EXPECT_TRUE(sim->hasEnded());
}

TEST(HdlSimulation, VerilogFinishEndsAndNonBlockingAssignmentsSwap)
{
    Workspace ws;
    // The clock rises at 5 and 15 ns before $finish at 22. The text has no `timescale, and its
    // delays count as nanoseconds. With blocking assignments, b would read the new a and both
    // would be 1 after the first edge; the non-blocking ones read both old values.
    ASSERT_TRUE(ws.compileText("sw.v",
                               "module sw;\n  reg clk = 0;\n  reg a = 0;\n  reg b = 1;\n  always #5 clk = ~clk;\n"
                               "  always @(posedge clk) begin\n    a <= b;\n    b <= a;\n  end\n"
                               "  initial begin\n    #22 $finish;\n  end\nendmodule\n")
                    .ok);
    auto sim = ws.load("sw");
    ASSERT_TRUE(sim);
    EXPECT_EQ(sim->run(6 * kNs), RunEnd::TimeLimit);
    EXPECT_EQ(valueOf(*sim, "/sw/a"), "1");
    EXPECT_EQ(valueOf(*sim, "/sw/b"), "0");
    // The clock would toggle for ever, so Finished shows that $finish ended the run.
    EXPECT_EQ(sim->run(kForever), RunEnd::Finished);
    EXPECT_EQ(sim->now(), 22 * kNs);
    EXPECT_EQ(valueOf(*sim, "/sw/a"), "0"); // edges at 5 and 15: swapped twice
}

TEST(HdlSimulation, VerilogEdgeListsAndLogicalOperatorsTakeEitherSide)
{
    // An edge list with "or" wakes on either edge; || and && must give the
    // right operand's answer when the left one does not decide.
    Workspace ws;
    // Delays in the initial block add up: a becomes 2 at 1 ns, rst rises at 27 and falls at 28,
    // and a and b change at 28 too. No clock edge lies between 25 and 35 ns, so a cleared q at
    // 27.5 ns can only be due to rst.
    ASSERT_TRUE(ws.compileText("ar.v",
                               "module ar;\n  reg clk = 0, rst = 0;\n  reg [3:0] q = 0;\n  reg [1:0] a = 0, b = 0;\n"
                               "  reg oo, oa;\n  always #5 clk = ~clk;\n"
                               "  always @(posedge clk or posedge rst)\n    if (rst) q <= 0; else q <= q + 1;\n"
                               "  always @* begin oo = (a == 1 || b == 1); oa = (a == 0 && b == 1); end\n"
                               "  initial begin\n    #1 a = 2;\n    #26 rst = 1;\n    #1 rst = 0;\n    a = 0;\n    b = 1;\n"
                               "  end\nendmodule\n")
                    .ok);
    auto sim = ws.load("ar");
    ASSERT_TRUE(sim);
    // The change of a at 1 ns wakes the @* block, so oo and oa hold computed values by now and not
    // their unknown start value.
    sim->run(26 * kNs);
    EXPECT_EQ(valueOf(*sim, "/ar/q"), "0011"); // edges at 5, 15 and 25
    EXPECT_EQ(valueOf(*sim, "/ar/oo"), "0");   // both sides false
    EXPECT_EQ(valueOf(*sim, "/ar/oa"), "0");   // the left side decides
    // 27.5 ns falls while rst is high. Half a nanosecond is a whole number of Time units, so
    // nothing is lost in the division.
    sim->run(27 * kNs + kNs / 2);
    EXPECT_EQ(valueOf(*sim, "/ar/q"), "0000"); // the reset edge alone
    // By now a is 0 and b is 1: the left side of || is false and that of && is true, so in both
    // cases the right side settles the result.
    sim->run(29 * kNs);
    EXPECT_EQ(valueOf(*sim, "/ar/oo"), "1");   // the right side decides
    EXPECT_EQ(valueOf(*sim, "/ar/oa"), "1");
    EXPECT_EQ(sim->run(40 * kNs), RunEnd::TimeLimit);
    EXPECT_EQ(valueOf(*sim, "/ar/q"), "0001"); // the edge at 35
}

TEST(HdlSimulation, VerilogNamesTheGenericsAndPortsOfAVhdlEntityInAnyCase)
{
    Workspace ws;
    ws.compileExamples();
    // The counter comes from the examples, which is why they are compiled first. WIDTH(6) has to
    // reach the generic for the port to fit the 6-bit q, and rst stays high until 12 ns, so the
    // edge at 5 does not count.
    ASSERT_TRUE(ws.compileText("vt.v",
                               "module vt;\n  reg clk = 0, rst = 1, en = 1;\n  wire [5:0] q;\n  always #5 clk = ~clk;\n"
                               "  counter #(.WIDTH(6)) u (.CLK(clk), .Rst(rst), .en(en), .COUNT(q));\n"
                               "  initial #12 rst = 0;\nendmodule\n")
                    .ok);
    std::vector<Diagnostic> errors;
    auto sim = ws.load("vt", errors);
    ASSERT_TRUE(sim) << messages(errors);
    sim->run(50 * kNs);
    EXPECT_EQ(valueOf(*sim, "/vt/q"), "000100"); // the edges at 15, 25, 35 and 45 count
}

TEST(HdlSimulation, DeltaCyclesOrderZeroDelayAssignments)
{
    Workspace ws;
    ASSERT_TRUE(ws.compileText("d.vhd",
                               "library ieee;\nuse ieee.std_logic_1164.all;\nentity d is end;\narchitecture a of d is\n"
                               "  signal s1, s2, s3 : std_logic := '0';\nbegin\n  s1 <= '1' after 1 ns;\n  s2 <= s1;\n  s3 <= s2;\nend;\n")
                    .ok);
    auto sim = ws.load("d");
    ASSERT_TRUE(sim);
    // The assignment lands at exactly 1 ns, so this checks that a run carries out every delta
    // cycle of its last moment. Stopping after delta 0 would leave s3 at '0'.
    sim->run(1 * kNs);
    EXPECT_EQ(valueOf(*sim, "/d/s3"), "1");
    EXPECT_EQ(sim->delta(), 2u); // s1 at delta 0, s2 at 1, s3 at 2
}

TEST(HdlSimulation, InterruptFlagStopsAnEndlessRun)
{
    Workspace ws;
    ws.compileExamples();
    auto sim = ws.load("top");
    ASSERT_TRUE(sim);
    ScriptedHost host;
    host.sim = sim.get();
    sim->setHost(&host);
    // Raised before run starts, as the clock of this design would otherwise keep the run going for
    // ever. The simulation gets the address, so the flag has to live until run returns.
    std::atomic<bool> flag{true};
    sim->setInterruptFlag(&flag);
    EXPECT_EQ(sim->run(kForever), RunEnd::Aborted); // the host answers the stop with abort
    ASSERT_EQ(host.stops.size(), 1u);
    EXPECT_EQ(host.stops[0].reason, StopReason::Interrupt);
    // The stop uses up the request: the simulation lowers the flag itself, so a later run would
    // not be stopped by the same one.
    EXPECT_FALSE(flag.load());
}

TEST(HdlSimulation, PathsFindObjectsScopesAndVariables)
{
    Workspace ws;
    ws.compileExamples();
    auto sim = ws.load("top");
    ASSERT_TRUE(sim);
    sim->run(50 * kNs);
    struct Case { const char* path; bool found; bool scope; };
    // A path may start at the top with a slash, or leave both out, as in count1 and u1/value.
    // Colons separate names as well, but only with a colon in front: :top:u3:ticks is found and
    // top:u3:ticks is not.
    const Case cases[] = {
        {"/top", true, true},         {"/top/u1", true, true},         {"/top/u1/p_count", true, true},
        {"/top/u1/p_count/next_value", true, false}, {"count1", true, false}, {"u1/value", true, false},
        {"/top/nothing", false, false}, {"/other/clk", false, false},  {"/top/U1/COUNT", true, false},
        {"top:u3:ticks", false, false}, {":top:u3:ticks", true, false},
        // VHDL names in any case, Verilog ones only as declared
        {"/top/U1/P_COUNT", true, true}, {"/top/U2", true, true},      {"/top/u3/TICKS", false, false},
        {"/top/U3/ticks", false, false}, {"/top/u3/ticks", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const ObjectView v = sim->findObject(c.path);
        EXPECT_EQ(v.found, c.found);
        // isScope has a meaning only for an object that was found, so the rows with found false
        // leave their third column unused.
        if (v.found) {
            EXPECT_EQ(v.isScope, c.scope);
        }
    }
    // Both spellings must give the same instance, not an equal copy, so the pointers are compared.
    EXPECT_EQ(sim->findInstance("/top/U1"), sim->findInstance("/top/u1"));
    EXPECT_NE(sim->findInstance("/top/u3"), nullptr);
    EXPECT_EQ(sim->findInstance("/top/U3"), nullptr);
}

// Two concurrent assignments on one line are two processes of one name:
// a path names the first, as the listings show it first.
TEST(HdlSimulation, APathNamesTheFirstOfTwoProcessesOfOneName)
{
    Workspace ws;
    ASSERT_TRUE(ws.compileText("two.vhd", "entity two is end entity;\narchitecture a of two is\n"
                                          "  signal x, y : bit := '0';\nbegin\n  x <= '1'; y <= x;\nend architecture;\n")
                    .ok);
    auto sim = ws.load("two");
    ASSERT_TRUE(sim);
    const Instance& root = sim->root();
    ASSERT_EQ(root.processes.size(), 2u);
    // The premise of the test: if the names differed, the lookups below would prove nothing about
    // which of two equal names wins.
    ASSERT_EQ(root.processes[0]->name, root.processes[1]->name);
    // The name is taken from the second process on purpose, and the lookup still has to return the
    // first.
    EXPECT_EQ(sim->findProcess(root, root.processes[1]->name), root.processes[0]);
    const ObjectView v = sim->findObject("/two/" + root.processes[1]->name);
    EXPECT_TRUE(v.found && v.isScope);
    EXPECT_EQ(v.process, root.processes[0]);
}

} // namespace
