// Whole VHDL designs with self-checking testbenches (UART, FIFO, PWM,
// FSMs, tri-state buses...), nets with several drivers in both languages,
// and the reader and elaboration faults those designs showed.
#include "ModelWorkspace.h"

#include "substitutes/hdlmodel/Simulation.h"

#include <gtest/gtest.h>

using namespace hdlmodel;
using NHdl::test::messages;
using NHdl::test::valueOf;

namespace {

// Folder of the VHDL design files, taken from a macro that the build must define as a string. The
// tests add the slash themselves.
const std::string kDesigns = CSIM_DESIGNS;

// The path names an object by its place in the hierarchy, from the loaded top down. The value is
// the exact text valueOf has to give, so the letter case and braces count.
struct Expect {
    const char* path;
    const char* value;
};

// A loaded design run to an absolute time; what it reported and how the run ended.
struct Ran {
    // runTo hands the simulation a pointer to the host beside it, so a Ran has to stay in place
    // while the simulation is run. That is why runTo fills one by reference instead of returning
    // it.
    std::unique_ptr<Simulation> sim;
    NHdl::test::MessageCollector host;
    // Starts as Failed so that a design which did not load cannot pass for one that ran to its
    // end.
    RunEnd end = RunEnd::Failed;
    std::string errors;
};

// The design must already be compiled into ws. If loading fails, sim stays null, errors holds the
// reasons and end stays Failed, so callers assert on r.sim before they read a value through it.
void runTo(NHdl::test::ModelWorkspace& ws, const std::string& top, Time until, Ran& r)
{
    std::vector<Diagnostic> errs;
    r.sim = ws.load(top, errs);
    r.errors = messages(errs);
    if (!r.sim)
        return;
    // The host is attached before the first run, because designs can report at time 0 and those
    // texts belong to the expected output.
    r.sim->setHost(&r.host);
    r.end = r.sim->run(until);
}

// ------------------------------------------------------------ designs

TEST(VhdlDesigns, TestbenchesRunToTheirResults)
{
    // One design file with the top unit to load, the time limit and the final state. A limit of
    // kForever also demands that the testbench stops itself; with a finite limit the way the run
    // ended is not checked.
    struct Case {
        const char* file;
        const char* top;
        Time until;
        std::vector<Expect> values;
        const char* reports; // every report text, one a line
    };
    // The final values and the reports describe the same run. In the PWM case the last duty, 1100,
    // is 12 and its report says 120000000 fs, which is the 120 ns in last_high. In the UART case
    // the last byte, 129, is the 10000001 in rxdata. A change to a design file usually means
    // changing both columns.
    const std::vector<Case> cases = {
        {"vhdl_uart.vhd", "uart_tb", 2000 * kNs,
         {{"/uart_tb/received", "3"}, {"/uart_tb/errors", "0"}, {"/uart_tb/rxdata", "10000001"},
          {"/uart_tb/line_s", "1"}, {"/uart_tb/tx_i/state", "idle"}},
         "byte 0 = 165\nbyte 1 = 60\nbyte 2 = 129\n"},
        {"vhdl_fifo.vhd", "fifo_tb", kForever,
         {{"/fifo_tb/errors", "0"}, {"/fifo_tb/dout", "01000100"}, {"/fifo_tb/count", "0"}, {"/fifo_tb/empty", "1"},
          {"/fifo_tb/dut/mem", "{00010001 00100010 00110011 01000100}"}},
         "fifo test done, errors = 0\n"},
        {"vhdl_debounce.vhd", "debounce_tb", 400 * kNs,
         {{"/debounce_tb/clean", "0"}, {"/debounce_tb/rises", "1"}},
         "debounce done at 320000000 fs\n"},
        {"vhdl_pwm.vhd", "pwm_tb", kForever,
         {{"/pwm_tb/last_high", "120 ns"}, {"/pwm_tb/duty", "1100"}},
         "duty 4: high for 40000000 fs\nduty 8: high for 80000000 fs\nduty 12: high for 120000000 fs\n"},
        {"vhdl_traffic.vhd", "traffic_tb", kForever,
         {{"/traffic_tb/greens", "3"}, {"/traffic_tb/yellows", "2"}, {"/traffic_tb/red", "1"},
          {"/traffic_tb/dut/state", "s_red"}},
         "green at 35000000 fs\nyellow at 65000000 fs\nred at 85000000 fs\n"},
        {"vhdl_clkdiv_lfsr.vhd", "clkdiv_tb", kForever,
         {{"/clkdiv_tb/period", "60 ns"}, {"/clkdiv_tb/steps", "16"}, {"/clkdiv_tb/seen", "1111111111111110"}},
         "states seen: 1111111111111110\n"},
        {"vhdl_tristate.vhd", "tristate_tb", 100 * kNs,
         {{"/tristate_tb/errors", "0"}, {"/tristate_tb/rbus", "ZZZZZZZZ"}, {"/tristate_tb/clash", "X10W"},
          {"/tristate_tb/line_od", "H"}, {"/tristate_tb/seen_a", "H"}, {"/tristate_tb/b1/regs", "{00000000 00000000 01100110 00000000}"}},
         "bus test done: errors = 0, clash = X10W\n"},
        {"vhdl_bcd.vhd", "bcd_tb", kForever,
         {{"/bcd_tb/mismatches", "0"}, {"/bcd_tb/ones", "0000"}, {"/bcd_tb/tens", "0010"},
          {"/bcd_tb/seg_tens", "1011011"}},
         "NUMERIC_STD.TO_INTEGER: metavalue detected, returning 0\n"
         "NUMERIC_STD.TO_INTEGER: metavalue detected, returning 0\n"
         "99 reached at 995000000 fs\nshows 20\n"},
        {"vhdl_busproc.vhd", "busproc_tb", kForever,
         {{"/busproc_tb/checked", "4"}, {"/busproc_tb/par", "1"}, {"/busproc_tb/wdata", "00100101"}, {"/busproc_tb/rdata", "00000111"}},
         "sum of reads = 88 at 315000000 fs\n"},
    };
    for (const Case& k : cases) {
        // A new workspace per design keeps units compiled for one case out of the next.
        NHdl::test::ModelWorkspace ws;
        const CompileOutcome c = ws.compile(kDesigns + "/" + k.file);
        // An ASSERT leaves the whole test, so designs later in the table are not tried once one
        // fails to compile or load. The EXPECT checks below let the loop go on.
        ASSERT_TRUE(c.ok) << k.file << "\n" << messages(c.diagnostics);
        Ran r;
        runTo(ws, k.top, k.until, r);
        ASSERT_TRUE(r.sim) << k.file << "\n" << r.errors;
        // NoMoreEvents proves that the testbench stopped its own clock. Runs with a finite limit
        // may still have events waiting, so they are left out.
        if (k.until == kForever) {
            EXPECT_EQ(r.end, RunEnd::NoMoreEvents) << k.file;
        }
        // The comparison relies on Severity listing its values in rising order. Milder messages
        // are allowed here, as the two metavalue texts of the BCD design need, but they still have
        // to appear in the expected reports.
        for (const ReportMessage& m : r.host.messages)
            EXPECT_LT(static_cast<int>(m.severity), static_cast<int>(Severity::Error)) << k.file << ": " << m.text;
        // Compares the complete text, so a missing, extra or reordered report fails.
        EXPECT_EQ(r.host.text(), k.reports) << k.file;
        for (const Expect& e : k.values)
            EXPECT_EQ(valueOf(*r.sim, e.path), e.value) << k.file << ": " << e.path;
    }
}

// ---------------------------------------------------- several drivers

const char* const kLogicHead = "library ieee;\nuse ieee.std_logic_1164.all;\n";

// Builds a small design around each body and reads the nets at 20 ns, after the delayed
// assignments in the table have taken effect but before the driver that waits 30 ns wakes.
TEST(SeveralDrivers, StdLogicResolvesPerElement)
{
    struct Case {
        const char* what;
        const char* body; // declarations "begin" statements of architecture a of t
        std::vector<Expect> at20; // at 20 ns
    };
    // The first case pairs the two strings by position: 0 with 1 gives X, 1 with Z gives 1, Z with
    // 0 gives 0, L with H gives W, U with 1 gives U, and Z with Z stays Z, hence X10WUZ. In the
    // last case u2 drives Z, yet its inout port reads 0, because the port sees the resolved net
    // and not its own contribution.
    const std::vector<Case> cases = {
        {"0 against 1, Z yields, L/H weak, U wins",
         "  signal v : std_logic_vector(5 downto 0);\nbegin\n  v <= \"01ZLUZ\";\n  v <= \"1Z0H1Z\";\n",
         {{"/t/v", "X10WUZ"}}},
        {"three drivers of one scalar",
         "  signal s : std_logic;\nbegin\n  s <= 'Z';\n  s <= 'H';\n  s <= '0' after 10 ns;\n",
         {{"/t/s", "0"}}},
        {"a tri-state bus released and taken over time",
         "  signal en : std_logic := '0';\n  signal b : std_logic_vector(3 downto 0);\nbegin\n"
         "  en <= '1' after 15 ns;\n"
         "  b <= x\"A\" when en = '1' else (others => 'Z');\n"
         "  b <= x\"5\" when en = '0' else (others => 'Z');\n",
         {{"/t/b", "1010"}}},
        {"a driver that has not assigned yet holds the default U",
         "  signal s : std_logic;\nbegin\n  s <= '1';\n  process begin wait for 30 ns; s <= 'Z'; wait; end process;\n",
         {{"/t/s", "U"}}},
        {"elements of an unresolved vector driven apart",
         "  signal q : bit_vector(1 downto 0);\nbegin\n  q(0) <= '1';\n  q(1) <= '1' after 5 ns;\n",
         {{"/t/q", "11"}}},
        {"drivers inside instances through out and inout ports",
         "  signal w : std_logic;\nbegin\n  u1: entity work.drv generic map (V => '0') port map (o => w);\n"
         "  u2: entity work.drv generic map (V => 'Z') port map (o => w);\n  w <= 'H';\n",
         {{"/t/w", "0"}, {"/t/u2/o", "0"}}},
    };
    for (const Case& k : cases) {
        NHdl::test::ModelWorkspace ws;
        // The helper entity is compiled before t, because t instantiates it directly as work.drv
        // and that unit must already be in the library.
        ASSERT_TRUE(ws.compileText("drv.vhd", std::string(kLogicHead)
                                                  + "entity drv is generic (V : std_logic); port (o : inout std_logic); end;\n"
                                                    "architecture a of drv is begin o <= V; end;\n")
                        .ok);
        // The body supplies its own declarations and the word begin, so only the frame around it
        // is added here.
        const CompileOutcome c = ws.compileText("t.vhd", std::string(kLogicHead) + "entity t is end;\narchitecture a of t is\n"
                                                              + k.body + "end;\n");
        ASSERT_TRUE(c.ok) << k.what << "\n" << messages(c.diagnostics);
        Ran r;
        runTo(ws, "t", 20 * kNs, r);
        ASSERT_TRUE(r.sim) << k.what << "\n" << r.errors;
        for (const Expect& e : k.at20)
            EXPECT_EQ(valueOf(*r.sim, e.path), e.value) << k.what << ": " << e.path;
    }
}

// Counts the wakings of a process sensitive to the net. It runs once at start and again when the
// net goes from its default U to 0, which makes 2. At 10 ns the resolved value stays 0 and the
// count with it; at 20 ns X makes it 3.
TEST(SeveralDrivers, ResolvedValueChangesOnlyWithTheResolution)
{
    // Driver one steps 0 → Z → 1 while driver two holds 0: the bus is
    // 0, 0, X; the event at 10 ns (0 → 0) is no event.
    NHdl::test::ModelWorkspace ws;
    ASSERT_TRUE(ws.compileText("t.vhd", std::string(kLogicHead)
                                            + "entity t is end;\narchitecture a of t is\n  signal s : std_logic;\n"
                                              "  signal events : natural := 0;\nbegin\n"
                                              "  s <= '0', 'Z' after 10 ns, '1' after 20 ns;\n  s <= '0';\n"
                                              "  process (s) begin events <= events + 1; end process;\nend;\n")
                    .ok);
    Ran r;
    // Runs only to time 0, so that the loop below can carry the same simulation forward step by
    // step.
    runTo(ws, "t", 0, r);
    ASSERT_TRUE(r.sim) << r.errors;
    struct Step {
        Time at;
        const char* s;
        const char* events;
    };
    // The times are absolute and must rise, since one simulation is continued. They lie between
    // the driver changes at 10 and 20 ns, so no sample falls on an edge.
    for (const Step& st : std::vector<Step>{{5 * kNs, "0", "2"}, {15 * kNs, "0", "2"}, {25 * kNs, "X", "3"}}) {
        r.sim->run(st.at);
        EXPECT_EQ(valueOf(*r.sim, "/t/s"), st.s) << st.at;
        EXPECT_EQ(valueOf(*r.sim, "/t/events"), st.events) << st.at;
    }
}

// These designs compile; the conflict is found when the hierarchy is loaded. The tests for several
// drivers therefore expect compileText to succeed and look for the error in the diagnostics of
// load.
TEST(SeveralDrivers, UnresolvedTypesDrivenTwiceAreRefused)
{
    struct Case {
        const char* what;
        const char* body;
        const char* error; // empty: loads
    };
    const std::vector<Case> cases = {
        {"integer from two processes", "  signal n : integer;\nbegin\n  n <= 1;\n  process begin n <= 2; wait; end process;\n",
         "t.vhd:8: Signal \"/t/n\" of an unresolved type has several drivers.\n"},
        {"std_ulogic", "  signal u : std_ulogic;\nbegin\n  u <= '1';\n  u <= '0';\n",
         "t.vhd:8: Signal \"/t/u\" of an unresolved type has several drivers.\n"},
        {"overlapping slices of a bit_vector",
         "  signal b : bit_vector(3 downto 0);\nbegin\n  b(3 downto 1) <= \"101\";\n  b(1 downto 0) <= \"01\";\n",
         "t.vhd:8: Signal \"/t/b\" of an unresolved type has several drivers.\n"},
        {"one process assigning twice is one driver", "  signal n : integer;\nbegin\n  process begin n <= 1; n <= 2; wait; end process;\n", ""},
    };
    for (const Case& k : cases) {
        NHdl::test::ModelWorkspace ws;
        ASSERT_TRUE(ws.compileText("t.vhd", std::string(kLogicHead) + "entity t is end;\narchitecture a of t is\n" + k.body + "end;\n").ok)
            << k.what;
        std::vector<Diagnostic> errs;
        auto sim = ws.load("t", errs);
        std::string got;
        // Keeps only the file name, so the expected text does not depend on the workspace folder.
        // Both kinds of slash are accepted; when there is none, npos plus 1 wraps to 0 and the
        // name is used whole.
        for (const Diagnostic& d : errs)
            got += d.file.substr(d.file.find_last_of("/\\") + 1) + ":" + std::to_string(d.line) + ": " + d.message + "\n";
        EXPECT_EQ(got, k.error) << k.what;
        // Ties the two results together: a simulation must exist exactly when no error is
        // expected.
        EXPECT_EQ(sim != nullptr, std::string(k.error).empty()) << k.what;
    }
}

TEST(SeveralDrivers, VerilogWiresResolveAndRegsTakeTheLastWrite)
{
    struct Case {
        const char* what;
        const char* module;
        const char* path;
        const char* value;
    };
    // The wires pair by bit: 0 with 1 is X, 1 with z is 1, z with 0 is 0, and z with z is Z. The
    // reg is written from two initial blocks, and its later 1 replaces the 0; resolved like a
    // wire, the two would give X.
    const std::vector<Case> cases = {
        {"z yields, 0 against 1 is x",
         "module t; wire [3:0] w; assign w = 4'b01zz; assign w = 4'b1z0z; endmodule\n", "/t/w", "X10Z"},
        {"an output of an instance and a continuous assignment",
         "module d(output o); assign o = 1'bz; endmodule\nmodule t; wire w; d u(.o(w)); assign w = 1'b1; endmodule\n",
         "/t/w", "1"},
        {"a reg written by two always blocks keeps the last write",
         "module t; reg r; initial r <= 1'b0; initial #1 r <= 1'b1; endmodule\n", "/t/r", "1"},
    };
    for (const Case& k : cases) {
        NHdl::test::ModelWorkspace ws;
        const CompileOutcome c = ws.compileText("t.v", k.module);
        ASSERT_TRUE(c.ok) << k.what << "\n" << messages(c.diagnostics);
        Ran r;
        runTo(ws, "t", 10 * kNs, r);
        ASSERT_TRUE(r.sim) << k.what << "\n" << r.errors;
        EXPECT_EQ(valueOf(*r.sim, k.path), k.value) << k.what;
    }
}

// ------------------------------------------ faults the designs showed

TEST(VhdlDesignFixes, ConditionalAssignmentsWithoutElseOrUnaffected)
{
    struct Case {
        const char* what;
        const char* statements;
        Time until;
        std::vector<Expect> values;
        bool ends; // nothing is left scheduled
    };
    // The gated clock toggles at 5, 10, 15, 20, 25 and 30 ns and rests at 0. Still running, it
    // would have toggled 21 times by 107 ns and read 1. For the branch delays, en falls at 10 ns,
    // so q falls at 17 ns: 15 ns still shows 1 and 18 ns shows 0. A fall delayed by the other
    // branch's 3 ns would come at 13 ns.
    const std::vector<Case> cases = {
        {"a clock gated by when without else stops",
         "  clk <= not clk after 5 ns when now < 30 ns;\n", 107 * kNs, {{"/t/clk", "0"}}, true},
        {"unaffected keeps the value",
         "  q <= d when en = '1' else unaffected;\n  en <= '1', '0' after 10 ns;\n  d <= '1', '0' after 20 ns;\n",
         40 * kNs, {{"/t/q", "1"}}, false},
        {"each branch keeps its own delay",
         "  q <= '1' after 3 ns when en = '1' else '0' after 7 ns;\n  en <= '1', '0' after 10 ns;\n", 15 * kNs,
         {{"/t/q", "1"}}, false},
        {"each branch keeps its own delay, later",
         "  q <= '1' after 3 ns when en = '1' else '0' after 7 ns;\n  en <= '1', '0' after 10 ns;\n", 18 * kNs,
         {{"/t/q", "0"}}, false},
    };
    for (const Case& k : cases) {
        NHdl::test::ModelWorkspace ws;
        // The four signals are declared for each case, whether its statements use them or not, so
        // the table holds statements alone.
        const CompileOutcome c = ws.compileText(
            "t.vhd", std::string(kLogicHead)
                         + "entity t is end;\narchitecture a of t is\n  signal clk : std_logic := '0';\n"
                           "  signal q, d, en : std_logic := '0';\nbegin\n"
                         + k.statements + "end;\n");
        ASSERT_TRUE(c.ok) << k.what << "\n" << messages(c.diagnostics);
        Ran r;
        runTo(ws, "t", k.until, r);
        ASSERT_TRUE(r.sim) << k.what << "\n" << r.errors;
        if (k.ends) {
            // A negative time means that nothing is scheduled. A stopped clock may not leave a
            // future event behind, even one that would change no value.
            EXPECT_LT(r.sim->nextEventTime(), 0) << k.what;
        }
        for (const Expect& e : k.values)
            EXPECT_EQ(valueOf(*r.sim, e.path), e.value) << k.what << ": " << e.path;
    }
}

TEST(VhdlDesignFixes, DeclarationsSeeEarlierGenericsAndConstants)
{
    struct Case {
        const char* what;
        const char* text;
        const char* top;
        Expect value;
    };
    // The bounds have to be worked out from the names before the signal gets its size: with W = 3
    // and D = 2 the memory has two elements of three bits. The package case repeats the library
    // clause, because the one put in front by the test applies only to the package, the first unit
    // of the text.
    const std::vector<Case> cases = {
        {"an architecture array type bounded by generics",
         "entity t is generic (W : natural := 3; D : natural := 2); end;\narchitecture a of t is\n"
         "  type mem_t is array (0 to D - 1) of std_logic_vector(W - 1 downto 0);\n"
         "  signal m : mem_t := (others => \"101\");\nbegin\nend;\n",
         "t", {"/t/m", "{101 101}"}},
        {"an architecture type bounded by a constant declared before it",
         "entity t is end;\narchitecture a of t is\n  constant N : natural := 3;\n"
         "  type arr_t is array (0 to N - 1) of integer;\n  signal m : arr_t := (others => 7);\nbegin\nend;\n",
         "t", {"/t/m", "{7 7 7}"}},
        {"a package subtype bounded by a package constant",
         "package p is\n  constant W : natural := 4;\n  subtype word_t is std_logic_vector(W - 1 downto 0);\nend;\n"
         "library ieee;\nuse ieee.std_logic_1164.all;\nuse work.p.all;\n"
         "entity t is end;\narchitecture a of t is\n  signal s : word_t := (others => '1');\nbegin\nend;\n",
         "t", {"/t/s", "1111"}},
        {"a generate block type bounded by a constant of the block",
         "entity t is end;\narchitecture a of t is\nbegin\n  g: if true generate\n    constant K : natural := 2;\n"
         "    type a_t is array (0 to K - 1) of bit;\n    signal v : a_t := (others => '1');\n  begin\n  end generate;\nend;\n",
         "t", {"/t/g/v", "{1 1}"}},
    };
    for (const Case& k : cases) {
        NHdl::test::ModelWorkspace ws;
        const CompileOutcome c = ws.compileText("t.vhd", std::string(kLogicHead) + k.text);
        ASSERT_TRUE(c.ok) << k.what << "\n" << messages(c.diagnostics);
        Ran r;
        // Nothing in these designs changes over time; the short run is enough to read the initial
        // values.
        runTo(ws, k.top, 1 * kNs, r);
        ASSERT_TRUE(r.sim) << k.what << "\n" << r.errors;
        EXPECT_EQ(valueOf(*r.sim, k.value.path), k.value.value) << k.what;
    }
}

} // namespace
