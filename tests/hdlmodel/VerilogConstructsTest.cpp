// Verilog in the HDL model: concatenation targets, generate regions,
// functions and tasks, memories, part-selects, casez, wait, the
// preprocessor, $display formats, port expressions, and small testbenches
// run to their expected values.
#include "ModelWorkspace.h"

#include "substitutes/hdlmodel/Library.h"
#include "substitutes/hdlmodel/Reader.h"
#include "substitutes/hdlmodel/Simulation.h"

#include <gtest/gtest.h>

#include <functional>

using namespace hdlmodel;
using NHdl::test::messages;
using NHdl::test::valueOf;

namespace {

// Compiles small Verilog modules, loads and runs them and compares the values of named objects
// with expected strings. Tables of cases go through runCases, which wraps the items in a module
// "t", or through compileError when the text must be refused. Loaded holds the workspace, the
// simulation and the host that collects messages, and keeps a failure text when compiling or
// loading goes wrong. Tests of call stacks, includes and ready-made benches set up their own host
// or workspace. Values read back as binary digits for vectors and as decimal numbers for integers.
const std::string kDesigns = CSIM_DESIGNS;

using Workspace = NHdl::test::ModelWorkspace;

// A compiled and loaded design; the failure texts say what went wrong.
struct Loaded {
    Workspace ws;
    std::unique_ptr<Simulation> sim;
    NHdl::test::MessageCollector host;
    std::string failure;

    // Leaves sim null on failure, with the failure text telling whether compiling or loading went
    // wrong; callers must test sim before they run it.
    Loaded(const std::string& text, const std::string& top)
    {
        const CompileOutcome c = ws.compileText("t.v", text);
        if (!c.ok) {
            failure = "compile: " + messages(c.diagnostics) + c.failure;
            return;
        }
        std::vector<Diagnostic> errors;
        sim = ws.load(top, errors);
        if (!sim) {
            failure = "load: " + messages(errors);
            return;
        }
        // The simulation is given the address of a member, so a Loaded has to stay where it was
        // built.
        sim->setHost(&host);
    }
    std::string value(const std::string& path) const { return sim ? valueOf(*sim, path) : "<no design>"; }
};

// A module "t" with the given items, run to `until` ns.
struct Case {
    const char* what;
    const char* items;
    // A plain count of nanoseconds, multiplied by kNs in runCases. It decides which side of a
    // delay a case looks at: at 3 ns an assignment with #5 must not show yet, at 6 ns it must.
    Time until;
    std::vector<std::pair<const char*, const char*>> expected; // path below /t, value
};

void runCases(const std::vector<Case>& cases)
{
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Loaded l(std::string("`timescale 1ns/1ps\nmodule t;\n") + k.items + "\nendmodule\n", "t");
        // Fatal, so a case that does not load ends the table and the later cases are not run.
        ASSERT_TRUE(l.sim) << l.failure;
        l.sim->run(k.until * kNs);
        for (const auto& e : k.expected)
            EXPECT_EQ(l.value(std::string("/t/") + e.first), e.second) << e.first;
    }
}

// The first diagnostic of compiling `text`, or "" when it compiles.
std::string compileError(const std::string& text)
{
    Workspace ws;
    const CompileOutcome c = ws.compileText("t.v", text);
    if (c.ok)
        return "";
    return c.diagnostics.empty() ? c.failure : std::to_string(c.diagnostics[0].line) + ": " + c.diagnostics[0].message;
}

