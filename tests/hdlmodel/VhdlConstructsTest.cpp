// VHDL constructs of the HDL model beyond the first subset: ports connected
// to parts of signals, selected assignments and choice lists, record types,
// if-generates with elsif/else, block statements, and the testbench staples
// (reals, case?, process (all), 'range loops, std.env.finish).
#include "ModelWorkspace.h"

#include "substitutes/hdlmodel/Library.h"
#include "substitutes/hdlmodel/Reader.h"
#include "substitutes/hdlmodel/Simulation.h"
#include "substitutes/hdlmodel/Vcd.h"

#include <gtest/gtest.h>

using namespace hdlmodel;
using NHdl::test::messages;
using NHdl::test::valueOf;

namespace {

// The folder of the design files, from a macro the build must set to a string. The tests add a
// slash and the file name to it.
const std::string kDesigns = CSIM_DESIGNS;

using Workspace = NHdl::test::ModelWorkspace;

using Collector = NHdl::test::MessageCollector;

// A full path from the top and the value as valueOf() writes it: vectors as plain digits, records
// and arrays in braces. Both are bare pointers, so they should point to literals or to text that
// outlives the check.
struct Expect {
    const char* path;
    const char* value;
};

// Compiles one file (or text), loads the top, runs to `until` (absolute)
// and compares values. Reports of severity error or worse fail the test.
void runAndCheck(Workspace& ws, const std::string& top, Time until, const std::vector<Expect>& expected,
                 const std::string& what)
{
    std::vector<Diagnostic> errors;
    auto sim = ws.load(top, errors);
    // An ASSERT in a helper leaves just the helper. The calling test goes on after a failed load,
    // so a caller should not rely on this function having run anything.
    ASSERT_TRUE(sim) << what << "\n" << messages(errors);
    Collector host;
    sim->setHost(&host);
    sim->run(until);
    // The comparison needs the severities to be declared in rising order. Notes and warnings pass;
    // an error or worse fails the test with its text, and that is how a self-checking testbench
    // makes itself heard.
    for (const ReportMessage& m : host.messages)
        EXPECT_LT(static_cast<int>(m.severity), static_cast<int>(Severity::Error)) << what << ": " << m.text;
    for (const Expect& e : expected)
        EXPECT_EQ(valueOf(*sim, e.path), e.value) << what << ": " << e.path;
}

void compileOk(Workspace& ws, const std::string& name, const std::string& text)
{
    // The failure ends this function only, so the test continues and normally fails again at its
    // load; the first message, with the diagnostics, is the one to read.
    const CompileOutcome c = ws.compileText(name, text);
    ASSERT_TRUE(c.ok) << messages(c.diagnostics);
}

// A one-bit full adder, shared by tests that connect its scalar ports to single elements of
// vectors. Its carry out lets one instance feed the next through such an element.
const char* const kAdderEntity =
    "library ieee;\nuse ieee.std_logic_1164.all;\n"
    "entity fa is port (a, b, ci : in std_logic; s, co : out std_logic); end entity;\n"
    "architecture rtl of fa is\nbegin\n  s <= a xor b xor ci;\n  co <= (a and b) or (ci and (a xor b));\nend architecture;\n";

// ---------------------------------------------------------------- ports

TEST(PartialPortMaps, RippleCarryAdderSumsEveryPair)
{
    Workspace ws;
    ASSERT_TRUE(ws.compile(kDesigns + "/vhdl_rca.vhd").ok);
    // 256 sums are checked by the testbench itself (errors counts them);
    // the last operands stay: 3C + 2A + 1 = 67, their low halves C + A = 16.
    runAndCheck(ws, "rca_tb", 300 * kNs,
                {{"/rca_tb/errors", "0"},
                 {"/rca_tb/s", "01100111"},
                 {"/rca_tb/cout", "0"},
                 {"/rca_tb/lo", "0110"},
                 {"/rca_tb/lo_carry", "1"},
                 {"/rca_tb/dut/c", "001110001"},
                 {"/rca_tb/dut/g_3/u/cin", "0"},
                 {"/rca_tb/dut/g_4/u/cin", "1"},
                 {"/rca_tb/half/g_1/u/a", "0"}},
                "rca");
}

TEST(PartialPortMaps, ElementsSlicesAndFieldsAsActuals)
{
    struct Case {
        const char* what;
        const char* declarations;
        const char* statements;
        std::vector<Expect> expected;
    };
    // In the first case a = 01 and b = 11: bit 0 gives sum 0 and carry 1 into c(1), which the
    // second instance adds to 0 and 1, again sum 0 and carry 1, now into c(0). In the slice case
    // the upper half of A5, 1010, lands in the lower half of w, and the untouched upper half keeps
    // its initial zeros. In the inout case only element 1 is driven; element 0 stays Z.
    const std::vector<Case> cases = {
        {"out ports into elements outside a generate",
         "  signal a, b, c : std_logic_vector(1 downto 0) := \"00\";\n  signal s : std_logic_vector(1 downto 0);\n",
         "  u0: entity work.fa port map (a => a(0), b => b(0), ci => '0', s => s(0), co => c(1));\n"
         "  u1: entity work.fa port map (a(1), b(1), c(1), s(1), c(0));\n"
         "  process begin a <= \"01\"; b <= \"11\"; wait; end process;\n",
         {{"/t/s", "00"}, {"/t/c", "11"}, {"/t/u1/ci", "1"}}},
        {"slice actuals in and out",
         "  signal v : std_logic_vector(7 downto 0) := x\"A5\";\n  signal w : std_logic_vector(7 downto 0) := x\"00\";\n",
         "  u: entity work.pass port map (d => v(7 downto 4), q => w(3 downto 0));\n",
         {{"/t/w", "00001010"}, {"/t/u/d", "1010"}, {"/t/u/q", "1010"}}},
        {"ascending vector and an element of an array of vectors",
         "  type regs_t is array (0 to 2) of std_logic_vector(3 downto 0);\n"
         "  signal r : regs_t := (x\"1\", x\"2\", x\"3\");\n  signal up : std_logic_vector(0 to 7) := x\"0F\";\n"
         "  signal o : std_logic_vector(3 downto 0);\n",
         "  u: entity work.pass port map (d => r(2), q => r(0));\n"
         "  u2: entity work.pass port map (d => up(4 to 7), q => o);\n",
         {{"/t/r", "{0011 0010 0011}"}, {"/t/o", "1111"}}},
        {"record fields as actuals",
         "  type pair_t is record lo : std_logic_vector(3 downto 0); hi : std_logic_vector(3 downto 0); end record;\n"
         "  signal p : pair_t := (lo => x\"6\", hi => x\"0\");\n",
         "  u: entity work.pass port map (d => p.lo, q => p.hi);\n",
         {{"/t/p", "{lo 0110} {hi 0110}"}}},
        {"inout element driven from inside",
         "  signal bus_v : std_logic_vector(1 downto 0) := \"ZZ\";\n",
         "  u: entity work.drive port map (io => bus_v(1));\n",
         {{"/t/bus_v", "1Z"}, {"/t/u/seen", "1"}}},
    };
    for (const Case& k : cases) {
        // Each case compiles another entity "t", so each has its own workspace and no result can
        // come from the unit of an earlier case.
        Workspace ws;
        compileOk(ws, "fa.vhd", kAdderEntity);
        // The library and use clauses are repeated because in VHDL they hold for the design unit
        // that follows them, not for the whole file. This text is compiled before t.vhd, which
        // names both entities as work.pass and work.drive.
        compileOk(ws, "pass.vhd",
                  "library ieee;\nuse ieee.std_logic_1164.all;\n"
                  "entity pass is port (d : in std_logic_vector(3 downto 0); q : out std_logic_vector(3 downto 0));"
                  " end entity;\narchitecture rtl of pass is\nbegin\n  q <= d;\nend architecture;\n"
                  "library ieee;\nuse ieee.std_logic_1164.all;\n"
                  "entity drive is port (io : inout std_logic); end entity;\n"
                  "architecture rtl of drive is\n  signal seen : std_logic;\nbegin\n"
                  "  io <= '1';\n  seen <= io;\nend architecture;\n");
        compileOk(ws, "t.vhd",
                  std::string("library ieee;\nuse ieee.std_logic_1164.all;\nentity t is end entity;\n"
                              "architecture a of t is\n")
                      + k.declarations + "begin\n" + k.statements + "end architecture;\n");
        runAndCheck(ws, "t", 10 * kNs, k.expected, k.what);
    }
}

// A clock edge and data given in the same delta meet at the flop in that
// delta: the port of an element is the element, not a copy one delta late.
TEST(PartialPortMaps, NoDeltaBetweenAnElementAndItsPort)
{
    Workspace ws;
    compileOk(ws, "flop.vhd",
              "library ieee;\nuse ieee.std_logic_1164.all;\n"
              "entity flop is port (clk, d : in std_logic; q : out std_logic); end entity;\n"
              "architecture rtl of flop is\nbegin\n"
              "  process (clk) begin if rising_edge(clk) then q <= d; end if; end process;\nend architecture;\n"
              "library ieee;\nuse ieee.std_logic_1164.all;\nentity t is end entity;\n"
              "architecture a of t is\n"
              "  signal ctl : std_logic_vector(1 downto 0) := \"00\";\n  signal q : std_logic_vector(0 to 1);\n"
              "begin\n"
              "  u: entity work.flop port map (clk => ctl(1), d => ctl(0), q => q(1));\n"
              "  process begin\n    wait for 1 ns;\n    ctl <= \"11\";\n    wait;\n  end process;\n"
              "end architecture;\n");
    // ctl goes from 00 to 11 in one step, so the flop sees its edge and the new data together and
    // takes 1. Had the data come a delta after the clock, the old 0 would be stored. q runs from 0
    // to 1, and its element 0 has no driver, hence "U1".
    runAndCheck(ws, "t", 5 * kNs, {{"/t/q", "U1"}, {"/t/u/q", "1"}}, "flop");
}

TEST(PartialPortMaps, BadPartsAreLoadErrors)
{
    struct Case {
        const char* actual;
        const char* message;
    };
    // The port is 4 wide and v runs from 7 down to 0. The slice 9 downto 6 also has width 4, so
    // only the check of the bounds can refuse it, while 5 downto 0 is inside v and fails on its
    // width of 6. The message names the port and, where it helps, the signal.
    const Case cases[] = {
        {"v(5 downto 0)", "Port \"d\" of width 4 is connected to a part of width 6."},
        {"v(9 downto 6)", "Port \"d\": the index is out of the range of \"v\"."},
        {"r(0 to 1)", "Port \"d\": a slice of the array \"r\" cannot be connected."},
        {"k(0)", "Port \"d\": \"k\" cannot be indexed."},
        {"r(1)(3 downto 0)(2)", "Port \"d\": an element of a vector has no parts to connect."},
    };
    for (const Case& k : cases) {
        Workspace ws;
        compileOk(ws, "pass.vhd",
                  "library ieee;\nuse ieee.std_logic_1164.all;\n"
                  "entity pass is port (d : in std_logic_vector(3 downto 0)); end entity;\n"
                  "architecture rtl of pass is\nbegin\nend architecture;\n");
        const std::string text = std::string("library ieee;\nuse ieee.std_logic_1164.all;\nentity t is end entity;\n"
                                             "architecture a of t is\n"
                                             "  type regs_t is array (0 to 1) of std_logic_vector(3 downto 0);\n"
                                             "  signal r : regs_t;\n  signal k : integer := 3;\n"
                                             "  signal v : std_logic_vector(7 downto 0);\nbegin\n"
                                             "  u: entity work.pass port map (d => ")
            + k.actual + ");\nend architecture;\n";
        // The text must compile in every case: the parts of the actual are checked when the design
        // is loaded, so the message is looked for among the load errors.
        compileOk(ws, "t.vhd", text);
        std::vector<Diagnostic> errors;
        EXPECT_FALSE(ws.load("t", errors)) << k.actual;
        // A search rather than a comparison, since the joined diagnostics may hold more than this
        // one sentence.
        EXPECT_NE(messages(errors).find(k.message), std::string::npos) << k.actual << "\n" << messages(errors);
    }
}

TEST(PartialPortMaps, VcdKeepsTheElementAndItsPortApart)
{
    Workspace ws;
    compileOk(ws, "fa.vhd", kAdderEntity);
    compileOk(ws, "t.vhd",
              "library ieee;\nuse ieee.std_logic_1164.all;\nentity t is end entity;\n"
              "architecture a of t is\n  signal a, b : std_logic_vector(1 downto 0) := \"00\";\n"
              "  signal s, c : std_logic_vector(1 downto 0);\nbegin\n"
              "  u: entity work.fa port map (a => a(1), b => b(0), ci => '0', s => s(1), co => c(1));\n"
              "  process begin wait for 2 ns; a <= \"10\"; wait for 2 ns; b <= \"01\"; wait; end process;\n"
              "end architecture;\n");
    std::vector<Diagnostic> errors;
    auto sim = ws.load("t", errors);
    ASSERT_TRUE(sim) << messages(errors);
    const std::string file = ws.dir().file("w.vcd");
    std::string error;
    // The order of this list matters. The identifier codes are given out in the order of tracing,
    // so /t/a is !, /t/u/a is ", /t/u/s is # and /t/s is $, and the texts expected below use these
    // codes.
    for (const char* path : {"/t/a", "/t/u/a", "/t/u/s", "/t/s"})
        ASSERT_TRUE(sim->traceObject(file, path, &error)) << path << ": " << error;
    sim->run(10 * kNs);
    // The flush writes out what was recorded up to the current time; the file is read back only
    // after it.
    ASSERT_TRUE(sim->vcd().flush(file, sim->now(), &error)) << error;
    const std::string vcd = NHdl::support::readText(file);
    // Four codes, one per net: the whole vector and the port differ in width and value.
    EXPECT_NE(vcd.find("$var reg 2 ! a [1:0] $end"), std::string::npos) << vcd;
    EXPECT_NE(vcd.find("$var wire 1 \" a $end"), std::string::npos) << vcd;
    const std::string at2 = vcd.substr(vcd.find("#2\n"));
    // At 2 ns a becomes 10, so the port on a(1) goes to 1 and the adder gives 1 xor 0 xor 0 = 1 on
    // s(1). Element s(0) has no driver, and its U is written as x, so the vector reads 1x.
    EXPECT_EQ(at2.substr(0, at2.find("#4")), "#2\nb10 !\n1\"\n1#\nb1x $\n") << vcd;
    const std::string at4 = vcd.substr(vcd.find("#4\n"));
    // At 4 ns only b changes: 1 xor 1 xor 0 brings s(1) back to 0. a and its port keep their
    // values and therefore must not appear, and nothing may follow, since this compares up to the
    // end of the file.
    EXPECT_EQ(at4, "#4\n0#\nb0x $\n") << vcd;
}

// ---------------------------------------------------------------- selections

TEST(SelectedAssignments, AluGivesEachOperation)
{
    Workspace ws;
    ASSERT_TRUE(ws.compile(kDesigns + "/vhdl_alu.vhd").ok);
    // Besides the values listed, runAndCheck() fails on any report of severity error, so checks
    // made inside the testbench count as well.
    runAndCheck(ws, "alu_tb", 200 * kNs,
                {{"/alu_tb/checked", "8"}, {"/alu_tb/y", "00001111"}, {"/alu_tb/u/zero", "0"},
                 {"/alu_tb/flags", "00100101"}},
                "alu");
}

TEST(SelectedAssignments, ChoicesOfSelectionsCasesAndAggregates)
{
    struct Case {
        const char* what;
        const char* declarations;
        const char* statements;
        const char* path;
        const char* value;
    };
    // Some cases by hand: 5 lies in 4 to 7 and selects 2. In a vector 3 downto 0, the choices 0
    // and 2 give 0101, read from index 3. In the array 0 to 3, the choices 1 and 3 give 0 7 0 7,
    // read from index 0. For case?, 101 fails "0--" on its first bit and fits "1-1", whose dash
    // accepts the middle 0. The alternative with a delay takes effect at 3 ns, well inside the 10
    // ns of the run.
    const Case cases[] = {
        {"choice list", "  signal sel : integer := 2;\n  signal z : bit;\n",
         "  with sel select z <= '1' when 0 | 2, '0' when others;\n", "/t/z", "1"},
        {"range choice", "  signal sel : integer := 5;\n  signal z : integer;\n",
         "  with sel select z <= 1 when 0 to 3, 2 when 4 to 7, 3 when others;\n", "/t/z", "2"},
        {"others taken", "  signal sel : std_logic_vector(1 downto 0) := \"11\";\n  signal z : integer;\n",
         "  with sel select z <= 1 when \"00\", 2 when \"01\", 9 when others;\n", "/t/z", "9"},
        {"delay of an alternative", "  signal sel : bit := '1';\n  signal z : integer := 0;\n",
         "  with sel select z <= 4 after 3 ns when '1', 5 when others;\n", "/t/z", "4"},
        {"sequential selected signal assignment", "  signal sel : integer := 1;\n  signal z : integer;\n",
         "  process begin with sel select z <= 10 when 0, 11 when 1, 12 when others; wait; end process;\n", "/t/z",
         "11"},
        {"sequential selected variable assignment", "  signal z : integer;\n",
         "  process variable v : integer; begin with 3 select v := 7 when 3, 8 when others; z <= v; wait; end process;\n",
         "/t/z", "7"},
        {"aggregate choice list", "  signal v : std_logic_vector(3 downto 0) := (0 | 2 => '1', others => '0');\n", "",
         "/t/v", "0101"},
        {"aggregate range choice", "  signal v : std_logic_vector(7 downto 0) := (6 downto 4 => '1', others => '0');\n",
         "", "/t/v", "01110000"},
        {"array aggregate choice list",
         "  type t3 is array (0 to 3) of integer;\n  signal v : t3 := (1 | 3 => 7, others => 0);\n", "", "/t/v",
         "{0 7 0 7}"},
        {"case? with don't cares", "  signal v : std_logic_vector(2 downto 0) := \"101\";\n  signal z : integer;\n",
         "  process (all) begin\n    case? v is\n      when \"0--\" => z <= 1;\n      when \"1-1\" => z <= 2;\n"
         "      when others => z <= 3;\n    end case?;\n  end process;\n",
         "/t/z", "2"},
    };
    for (const Case& k : cases) {
        Workspace ws;
        compileOk(ws, "t.vhd",
                  std::string("library ieee;\nuse ieee.std_logic_1164.all;\nentity t is end entity;\n"
                              "architecture a of t is\n")
                      + k.declarations + "begin\n" + k.statements + "end architecture;\n");
        runAndCheck(ws, "t", 10 * kNs, {{k.path, k.value}}, k.what);
    }
}

TEST(SelectedAssignments, ReaderMakesOneCaseOfTheAlternatives)
{
    // Only the reader runs here: nothing is loaded or simulated, and the test looks at the tree
    // itself. The concurrent selected assignment must come out as a process holding one case
    // statement, so that later stages need no separate form for it.
    const ReadResult r = readVhdl("s.vhd",
        "entity e is end entity;\narchitecture a of e is\n  signal s, y : integer;\nbegin\n"
        "  sel: with s select\n    y <= 1 when 0,\n         2 when 1 | 2,\n         3 when others;\n"
        "end architecture;\n");
    ASSERT_FALSE(r.hasErrors()) << messages(r.diagnostics);
    // Unit 0 is the entity and unit 1 the architecture, in the order of the text.
    const auto& procs = r.file.units[1]->processes;
    ASSERT_EQ(procs.size(), 1u);
    EXPECT_EQ(procs[0].label, "sel");
    // The process has no written sensitivity list. It reacts to every signal it reads, as a
    // concurrent assignment must, both to the selector and to the values.
    EXPECT_TRUE(procs[0].sensitiveToAll);
    ASSERT_EQ(procs[0].body.size(), 1u);
    const Stmt& c = *procs[0].body[0];
    EXPECT_EQ(c.kind, StmtKind::Case);
    ASSERT_EQ(c.choices.size(), 3u);
    EXPECT_EQ(c.choices[1].size(), 2u);
    // An empty list of choices stands for "others", while "1 | 2" above is kept as one alternative
    // with two choices.
    EXPECT_TRUE(c.choices[2].empty());
    ASSERT_EQ(c.branches[1].size(), 1u);
    EXPECT_EQ(c.branches[1][0]->kind, StmtKind::SignalAssign);
    EXPECT_EQ(c.branches[1][0]->line, 7);
}

// ---------------------------------------------------------------- records

TEST(Records, FsmDrivesARecordPortFieldByField)
{
    Workspace ws;
    ASSERT_TRUE(ws.compile(kDesigns + "/vhdl_fsm.vhd").ok);
    struct Step {
        Time at;
        const char* outs;
    };
    // Times are in ns from the start and must rise, because a single simulation is carried on from
    // step to step and run() takes the time to reach, not a duration.
    const Step steps[] = {
        {12, "{red 0} {yellow 0} {green 0} {code 00} {ticks 0}"},
        {22, "{red 0} {yellow 0} {green 1} {code 01} {ticks 1}"},
        {32, "{red 0} {yellow 1} {green 0} {code 10} {ticks 2}"},
        {42, "{red 1} {yellow 0} {green 0} {code 11} {ticks 3}"},
    };
    std::vector<Diagnostic> errors;
    auto sim = ws.load("fsm_tb", errors);
    ASSERT_TRUE(sim) << messages(errors);
    Collector host;
    sim->setHost(&host);
    for (const Step& s : steps) {
        sim->run(s.at * kNs);
        EXPECT_EQ(valueOf(*sim, "/fsm_tb/outs"), s.outs) << s.at;
        // The signal of the testbench and the port inside the design are both read. They have to
        // agree at each step, though the design drives the record one field at a time.
        EXPECT_EQ(valueOf(*sim, "/fsm_tb/dut/o"), s.outs) << s.at;
    }
    EXPECT_EQ(valueOf(*sim, "/fsm_tb/seen_green"), "true");
    // No message at all is allowed here, which is stricter than runAndCheck(), where notes and
    // warnings pass.
    EXPECT_EQ(host.text(), "");
    const ObjectView v = sim->findObject("/fsm_tb/outs");
    ASSERT_TRUE(v.found && v.type);
    // The type keeps its declared name, so a viewer of the object can tell a named record from a
    // plain list of values.
    EXPECT_EQ(v.type->name, "lights_t");
    EXPECT_TRUE(v.type->isRecord());
}

TEST(Records, RegisterFileAsAnArrayOfRecords)
{
    Workspace ws;
    ASSERT_TRUE(ws.compile(kDesigns + "/vhdl_regfile.vhd").ok);
    // The stored bytes are 10, 20, 30 and 40, which add up to the expected total of 100, and rout
    // shows the third of them. An array of records is written as one brace group per element, each
    // with its fields inside.
    runAndCheck(ws, "regfile_tb", 60 * kNs,
                {{"/regfile_tb/total", "100"},
                 {"/regfile_tb/rout", "{value 00011110} {valid true}"},
                 {"/regfile_tb/regs",
                  "{{{value 00001010} {valid true}} {{value 00010100} {valid true}} {{value 00011110} {valid true}} "
                  "{{value 00101000} {valid true}}}"}},
                "regfile");
}

TEST(Records, ObjectsAggregatesFieldsAndComparisons)
{
    struct Case {
        const char* what;
        const char* statements; // inside a process with v : pair_t, w : pair_t, n : integer
        const char* path;
        const char* value;
    };
    // All cases share the constant k, with lo 8 and hi 0111. So k.lo plus hi as a number is 8 + 7
    // = 15, and clearing hi(0) after the copy gives 0110. Writing only sv.hi(3) leaves the other
    // elements at their initial U, hence 1UUU. Setting hi(3) in a copy of k makes 1111, and this
    // one element is enough for the comparison to be false. In the image case n is the value
    // compared; the report only has to run without an error.
    const Case cases[] = {
        {"named aggregate", "v := (hi => \"1100\", lo => 3); sv <= v;", "/t/sv", "{lo 3} {hi 1100}"},
        {"positional aggregate", "sv <= (4, \"0011\");", "/t/sv", "{lo 4} {hi 0011}"},
        {"others in an aggregate", "v := (lo => 5, others => \"1111\"); sv <= v;", "/t/sv", "{lo 5} {hi 1111}"},
        {"field writes", "v := k; v.lo := 9; v.hi(0) := '0'; sv <= v;", "/t/sv", "{lo 9} {hi 0110}"},
        {"signal field writes in one delta", "sv.lo <= 2; sv.hi(3) <= '1';", "/t/sv", "{lo 2} {hi 1UUU}"},
        {"field reads", "n <= k.lo + to_integer(unsigned(k.hi)); ", "/t/n", "15"},
        {"element of a field", "b <= k.hi(1);", "/t/b", "1"},
        {"equal records", "v := k; eq <= v = k;", "/t/eq", "true"},
        {"records differing in one element", "v := k; v.hi(3) := '1'; eq <= v = k;", "/t/eq", "false"},
        {"compared with an aggregate", "eq <= k = (8, \"0111\");", "/t/eq", "true"},
        {"not equal", "eq <= k /= (8, \"0111\");", "/t/eq", "false"},
        {"array of records", "arr(1).lo <= 6; arr(2) <= k;", "/t/arr",
         "{{{lo 0} {hi 0000}} {{lo 6} {hi 0000}} {{lo 8} {hi 0111}}}"},
        {"field of an element", "n <= arr(0).lo + 1;", "/t/n", "1"},
        {"record of an array", "nest.regs(1) <= \"1010\"; nest.tag <= 'A';", "/t/nest", "{tag A} {regs {0000 1010}}"},
        {"record of a record", "deep.inner.lo <= 1;", "/t/deep", "{inner {{lo 1} {hi 0000}}} {flag false}"},
        {"a record's image", "n <= k.lo; report to_string(k);", "/t/n", "8"},
    };
    for (const Case& k : cases) {
        Workspace ws;
        // The statements of a case go into one process, ahead of a final wait, so they run once.
        // arr, nest and deep get full initial values, so that a write to one field shows the
        // others unchanged; sv gets none and starts from the defaults of its types.
        compileOk(ws, "t.vhd",
                  std::string(
                      "library ieee;\nuse ieee.std_logic_1164.all;\nuse ieee.numeric_std.all;\n"
                      "entity t is end entity;\narchitecture a of t is\n"
                      "  type pair_t is record\n    lo : integer;\n    hi : std_logic_vector(3 downto 0);\n  end record pair_t;\n"
                      "  type pairs_t is array (0 to 2) of pair_t;\n"
                      "  type regs_t is array (0 to 1) of std_logic_vector(3 downto 0);\n"
                      "  type nest_t is record tag : character; regs : regs_t; end record;\n"
                      "  type deep_t is record inner : pair_t; flag : boolean; end record;\n"
                      "  constant k : pair_t := (lo => 8, hi => \"0111\");\n"
                      "  signal sv : pair_t;\n  signal n : integer;\n  signal b : std_logic;\n  signal eq : boolean;\n"
                      "  signal arr : pairs_t := (others => (0, \"0000\"));\n"
                      "  signal nest : nest_t := ('-', (others => \"0000\"));\n"
                      "  signal deep : deep_t := ((0, \"0000\"), false);\n"
                      "begin\n  process\n    variable v, w : pair_t;\n  begin\n    ")
                      + k.statements + "\n    wait;\n  end process;\nend architecture;\n");
        runAndCheck(ws, "t", 5 * kNs, {{k.path, k.value}}, k.what);
    }
}

TEST(Records, ReaderKeepsFieldsAndSelectedNames)
{
    const ReadResult r = readVhdl("r.vhd",
        "library mylib;\nuse work.pkg.all;\n"
        "entity e is end entity;\narchitecture a of e is\n"
        "  type pair_t is record\n    lo, mid : integer;\n    hi : bit_vector(3 downto 0);\n  end record;\n"
        "  signal p : pair_t;\n  signal x : integer;\nbegin\n"
        "  x <= p.lo + pkg.c + mylib.other.d;\nend architecture;\n");
    ASSERT_FALSE(r.hasErrors()) << messages(r.diagnostics);
    const auto& t = r.file.units[1]->types.at(0);
    EXPECT_TRUE(t.isRecord);
    // "lo, mid : integer" declares two fields at once, and each becomes an entry of its own, which
    // makes three with hi.
    ASSERT_EQ(t.fields.size(), 3u);
    EXPECT_EQ(t.fields[1].name, "mid");
    EXPECT_EQ(t.fields[2].type.name, "bit_vector");
    // The concurrent assignment is stored as a process with one statement, and the value is in its
    // first waveform. Addition groups from the left, so the tree is (p.lo + pkg.c) +
    // mylib.other.d: args[0] holds the inner sum and args[1] the last name.
    const Expr& sum = *r.file.units[1]->processes.at(0).body.at(0)->waveforms.at(0).value;
    const Expr& left = *sum.args[0];
    ASSERT_EQ(left.kind, ExprKind::Binary);
    EXPECT_EQ(left.args[0]->kind, ExprKind::Field);
    EXPECT_EQ(left.args[0]->name, "p");
    // A field node keeps the record in "name" and the field in "op". This tells p.lo from pkg.c,
    // which is written the same way but has a package in front and becomes a plain name.
    EXPECT_EQ(left.args[0]->op, "lo");
    // names in packages (used) and libraries keep their last part
    EXPECT_EQ(left.args[1]->kind, ExprKind::Name);
    EXPECT_EQ(left.args[1]->name, "c");
    EXPECT_EQ(sum.args[1]->kind, ExprKind::Name);
    EXPECT_EQ(sum.args[1]->name, "d");
}

TEST(Records, ErrorsAreReported)
{
    struct Case {
        const char* what;
        const char* text; // declarations, then "begin", then statements
        const char* message;
        bool atCompile;
    };
    // The flag splits the cases by stage. The form of the record, its closing name and unknown
    // identifiers are found at compile time; the fields of an aggregate or of a read are matched
    // against the type only at load, when the constants get their values.
    const Case cases[] = {
        {"record without fields", "  type r is record\n  end record;\nbegin\n", "has no fields", true},
        {"closing name", "  type r is record a : bit; end record q;\nbegin\n", "does not match \"r\"", true},
        {"unknown root", "  type r is record a : bit; end record;\n  signal s : bit;\nbegin\n  s <= zz.a;\n",
         "Unknown identifier \"zz\"", true},
        {"aggregate without a field", "  type r is record a : bit; b : bit; end record;\n"
                                      "  constant c : r := (a => '1');\nbegin\n",
         "leaves field \"b\" of r without a value", false},
        {"aggregate with an unknown field", "  type r is record a : bit; end record;\n"
                                            "  constant c : r := (z => '1');\nbegin\n",
         "Record type r has no field \"z\".", false},
        {"unknown field read", "  type r is record a : bit; end record;\n  constant c : r := (a => '1');\n"
                               "  constant d : bit := c.q;\nbegin\n",
         "Record type r has no field \"q\".", false},
    };
    for (const Case& k : cases) {
        Workspace ws;
        const CompileOutcome c = ws.compileText("t.vhd", std::string("entity t is end entity;\narchitecture a of t is\n")
                                                          + k.text + "end architecture;\n");
        if (k.atCompile) {
            EXPECT_FALSE(c.ok) << k.what;
            EXPECT_NE(messages(c.diagnostics).find(k.message), std::string::npos) << k.what << "\n"
                                                                                  << messages(c.diagnostics);
            // A compile that failed leaves nothing to load, so the second half of the loop is for
            // the cases that must compile first.
            continue;
        }
        ASSERT_TRUE(c.ok) << k.what << "\n" << messages(c.diagnostics);
        std::vector<Diagnostic> errors;
        EXPECT_FALSE(ws.load("t", errors)) << k.what;
        EXPECT_NE(messages(errors).find(k.message), std::string::npos) << k.what << "\n" << messages(errors);
    }
}

TEST(Records, VcdLeavesRecordsOutWithANote)
{
    Workspace ws;
    ASSERT_TRUE(ws.compile(kDesigns + "/vhdl_regfile.vhd").ok);
    std::vector<Diagnostic> errors;
    auto sim = ws.load("regfile_tb", errors);
    ASSERT_TRUE(sim) << messages(errors);
    const std::string file = ws.dir().file("w.vcd");
    std::string error;
    // Asking for a record by name is refused with a reason, while tracing the whole scope below
    // passes over it and still succeeds with the other objects.
    EXPECT_FALSE(sim->traceObject(file, "rout", &error));
    EXPECT_EQ(error, "Records are not recorded in VCD files: \"rout\".");
    // clk, waddr, wdata, we, raddr and total; regs (an array) and rout are left out
    EXPECT_EQ(sim->traceScope(file, "", true, &error), 6);
}

// ---------------------------------------------------------------- generates and blocks

TEST(GenerateBranches, TheBranchTakenMakesTheBlock)
{
    struct Case {
        const char* mode;
        std::vector<Expect> expected;
        // The path of an object that must not exist for this MODE, which shows that a branch not
        // taken makes none of its objects; null where a case has no such path to check.
        const char* absent;
    };
    const std::vector<Case> cases = {
        {"0", {{"/blocks_top/kind", "0"}, {"/blocks_top/dst", "0110"}}, "/blocks_top/pick/swapped"},
        {"1", {{"/blocks_top/kind", "1"}, {"/blocks_top/dst", "1001"}, {"/blocks_top/pick/swapped", "1001"}}, nullptr},
        {"7", {{"/blocks_top/kind", "2"}, {"/blocks_top/other/big", "9"}, {"/blocks_top/dst", "1001"}}, "/blocks_top/other/mark"},
    };
    for (const Case& k : cases) {
        Workspace ws;
        std::string text = NHdl::support::readText(kDesigns + "/vhdl_blocks.vhd");
        const std::string from = "MODE : integer := 1";
        // The phrase must stand in the design file exactly as written above. If its wording or
        // spacing there changes, find() gives npos and replace() throws, so the two have to be
        // edited together.
        text.replace(text.find(from), from.size(), std::string("MODE : integer := ") + k.mode);
        compileOk(ws, "blocks.vhd", text);
        std::vector<Expect> expected = k.expected;
        // This value is the same for all three modes: the part of the design it comes from must
        // not depend on the branch taken.
        expected.push_back({"/blocks_top/counting/ones", "2"});
        runAndCheck(ws, "blocks_top", 5 * kNs, expected, std::string("MODE ") + k.mode);
        // runAndCheck() keeps its simulation to itself, so the design is loaded once more. No run
        // is needed, because the instances and objects exist as soon as the load is done.
        auto sim = ws.load("blocks_top");
        ASSERT_TRUE(sim);
        const Instance* pick = sim->findInstance("/blocks_top/pick");
        ASSERT_TRUE(pick) << k.mode;
        EXPECT_TRUE(pick->isGenerate);
        if (k.absent) {
            EXPECT_FALSE(sim->findObject(k.absent).found) << k.absent;
        }
    }
}

TEST(GenerateBranches, NoBranchTakenMakesNoBlock)
{
    Workspace ws;
    compileOk(ws, "t.vhd",
              "entity t is end entity;\narchitecture a of t is\n  signal s : integer := 0;\nbegin\n"
              "  g: if false generate\n    s <= 1;\n  elsif 1 > 2 generate\n    s <= 2;\n  end generate;\n"
              "end architecture;\n");
    auto sim = ws.load("t");
    ASSERT_TRUE(sim);
    // Both conditions are false and there is no else, so not even an empty instance may remain.
    // The signal then has no driver and keeps its initial 0 through the run.
    EXPECT_FALSE(sim->findInstance("/t/g"));
    sim->run(kNs);
    EXPECT_EQ(valueOf(*sim, "/t/s"), "0");
}

TEST(GenerateBranches, ReaderKeepsBranchesAndBlocks)
{
    const ReadResult r = readVhdl("g.vhd",
        "entity e is end entity;\narchitecture a of e is\n  signal s : bit;\nbegin\n"
        "  g: if a1: s = '1' generate\n    s <= '0';\n  end a1;\n"
        "  elsif a2: s = '0' generate\n  else generate\n    signal t : bit;\n  begin\n    t <= s;\n  end generate g;\n"
        "  b: block is\n    signal u : bit;\n  begin\n    u <= s;\n  end block b;\n"
        "end architecture;\n");
    ASSERT_FALSE(r.hasErrors()) << messages(r.diagnostics);
    const auto& gens = r.file.units[1]->generates;
    // Generates and blocks share one list in the order of the text: entry 0 is the if-generate and
    // entry 1 the block, told apart by isBlock.
    ASSERT_EQ(gens.size(), 2u);
    EXPECT_EQ(gens[0].body->processes.size(), 1u);
    ASSERT_EQ(gens[0].elseBranches.size(), 2u);
    // The first branch lies in the generate itself; the elsif and the else follow in elseBranches.
    // An elsif has a condition and an else has none, which is the only mark of the difference
    // here. The empty elsif is kept too, otherwise the else would move to index 0.
    EXPECT_TRUE(gens[0].elseBranches[0].cond);
    EXPECT_EQ(gens[0].elseBranches[0].line, 8);
    EXPECT_FALSE(gens[0].elseBranches[1].cond);
    ASSERT_EQ(gens[0].elseBranches[1].body->objects.size(), 1u);
    EXPECT_EQ(gens[0].elseBranches[1].body->objects[0].name, "t");
    EXPECT_TRUE(gens[1].isBlock);
    EXPECT_EQ(gens[1].label, "b");
    EXPECT_EQ(gens[1].body->objects.size(), 1u);
    EXPECT_EQ(gens[1].body->processes.size(), 1u);
}

TEST(GenerateBranches, ReaderAndCheckerErrors)
{
    struct Case {
        const char* what;
        const char* statements;
        const char* message;
    };
    // In the two cases with unknown names the first condition is the constant false. The names are
    // reported all the same, so the check covers the conditions and bodies of all branches and
    // does not wait to see which one is taken.
    const Case cases[] = {
        {"guarded block", "  b: block (true) begin end block;\n", "guarded block is not supported by this simulator"},
        {"block with ports", "  b: block port (x : in bit); begin end block;\n",
         "block with generics or ports is not supported by this simulator"},
        {"block without a label", "  block begin end block;\n", "A block statement needs a label."},
        {"block closing name", "  b: block begin end block c;\n", "does not match the block label \"b\""},
        {"unknown name in an else branch", "  g: if false generate\n  else generate\n    s <= zz;\n  end generate;\n",
         "zz"},
        {"unknown name in an elsif condition", "  g: if false generate\n  elsif yy generate\n  end generate;\n", "yy"},
        {"stray else", "  else\n", "expected a concurrent statement"},
    };
    for (const Case& k : cases) {
        Workspace ws;
        const CompileOutcome c = ws.compileText("e.vhd",
            std::string("entity e is end entity;\narchitecture a of e is\n  signal s : integer;\nbegin\n")
                + k.statements + "end architecture;\n");
        EXPECT_FALSE(c.ok) << k.what;
        // The short texts "zz" and "yy" are enough, because neither occurs anywhere else in the
        // source, so finding one means that the right name was reported.
        EXPECT_NE(messages(c.diagnostics).find(k.message), std::string::npos) << k.what << "\n"
                                                                              << messages(c.diagnostics);
    }
}

// ---------------------------------------------------------------- testbench staples

TEST(TestbenchConstructs, RealsAndTheirImages)
{
    struct Case {
        const char* expression; // a real
        const char* image;      // real'image, as GHDL writes it
        const char* value;      // as examine shows it: the shortest text that reads back
    };
    // The two texts come from different rules. The image has one digit before the point and adds
    // an exponent when that is not zero: -0.25 becomes -2.5e-1 and 1500 becomes 1.5e3, while 2.75
    // has none. It may also be one digit shorter: the root of 2 ends in 095 there, but needs 0951
    // to read back as the same number. In the expressions x is 1.0, so x * 2.5 + 0.25 gives 2.75.
    const Case cases[] = {
        {"2.5", "2.5", "2.5"},
        {"1.0", "1.0", "1.0"},
        {"x * 2.5 + 0.25", "2.75", "2.75"},
        {"-x / 4.0", "-2.5e-1", "-0.25"},
        {"real(7) / 2.0", "3.5", "3.5"},
        {"1.5e3", "1.5e3", "1500.0"},
        {"2.0 ** 10", "1.024e3", "1024.0"},
        {"floor(2.7) + ceil(0.2)", "3.0", "3.0"},
        {"sqrt(2.0)", "1.414213562373095", "1.4142135623730951"},
        {"1.0e20", "1.0e20", "1e+20"},
        {"2.0 / 3.0 * 100.0", "6.666666666666666e1", "66.66666666666666"},
        {"0.0", "0.0", "0.0"},
    };
    for (const Case& k : cases) {
        Workspace ws;
        // The wait before the report is needed: a signal takes its new value only after the
        // process has suspended, so an image taken at once would still show the initial 0.0.
        compileOk(ws, "t.vhd",
                  std::string("library ieee;\nuse ieee.math_real.all;\nentity t is end entity;\n"
                              "architecture a of t is\n  signal r : real := 0.0;\nbegin\n"
                              "  process\n    variable x : real := 1.0;\n  begin\n    r <= ")
                      + k.expression + ";\n    wait for 1 ns;\n    report real'image(r);\n    wait;\n  end process;\n"
                      + "end architecture;\n");
        std::vector<Diagnostic> errors;
        auto sim = ws.load("t", errors);
        ASSERT_TRUE(sim) << k.expression << "\n" << messages(errors);
        Collector host;
        sim->setHost(&host);
        sim->run(5 * kNs);
        EXPECT_EQ(host.text(), std::string(k.image) + "\n") << k.expression;
        EXPECT_EQ(valueOf(*sim, "/t/r"), k.value) << k.expression;
    }
}

TEST(TestbenchConstructs, RealConversionsAndTimes)
{
    Workspace ws;
    compileOk(ws, "t.vhd",
              "library ieee;\nuse ieee.math_real.all;\nentity t is end entity;\n"
              "architecture a of t is\n  constant PERIOD : time := 10 ns;\n  constant DUTY : real := 0.3;\n"
              "  signal n, m, bits : integer := 0;\n  signal big : boolean;\nbegin\n"
              "  process begin\n    wait for PERIOD * DUTY;\n    n <= integer(2.5);\n    m <= integer(-1.4);\n"
              "    bits <= integer(ceil(log2(real(10))));\n    big <= DUTY > 0.25;\n    wait;\n  end process;\n"
              "end architecture;\n");
    auto sim = ws.load("t");
    ASSERT_TRUE(sim);
    // Multiplying the time by the real gives 10 ns * 0.3 = 3 ns. One run ends before that point
    // and the next after it, which brackets the length of the wait.
    sim->run(2 * kNs);
    EXPECT_EQ(valueOf(*sim, "/t/n"), "0"); // not yet: the wait lasts 3 ns
    sim->run(4 * kNs);
    // The conversion rounds to the nearest integer, and the tie of 2.5 goes up to 3; cutting off
    // would give 2. -1.4 gives -1. log2 of 10 is about 3.32, so its ceiling is the 4 expected for
    // bits.
    EXPECT_EQ(valueOf(*sim, "/t/n"), "3");
    EXPECT_EQ(valueOf(*sim, "/t/m"), "-1");
    EXPECT_EQ(valueOf(*sim, "/t/bits"), "4");
    EXPECT_EQ(valueOf(*sim, "/t/big"), "true");
    // The constant is declared as DUTY and found as "duty", since VHDL names do not depend on
    // case. Constants can be looked up like signals and show their type.
    const ObjectView v = sim->findObject("/t/duty");
    ASSERT_TRUE(v.found && v.type);
    EXPECT_EQ(v.type->name, "real");
}

TEST(TestbenchConstructs, ClockedTestbenchWithNumericStdAndFinish)
{
    Workspace ws;
    compileOk(ws, "t.vhd",
              "library ieee;\nuse ieee.std_logic_1164.all;\nuse ieee.numeric_std.all;\n"
              "entity t is end entity;\narchitecture a of t is\n"
              "  signal clk : std_logic := '0';\n  signal cnt : unsigned(3 downto 0) := (others => '0');\n"
              "  signal wide : unsigned(7 downto 0);\n  signal sx : signed(7 downto 0);\n"
              "  signal v4 : std_logic_vector(3 downto 0) := \"1011\";\n  signal inv : std_logic_vector(3 downto 0);\n"
              "  signal ones, edges : integer := 0;\n  signal after_finish : boolean := false;\nbegin\n"
              "  clk <= not clk after 5 ns;\n"
              "  process (clk) begin\n    if clk'event and clk = '1' then edges <= edges + 1; end if;\n  end process;\n"
              "  process (all) begin\n    inv <= v4 xor \"1111\";\n  end process;\n"
              "  process\n    variable n : integer := 0;\n  begin\n"
              "    for i in v4'range loop\n      if v4(i) = '1' then n := n + 1; end if;\n    end loop;\n"
              "    ones <= n;\n    wait until rising_edge(clk);\n    cnt <= cnt + 1;\n"
              "    wait until rising_edge(clk);\n    wide <= resize(cnt, 8) + 200;\n    sx <= to_signed(-3, 8);\n"
              "    wait until rising_edge(clk);\n    wide <= shift_left(wide, 1) + cnt;\n    sx <= resize(sx, 8) - 1;\n"
              "    wait for 1 ns;\n    report \"wide=\" & integer'image(to_integer(wide));\n"
              "    std.env.finish;\n    after_finish <= true;\n    wait;\n  end process;\nend architecture;\n");
    std::vector<Diagnostic> errors;
    auto sim = ws.load("t", errors);
    ASSERT_TRUE(sim) << messages(errors);
    Collector host;
    sim->setHost(&host);
    // The clock toggles without end, so the run can stop by itself only through std.env.finish;
    // without it, run(kForever) would not return.
    EXPECT_EQ(sim->run(kForever), RunEnd::Finished);
    // Rising edges come at 5, 15 and 25 ns, and the wait of 1 ns before the report leads to 26.
    // The three edges are also the value expected for the edge counter.
    EXPECT_EQ(sim->now(), 26 * kNs);
    EXPECT_EQ(host.text(), "wide=147\n");
    // cnt is 1 after the first edge, so wide becomes 1 + 200 = 201 at the second. At the third,
    // 201 shifted left is 402, which in eight bits is 146, and adding cnt gives 147, or 10010011.
    // sx goes from -3 to -4, or 11111100. v4 = 1011 has three ones, and its xor with 1111 is 0100.
    // after_finish stays false because the statement after the finish must not take effect.
    const Expect expected[] = {{"/t/wide", "10010011"}, {"/t/sx", "11111100"}, {"/t/ones", "3"},
                               {"/t/edges", "3"},       {"/t/inv", "0100"},    {"/t/after_finish", "false"}};
    for (const Expect& e : expected)
        EXPECT_EQ(valueOf(*sim, e.path), e.value) << e.path;
}

TEST(TestbenchConstructs, TypesAndFunctionsDeclaredInAProcess)
{
    Workspace ws;
    // The type, the constant and the function all belong to the process, and each builds on the
    // declarations around it. tbl(2) is the last element, 6, and twice() makes it 12; an index
    // counted from 1 would pick 5 and give 10.
    compileOk(ws, "t.vhd",
              "entity t is end entity;\narchitecture a of t is\n  signal z : integer := 0;\nbegin\n"
              "  process\n    type table_t is array (0 to 2) of integer;\n    constant tbl : table_t := (4, 5, 6);\n"
              "    function twice(x : integer) return integer is begin return 2 * x; end function;\n"
              "  begin\n    z <= twice(tbl(2));\n    wait;\n  end process;\nend architecture;\n");
    auto sim = ws.load("t");
    ASSERT_TRUE(sim);
    sim->run(kNs);
    EXPECT_EQ(valueOf(*sim, "/t/z"), "12");
}

} // namespace
