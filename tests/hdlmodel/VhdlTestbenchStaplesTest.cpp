// VHDL testbench staples: textio output and input, configurations that
// bind component instances, inertial and transport delay, the scalar
// attributes, and names of elements and fields of objects.
#include "ModelWorkspace.h"

#include "substitutes/hdlmodel/Simulation.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace hdlmodel;
using NHdl::test::messages;
using NHdl::test::valueOf;

namespace {

// Folder of the design files, from a macro the build must define as a string. It serves both to
// read the designs and to give the stimulus file a full path.
const std::string kDesigns = CSIM_DESIGNS;

// A design compiled from text, loaded and run to an absolute time.
struct Ran {
    // Declared ahead of sim and so destroyed after it. Tests can also use it before start, to
    // write input files or compile further units that the main text needs.
    NHdl::test::ModelWorkspace ws;
    std::unique_ptr<Simulation> sim;
    NHdl::test::MessageCollector host;
    std::string errors;
    // Stays Failed until run has been called.
    RunEnd end = RunEnd::Failed;

    // Returns false when either compiling or loading fails, and errors then tells why. Text from
    // both stages is gathered in one string, so a test that expects a failure need not know which
    // stage finds it. Messages that did not stop the compile are kept there too.
    bool start(const std::string& file, const std::string& text, const std::string& top)
    {
        const CompileOutcome c = ws.compileText(file, text);
        errors = c.failure + messages(c.diagnostics);
        if (!c.ok)
            return false;
        std::vector<Diagnostic> errs;
        sim = ws.load(top, errs);
        errors += messages(errs);
        if (!sim)
            return false;
        // The simulation keeps the address of host, so a Ran must not be moved after this.
        sim->setHost(&host);
        return true;
    }
    // Takes an absolute time, not a length. Later calls with larger times continue the same
    // simulation. It needs a start that returned true, since sim is null otherwise.
    void run(Time until) { end = sim->run(until); }
};

// ------------------------------------------------------------ delay mechanisms

TEST(VhdlDelay, InertialSwallowsShortPulsesTransportKeepsThem)
{
    // Pulses of a: 3 ns at 10 ns, 1 ns at 30 ns, 10 ns at 50 ns.
    const std::string design = R"(
library ieee; use ieee.std_logic_1164.all;
entity dly is end entity;
architecture sim of dly is
  signal a : std_logic := '0';
  signal y_i, y_t, y_r, y_c : std_logic := '0';
begin
  y_i <= a after 5 ns;
  y_t <= transport a after 5 ns;
  y_r <= reject 2 ns inertial a after 5 ns;
  y_c <= inertial a after 5 ns when true else '0';
  process begin
    wait for 10 ns; a <= '1'; wait for 3 ns; a <= '0';
    wait for 17 ns; a <= '1'; wait for 1 ns; a <= '0';
    wait for 19 ns; a <= '1'; wait for 10 ns; a <= '0';
    wait;
  end process;
end architecture;
)";
    Ran r;
    ASSERT_TRUE(r.start("dly.vhd", design, "dly")) << r.errors;
    // One sampling time and the value expected there of the four delayed copies of the same input.
    struct Case {
        Time at;
        const char* inertial;  // y_i: 5 ns reject
        const char* transport; // y_t
        const char* reject2;   // y_r: 2 ns reject
        const char* cond;      // y_c: inertial in a conditional assignment
    };
    // Shifted by 5 ns, the pulses would stand at 15 to 18, 35 to 36 and 55 to 65 ns. Transport
    // shows the three of them. The plain inertial copies drop those shorter than 5 ns and keep the
    // last. With a reject limit of 2 ns the 3 ns pulse passes and the 1 ns pulse does not, so 16
    // and 35.5 ns are the samples that tell the mechanisms apart.
    const std::vector<Case> cases = {
        {14 * kNs, "0", "0", "0", "0"},
        {16 * kNs, "0", "1", "1", "0"},
        {19 * kNs, "0", "0", "0", "0"},
        {35 * kNs + 500 * kPs, "0", "1", "0", "0"},
        {37 * kNs, "0", "0", "0", "0"},
        {56 * kNs, "1", "1", "1", "1"},
        {64 * kNs, "1", "1", "1", "1"},
        {66 * kNs, "0", "0", "0", "0"},
    };
    // One simulation is carried from sample to sample, so the table has to stay in order of time.
    for (const Case& c : cases) {
        r.run(c.at);
        SCOPED_TRACE(formatTime(c.at));
        EXPECT_EQ(valueOf(*r.sim, "/dly/y_i"), c.inertial);
        EXPECT_EQ(valueOf(*r.sim, "/dly/y_t"), c.transport);
        EXPECT_EQ(valueOf(*r.sim, "/dly/y_r"), c.reject2);
        EXPECT_EQ(valueOf(*r.sim, "/dly/y_c"), c.cond);
    }
}