TEST(VerilogConstructs, ConcatenationTargetsTakeTheValueFromTheRight)
{
    // The right side is fitted to the total width of the parts and handed out from the right-hand
    // end. 9 + 8 is 17, 10001 in five bits, so s takes 0001 and c the 1 that is left. With 3'b101
    // the eight bits are 00000101, and x gets 0000. For {w[3:0], w[7:4]} = A5 the low half of w
    // becomes 1010 and the high half 0101, hence 01011010.
    runCases({
        {"continuous, carry out of a sum",
         "reg [3:0] a = 4'd9, b = 4'd8; wire c; wire [3:0] s;\nassign {c, s} = a + b;", 1,
         {{"c", "1"}, {"s", "0001"}}},
        {"blocking, two halves", "reg [3:0] x, y;\ninitial {x, y} = 8'hA5;", 1, {{"x", "1010"}, {"y", "0101"}}},
        {"a narrower value fills the left part with zeros", "reg [3:0] x, y;\ninitial {x, y} = 3'b101;", 1,
         {{"x", "0000"}, {"y", "0101"}}},
        {"part-selects of one vector", "reg [7:0] w;\ninitial {w[3:0], w[7:4]} = 8'hA5;", 1, {{"w", "01011010"}}},
        {"non-blocking swap reads both parts first",
         "reg [1:0] p = 2'b01, q = 2'b10;\ninitial #1 {p, q} <= {q, p};", 2, {{"p", "10"}, {"q", "01"}}},
        {"non-blocking with a delay waits",
         "reg a = 0; reg [1:0] b = 0;\ninitial {a, b} <= #5 3'b111;", 3, {{"a", "0"}, {"b", "00"}}},
        {"non-blocking with a delay lands",
         "reg a = 0; reg [1:0] b = 0;\ninitial {a, b} <= #5 3'b110;", 6, {{"a", "1"}, {"b", "10"}}},
        {"an integer part takes 32 bits",
         "integer i; reg f;\ninitial {f, i} = 33'h1_0000_0007;", 1, {{"f", "1"}, {"i", "7"}}},
        {"memory words as parts",
         "reg [3:0] m [0:1]; reg [3:0] r0, r1;\ninitial begin {m[0], m[1]} = 8'h3C; r0 = m[0]; r1 = m[1]; end", 1,
         {{"r0", "0011"}, {"r1", "1100"}}},
    });
}

TEST(VerilogConstructs, OperandsTakeTheWidthOfTheTarget)
{
    // A sum is computed in the larger width of target and operands, so 9 + 8 gives 10001 in a
    // five-bit wire and wraps to 0001 in four bits. In the comparison the plain number 15 is 32
    // bits wide and widens the sum: 17 > 15 holds, where a sum cut to four bits would compare 1 >
    // 15.
    runCases({
        {"sum into a wider wire keeps the carry", "reg [3:0] a = 9, b = 8; wire [4:0] s = a + b;", 1, {{"s", "10001"}}},
        {"sum into a wider reg", "reg [3:0] a = 15, b = 15; reg [7:0] s;\ninitial s = a + b;", 1, {{"s", "00011110"}}},
        {"shift into a wider target", "reg [3:0] a = 4'b1001; reg [7:0] s;\ninitial s = a << 2;", 1,
         {{"s", "00100100"}}},
        {"same width wraps", "reg [3:0] a = 9, b = 8; reg [3:0] s;\ninitial s = a + b;", 1, {{"s", "0001"}}},
        {"a sum compared with a 32-bit number is not cut",
         "reg [3:0] a = 9, b = 8; reg big;\ninitial big = (a + b > 15);", 1, {{"big", "1"}}},
    });
}

