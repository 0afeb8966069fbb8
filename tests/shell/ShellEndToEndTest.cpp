// Back end B against the stand-in shell simulator on the example design:
// compiling, libraries, loading, breakpoints, running, stepping,
// inspecting, breaking an endless run through the break event, dumping,
// stopping and ending.

#include "FakeAccessor.h"
#include "StandInWorkspace.h"

#include "backends/shell/NamedEvent.h"
#include "backends/shell/ShellProcess.h"
#include "host/MessageLoop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

namespace NHdl {
namespace {

using namespace testing_shell;

struct ShellEndToEnd : ::testing::Test {
    ShellEndToEnd()
        : shell(&accessor, settings(workspace.directory()))
    {
    }

    ~ShellEndToEnd() override { shell.exit(); }

    static SSimulatorSettings settings(const std::string& directory)
    {
        SSimulatorSettings s;
        s.kind = 1;
        s.workingDirectory = directory;
        return s;
    }

    int compile(const std::string& name)
    {
        return shell.compileFile(boost::make_shared<CFakeHdlFile>(workspace.source(name)));
    }

    void compileDesign()
    {
        ASSERT_TRUE(shell.createLibrary("work"));
        ASSERT_TRUE(shell.setCurrentLibrary("work"));
        for (const char* name : {"util_pkg.vhd", "counter.vhd", "blink.v", "top.vhd"})
            ASSERT_EQ(1, compile(name)) << name;
    }

    // The example design compiled into a fresh library "work" and loaded.
    void load()
    {
        compileDesign();
        SDesignTop design;
        design.library = "work";
        design.topLevel = "top";
        ASSERT_TRUE(shell.startSimulation(design));
        accessor.output->writes.clear();
    }

    int incrementCallLine() const { return workspace.lineOf("counter.vhd", "next_value := increment(value);"); }

    // Runs to the first call of increment in a counter.
    SSourceLocation runToIncrementCall()
    {
        SFileLine place;
        place.line = incrementCallLine();
        place.file = workspace.source("counter.vhd");
        EXPECT_TRUE(shell.setBreakpoint(place).valid);
        EXPECT_TRUE(shell.run());
        return shell.getStopLocation();
    }