TEST(VhdlDelay, LaterElementsOfOneWaveformAreKept)
{
    // One assignment of two elements: the second one (8 ns) is not a pulse
    // to reject against the first of the same waveform.
    const std::string design = R"(
entity wv is end entity;
architecture sim of wv is
  signal y : bit := '0';
begin
  process begin
    y <= '1' after 5 ns, '0' after 6 ns;
    wait for 20 ns;
    y <= '1' after 5 ns;
    wait for 2 ns;
    y <= '1' after 5 ns; -- same value: the pending '1' stays
    wait;
  end process;
end architecture;
)";
    Ran r;
    ASSERT_TRUE(r.start("wv.vhd", design, "wv")) << r.errors;
    struct Case {
        Time at;
        const char* y;
    };
    // The first waveform gives 1 at 5 ns and 0 at 6 ns, seen at 5.5 and 7 ns. The assignment made
    // at 20 ns matures at 25 ns, and the one made at 22 ns at 27 ns. Sampling at 26 ns shows that
    // the earlier one survived: had the second removed it, y would still be 0 there.
    const std::vector<Case> cases = {{5 * kNs + 500 * kPs, "1"}, {7 * kNs, "0"}, {26 * kNs, "1"}, {28 * kNs, "1"}};
    for (const Case& c : cases) {
        r.run(c.at);
        EXPECT_EQ(valueOf(*r.sim, "/wv/y"), c.y) << formatTime(c.at);
    }
}