TEST(VerilogConstructs, GenerateRegionsMakeNamedBlocks)
{
    // A loop block is found under its label, an underscore and the genvar's value, and nested
    // loops add one level each: o_1/n_0 computes 1 * 2 + 0 and stores 0010 at the clock edge at 1
    // ns. An unnamed block is numbered by the position of its construct in the module, so the "if"
    // is genblk1 and the loop after it genblk2. An else-if adds no scope of its own: with W = 3
    // the path is b/x.
    runCases({
        {"for-generate blocks with their genvar and declarations",
         "parameter N = 3; reg [N-1:0] v = 3'b101;\ngenvar g;\ngenerate for (g = 0; g < N; g = g + 1) begin : blk\n"
         "  wire b = v[g];\n  reg [3:0] k = g * 2;\nend endgenerate",
         1, {{"blk_0/b", "1"}, {"blk_1/b", "0"}, {"blk_2/b", "1"}, {"blk_2/g", "2"}, {"blk_1/k", "0010"},
             {"blk_3/b", "<none>"}}},
        {"downward loop without the generate keywords",
         "genvar g;\nfor (g = 2; g >= 1; g = g - 1) begin : d\n  wire [1:0] w = g;\nend", 1,
         {{"d_2/w", "10"}, {"d_1/w", "01"}, {"d_0/w", "<none>"}}},
        {"if-generate takes the branch its condition picks",
         "parameter W = 8;\nif (W > 4) begin : wide\n  wire [1:0] k = 2'd2;\nend else begin : narrow\n  wire [1:0] k = 2'd1;\nend",
         1, {{"wide/k", "10"}, {"narrow/k", "<none>"}}},
        {"else-if chain", "parameter W = 3;\nif (W > 4) begin : a\n wire x = 1;\nend else if (W > 2) begin : b\n wire x = 1;\n"
                          "end else begin : c\n wire x = 1;\nend",
         1, {{"a/x", "<none>"}, {"b/x", "1"}, {"c/x", "<none>"}}},
        {"unnamed blocks are genblk<n>", "reg r = 1;\ngenvar i;\nif (1) begin\n  wire x = r;\nend\n"
                                        "for (i = 0; i < 1; i = i + 1) begin\n  wire y = r;\nend",
         1, {{"genblk1/x", "1"}, {"genblk2_0/y", "1"}}},
        {"case generate", "parameter M = 2;\ncase (M)\n 1: begin : one\n wire z = 1;\n end\n 2, 3: begin : two\n wire z = 1;\n end\n"
                          " default: begin : other\n wire z = 1;\n end\nendcase",
         1, {{"one/z", "<none>"}, {"two/z", "1"}, {"other/z", "<none>"}}},
        {"nested loops and processes inside",
         "reg [3:0] acc = 0; reg clk = 0;\ngenvar i, j;\nfor (i = 0; i < 2; i = i + 1) begin : o\n"
         "  for (j = 0; j < 2; j = j + 1) begin : n\n    reg [3:0] r = 0;\n    always @(posedge clk) r <= i * 2 + j;\n  end\nend\n"
         "initial #1 clk = 1;",
         2, {{"o_1/n_0/r", "0010"}, {"o_1/n_1/r", "0011"}, {"o_0/n_1/r", "0001"}}},
    });
}

TEST(VerilogConstructs, GenerateMistakesAreReported)
{
    struct ErrorCase {
        const char* what;
        const char* items;
        const char* message;
    };
    const ErrorCase cases[] = {
        {"step of two", "genvar g;\nfor (g = 0; g < 4; g = g + 2) begin : b end",
         "4: generate loop of a step other than 1 or -1 is not supported by this simulator"},
        {"condition against the count", "genvar g;\nfor (g = 0; g > 4; g = g + 1) begin : b end",
         "4: The condition of a generate loop must compare the genvar \"g\" with its bound in the direction it counts."},
        {"unknown name inside", "genvar g;\nfor (g = 0; g < 2; g = g + 1) begin : b\n wire w = nothere;\nend",
         "5: Unknown identifier \"nothere\"."},
        {"genvar outside its block", "genvar g;\nfor (g = 0; g < 2; g = g + 1) begin : b end\nwire w = g;",
         "5: Unknown identifier \"g\"."},
        {"defparam", "defparam u.W = 3;",
         "3: defparam statement is not supported by this simulator"},
    };
    for (const ErrorCase& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(compileError(std::string("`timescale 1ns/1ps\nmodule t;\n") + k.items + "\nendmodule\n"), k.message);
    }
}