    CStandInWorkspace workspace;
    CFakeAccessor accessor;
    CShellProcess shell;
};

TEST_F(ShellEndToEnd, VersionsOfTheStandInMatch)
{
    EXPECT_TRUE(shell.checkVersion());
    EXPECT_TRUE(accessor.output->writes.empty());
    EXPECT_EQ(workspace.directory(), shell.getWorkingDirectory());
}

TEST_F(ShellEndToEnd, AVersionMismatchIsReportedAndPasses)
{
    ::setenv("ZEBSHELL_SIMULATOR_VERSION", "79.01", 1);
    EXPECT_TRUE(shell.checkVersion());
    ::unsetenv("ZEBSHELL_SIMULATOR_VERSION");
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
        EXPECT_EQ(0, w.pane);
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

TEST_F(ShellEndToEnd, LibrariesMappingsAndUnits)
{
    ASSERT_TRUE(shell.createLibrary("other"));
    compileDesign();
    ASSERT_TRUE(shell.mapLibrary("gone", "nowhere/gone"));
    EXPECT_EQ("work", shell.getCurrentLibrary());

    const boost::shared_ptr<std::vector<SMapping> > mappings = shell.getLibraryMappings();
    ASSERT_TRUE(mappings);
    std::vector<std::string> names;
    for (const SMapping& m : *mappings) {
        names.push_back(m.name);
        EXPECT_EQ(m.name == "work", m.isWork) << m.name;
        EXPECT_EQ(m.name == "std" || m.name == "ieee", m.isStandard) << m.name;
    }
    // The warning about "gone" stands between the mappings and the alias.
    EXPECT_EQ((std::vector<std::string>{"other", "work", "gone", "std", "ieee"}), names);

    const std::vector<SLibraryUnit> units = shell.getLibraryUnits("work");
    std::vector<std::pair<std::string, EUnitKind> > listed;
    for (const SLibraryUnit& u : units)
        listed.push_back({u.name, u.kind});
    EXPECT_EQ((std::vector<std::pair<std::string, EUnitKind> >{
                  {"util_pkg", ukPackage}, {"counter", ukEntity}, {"blink", ukEntity}, {"top", ukEntity}}),
              listed);
    ASSERT_EQ(4u, units.size());
    EXPECT_EQ(std::vector<std::string>{"util_pkg"}, units[0].secondaryUnits);
    EXPECT_EQ(std::vector<std::string>{"rtl"}, units[1].secondaryUnits);

    const SLibraryUnitInfo info = shell.getLibraryUnitInfo("counter", "rtl", "work");
    EXPECT_TRUE(info.valid);
    EXPECT_EQ(workspace.source("counter.vhd"), info.file);
    EXPECT_EQ(workspace.lineOf("counter.vhd", "architecture rtl of counter"), info.line);
    const SLibraryUnitInfo package = shell.getLibraryUnitInfo("util_pkg", "", "work");
    EXPECT_TRUE(package.valid);
    EXPECT_EQ(workspace.lineOf("util_pkg.vhd", "package util_pkg is"), package.line);
    EXPECT_FALSE(shell.getLibraryUnitInfo("nothing", "", "work").valid);

    // Removing the mapping keeps the folder; deleting removes the library.
    EXPECT_TRUE(shell.removeLibrary("other"));
    EXPECT_TRUE(workspace.exists("other"));
    EXPECT_TRUE(shell.createLibrary("other"));
    EXPECT_TRUE(shell.deleteLibrary("other"));
    EXPECT_FALSE(workspace.exists("other"));
    names.clear();
    const boost::shared_ptr<std::vector<SMapping> > after = shell.getLibraryMappings();
    for (const SMapping& m : *after)
        names.push_back(m.name);
    EXPECT_EQ((std::vector<std::string>{"work", "gone", "std", "ieee"}), names);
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

TEST_F(ShellEndToEnd, RunToABreakpointThenStepAndInspect)
{
    load();
    const SSourceLocation stop = runToIncrementCall();
    ASSERT_TRUE(stop.valid);
    EXPECT_EQ(workspace.source("counter.vhd"), stop.file);
    EXPECT_EQ(incrementCallLine(), stop.line);
    // The first rising edge after the reset.
    EXPECT_EQ("15", shell.getCurrentTime().time);
    EXPECT_EQ("ns", shell.getCurrentTime().unit);

    const SSourceLocation here = shell.getCurrentLocation();
    EXPECT_TRUE(here.valid);
    EXPECT_EQ(incrementCallLine(), here.line);
    const std::vector<SBoolStrIntStr> stack = shell.getCallStack();
    ASSERT_EQ(1u, stack.size());
    EXPECT_EQ("top:u1:p_count", stack[0].scope);

    const std::vector<SObject> objects = shell.getScopeObjects("top:u1");
    std::vector<std::pair<std::string, EObjectKind> > seen;
    for (const SObject& o : objects)
        seen.push_back({o.name, o.kind});
    EXPECT_EQ((std::vector<std::pair<std::string, EObjectKind> >{{"top:u1:width", okGeneric},
                                                                  {"top:u1:clk", okPort},
                                                                  {"top:u1:rst", okPort},
                                                                  {"top:u1:en", okPort},
                                                                  {"top:u1:count", okPort},
                                                                  {"top:u1:value", okSignal}}),
              seen);

    EXPECT_EQ(std::vector<std::string>{"top"}, shell.getChildScopes(""));
    EXPECT_EQ((std::vector<std::string>{"top:u1", "top:u2", "top:u3", "top:p_check"}), shell.getChildScopes("top"));
    EXPECT_TRUE(shell.getChildScopes("top:p_check").empty());

    const SObjectValue clk = shell.getObjectValue("top:clk");
    EXPECT_TRUE(clk.valid);
    EXPECT_EQ("'1'", clk.text);
    EXPECT_EQ("\"0000\"", shell.getObjectValue("top:count1").text);
    EXPECT_FALSE(shell.getObjectValue("top:nothing").valid);

    const SObjectType type = shell.getObjectType("top:count1");
    EXPECT_TRUE(type.valid);
    EXPECT_EQ("signal", type.kind);
    EXPECT_EQ("unsigned(3 downto 0)", type.type);

    const SLibraryUnitInfo declaration = shell.getObjectDeclaration("top:u1:count");
    EXPECT_TRUE(declaration.valid);
    EXPECT_EQ(workspace.source("counter.vhd"), declaration.file);
    EXPECT_EQ(workspace.lineOf("counter.vhd", "count : out"), declaration.line);
    EXPECT_EQ("unsigned", declaration.detail);
    EXPECT_EQ(okPort, declaration.kind);
    EXPECT_EQ(pmOut, declaration.mode);

    // From the current scope top:u1:p_count upwards.
    const SObjectValue resolved = shell.resolveObjectName("value");
    EXPECT_TRUE(resolved.valid);
    EXPECT_EQ("top:u1:value", resolved.text);
    EXPECT_EQ("top:count1", shell.resolveObjectName("COUNT1").text);
    EXPECT_FALSE(shell.resolveObjectName("nosuchname").valid);

    EXPECT_TRUE(shell.stepOver());
    EXPECT_EQ(workspace.lineOf("counter.vhd", "value <= next_value;"), shell.getCurrentLocation().line);
    // A step keeps the stop location of the run.
    EXPECT_EQ(incrementCallLine(), shell.getStopLocation().line);
    EXPECT_EQ("\"0001\"", shell.getObjectValue("top:u1:p_count:next_value").text);
}

TEST_F(ShellEndToEnd, SteppingIntoAFunctionOfThePackageShowsItsFrame)
{
    load();
    ASSERT_TRUE(runToIncrementCall().valid);
    ASSERT_TRUE(shell.stepInto());
    const SSourceLocation inside = shell.getCurrentLocation();
    EXPECT_EQ(workspace.source("util_pkg.vhd"), inside.file);
    EXPECT_EQ(workspace.lineOf("util_pkg.vhd", "r := v + 1;"), inside.line);
    const std::vector<SBoolStrIntStr> stack = shell.getCallStack();
    ASSERT_EQ(2u, stack.size());
    EXPECT_EQ("top:u1:p_count:increment", stack[0].scope);
    EXPECT_EQ(workspace.source("util_pkg.vhd"), stack[0].file);
    EXPECT_EQ("top:u1:p_count", stack[1].scope);
    EXPECT_EQ(incrementCallLine(), stack[1].line);

    // The function's parameter and its own variable are the current
    // scope's objects.
    const std::vector<SObject> local = shell.getCurrentScopeObjects();
    ASSERT_EQ(2u, local.size());
    EXPECT_EQ("top:u1:p_count:increment:v", local[0].name);
    EXPECT_EQ("top:u1:p_count:increment:r", local[1].name);
    EXPECT_EQ(okVariable, local[0].kind);
    EXPECT_EQ(okVariable, local[1].kind);

    ASSERT_TRUE(shell.stepOut());
    const std::vector<SBoolStrIntStr> after = shell.getCallStack();
    ASSERT_EQ(1u, after.size());
    EXPECT_EQ(workspace.source("counter.vhd"), after[0].file);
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