// A zero-delay assignment removes the transactions projected after it
// (and a wait that ends early its timeout): time does not move on to them,
// and a run to the end stops at the last event.
TEST(VhdlDelay, ARunToTheEndStopsAtTheLastEventNotAtACancelledOne)
{
    // The end field is the time at which the simulation must stand after running without a limit,
    // which is the time of the last real event.
    struct Case {
        const char* name;
        const char* architecture;
        Time end;
        const char* clk;
    };
    // The clock would toggle next at 25 ns, but stop at 23 ns assigns 0 without delay and removes
    // that toggle. In the second case the 1 due at 10 ns is removed at 4 ns. In the third, clk
    // rises at 5 ns and wakes the process, so the timeout at 100 ns no longer counts.
    const std::vector<Case> cases = {
        {"clock stopped by a constant",
         "  signal clk : std_logic := '0';\n  signal stop : boolean := false;\nbegin\n"
         "  clk <= not clk after 5 ns when not stop else '0';\n"
         "  process begin wait for 23 ns; stop <= true; wait; end process;\n",
         23 * kNs, "0"},
        {"toggle cancelled by the signal itself",
         "  signal clk : std_logic := '0';\nbegin\n"
         "  process begin clk <= '1' after 10 ns; wait for 4 ns; clk <= clk; wait; end process;\n",
         4 * kNs, "0"},
        {"wait woken before its timeout",
         "  signal clk : std_logic := '0';\nbegin\n"
         "  clk <= '1' after 5 ns;\n"
         "  process begin wait on clk for 100 ns; wait; end process;\n",
         5 * kNs, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ran r;
        const std::string design = std::string("library ieee; use ieee.std_logic_1164.all;\nentity cn is end entity;\n"
                                               "architecture sim of cn is\n")
            + c.architecture + "end architecture;\n";
        ASSERT_TRUE(r.start("cn.vhd", design, "cn")) << r.errors;
        r.run(kForever);
        EXPECT_EQ(r.end, RunEnd::NoMoreEvents);
        // Both times are formatted so that a failure prints readable units instead of raw counts.
        EXPECT_EQ(formatTime(r.sim->now()), formatTime(c.end));
        // The value -1 stands for an empty schedule. Checking it as well as the time shows that
        // the cancelled entries are gone, not merely passed over.
        EXPECT_EQ(r.sim->nextEventTime(), -1);
        EXPECT_EQ(valueOf(*r.sim, "/cn/clk"), c.clk);
    }
}

// ------------------------------------------------------------ textio

// Each case writes one line to the output; the lines come in order.
TEST(VhdlTextio, WriteFormatsEachType)
{
    struct Case {
        const char* code; // statements that fill the line l
        const char* line; // the text written
    };
    // Text literals are qualified with string' because a bare literal would fit more than one
    // overload of write; swrite needs no such help. Nine ones are padded to twelve bits for hex,
    // giving 1FF, and split into three octal digits, 777. The byte 10100101 reads as 10 100 101 in
    // octal, 245. One X or Z inside a group of four turns its hex digit into X.
    const std::vector<Case> cases = {
        {"write(l, string'(\"hello\"));", "hello"},
        {"write(l, string'(\"a = \")); write(l, 42);", "a = 42"},
        {"write(l, -7);", "-7"},
        {"write(l, 5, right, 4);", "   5"},
        {"write(l, 5, left, 4); write(l, string'(\"|\"));", "5   |"},
        {"write(l, 12, field => 5);", "   12"},
        {"write(l, true); write(l, ' '); write(l, false);", "TRUE FALSE"},
        {"write(l, 'x');", "x"},
        {"write(l, bv);", "1010"},
        {"write(l, sl);", "Z"},
        {"write(l, slv);", "01XZ"},
        {"hwrite(l, byte);", "A5"},
        {"hwrite(l, nine);", "1FF"},
        {"owrite(l, nine);", "777"},
        {"hwrite(l, slv);", "X"},
        {"write(l, to_hstring(byte) & \" \" & to_ostring(byte));", "A5 245"},
        {"write(l, to_string(byte));", "10100101"},
        {"write(l, 25 ns);", "25 ns"},
        {"write(l, 1500 ps);", "1.5 ns"},
        {"write(l, 25 ns, right, 0, ps);", "25000 ps"},
        {"write(l, now);", "3 ns"},
        {"write(l, st);", "busy"},
        {"write(l, string'(\"x\")); deallocate(l); write(l, string'(\"y\"));", "y"},
        {"write(l, integer'image(3) & \"!\");", "3!"},
        {"swrite(l, \"plain\");", "plain"},
    };
    // The cases share one process and one line variable. A writeline after each statement list
    // empties the line for the next case and makes exactly one message, so message k belongs to
    // case k.
    std::string body;
    for (const Case& c : cases)
        body += "    " + std::string(c.code) + "\n    writeline(output, l);\n";
    const std::string design = R"(
library ieee; use ieee.std_logic_1164.all; use ieee.numeric_std.all;
use std.textio.all; use ieee.std_logic_textio.all;
entity tw is end entity;
architecture sim of tw is
  type state_t is (idle, busy);
begin
  process
    variable l : line;
    variable bv : bit_vector(3 downto 0) := "1010";
    variable sl : std_logic := 'Z';
    variable slv : std_logic_vector(3 downto 0) := "01XZ";
    variable byte : std_logic_vector(7 downto 0) := "10100101";
    variable nine : unsigned(8 downto 0) := "111111111";
    variable st : state_t := busy;
  begin
    wait for 3 ns;
)" + body + R"(
    wait;
  end process;
end architecture;
)";
    Ran r;
    ASSERT_TRUE(r.start("tw.vhd", design, "tw")) << r.errors;
    r.run(kForever);
    // The count is asserted first, because the loop indexes the messages by case number and a
    // missing line would shift the rest or run past the end.
    ASSERT_EQ(r.host.messages.size(), cases.size()) << r.host.text();
    for (std::size_t k = 0; k < cases.size(); ++k) {
        EXPECT_EQ(r.host.messages[k].text, cases[k].line) << cases[k].code;
        // Lines written through textio must arrive with the plain flag set.
        EXPECT_TRUE(r.host.messages[k].plain) << cases[k].code;
        // The process waits 3 ns before it writes, which also gives the case that writes now its
        // text.
        EXPECT_EQ(r.host.messages[k].time, 3 * kNs);
    }
}