TEST(VerilogConstructs, FunctionsAndTasksReturnAndAssign)
{
    // Task outputs reach the caller's variables when the task returns. split waits 2 ns, so at 3
    // ns h and l hold the halves of 5C; late needs 4 ns, so at 3 ns q is still 0. The clock starts
    // at 0, toggles every 5 ns and rises at 5 and 15, which makes 15 the time after tick(2).
    runCases({
        {"old-style function", "function [4:0] add;\n input [3:0] x, y;\n begin\n  add = x + y;\n end\nendfunction\n"
                               "reg [4:0] r;\ninitial r = add(4'd9, 4'd8);",
         1, {{"r", "10001"}}},
        {"ANSI function with a local", "function [3:0] rev(input [3:0] v);\n integer i;\n begin\n"
                                       "  for (i = 0; i < 4; i = i + 1) rev[i] = v[3 - i];\n end\nendfunction\n"
                                       "reg [3:0] r;\ninitial r = rev(4'b0011);",
         1, {{"r", "1100"}}},
        {"integer automatic function in a continuous assignment",
         "function automatic integer sq(input integer n);\n sq = n * n;\nendfunction\nreg [3:0] a = 3; wire [7:0] w = sq(a);",
         1, {{"w", "00001001"}}},
        {"task with outputs and a delay",
         "task split(input [7:0] v, output [3:0] hi, output [3:0] lo);\n begin\n  #2;\n  hi = v[7:4];\n  lo = v[3:0];\n end\nendtask\n"
         "reg [3:0] h = 0, l = 0;\ninitial split(8'h5C, h, l);",
         3, {{"h", "0101"}, {"l", "1100"}}},
        {"the task's delay is waited", "task late(output reg r);\n #4 r = 1;\nendtask\nreg q = 0;\ninitial late(q);", 3,
         {{"q", "0"}}},
        {"old-style task waiting on a clock",
         "reg clk = 0; always #5 clk = ~clk;\ntask tick;\n input integer n;\n repeat (n) @(posedge clk);\nendtask\n"
         "integer at = 0;\ninitial begin tick(2); at = $time; end",
         30, {{"at", "15"}}},
    });
}

// Stops at the first breakpoint, inspects, then goes on.
class StopHost : public ISimulationHost {
public:
    explicit StopHost(std::function<void(const StopEvent&)> inspect) : inspect_(std::move(inspect)) {}
    int stops = 0;
    Resume next; // what the first stop answers
    Resume onStop(const StopEvent& e) override
    {
        // Runs before the answer is returned, while the simulation stands at the stop, so the
        // callback can read the stack and the objects.
        inspect_(e);
        return stops++ == 0 ? next : Resume{};
    }
    void onMessage(const ReportMessage&) override {}

private:
    std::function<void(const StopEvent&)> inspect_;
};

// The numbers at the right are the lines that the breakpoint and the expected frames refer to; a
// line put in or taken out shifts them.
const char* const kCallsDesign = "`timescale 1ns/1ps\n"  // 1
                                 "module t;\n"               // 2
                                 "  function [3:0] inc(input [3:0] v);\n" // 3
                                 "    inc = v + 1;\n"        // 4
                                 "  endfunction\n"           // 5
                                 "  task bump(inout [3:0] x);\n" // 6
                                 "    begin\n"               // 7
                                 "      x = inc(x);\n"       // 8
                                 "    end\n"                 // 9
                                 "  endtask\n"               // 10
                                 "  reg [3:0] r = 4'd5;\n"   // 11
                                 "  initial begin\n"         // 12
                                 "    bump(r);\n"            // 13
                                 "    r = r + 1;\n"          // 14
                                 "  end\n"                   // 15
                                 "endmodule\n";

