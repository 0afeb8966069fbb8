// Back end B against the stand-in shell simulator on the example design:
// compiling, libraries, loading, breakpoints, running, stepping,
// inspecting, breaking an endless run through the break event, dumping,
// stopping and ending.
#include "ShellEndToEndFixture.h"
#include "output/OutputConventions.h"

namespace NHdl {
namespace {

TEST_F(ShellEndToEnd, AVersionMismatchIsReportedAndPasses)
{
    {
        const support::CEnvironmentGuard mismatch("ZEBSHELL_SIMULATOR_VERSION", "79.01");
        EXPECT_TRUE(shell.checkVersion());
    }
    EXPECT_EQ((std::vector<std::string>{"Detected incorrect versions", "Shell version = 78.25",
                                        "Simulator version = 79.01", "Compiler version = 78.25",
                                        "Virtual Simulator version = 78.25"}),
              accessor.output->texts(EWrite::Error));
}

TEST_F(ShellEndToEnd, CompilingMarksErrorsWithTheCompiledFileAndColoursSummaries)
{
    ASSERT_TRUE(shell.createLibrary("work"));
    ASSERT_TRUE(shell.setCurrentLibrary("work"));
    accessor.output->writes.clear();
    EXPECT_EQ(1, compile("util_pkg.vhd"));
    EXPECT_EQ(std::vector<std::string>{"-- Successfully completed syntax and semantics analysis of "
                                       + workspace.source("util_pkg.vhd")},
              accessor.output->texts(EWrite::Green));

    accessor.output->writes.clear();
    EXPECT_EQ(3, compile("broken.vhd"));
    const std::string broken = workspace.source("broken.vhd");
    std::vector<int> marked;
    for (const SWrite& w : accessor.output->writes) {
        const std::string head = "\"" + broken + "\",line ";
        if (w.kind != EWrite::Plain || w.text.compare(0, head.size(), head) != 0)
            continue;
        EXPECT_EQ(paneCompiler, w.pane);
        const int line = std::atoi(w.text.c_str() + head.size());
        marked.push_back(line);
        const std::string suffix = "<!#!><filepath>" + broken + "</filepath><fileline>" + std::to_string(line)
            + "</fileline><severity>3</severity>";
        ASSERT_GE(w.text.size(), suffix.size());
        EXPECT_EQ(suffix, w.text.substr(w.text.size() - suffix.size()));
    }
    // The unknown name, and the statement without its ";".
    EXPECT_EQ((std::vector<int>{workspace.lineOf("broken.vhd", "t <= a and b;"), workspace.lineOf("broken.vhd", "y <= t")}),
              marked);
    EXPECT_EQ(std::vector<std::string>{"-- Error found during syntax and semantics analysis of " + broken},
              accessor.output->texts(EWrite::Error));

    accessor.output->writes.clear();
    EXPECT_EQ(1, compile("util_pkg.vhd"));
    EXPECT_EQ(std::vector<std::string>{"-- Already done syntax and semantics analysis of "
                                       + workspace.source("util_pkg.vhd")},
              accessor.output->texts(EWrite::Green));
}

// A folder given as the file is not compiled, and nothing says it was.
TEST_F(ShellEndToEnd, AFolderIsNotCompiled)
{
    ASSERT_TRUE(shell.createLibrary("work"));
    ASSERT_TRUE(shell.setCurrentLibrary("work"));
    accessor.output->writes.clear();
    EXPECT_EQ(0, shell.compileFile(boost::make_shared<CFakeHdlFile>(workspace.directory())));
    EXPECT_TRUE(accessor.output->texts(EWrite::Green).empty());
}

TEST_F(ShellEndToEnd, AnUnknownTopCannotBeLoaded)
{
    compileDesign();
    SDesignTop design;
    design.topLevel = "nothing";
    EXPECT_FALSE(shell.startSimulation(design));
    EXPECT_FALSE(shell.isSimulationLoaded());
    EXPECT_EQ("", shell.breakEventName());
}

TEST_F(ShellEndToEnd, LoadOpensTheEventTheShellMade)
{
    load();
    EXPECT_TRUE(shell.isSimulationLoaded());
    const std::string name = shell.breakEventName();
    ASSERT_EQ(0u, name.find("TrelBreakEvent"));
    EXPECT_GT(std::atoi(name.c_str() + 14), 0);
    CNamedEvent seen;
    ASSERT_TRUE(seen.openExisting(name));
    // The shell made it, not signalled: our creation settings had no effect.
    EXPECT_FALSE(seen.isSignalled());
    const SCurrentTime time = shell.getCurrentTime();
    EXPECT_TRUE(time.valid);
    EXPECT_EQ("0", time.time);
}

TEST_F(ShellEndToEnd, BeforeALoadThereAreNoScopesAndNoValues)
{
    // The shell runs (it compiled the design), but nothing is loaded yet:
    // the hierarchy is empty rather than made of the shell's error words.
    compileDesign();
    EXPECT_TRUE(shell.getChildScopes("").empty());
    EXPECT_TRUE(shell.getChildScopes("top").empty());
    EXPECT_TRUE(shell.getScopeObjects("top").empty());
    EXPECT_FALSE(shell.getObjectValue("top:clk").valid);
}

TEST_F(ShellEndToEnd, BreakpointsAreDeletedByNumber)
{
    load();
    SFileLine place;
    place.line = incrementCallLine();
    place.file = workspace.source("counter.vhd");
    const SBreakpointInfo info = shell.setBreakpoint(place);
    ASSERT_TRUE(info.valid);
    EXPECT_EQ(place.line, info.line);
    EXPECT_EQ(place.file, info.file);
    EXPECT_TRUE(shell.deleteBreakpoint(info.number));
    EXPECT_FALSE(shell.deleteBreakpoint(info.number));
    // Without the breakpoint a run for a time ends at its limit.
    EXPECT_TRUE(shell.runFor("30 ns"));
    EXPECT_FALSE(shell.getStopLocation().valid);
    EXPECT_EQ("30", shell.getCurrentTime().time);
}

TEST_F(ShellEndToEnd, TheBreakEventEndsAnEndlessRun)
{
    load();
    bool broke = false;
    bool busy = false;
    bool refused = true;
    // Runs from the message loop while "run" waits for its reply; the
    // clock of the design never stops by itself.
    kvr::MessageLoop::post([&] {
        busy = shell.isBusy(false);
        refused = !shell.getObjectValue("top:clk").valid;
        broke = shell.breakRun();
    });
    ASSERT_TRUE(shell.run());
    EXPECT_TRUE(busy);
    EXPECT_TRUE(refused);
    EXPECT_TRUE(broke);
    EXPECT_FALSE(shell.isBusy(false));
    // The broken run names where it stopped, as "where" does.
    EXPECT_TRUE(shell.getStopLocation().valid);
    EXPECT_TRUE(shell.getCurrentLocation().valid);
    EXPECT_EQ(shell.getCurrentLocation().line, shell.getStopLocation().line);
    EXPECT_EQ(shell.getCurrentLocation().file, shell.getStopLocation().file);
    // The break was spent: the next run for a time runs to its end.
    const SCurrentTime before = shell.getCurrentTime();
    ASSERT_TRUE(before.valid);
    ASSERT_EQ("ns", before.unit);
    EXPECT_TRUE(shell.runFor("100 ns"));
    EXPECT_EQ(std::to_string(std::stoll(before.time) + 100), shell.getCurrentTime().time);
    EXPECT_FALSE(shell.breakRun());
}

TEST_F(ShellEndToEnd, ABreakLeftFromAnEarlierReplyDoesNotStopTheNextRun)
{
    load();
    ASSERT_TRUE(shell.runFor("10 ns"));
    CNamedEvent event;
    ASSERT_TRUE(event.openExisting(shell.breakEventName()));
    // Signalled while no run executes; the next reply spends it.
    ASSERT_TRUE(event.signal());
    EXPECT_TRUE(shell.getObjectValue("top:clk").valid);
    EXPECT_FALSE(event.isSignalled());
    EXPECT_TRUE(shell.runFor("20 ns"));
    EXPECT_EQ("30", shell.getCurrentTime().time);
}

TEST_F(ShellEndToEnd, ABreakGivenBeforeTheRunBeginsStopsIt)
{
    load();
    ASSERT_TRUE(shell.runFor("10 ns"));
    CNamedEvent event;
    ASSERT_TRUE(event.openExisting(shell.breakEventName()));
    // As when the break comes right after "run" was written and before the
    // shell began it: the run stops at the first statement it executes,
    // at the next clock edge.
    ASSERT_TRUE(event.signal());
    EXPECT_TRUE(shell.run());
    EXPECT_FALSE(event.isSignalled());
    EXPECT_TRUE(shell.getStopLocation().valid);
    EXPECT_EQ("15", shell.getCurrentTime().time);
    EXPECT_TRUE(shell.getCurrentLocation().valid);
}

TEST_F(ShellEndToEnd, DumpedSignalsReachTheVcdFile)
{
    load();
    EXPECT_TRUE(shell.traceSignals({"top:clk", "top:count1"}, "ignored").empty());
    ASSERT_TRUE(shell.runFor("30 ns"));
    const std::string vcd = workspace.read("zebshell.vcd");
    EXPECT_NE(std::string::npos, vcd.find("$var"));
    EXPECT_NE(std::string::npos, vcd.find(" clk "));
    EXPECT_NE(std::string::npos, vcd.find(" count1 "));
    EXPECT_NE(std::string::npos, vcd.find("#25"));
}

TEST_F(ShellEndToEnd, StopAndExitEndTheSimulationAndTheShell)
{
    load();
    const std::string name = shell.breakEventName();
    EXPECT_TRUE(shell.stopSimulation());
    EXPECT_FALSE(shell.isSimulationLoaded());
    EXPECT_FALSE(shell.getCurrentTime().valid);
    EXPECT_TRUE(shell.isRunning());
    EXPECT_TRUE(shell.exit());
    EXPECT_FALSE(shell.isRunning());
    // Nothing of the ended shell's event is left behind.
    CNamedEvent gone;
    EXPECT_FALSE(gone.openExisting(name));
}

} // namespace
} // namespace NHdl