TEST(VhdlTextio, ReadsAFileLineByLine)
{
    // The integer is read with a success flag, so a line that does not start with a number is
    // counted in bad and skipped. The sum is kept in a variable, which changes at once; the
    // signals take their values during the 1 ns wait at the end of the loop.
    const std::string design = R"(
library ieee; use ieee.std_logic_1164.all;
use std.textio.all; use ieee.std_logic_textio.all;
entity tr is generic (name : string := "stim.txt"); end entity;
architecture sim of tr is
  signal total : integer := 0;
  signal last_v : std_logic_vector(7 downto 0) := (others => '0');
  signal bad : integer := 0;
  signal lines_read : integer := 0;
  signal last_t : time := 0 ns;
  signal last_b : boolean := false;
begin
  process
    file f : text open read_mode is name;
    variable l : line;
    variable n : integer;
    variable v : std_logic_vector(7 downto 0);
    variable t : time;
    variable b : boolean;
    variable ok : boolean;
    variable acc : integer := 0;
  begin
    while not endfile(f) loop
      readline(f, l);
      lines_read <= lines_read + 1;
      read(l, n, ok);
      if not ok then
        bad <= bad + 1;
        next;
      end if;
      hread(l, v);
      read(l, t);
      read(l, b);
      acc := acc + n;
      last_v <= v;
      last_t <= t;
      last_b <= b;
      wait for 1 ns;
    end loop;
    total <= acc;
    wait;
  end process;
end architecture;
)";
    struct Case {
        const char* name;
        const char* data;
        const char* total;
        const char* lastV;
        const char* bad;
        const char* lastT;
        const char* lastB;
    };
    // In the second case the sum is 10 - 4 = 6, hex 80 is 10000000, and the comment line accounts
    // for the one bad line. Its carriage returns must not disturb the last field of a line. With
    // an empty file the loop is never entered, so the initial values remain.
    const std::vector<Case> cases = {
        {"plain", "1 A5 10 ns true\n2 0F 2 us FALSE\n", "3", "00001111", "0", "2 us", "false"},
        {"windows line ends and a bad line", "10 ff 5 ps true\r\n# comment\r\n-4 80 1 ns false\r\n", "6", "10000000",
         "1", "1 ns", "false"},
        {"empty file", "", "0", "00000000", "0", "0 ns", "false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ran r;
        // The file has to exist before start, because the design opens it in its file declaration.
        r.ws.dir().write("stim.txt", c.data);
        // The default name is replaced with the full path in the workspace folder. The count 10 is
        // the length of the name with its two quotes and must follow if the name changes. The edit
        // is made on a copy, so the next case finds the original name again.
        const std::string text = std::string(design).replace(design.find("\"stim.txt\""), 10,
                                                             "\"" + r.ws.dir().file("stim.txt") + "\"");
        ASSERT_TRUE(r.start("tr.vhd", text, "tr")) << r.errors;
        r.run(kForever);
        EXPECT_EQ(valueOf(*r.sim, "/tr/total"), c.total);
        EXPECT_EQ(valueOf(*r.sim, "/tr/last_v"), c.lastV);
        EXPECT_EQ(valueOf(*r.sim, "/tr/bad"), c.bad);
        EXPECT_EQ(valueOf(*r.sim, "/tr/last_t"), c.lastT);
        EXPECT_EQ(valueOf(*r.sim, "/tr/last_b"), c.lastB);
        // Reading has to be silent: the bad line is handled through the success flag and may not
        // raise a message.
        EXPECT_EQ(r.host.text(), "");
    }
}