TEST(VerilogConstructs, CallStacksAndStepsGoThroughFunctionsAndTasks)
{
    Loaded l(kCallsDesign, "t");
    ASSERT_TRUE(l.sim) << l.failure;
    std::string error;
    const std::string file = l.ws.dir().file("t.v");
    ASSERT_GT(l.sim->addBreakpoint(file, 4, &error), 0) << error;
    std::vector<std::string> frames;
    std::string xInTask;
    std::vector<int> lines;
    const Simulation& view = *l.sim;
    StopHost host([&](const StopEvent& e) {
        // Lines are noted for each stop, the frames and x just for the first, as the check below
        // leaves early afterwards.
        lines.push_back(e.line);
        if (!frames.empty())
            return;
        for (const StackFrame& f : view.callStack())
            frames.push_back(f.kind + " " + f.name + " " + std::to_string(f.line));
        // Frame 0 is the innermost, inc; 1 selects bump, whose x still has the value 5 because inc
        // has not returned.
        const ObjectView x = view.findObject("x", 1);
        xInTask = x.found ? formatValue(x.value) : "<none>";
    });
    host.next.kind = Resume::Kind::StepOut;
    l.sim->setHost(&host);
    l.sim->run(10 * kNs);
    // Innermost frame first. The callers show the line of their pending call, 8 and 13, and the
    // unnamed initial block is named after its own line, 12.
    const std::vector<std::string> expectedFrames = {"Function inc 4", "Procedure bump 8", "Process line__12 13"};
    EXPECT_EQ(frames, expectedFrames);
    EXPECT_EQ(xInTask, "0101");
    // Stepping out of inc and past the task's last statement lands in the
    // process after the call.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], 14);
    EXPECT_EQ(l.value("/t/r"), "0111");
}

TEST(VerilogConstructs, CommonStatementsAndDeclarations)
{
    runCases({
        {"memory read and written by index",
         "reg [7:0] mem [0:3]; reg [7:0] r; reg b; integer i;\ninitial begin\n"
         " for (i = 0; i < 4; i = i + 1) mem[i] = i + 8'h10;\n mem[2][7] = 1'b1;\n r = mem[2];\n b = mem[1][4];\nend",
         1, {{"r", "10010010"}, {"b", "1"}}},
        {"memory with a descending index range", "reg [3:0] m [3:0]; reg [3:0] r;\ninitial begin m[3] = 4'd7; r = m[3]; end", 1,
         {{"r", "0111"}}},
        {"indexed part-selects", "reg [15:0] v = 16'hABCD; reg [7:0] up, down; integer k = 1;\n"
                                 "initial begin up = v[k*8 +: 8]; down = v[7 -: 4]; v[3 -: 4] = 4'h0; end",
         1, {{"up", "10101011"}, {"down", "00001100"}, {"v", "1010101111000000"}}},
        {"casez wildcards pick the first match",
         "reg [3:0] s = 4'b1010; reg [1:0] r;\ninitial casez (s)\n 4'b0???: r = 0;\n 4'b1?1?: r = 1;\n 4'b1???: r = 2;\n"
         " default: r = 3;\nendcase",
         1, {{"r", "01"}}},
        {"casez default", "reg [3:0] s = 4'b0000; reg [1:0] r;\ninitial casez (s)\n 4'b1???: r = 2;\n default: r = 3;\nendcase",
         1, {{"r", "11"}}},
        {"wait goes on at once when the condition holds",
         "reg go = 1; integer at = -1;\ninitial begin #2; wait (go); at = $time; end", 5, {{"at", "2"}}},
        {"wait for a later change", "reg go = 0; integer at = -1;\ninitial #7 go = 1;\ninitial begin wait (go) at = $time; end", 9,
         {{"at", "7"}}},
        {"repeat", "integer n = 0;\ninitial repeat (5) n = n + 2;", 1, {{"n", "10"}}},
        {"named block with its own declarations",
         "reg [3:0] r;\ninitial begin : blk\n integer k;\n k = 3;\n r = k;\nend", 1, {{"r", "0011"}}},
        {"$signed keeps the operand", "reg [3:0] a = 4'd6; reg [3:0] r;\ninitial r = $signed(a) + 1;", 1, {{"r", "0111"}}},
    });
}

