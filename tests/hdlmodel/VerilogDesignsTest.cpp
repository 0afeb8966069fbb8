// Verilog designs with self-checking testbenches, run through the model to
// the lines a simulator prints for them, and the expression rules they
// lean on: signedness, widths, shifts, %t, $monitor, $strobe, $write,
// named events, disable, $clog2 and $random.
#include "ModelWorkspace.h"

#include "substitutes/hdlmodel/Simulation.h"

#include <gtest/gtest.h>

using namespace hdlmodel;
using NHdl::test::messages;

namespace {

// Compiles Verilog sources in a model workspace, loads a top module, runs it and compares the
// collected text with the exact lines expected. One path takes whole designs from this folder and
// runs them without a time limit; the other wraps short module items into a module text and runs
// it for at most 1000 ns. Both return compile and load errors as text in place of the output, so a
// design that cannot run fails as a mismatch that carries its reason.
const std::string kDesigns = CSIM_DESIGNS;

// What a design printed when run to its end, or why it could not run.
std::string runToEnd(NHdl::test::ModelWorkspace& ws, const std::string& path, const std::string& top)
{
    const CompileOutcome c = ws.compile(path);
    if (!c.ok)
        return "compile: " + messages(c.diagnostics) + c.failure;
    std::vector<Diagnostic> errors;
    auto sim = ws.load(top, errors);
    if (!sim)
        return "load: " + messages(errors);
    NHdl::test::MessageCollector host;
    // The host has to be set before the run, since what it collects while the model runs is the
    // whole result.
    sim->setHost(&host);
    sim->run(kForever);
    return host.text();
}

TEST(VerilogDesigns, TestbenchesPrintWhatTheyCheck)
{
    struct Case {
        const char* file;
        const char* expected; // the whole output, one line each
    };
    // The texts are compared whole, blanks and empty lines included. In the first design one 8-bit
    // pattern reads as -3 signed and 253 unsigned: an arithmetic shift by one gives -2 for the
    // signed value, while the unsigned one gives 126, as the logical shift does for both.
    const Case cases[] = {
        {"verilog_signed_mac.v",
         "acc=-620 expected=-620\n"
         "s8>>>1=-2 u8>>>1=126 s8>>1=126\n"
         "s8<0:1 u8<0:0 mixed:0\n"
         "signed(u8)=-3 unsigned(s8)=253\n"
         "  -3|253|         -5\n"
         "PASS\n"},
        {"verilog_monitor.v",
         "                   0 q=x rst=1\n"
         "                5000 q=0 rst=1\n"
         "display q=0\n"
         "strobe q=0\n"
         "               12000 q=0 rst=0\n"
         "               15000 q=1 rst=0\n"
         "               25000 q=2 rst=0\n"
         "left the loop after 3 edges at 35000\n"
         "done seen at 35, width 4\n"},
        {"verilog_fifo.v", "full=1 empty=0\nfull=0 empty=1 at 190000\nPASS\n"},
        {"verilog_fsm_bcd.v", "hits=3 digit=2 seg=1101101\nPASS\n"},
        {"verilog_shift_lfsr.v", "rotl3=10110100 rotr1=01001011\n02 04 08 11 23 \n\nPASS\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.file);
        // The designs share the top name "tb", so a new workspace for each keeps their modules
        // apart.
        NHdl::test::ModelWorkspace ws;
        EXPECT_EQ(runToEnd(ws, kDesigns + "/" + k.file, "tb"), k.expected);
    }
}

// One initial block of a module "t" that $displays what it computes.
std::string displayed(const std::string& items)
{
    NHdl::test::ModelWorkspace ws;
    const std::string text = "`timescale 1ns/1ps\nmodule t;\n" + items + "\nendmodule\n";
    const CompileOutcome c = ws.compileText("t.v", text);
    if (!c.ok)
        return "compile: " + messages(c.diagnostics) + c.failure;
    std::vector<Diagnostic> errors;
    auto sim = ws.load("t", errors);
    if (!sim)
        return "load: " + messages(errors);
    NHdl::test::MessageCollector host;
    sim->setHost(&host);
    // The limit ends a case whose own end does not work, such as a forever loop that a disable
    // should leave.
    sim->run(1000 * kNs);
    return host.text();
}

TEST(VerilogDesigns, ExpressionsFollowWidthAndSignedness)
{
    struct Case {
        const char* what;
        const char* items;
        const char* expected;
    };
    // The 4-bit -3 is 1101. Widened as signed it becomes 11111101; added to an unsigned 1 it is
    // zero-extended first, so 13 + 1 gives 00001110. The target's width counts too: 15 + 1 keeps
    // its carry in five bits, but as a $display argument the sum stays four bits wide and wraps to
    // 0. In i < u the -1 turns into a huge unsigned number, hence 0. An 8-bit signed value needs
    // four columns for -128, so %d pads -3 with two blanks. Converting the real 7.5 to an integer
    // rounds to 8.
    const Case cases[] = {
        {"a signed operand widens with its sign",
         "reg signed [3:0] a = -3; reg [7:0] w; initial begin w = a; $display(\"%b\", w); end", "11111101\n"},
        {"an unsigned operand makes the sum unsigned",
         "reg signed [3:0] a = -3; reg [3:0] u = 1; reg [7:0] w; initial begin w = a + u; $display(\"%b\", w); end",
         "00001110\n"},
        {"signed plus signed stays signed",
         "reg signed [3:0] a = -3; reg signed [3:0] b = 1; reg [7:0] w; initial begin w = a + b; $display(\"%b\", w); end",
         "11111110\n"},
        {"integers compare signed", "integer i = -1; initial $display(\"%0d\", i < 0);", "1\n"},
        {"an unsigned vector makes a compare unsigned",
         "integer i = -1; reg [3:0] u = 2; initial $display(\"%0d\", i < u);", "0\n"},
        {"$signed turns the compare signed",
         "reg [3:0] u = 4'b1111; initial $display(\"%0d %0d\", u < 1, $signed(u) < 1);", "0 1\n"},
        {"arithmetic shift keeps the sign of a signed operand",
         "reg signed [7:0] s = -16; reg [7:0] u = 8'hF0; initial $display(\"%0d %0d %0d\", s >>> 2, u >>> 2, s >> 2);",
         "-4 60 60\n"},
        {"a sum keeps its carry in a wider target",
         "reg [3:0] a = 15, b = 1; reg [4:0] s; initial begin s = a + b; $display(\"%0d %0d\", s, a + b); end",
         "16 0\n"},
        {"an unsized number makes the sum 32 bits wide",
         "reg [3:0] a = 15; initial $display(\"%0d\", a + 1);", "16\n"},
        {"signed numbers with a base",
         "reg signed [7:0] s; initial begin s = -8'sd5; $display(\"%0d %0d\", s, 8'sd3 * -2); end", "-5 -6\n"},
        {"x in an operand makes arithmetic x and == unknown",
         "reg [3:0] a; initial $display(\"%b %b %b %b\", a + 1'b1, a == 4'd0, a === 4'bxxxx, a !== 4'd0);",
         "xxxx x 1 1\n"},
        {"signed division truncates toward zero",
         "integer a = -7; initial $display(\"%0d %0d %0d\", a / 2, a % 2, 7 / 0);", "-3 -1 x\n"},
        {"%d pads a signed vector for its sign", "reg signed [7:0] s = -3; initial $display(\"[%d]\", s);",
         "[  -3]\n"},
        {"a signed function result",
         "function signed [7:0] neg(input signed [7:0] v); neg = -v; endfunction\n"
         "integer r; initial begin r = neg(8'sd9); $display(\"%0d\", r); end",
         "-9\n"},
        {"recursive automatic functions",
         "function automatic integer fact(input integer n); fact = n <= 1 ? 1 : n * fact(n - 1); endfunction\n"
         "initial $display(\"%0d\", fact(6));",
         "720\n"},
        {"$clog2 sizes an address", "localparam A = $clog2(16), B = $clog2(17), C = $clog2(1);\n"
                                    "initial $display(\"%0d %0d %0d\", A, B, C);",
         "4 5 0\n"},
        {"real variables and arithmetic",
         "real r; integer i; initial begin r = 2.5; r = r * 3; i = r; $display(\"%0d %0d\", i, r > 7.0); end",
         "8 1\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(displayed(k.items), k.expected);
    }
}

TEST(VerilogDesigns, TimesAndDeferredDisplays)
{
    struct Case {
        const char* what;
        const char* items;
        const char* expected;
    };
    // $strobe waits until the non-blocking update is done and prints 5, where $display still sees
    // 0. $monitor joins the changes of one step, so q = 1 and q = 2 give one line, and the passing
    // of $time alone gives none at 2000. $monitoron prints at once, which is why q=1 appears
    // before q=0. The seed is an in-out argument of $random, so both seeds must have moved away
    // from 5 to the same new value.
    const Case cases[] = {
        {"%t takes 20 columns, %0t none", "initial begin #7 $display(\"[%t] [%0t]\", $time, $time); end",
         "[                7000] [7000]\n"},
        {"$strobe prints the values at the end of the step",
         "reg [3:0] q = 0; initial begin #2 q <= 5; $strobe(\"strobe %0d\", q); $display(\"display %0d\", q); end",
         "display 0\nstrobe 5\n"},
        {"$monitor prints once a step, when an argument changed",
         "reg [3:0] q = 0; initial begin $monitor(\"%0t q=%0d\", $time, q); #1 q = 1; q = 2; #1 q = 2; #1 q = 3; end",
         "0 q=0\n1000 q=2\n3000 q=3\n"},
        {"$monitoroff silences it",
         "reg q = 0; initial begin $monitor(\"q=%b\", q); #1 $monitoroff; q = 1; #1 $monitoron; #1 q = 0; end",
         "q=0\nq=1\nq=0\n"},
        {"$write continues the line",
         "initial begin $write(\"a\"); $write(\"b%0d\", 1); $display(\"c\"); $write(\"d\\n\"); end", "ab1c\nd\n"},
        {"a named event wakes its waiter",
         "event go; initial begin #3 -> go; end initial begin @(go) $display(\"go at %0t\", $time); end", "go at 3000\n"},
        {"disable leaves the named block",
         "integer n = 0; initial begin begin : scan forever begin #1 n = n + 1; if (n == 4) disable scan; end end "
         "$display(\"n=%0d at %0t\", n, $time); end",
         "n=4 at 4000\n"},
        {"$random with a seed repeats its sequence",
         "integer s1 = 5, s2 = 5, a, b; initial begin a = $random(s1); b = $random(s2); $display(\"%0d\", a == b && s1 == s2 && s1 != 5); end",
         "1\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(displayed(k.items), k.expected);
    }
}

} // namespace