TEST(VhdlTextio, WritesAFileAndReadsItBack)
{
    // The same file object is opened for writing, closed and opened again for reading, so closing
    // must make the three lines visible. The wait in the read loop matters: back is a signal, and
    // without time passing between the additions they would all start from 0 and the result would
    // be 30, not 60.
    const std::string design = R"(
use std.textio.all;
entity wf is generic (name : string := "out.txt"); end entity;
architecture sim of wf is
  signal back : integer := 0;
begin
  process
    file fo : text;
    variable l : line;
    variable n : integer;
  begin
    file_open(fo, name, write_mode);
    for i in 1 to 3 loop
      write(l, i * 10);
      writeline(fo, l);
    end loop;
    file_close(fo);
    file_open(fo, name, read_mode);
    while not endfile(fo) loop
      readline(fo, l);
      read(l, n);
      back <= back + n;
      wait for 1 ns;
    end loop;
    file_close(fo);
    wait;
  end process;
end architecture;
)";
    Ran r;
    const std::string path = r.ws.dir().file("out.txt");
    // The count 9 is the length of the default name with its quotes; change both together.
    const std::string text = std::string(design).replace(design.find("\"out.txt\""), 9, "\"" + path + "\"");
    ASSERT_TRUE(r.start("wf.vhd", text, "wf")) << r.errors;
    r.run(kForever);
    EXPECT_EQ(valueOf(*r.sim, "/wf/back"), "60");
    // Opened in text mode, so the line ends compare as plain newlines on platforms that store them
    // differently.
    std::ifstream in(path);
    // The extra parentheses around the first iterator keep the compiler from reading this line as
    // a function declaration.
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, "10\n20\n30\n");
    EXPECT_EQ(r.host.text(), "");
}

TEST(VhdlTextio, MissingFilesAndBadReadsAreErrorsNotHangs)
{
    struct Case {
        const char* name;
        const char* stmts;
        const char* message; // a part of the error
    };
    // The missing file is the case that could hang: its loop contains no wait, so if endfile
    // stayed false after the failed open, the run would never return. The error has to end it. In
    // the second case abc holds no integer and no success flag is passed, so the failed read must
    // be reported instead of returned.
    const std::vector<Case> cases = {
        {"missing file", "file_open(f, \"no/such/file.txt\", read_mode); while not endfile(f) loop readline(f, l); end loop;",
         "Cannot open file \"no/such/file.txt\"."},
        {"read without good", "write(l, string'(\"abc\")); read(l, n);", "found no value"},
        {"readline from the output", "readline(output, l);",
         "not open for reading"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ran r;
        const std::string design = std::string(R"(
use std.textio.all;
entity me is end entity;
architecture sim of me is
begin
  process
    file f : text;
    variable l : line;
    variable n : integer;
  begin
    )") + c.stmts + R"(
    wait;
  end process;
end architecture;
)";
        // These designs are valid, so compiling and loading must pass; the errors belong to the
        // run.
        ASSERT_TRUE(r.start("me.vhd", design, "me")) << r.errors;
        r.run(kForever);
        // Searches for a part of the text, which leaves the wording around it free to change.
        EXPECT_NE(r.host.text().find(c.message), std::string::npos) << r.host.text();
    }
}

// ------------------------------------------------------------ configurations

TEST(VhdlConfigurations, BindingsChooseTheArchitectureOfEachInstance)
{
    // cell has two architectures: inv (y = not a) and buf (y = a, the latest).
    const std::string cells = R"(
entity cell is port (a : in bit; y : out bit); end entity;
architecture inv of cell is begin y <= not a; end architecture;
architecture buf of cell is begin y <= a; end architecture;
)";
    // u1, u2 and one per generate iteration; a = '1', so inv gives 0 and buf 1.
    const std::string topStart = R"(
entity top is end entity;
architecture rtl of top is
  component cell is port (a : in bit; y : out bit); end component;
  signal one : bit := '1';
  signal y1, y2 : bit;
  signal yg : bit_vector(0 to 1);
)";
    // The top is cut in two so that binding specifications can go among the declarations, before
    // begin. A configuration is appended after the finished architecture, which it refers to.
    const std::string topEnd = R"(
begin
  u1 : cell port map (a => one, y => y1);
  u2 : cell port map (one, y2);
  g : for i in 0 to 1 generate
    u : cell port map (a => one, y => yg(i));
  end generate;