TEST(VerilogConstructs, NonAnsiPortsAndOutputRegs)
{
    // In m the port q is declared once as output and once as reg, and both lines describe one
    // object. With a = 1, q follows b, 0110, and n inverts that to 1001.
    Loaded l("module m(a, b, q);\n input a;\n input [3:0] b;\n output [3:0] q;\n reg [3:0] q;\n"
             " always @* q = a ? b : 4'd0;\nendmodule\n"
             "module n(input [3:0] d, output reg [3:0] o);\n always @* o = ~d;\nendmodule\n"
             "module t;\n reg a = 1; reg [3:0] b = 4'd6; wire [3:0] q, o;\n m u(a, b, q);\n n v(.d(q), .o(o));\nendmodule\n",
             "t");
    ASSERT_TRUE(l.sim) << l.failure;
    l.sim->run(1 * kNs);
    EXPECT_EQ(l.value("/t/q"), "0110");
    EXPECT_EQ(l.value("/t/o"), "1001");
    EXPECT_EQ(l.value("/t/u/q"), "0110");
}

TEST(VerilogConstructs, PortsOnExpressionsFollowTheirActuals)
{
    // Neither actual is a plain net: the input is a concatenation that must be evaluated again
    // when y changes, and the output is spread over two wires. {x[0], y} is 10 at first, and its
    // inverse 01 gives hi 0 and lo 1. y rises between the two runs, so i becomes 11 and lo falls
    // to 0.
    Loaded l("module inv(input [1:0] i, output [1:0] o);\n assign o = ~i;\nendmodule\n"
             "module t;\n reg [1:0] x = 2'b01; reg y = 0; wire hi, lo;\n"
             " inv u(.i({x[0], y}), .o({hi, lo}));\n initial #2 y = 1;\nendmodule\n",
             "t");
    ASSERT_TRUE(l.sim) << l.failure;
    l.sim->run(1 * kNs);
    EXPECT_EQ(l.value("/t/u/i"), "10");
    EXPECT_EQ(l.value("/t/hi"), "0");
    EXPECT_EQ(l.value("/t/lo"), "1");
    l.sim->run(3 * kNs);
    EXPECT_EQ(l.value("/t/u/i"), "11");
    EXPECT_EQ(l.value("/t/lo"), "0");
}

TEST(VerilogConstructs, DisplayFormatsPrintAsVerilogDoes)
{
    struct FormatCase {
        const char* call;
        const char* text;
    };
    // Without a width, %d pads to the longest value the operand can have: three places for 8 bits,
    // eleven for a signed 32-bit integer; %0d takes the padding away. A hex digit whose bits are
    // all x prints x, one that is x in part prints X. %0t counts in the 1 ps precision, so 3 ns is
    // 3000. An argument without a format prints as %d.
    const FormatCase cases[] = {
        {"$display(\"%d|%0d\", b8, b8);", "  5|5"},
        {"$display(\"%b %0b\", b8, b8);", "00000101 101"},
        {"$display(\"%h %H %0h\", b8, w12, w12);", "05 abc abc"},
        {"$display(\"%o\", b8);", "005"},
        {"$display(\"%d\", i);", "        -42"},
        {"$display(\"%4d|\", b8);", "   5|"},
        {"$display(\"%d %h\", x4, x4);", " x x"},
        {"$display(\"%h\", half);", "X"},
        {"$display(\"%s!\", str);", "Hi!"},
        {"$display(\"%m\");", "t"},
        {"$display(\"at %0t\", $time);", "at 3000"},
        {"$display(\"a=\", b8, \" b=%0d\", b8);", "a=  5 b=5"},
        {"$display(\"100%%\");", "100%"},
        {"$write(\"%c\", 8'd65);", "A"},
    };
    for (const FormatCase& k : cases) {
        SCOPED_TRACE(k.call);
        Loaded l(std::string("`timescale 1ns/1ps\nmodule t;\n reg [7:0] b8 = 5; reg [11:0] w12 = 12'hABC; integer i = -42;\n"
                             " reg [3:0] x4; reg [3:0] half = 4'b10x1; reg [15:0] str = \"Hi\";\n initial #3 ")
                     + k.call + "\nendmodule\n",
                 "t");
        ASSERT_TRUE(l.sim) << l.failure;
        l.sim->run(5 * kNs);
        ASSERT_EQ(l.host.messages.size(), 1u);
        EXPECT_EQ(l.host.messages[0].text, k.text);
    }
}

