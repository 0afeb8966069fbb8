// Verilog testbench staples: fork ... join and disable of a fork,
// $readmemh/$readmemb, $stop as a break the run goes on from, $finish(n),
// the resolution a `timescale precision gives a load, $timeformat, real
// formats and $realtime; and whole designs with self-checking testbenches.
#include "ModelWorkspace.h"

#include "substitutes/hdlmodel/Simulation.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace hdlmodel;
using NHdl::test::messages;

namespace {

// CSIM_DESIGNS must be a string macro set by the build. The design tests use it as a path prefix
// and also as the working directory, so it names a folder and carries no trailing slash.
const std::string kDesigns = CSIM_DESIGNS;

// A host that keeps the messages and every stop, and goes on after each.
class StopRecorder : public NHdl::test::MessageCollector {
public:
    // One entry per stop. messagesBefore holds how many messages had arrived when the stop came,
    // so a test can prove the order of a stop and an output; "at" is -1 when no simulation was
    // attached.
    struct Seen {
        StopReason reason;
        int line;
        Time at;
        std::size_t messagesBefore;
    };
    std::vector<Seen> stops;
    // Not owned. DesignRun sets it once the load has succeeded; until then a stop can be recorded,
    // but without its time.
    Simulation* sim = nullptr;
    // A default Resume lets the run carry on, so toEnd() returns the whole output even when the
    // run stopped on the way.
    Resume onStop(const StopEvent& e) override
    {
        stops.push_back(Seen{e.reason, e.line, sim ? sim->now() : -1, messages.size()});
        return Resume{};
    }
};

// Compiles one module text as t.v and loads the top "t".
struct DesignRun {
    // Declared ahead of sim and therefore destroyed after it, so the library map the simulation
    // was loaded from lives at least as long as the simulation.
    NHdl::test::ModelWorkspace ws;
    std::unique_ptr<Simulation> sim;
    StopRecorder host;
    // Holds the reason when the compile or the load went wrong, and stays empty otherwise. toEnd()
    // hands it back in place of the output, so a failed comparison prints the cause.
    std::string failure;
    // Keeps the value Failed until toEnd() has really run a simulation, so a design that did not
    // load cannot pass for one that ended normally.
    RunEnd end = RunEnd::Failed;