end architecture;
)";
    // The load field names the unit to load, either the entity or the configuration. The last
    // three fields are the outputs of u1, u2 and the two generated instances.
    struct Case {
        const char* name;
        const char* specs;  // component bindings in the architecture
        const char* config; // a configuration declaration "cfg" (empty: none)
        const char* load;
        const char* y1;
        const char* y2;
        const char* yg;
    };
    // Since the input is 1, a 0 marks an instance bound to inv. A binding for all in the
    // architecture reaches u1 and u2 but not the instances inside the generate block, whose yg
    // stays 11; naming block g in a configuration changes them to 00. Where a configuration covers
    // only u2, u1 keeps the inv chosen in the architecture.
    const std::vector<Case> cases = {
        {"default binding: the latest architecture", "", "", "top", "1", "1", "11"},
        {"binding in the architecture for one label", "  for u1 : cell use entity work.cell(inv);\n", "", "top", "0", "1", "11"},
        {"binding in the architecture for all", "  for all : cell use entity work.cell(inv);\n", "", "top", "0", "0", "11"},
        {"binding in the architecture by label list", "  for u1, u2 : cell use entity work.cell(inv);\n", "", "top", "0", "0", "11"},
        {"configuration: label and others",
         "",
         "configuration cfg of top is for rtl\n"
         "  for u1 : cell use entity work.cell(inv); end for;\n"
         "  for others : cell use entity work.cell(buf); end for;\n"
         "end for; end configuration;\n",
         "cfg", "0", "1", "11"},
        {"configuration wins over the binding in the architecture",
         "  for all : cell use entity work.cell(inv);\n",
         "configuration cfg of top is for rtl\n"
         "  for u2 : cell use entity work.cell(buf); end for;\n"
         "end for; end configuration;\n",
         "cfg", "0", "1", "11"},
        {"loading the entity ignores the configuration", "",
         "configuration cfg of top is for rtl for all : cell use entity work.cell(inv); end for; end for; end;\n",
         "top", "1", "1", "11"},
        {"generate block configuration", "",
         "configuration cfg of top is for rtl\n"
         "  for g\n    for u : cell use entity work.cell(inv); end for;\n  end for;\n"
         "end for; end configuration cfg;\n",
         "cfg", "1", "1", "00"},
        {"use configuration of the cell",
         "",
         "configuration inv_cfg of cell is for inv end for; end configuration;\n"
         "configuration cfg of top is for rtl\n"
         "  for u2 : cell use configuration work.inv_cfg; end for;\n"
         "end for; end configuration;\n",
         "cfg", "1", "0", "11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ran r;
        // The cell goes first into the same workspace, in its own file. Its architecture buf
        // stands last in the text, and that order decides the default binding.
        const CompileOutcome cc = r.ws.compileText("cell.vhd", cells);
        ASSERT_TRUE(cc.ok) << messages(cc.diagnostics);
        ASSERT_TRUE(r.start("top.vhd", topStart + c.specs + topEnd + c.config, c.load)) << r.errors;
        r.run(10 * kNs);
        // Paths start at the entity top even when the configuration cfg was loaded.
        EXPECT_EQ(valueOf(*r.sim, "/top/y1"), c.y1);
        EXPECT_EQ(valueOf(*r.sim, "/top/y2"), c.y2);
        EXPECT_EQ(valueOf(*r.sim, "/top/yg"), c.yg);
    }
}