TEST(VerilogConstructs, PreprocessorDefinesSelectsAndIncludes)
{
    Workspace ws;
    ws.dir().write("defs.vh", "// shared settings\n`define INIT 8'h2A\n`define TWICE(x) ((x) * 2)\n");
    // TWICE puts its argument in parentheses: (3 + 1) * 2 is 8, where bare text would give 3 + 1 *
    // 2 = 5. r starts at 2A, and the increment at 1 ns makes it 2B. FAST is defined and SLOW is
    // not, so the second conditional falls through to its last arm.
    const CompileOutcome c = ws.compileText("t.v",
        "`include \"defs.vh\"\n"
        "`define FAST\n"
        "module t;\n"
        "`ifdef FAST\n"
        "  reg [7:0] r = `INIT;\n"
        "`else\n"
        "  reg [7:0] r = 8'h00;\n"
        "`endif\n"
        "`ifndef FAST\n"
        "  wire never = 1;\n"
        "`elsif SLOW\n"
        "  wire slow = 1;\n"
        "`else\n"
        "  reg [7:0] d = `TWICE(3 + 1); /* spans\n lines */ reg e = 1;\n"
        "`endif\n"
        "  initial #1 r = r + 1;\n"
        "endmodule\n");
    ASSERT_TRUE(c.ok) << messages(c.diagnostics);
    std::vector<Diagnostic> errors;
    auto sim = ws.load("t", errors);
    ASSERT_TRUE(sim) << messages(errors);
    sim->run(2 * kNs);
    EXPECT_EQ(valueOf(*sim, "/t/r"), "00101011");
    EXPECT_EQ(valueOf(*sim, "/t/d"), "00001000");
    EXPECT_EQ(valueOf(*sim, "/t/e"), "1");
    EXPECT_EQ(valueOf(*sim, "/t/never"), "<none>");
    EXPECT_EQ(valueOf(*sim, "/t/slow"), "<none>");
    // The statement after the two-line comment keeps its line.
    const ObjectView e = sim->findObject("/t/e");
    // Skipped arms, directives and both lines of the comment count, while the three lines of the
    // included file do not.
    EXPECT_EQ(e.line, 15);
}

TEST(VerilogConstructs, PreprocessorMistakesAreReported)
{
    struct ErrorCase {
        const char* text;
        const char* message;
    };
    const ErrorCase cases[] = {
        {"module t;\n wire w = `NOPE;\nendmodule\n", "2: Undefined macro `NOPE."},
        {"`include \"missing.vh\"\nmodule t;\nendmodule\n", "1: Cannot open include file \"missing.vh\"."},
        {"`ifdef A\nmodule t;\nendmodule\n", "1: Missing `endif of the `ifdef at line 1."},
        {"`define F(a, b) a\nmodule t;\n wire w = `F(1);\nendmodule\n", "3: Macro `F takes 2 arguments."},
        {"module t;\n initial fork #1; join_any\nendmodule\n", "2: SystemVerilog join_any is not supported by this simulator"},
    };
    for (const ErrorCase& k : cases) {
        SCOPED_TRACE(k.text);
        EXPECT_EQ(compileError(k.text), k.message);
    }
}