    // A resolution of 0 means none is given, and the load then picks one from the design. After a
    // failed compile or load sim stays null, so a test must check it before use.
    explicit DesignRun(const std::string& text, Time resolution = 0)
    {
        const CompileOutcome c = ws.compileText("t.v", text);
        if (!c.ok) {
            failure = "compile: " + messages(c.diagnostics) + c.failure;
            return;
        }
        LoadOptions o;
        o.top = "t";
        o.resolution = resolution;
        std::vector<Diagnostic> errors;
        sim = Simulation::load(ws.map(), o, errors);
        if (!sim) {
            failure = "load: " + messages(errors);
            return;
        }
        // The recorder gets its pointer before the first run, because onStop() reads the current
        // time through it.
        host.sim = sim.get();
        sim->setHost(&host);
    }
    // Runs up to the limit, by default until the design ends by itself, keeps the way it ended in
    // "end" and returns all message texts. Without a simulation it returns the failure text and
    // leaves "end" as it was.
    std::string toEnd(Time limit = kForever)
    {
        if (!sim)
            return failure;
        end = sim->run(limit);
        return host.text();
    }
};

std::string module(const std::string& scale, const std::string& items)
{
    return "`timescale " + scale + "\nmodule t;\n" + items + "\nendmodule\n";
}

// The first error of a compile, as "<line>: <message>"; empty when it compiles.
std::string compileError(const std::string& text)
{
    NHdl::test::ModelWorkspace ws;
    const CompileOutcome c = ws.compileText("t.v", text);
    // Diagnostics that are not errors are passed over. When the compile fails without an error
    // among its diagnostics, the general failure text comes back, with no line in front.
    for (const Diagnostic& d : c.diagnostics)
        if (d.error)
            return std::to_string(d.line) + ": " + d.message;
    return c.ok ? std::string() : c.failure;
}

TEST(VerilogFork, BranchesStartTogetherAndJoinWaitsForAll)
{
    struct Case {
        const char* what;
        const char* items;
        const char* expected;
    };
    // Each expected text is the whole output, so it fixes order and time together. In the loop
    // case one pass lasts as long as its longer branch, 2 ns, so three passes end at 6 with x=3
    // and y=30. In the named fork the disable comes at 3, drops the branch waiting for 10, and the
    // later #20 ends at 23. In the clocked case the first branch prints q as 0 because the update
    // of q comes later in the same step; 1 ns on it is 1.
    const Case cases[] = {
        {"the join waits for the longest branch",
         "initial begin fork #5 $display(\"a %0t\", $time); #2 $display(\"b %0t\", $time); join "
         "$display(\"joined %0t\", $time); end",
         "b 2\na 5\njoined 5\n"},
        {"a branch is a whole sequence",
         "initial begin fork begin #1 $display(\"x1\"); #3 $display(\"x4\"); end begin #2 $display(\"y2\"); end join "
         "$display(\"at %0t\", $time); end",
         "x1\ny2\nx4\nat 4\n"},
        {"branches without delays end the fork at once",
         "integer a = 0, b = 0; initial begin fork a = 1; b = 2; join $display(\"%0d at %0t\", a + b, $time); end",
         "3 at 0\n"},
        {"a fork in a task sees the task's arguments",
         "task pulse(input integer n); fork #n $display(\"n=%0d at %0t\", n, $time); #1 $display(\"one\"); join endtask "
         "initial begin pulse(3); $display(\"back at %0t\", $time); end",
         "one\nn=3 at 3\nback at 3\n"},
        {"forks nest",
         "initial begin fork begin fork #1 $display(\"i1\"); #3 $display(\"i3\"); join $display(\"inner done %0t\", $time); end "
         "#2 $display(\"o2\"); join $display(\"outer done %0t\", $time); end",
         "i1\no2\ni3\ninner done 3\nouter done 3\n"},
        {"a fork in a loop runs every time",
         "integer x = 0, y = 0; initial begin repeat (3) fork #1 x = x + 1; #2 y = y + 10; join "
         "$display(\"x=%0d y=%0d at %0t\", x, y, $time); end",
         "x=3 y=30 at 6\n"},
        {"branches see the values before the non-blocking updates of the step",
         "reg clk = 0; reg [3:0] q = 0; always #5 clk = ~clk; always @(posedge clk) q <= q + 1; "
         "initial begin @(posedge clk); fork $display(\"seen %0d\", q); #1 $display(\"later %0d\", q); join $finish; end",
         "seen 0\nlater 1\n"},
        {"a named fork ends when a branch disables it",
         "initial begin fork : watch begin #3 $display(\"done\"); disable watch; end begin #10 $display(\"timeout\"); end join "
         "$display(\"after %0t\", $time); #20 $display(\"end %0t\", $time); end",
         "done\nafter 3\nend 23\n"},
        {"a branch that disables its fork at once stops the branches after it",
         "initial begin fork : f disable f; $display(\"never\"); join $display(\"went on at %0t\", $time); end",
         "went on at 0\n"},
        {"another process disables a named fork",
         "initial begin fork : f #10 $display(\"late\"); #12 $display(\"later\"); join $display(\"left at %0t\", $time); end "
         "initial #4 disable f;",
         "left at 4\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        DesignRun r(module("1ns/1ns", k.items));
        EXPECT_EQ(r.toEnd(), k.expected);
    }
}

TEST(VerilogFork, SystemVerilogEndingsAndMissingJoinAreRefused)
{
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"module t;\n initial fork #1; join_none\nendmodule\n", "2: SystemVerilog join_none is not supported by this simulator"},
        {"module t;\n initial fork #1;\nendmodule\n", "3: Missing \"join\" of the fork begun at line 2."},
        {"module t;\n initial fork : f #1; join\nendmodule\n", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        EXPECT_EQ(compileError(k.text), k.message);
    }
}

TEST(VerilogFork, AStopInABranchShowsTheBranch)
{
    DesignRun r(module("1ns/1ns", "reg a = 0;\ninitial fork\n #2 a = 1;\n #1 $display(\"b\");\njoin\n"));
    ASSERT_TRUE(r.sim) << r.failure;
    std::string error;
    // A positive result is the sign of success here; otherwise the error text tells why the
    // breakpoint was refused, and the test ends before it runs.
    ASSERT_GT(r.sim->addBreakpoint("t.v", 4, &error), 0) << error;
    r.toEnd();
    ASSERT_EQ(r.host.stops.size(), 1u);
    // the branch's first statement, its delay, begins with the fork
    EXPECT_EQ(r.host.stops[0].line, 4);
    EXPECT_EQ(r.host.stops[0].at, 0);
    // The stop comes at time 0 and "b" is printed at 1 ns, so no message may precede it. The two
    // checks after this one show that both branches still finished once the run went on: "b" was
    // printed and "a" got its 1 at 2 ns.
    EXPECT_EQ(r.host.stops[0].messagesBefore, 0u);
    EXPECT_EQ(r.host.text(), "b\n");
    EXPECT_EQ(NHdl::test::valueOf(*r.sim, "/t/a"), "1");
}

// A file name as a Verilog string holds it: a backslash there starts an
// escape, and Windows takes the forward slash too.
std::string forwardSlashes(std::string path)
{
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

// A memory file beside the design, read by an absolute name.
struct MemCase {
    const char* what;
    const char* task;    // $readmemh or $readmemb
    const char* data;    // the file's text
    const char* range;   // ", 4, 5" or empty
    const char* printed; // mem[0..7] as %h/%b prints them, blank-separated
};

TEST(VerilogReadmem, FilesFillTheMemory)
{
    // In the jump case aa and bb go to 2 and 3, then "@0" moves back and 11 goes to 0; address 1
    // is never written and stays xx. With the range 3, 1 the words 01 02 03 go to 3, 2 and 1. A
    // digit whose four bits mix known values and x prints as a capital X, so 0000000x shows as 0X.
    const MemCase cases[] = {
        {"words, comments and underscores", "$readmemh", "// head\n0a 1_F /* two\nlines */ ff\n", "",
         "0a 1f ff xx xx xx xx xx"},
        {"@addresses jump", "$readmemh", "@2 aa bb\n@0 11\n", "", "11 xx aa bb xx xx xx xx"},
        {"x and z digits", "$readmemh", "x z 1x Z3\n", "", "xx zz 1x z3 xx xx xx xx"},
        {"short words fill from the right", "$readmemh", "1 2f\n", "", "01 2f xx xx xx xx xx xx"},
        {"binary words", "$readmemb", "1010_0101\n0000000x // last\n", "", "a5 0X xx xx xx xx xx xx"},
        {"a start and an end address", "$readmemh", "01 02\n", ", 4, 5", "xx xx xx xx 01 02 xx xx"},
        {"a start address alone goes up to the end", "$readmemh", "01 02\n", ", 6", "xx xx xx xx xx xx 01 02"},
        {"an end before the start loads downwards", "$readmemh", "01 02 03\n", ", 3, 1", "xx 03 02 01 xx xx xx xx"},
    };
    for (const MemCase& k : cases) {
        SCOPED_TRACE(k.what);
        // The memory file is opened while the design runs, not when it compiles, so the folder has
        // to last until toEnd() is done. A new one for each case keeps the data apart.
        NHdl::support::CScratchFolder data;
        data.write("m.mem", k.data);
        // Each word is written with a blank after it and the empty $display ends the line, which
        // is why the comparison below adds " \n" to the expected words.
        const std::string items = std::string("reg [7:0] mem [0:7]; integer i;\ninitial begin ") + k.task + "(\""
            + forwardSlashes(data.file("m.mem")) + "\", mem" + k.range + "); for (i = 0; i < 8; i = i + 1) $write(\"%h \", mem[i]); "
            + "$display(\"\"); end";
        DesignRun r(module("1ns/1ns", items));
        std::string out = r.toEnd();
        ASSERT_FALSE(out.empty()) << r.failure;
        EXPECT_EQ(out, std::string(k.printed) + " \n");
    }
}

TEST(VerilogReadmem, ProblemsAreWarningsAndTheRunGoesOn)
{
    struct Case {
        const char* what;
        const char* data; // null: no file
        const char* range;
        const char* warning; // the start of the warning
        const char* printed; // mem[0] mem[1]
    };
    // Loading is not undone by a problem: in "12 g7" the 12 is already in mem[0] when the bad word
    // is met, and a range of 0 to 3 with one word still stores that word. Address 9 lies past the
    // last one, 7, so nothing is stored.
    const Case cases[] = {
        {"a missing file", nullptr, "", "$readmemh: cannot open the file \"", "xx xx"},
        {"a word that is not hex", "12 g7\n", "", "$readmemh: a malformed word \"g7\" in line 1", "12 xx"},
        {"fewer words than the addresses given", "12\n", ", 0, 3", "$readmemh: the file \"", "12 xx"},
        {"an address outside the memory", "12\n", ", 9", "$readmemh: the address 9 is outside the memory \"mem\".", "xx xx"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        NHdl::support::CScratchFolder data;
        // A null text leaves the folder empty, while the design still names m.mem, which gives the
        // missing file case.
        if (k.data)
            data.write("m.mem", k.data);
        DesignRun r(module("1ns/1ns", std::string("reg [7:0] mem [0:7];\ninitial begin $readmemh(\"") + forwardSlashes(data.file("m.mem"))
                                    + "\", mem" + k.range + "); $display(\"%h %h\", mem[0], mem[1]); end"));
        r.toEnd();
        // Exactly the warning and then the $display output: a second warning, or a run cut short
        // by the problem, would change the count.
        ASSERT_EQ(r.host.messages.size(), 2u) << r.failure << r.host.text();
        EXPECT_EQ(r.host.messages[0].severity, Severity::Warning);
        // rfind with position 0 is a test for the start of the text. Only the start is compared
        // because some warnings go on with the path of the scratch folder, which differs from run
        // to run.
        EXPECT_EQ(r.host.messages[0].text.rfind(k.warning, 0), 0u) << r.host.messages[0].text;
        EXPECT_EQ(r.host.messages[0].line, 4);
        EXPECT_EQ(r.host.messages[1].text, k.printed);
        EXPECT_EQ(r.end, RunEnd::NoMoreEvents);
    }
}

TEST(VerilogReadmem, ARelativeNameIsFoundInTheWorkingDirectory)
{
    NHdl::support::CScratchFolder data;
    data.write("rel.hex", "c3 3c\n");
    // The working directory belongs to the whole process, so it is saved here and put back before
    // the result is checked. The run must lie between the two changes, since $readmemh looks up
    // the name only when it executes.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(data.path());
    DesignRun r(module("1ns/1ns", "reg [7:0] mem [0:1];\ninitial begin $readmemh(\"rel.hex\", mem); $display(\"%h %h\", mem[0], mem[1]); end"));
    const std::string out = r.toEnd();
    std::filesystem::current_path(before);
    EXPECT_EQ(out, "c3 3c\n");
}

TEST(VerilogStop, StopBreaksAtTheNextStatementAndTheRunGoesOn)
{
    // line 3: $stop; line 4: the statement it stops at
    DesignRun r(module("1ns/1ns", "initial begin\n #5 $stop;\n $display(\"after %0t\", $time);\n #5 $display(\"end %0t\", $time);\nend"));
    ASSERT_TRUE(r.sim) << r.failure;
    EXPECT_EQ(r.toEnd(), "after 5\nend 10\n");
    ASSERT_EQ(r.host.stops.size(), 1u);
    EXPECT_EQ(r.host.stops[0].reason, StopReason::Interrupt);
    EXPECT_EQ(r.host.stops[0].line, 5);
    EXPECT_EQ(r.host.stops[0].at, 5 * kNs);
    // The stop comes ahead of the statement it names, so "after 5" is not yet printed; the full
    // output above shows that this statement ran once the host resumed.
    EXPECT_EQ(r.host.stops[0].messagesBefore, 0u);
    EXPECT_EQ(r.end, RunEnd::NoMoreEvents);
}

TEST(VerilogStop, FinishWithItsArgumentEndsTheRun)
{
    struct Case {
        const char* call;
    };
    // The argument changes neither the end nor the output. The statement after the call must not
    // run, and the process waiting for 20 ns must not wake, so the time stays at 7 ns.
    const Case cases[] = {{"$finish;"}, {"$finish(0);"}, {"$finish(1);"}, {"$finish(2);"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.call);
        DesignRun r(module("1ns/1ns", std::string("initial begin #7 ") + k.call + " $display(\"never\"); end initial #20 $display(\"late\");"));
        EXPECT_EQ(r.toEnd(), "");
        EXPECT_EQ(r.end, RunEnd::Finished);
        EXPECT_EQ(r.sim ? r.sim->now() : -1, 7 * kNs);
    }
}

TEST(VerilogTime, ResolutionComesFromTheFinestPrecision)
{
    struct Case {
        const char* what;
        std::string text;
        Time given; // 0: none
        Time expected;
    };
    // The third text is written out because module() gives just one timescale: its precisions are
    // 10 ps and 100 fs, and the finer one decides for the whole design. In the last case a given 1
    // ns overrides the 1 ps of the source.
    const Case cases[] = {
        {"1ns/1ps runs in ps", module("1ns/1ps", "initial #1;"), 0, kPs},
        {"1ns/1ns runs in ns", module("1ns/1ns", "initial #1;"), 0, kNs},
        {"the finest of two modules", "`timescale 1ns/10ps\nmodule u; endmodule\n`timescale 1us/100fs\nmodule t; u u1(); endmodule\n",
         0, 100 * kFs},
        {"no timescale: 1 ns", "module t; initial #1; endmodule\n", 0, kNs},
        {"a resolution given wins", module("1ns/1ps", "initial #1;"), kNs, kNs},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        DesignRun r(k.text, k.given);
        ASSERT_TRUE(r.sim) << r.failure;
        EXPECT_EQ(r.sim->resolution(), k.expected);
    }
}

TEST(VerilogTime, VhdlDesignsKeepNanoseconds)
{
    NHdl::test::ModelWorkspace ws;
    ASSERT_TRUE(ws.compileText("e.vhd", "entity e is end entity;\narchitecture a of e is begin end architecture;\n").ok);
    auto sim = ws.load("e");
    ASSERT_TRUE(sim);
    EXPECT_EQ(sim->resolution(), kNs);
}

TEST(VerilogTime, FractionalDelaysRealTimeAndFormats)
{
    struct Case {
        const char* what;
        const char* scale;
        const char* items;
        const char* expected;
    };
    // At 1ns/1ps a delay of 2.5 is 2500 ps; %t prints that count in a field of 20, while $time
    // rounds it to 3. At 1ns/1ns the delay itself becomes 3. With $timeformat, 1.25 and " ns" take
    // seven characters and are filled to the width of 10; %0t drops the filling, and shows 1.00
    // because $time had already rounded 1.25 to 1.
    const Case cases[] = {
        {"#2.5 at 1ns/1ps waits 2.5 ns", "1ns/1ps",
         "initial begin #2.5 $display(\"%t|%0d|%f\", $realtime, $time, $realtime); end",
         "                2500|3|2.500000\n"},
        {"#2.5 at 1ns/1ns rounds to the precision", "1ns/1ns", "initial begin #2.5 $display(\"%0t %0d\", $realtime, $time); end",
         "3 3\n"},
        {"$timeformat sets units, decimals, suffix and width", "1ns/1ps",
         "initial begin $timeformat(-9, 2, \" ns\", 10); #1.25 $display(\"[%t]\", $realtime); $display(\"[%0t]\", $time); end",
         "[   1.25 ns]\n[1.00 ns]\n"},
        {"$timeformat in ps without suffix", "1ns/1ps",
         "initial begin $timeformat(-12, 0, \"\", 0); #3 $display(\"[%t]\", $time); end", "[3000]\n"},
        {"%f %e %g with widths and decimals", "1ns/1ns",
         "real r = 1234.5; initial $display(\"%f|%.2f|%10.3f|%e|%.1e|%g|%g\", r, r, r, r, r, r, 0.0001);",
         "1234.500000|1234.50|  1234.500|1.234500e+03|1.2e+03|1234.5|0.0001\n"},
        {"%f of an integer", "1ns/1ns", "integer i = 3; initial $display(\"%.1f\", i);", "3.0\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        DesignRun r(module(k.scale, k.items));
        EXPECT_EQ(r.toEnd(), k.expected);
    }
}

TEST(VerilogTestbenchDesigns, TestbenchesPrintWhatTheyCheck)
{
    struct Case {
        const char* file;
        const char* expected; // the whole output, one line each
    };
    const Case cases[] = {
        {"verilog_uart.v", "received 55 at 425000\nreceived a3 at 835000\nreceived 0f at 1245000\nPASS\n"},
        {"verilog_debounce.v", "after the first press: clean=0 presses=1 at 495000\npresses=2\nPASS\n"},
        {"verilog_pwm.v", "duty=0 at 0\nduty=3 at 1276\nduty=6 at 2476\nperiod 40.0 ns\nPASS\n"},
        {"verilog_regfile.v",
         "r0 00000000\nr1 00000001\nr2 deadbeef\nr3 xxxxxxxx\nr4 xxxxxxxx\nr5 xxxxxxxx\nr6 12345678\nr7 cafef00d\nPASS\n"},
        {"verilog_bus.v",
         "read 5a at 110000\nguarded read a5, timeouts 0 at 140000\ntimeouts 1 at 190000\na=77 b=77 at 270000\nPASS\n"},
    };
    // the register file reads its data file from the working directory
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(kDesigns);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.file);
        // Every design has a top called "tb", so each gets a workspace of its own; in a shared one
        // the later "tb" would meet the earlier one.
        NHdl::test::ModelWorkspace ws;
        const CompileOutcome c = ws.compile(kDesigns + "/" + k.file);
        ASSERT_TRUE(c.ok) << messages(c.diagnostics) << c.failure;
        auto sim = ws.load("tb");
        ASSERT_TRUE(sim);
        NHdl::test::MessageCollector host;
        sim->setHost(&host);
        // With no time limit, Finished means that the testbench reached its own $finish. A
        // testbench that merely ran out of events would end with another result and fail here,
        // even with the right output.
        EXPECT_EQ(sim->run(kForever), RunEnd::Finished);
        EXPECT_EQ(host.text(), k.expected);
    }
    std::filesystem::current_path(before);
}

} // namespace