TEST(VhdlConfigurations, BadBindingsAreReported)
{
    struct Case {
        const char* name;
        const char* text;
        const char* message;
    };
    // The units are correct apart from the binding, so the expected text can only come from there.
    // In the second and third cases the entity c does have an architecture a, and it may not be
    // used quietly in place of the missing one.
    const std::vector<Case> cases = {
        {"binding with a port map",
         "entity c is end entity; architecture a of c is begin end architecture;\n"
         "entity t is end entity; architecture r of t is component c is end component;\n"
         "  for u : c use entity work.c(a) port map (open);\nbegin u : c; end architecture;\n",
         "port map in a binding is not supported by this simulator"},
        {"architecture not compiled",
         "entity c is end entity; architecture a of c is begin end architecture;\n"
         "entity t is end entity; architecture r of t is component c is end component;\n"
         "  for u : c use entity work.c(nope);\nbegin u : c; end architecture;\n",
         "No architecture \"nope\" of entity \"c\""},
        {"configuration not compiled",
         "entity c is end entity; architecture a of c is begin end architecture;\n"
         "entity t is end entity; architecture r of t is component c is end component;\n"
         "  for u : c use configuration work.nope;\nbegin u : c; end architecture;\n",
         "no configuration \"nope\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ran r;
        // Either stage may refuse the design, as start returns false for both.
        EXPECT_FALSE(r.start("t.vhd", c.text, "t"));
        EXPECT_NE(r.errors.find(c.message), std::string::npos) << r.errors;
    }
}

// ------------------------------------------------------------ attributes

TEST(VhdlAttributes, ScalarAttributesOfEnumerationsAndIntegers)
{
    struct Case {
        const char* expr; // a string expression reported
        const char* text;
    };
    // Positions count from 0, so val(2) is done. On integers succ and pred follow the value, while
    // leftof and rightof follow the direction of the range: left of 3 is 4 in 7 downto 0 and 2 in
    // 0 to 7. Converting text with value ignores letter case and outer blanks, as " DONE " shows.
    // For a character literal image keeps the apostrophes and to_string drops them.
    const std::vector<Case> cases = {
        {"state_t'image(state_t'succ(idle))", "run"},
        {"state_t'image(state_t'pred(done))", "run"},
        {"state_t'image(state_t'rightof(idle))", "run"},
        {"state_t'image(state_t'leftof(run))", "idle"},
        {"state_t'image(state_t'val(2))", "done"},
        {"integer'image(state_t'pos(done))", "2"},
        {"state_t'image(state_t'value(\"run\"))", "run"},
        {"state_t'image(state_t'value(\" DONE \"))", "done"},
        {"integer'image(integer'value(\"-42\"))", "-42"},
        {"integer'image(integer'succ(9))", "10"},
        {"integer'image(integer'pred(0))", "-1"},
        {"integer'image(down_t'leftof(3))", "4"},
        {"integer'image(down_t'rightof(3))", "2"},
        {"integer'image(up_t'leftof(3))", "2"},
        {"integer'image(integer'val(7))", "7"},
        {"state_t'image(state_t'high)", "done"},
        {"boolean'image(boolean'value(\"true\"))", "true"},
        // character literals keep their apostrophes
        {"std_logic'image('0')", "'0'"},
        {"std_logic'image(sl)", "'Z'"},
        {"std_ulogic'image('H')", "'H'"},
        {"bit'image('1')", "'1'"},
        {"character'image('a')", "'a'"},
        {"chars_t'image('b')", "'b'"},
        {"std_logic'image(sl) & \" \" & to_string(sl)", "'Z' Z"},
    };
    // One report per case in table order, so that the message index matches the case index below.
    std::string body;
    for (const Case& c : cases)
        body += "    report " + std::string(c.expr) + ";\n";
    const std::string design = R"(
library ieee; use ieee.std_logic_1164.all;
entity at is end entity;
architecture sim of at is
  type state_t is (idle, run, done);
  type chars_t is ('a', 'b', other);
  signal sl : std_logic := 'Z';
  subtype down_t is integer range 7 downto 0;
  subtype up_t is integer range 0 to 7;
begin
  process begin
)" + body + R"(
    wait;
  end process;
end architecture;
)";
    Ran r;
    ASSERT_TRUE(r.start("at.vhd", design, "at")) << r.errors;
    r.run(kForever);
    // Stops before the loop if the number of reports differs, since the index would then point at
    // the wrong message or past the last one.
    ASSERT_EQ(r.host.messages.size(), cases.size()) << r.host.text();
    for (std::size_t k = 0; k < cases.size(); ++k)
        EXPECT_EQ(r.host.messages[k].text, cases[k].text) << cases[k].expr;
}