TEST(VerilogConstructs, TestbenchesRunToTheirExpectedValues)
{
    struct BenchCase {
        const char* file;
        const char* top;
        // With kForever it is left to the bench to bring its run to an end.
        Time until;
        std::vector<std::pair<const char*, const char*>> expected;
    };
    // The counter bench appears twice, once stopped at 60 ns with q at 0100 and once run to its
    // end, where q is 0000. At 60 ns the upper two bits of sq are still unknown, which the
    // expected XX states.
    const BenchCase cases[] = {
        {"verilog_ripple.v", "verilog_ripple_tb", kForever,
         {{"/verilog_ripple_tb/errors", "0"}, {"/verilog_ripple_tb/s", "0010"}, {"/verilog_ripple_tb/cout", "1"},
          {"/verilog_ripple_tb/dut/stage_0/p", "1"}, {"/verilog_ripple_tb/dut/stage_3/p", "0"},
          {"/verilog_ripple_tb/dut/stage_3/fa/cout", "1"}, {"/verilog_ripple_tb/dut/wide/top", "1"},
          {"/verilog_ripple_tb/dut/narrow/top", "<none>"}}},
        {"verilog_counter.v", "verilog_counter_tb", 60 * kNs,
         {{"/verilog_counter_tb/q", "0100"}, {"/verilog_counter_tb/sq", "XX011000"},
          {"/verilog_counter_tb/word", "00000011"}}},
        {"verilog_counter.v", "verilog_counter_tb", kForever, {{"/verilog_counter_tb/q", "0000"}}},
        {"verilog_fsm.v", "verilog_fsm_tb", kForever, {{"/verilog_fsm_tb/hits", "3"}, {"/verilog_fsm_tb/dut/state", "01"}}},
    };
    for (const BenchCase& k : cases) {
        SCOPED_TRACE(k.file);
        Workspace ws;
        const CompileOutcome c = ws.compile(kDesigns + "/" + k.file);
        ASSERT_TRUE(c.ok) << messages(c.diagnostics);
        std::vector<Diagnostic> errors;
        auto sim = ws.load(k.top, errors);
        ASSERT_TRUE(sim) << messages(errors);
        sim->run(k.until);
        for (const auto& e : k.expected)
            EXPECT_EQ(valueOf(*sim, e.first), e.second) << e.first;
    }
}

} // namespace

namespace {

// A hierarchical name is found when the design is loaded; one that names
// nothing fails the load at its line, whatever waits on it.
TEST(VerilogHierarchicalNames, OneThatNamesNothingFailsTheLoad)
{
    const char* const text = "module sub;\n reg r;\nendmodule\nmodule t;\n sub u ();\n wire w = u.nope;\n"
                             " initial @(u.r or t.u.gone) ;\nendmodule\n";
    Loaded l(text, "t");
    EXPECT_FALSE(l.sim);
    // Both bad names are reported by one load, so looking up names goes on after the first
    // failure. The search text starts at the file name, as the message has the folder in front.
    EXPECT_NE(l.failure.find("t.v:6: Hierarchical name \"u.nope\" names no object of the design."), std::string::npos)
        << l.failure;
    EXPECT_NE(l.failure.find("t.v:7: Hierarchical name \"t.u.gone\" names no object of the design."), std::string::npos)
        << l.failure;
    // u.r exists and must not be named as missing, though it stands beside a bad name in the same
    // event list.
    EXPECT_EQ(l.failure.find("u.r\""), std::string::npos) << l.failure;
}

} // namespace

namespace {

// `default_nettype none takes implicit nets away again; a net type the
// model does not have is refused.
TEST(VerilogImplicitNets, DefaultNettypeNoneMakesAnUndeclaredNameAnError)
{
    struct Case {
        const char* text;
        const char* first; // the first diagnostic, "" when it compiles
    };
    const Case cases[] = {
        {"module t;\n wire a;\n assign b = a;\nendmodule\n", ""},
        {"`default_nettype none\nmodule t;\n wire a;\n assign b = a;\nendmodule\n",
         "4: Unknown identifier \"b\" in the target of the assignment."},
        {"`default_nettype none\n`default_nettype wire\nmodule t;\n wire a;\n assign b = a;\nendmodule\n", ""},
        {"`default_nettype tri0\nmodule t;\nendmodule\n", "1: `default_nettype tri0 is not supported by this simulator"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(compileError(k.text), k.first) << k.text;
}

} // namespace