TEST(VhdlAttributes, OutOfRangeAndBadTextAreErrors)
{
    struct Case {
        const char* expr;
        const char* message;
    };
    // The values sit at the ends of the type: done has no successor and idle no predecessor. The
    // text 12x begins with a valid number, so value must look at the complete text and not stop
    // after the digits.
    const std::vector<Case> cases = {
        {"state_t'image(state_t'succ(done))", "'succ of done is out of the range"},
        {"state_t'image(state_t'pred(idle))", "'pred of idle is out of the range"},
        {"state_t'image(state_t'value(\"stop\"))", "\"stop\" is not a value of the type"},
        {"integer'image(integer'value(\"12x\"))", "\"12x\" is not a value of the type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expr);
        Ran r;
        const std::string design = std::string("entity ae is end entity;\narchitecture sim of ae is\n"
                                               "  type state_t is (idle, run, done);\nbegin\n  process begin\n    report ")
            + c.expr + ";\n    wait;\n  end process;\nend architecture;\n";
        // The expressions are accepted when the design is compiled and loaded; the error is
        // expected as a message of the run.
        ASSERT_TRUE(r.start("ae.vhd", design, "ae")) << r.errors;
        r.run(kForever);
        EXPECT_NE(r.host.text().find(c.message), std::string::npos) << r.host.text();
    }
}

// ------------------------------------------------------------ designs

std::string readDesign(const std::string& name)
{
    // Binary mode hands over the bytes as stored. A file that cannot be opened gives an empty
    // string, not an error, so the trouble shows up only in the steps that follow.
    std::ifstream in(kDesigns + "/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(VhdlTestbenchDesigns, TestbenchesRunToTheirResults)
{
    struct Expect {
        const char* path;
        const char* value;
    };
    // The top may be a configuration. For the register file regfile_cfg is loaded, while the value
    // paths begin with the testbench entity regfile_cfg_tb.
    struct Case {
        const char* file;
        const char* top;
        std::vector<Expect> values;
        const char* output; // every report and textio line, one a line
    };
    // The first ALU line shows the wrap at eight bits: C8 + 64 in hex is 300, and 300 - 256 = 44
    // is 00101100. Textio lines and report texts share one output, in the order in which they were
    // produced.
    const std::vector<Case> cases = {
        {"vhdl_alu_log.vhd", "alu_log_tb", {{"/alu_log_tb/errors", "0"}, {"/alu_log_tb/y", "00000000"}},
         " 10 ns op_add a=C8 b=64 y=00101100 zero=0\n"
         " 20 ns op_sub a=0F b=0F y=00000000 zero=1\n"
         " 30 ns op_and a=F0 b=3C y=00110000 zero=0\n"
         " 40 ns op_xor a=55 b=55 y=00000000 zero=1\n"
         "alu done, errors = 0\n"},
        {"vhdl_regfile_cfg.vhd", "regfile_cfg",
         {{"/regfile_cfg_tb/q0", "0011"}, {"/regfile_cfg_tb/q1", "1010"}, {"/regfile_cfg_tb/checks", "3"}},
         "register file checked: r0 = 0011, r1 = 1010\n"},
        {"vhdl_glitch.vhd", "glitch_tb",
         {{"/glitch_tb/clean_rises", "2"}, {"/glitch_tb/copy_rises", "5"}, {"/glitch_tb/clean", "0"}},
         "rising edges: clean 2, copy 5\n"},
        {"vhdl_stimulus.vhd", "stimulus_tb",
         {{"/stimulus_tb/vectors", "4"}, {"/stimulus_tb/failures", "0"}, {"/stimulus_tb/s", "00100000"}},
         "stimulus done: 4 vectors, 0 failures\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Ran r;
        // The design is changed in memory and compiled as text, so the file on disk is left as it
        // is.
        std::string text = readDesign(c.file);
        // the stimulus file is named relative to the working folder; here it is found where the designs are
        const std::string quoted = "\"vhdl_stimulus.txt\"";
        // Searching on from at + 1 cannot find the same place twice: in the new text a slash, not
        // a quote, stands before the file name. Designs that do not mention the stimulus file pass
        // through unchanged.
        for (std::size_t at = text.find(quoted); at != std::string::npos; at = text.find(quoted, at + 1))
            text.replace(at, quoted.size(), "\"" + kDesigns + "/vhdl_stimulus.txt\"");
        ASSERT_TRUE(r.start(c.file, text, c.top)) << r.errors;
        r.run(kForever);
        // No severity is checked here; an unexpected error message still fails, because it would
        // add a line to the output.
        EXPECT_EQ(r.host.text(), c.output);
        for (const Expect& e : c.values)
            EXPECT_EQ(valueOf(*r.sim, e.path), e.value) << e.path;
    }
}

} // namespace
