// A whole session through the root, with each stand-in simulator, in a
// workspace whose path holds a blank, a hyphen, parentheses and a letter
// outside ASCII, as a user's folders do ("my designs-2 (copy)/übung"):
// libraries made, mapped and listed back, VHDL and Verilog compiled (with
// an include folder), a breakpoint set, listed, stopped at and removed, a
// step, the call stack, values, and a VCD file.

#include "HostListeners.h"

#include "events/IEventsManager.h"
#include "events/IKickEventManager.h"
#include "host/Logging.h"
#include "managers/IBreakpoint.h"
#include "managers/IBreakpointsManager.h"
#include "managers/ICallStackManager.h"
#include "managers/ICompilationManager.h"
#include "managers/ILibrariesManager.h"
#include "managers/ISimulationManager.h"
#include "managers/ISimulationTime.h"
#include "managers/IWatchManager.h"
#include "managers/IWaveformsManager.h"
#include "plugin/ITrel.h"
#include "plugin/TrelFactory.h"
#include "process/ISimulatorProcessManager.h"
#include "process/SimulatorSettings.h"
#include "apps/common/HostProject.h"
#include "tests/support/Environment.h"
#include "tests/support/HostileTexts.h"
#include "tests/support/ScratchFolder.h"

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace NHdl {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

using support::kAwkwardFolder;
using support::kIncludeFolder;

// The workspace is a subfolder of a scratch root, so that its own path carries the awkward name.
// m_directory is built from m_root, which must therefore stay declared first.
class CAwkwardWorkspace {
public:
    CAwkwardWorkspace() : m_root("trelawkward"), m_directory(m_root.file(kAwkwardFolder))
    {
        m_root.copyFilesFrom(EXAMPLE_HDL, kAwkwardFolder);
        // The header lies one folder below the two sources that follow, so widths_user.v does not
        // compile until the test names this folder as a search path.
        m_root.write(std::string(kAwkwardFolder) + "/" + kIncludeFolder + "/widths.vh", support::kWidthsHeader);
        m_root.write(std::string(kAwkwardFolder) + "/widths_user.v", support::kWidthsUser);
        m_root.write(std::string(kAwkwardFolder) + "/widths_beside.v", support::kWidthsBeside);
    }

    const std::string& directory() const { return m_directory; }
    std::string source(const std::string& name) const { return m_directory + "/" + name; }
    // Lines are looked up by the text of their statement, so the example sources can gain or lose
    // lines without a number to correct here.
    int lineOf(const std::string& name, const std::string& statement) const
    {
        return support::lineOf(source(name), statement);
    }
    // Every command log of the workspace, one after the other.
    std::string commandLogs() const
    {
        std::string text;
        std::error_code error;
        // With the error code overloads a missing log folder throws nothing: the loop is skipped
        // and the text stays empty. The order of the files is unspecified, which is enough for a
        // search for one command.
        for (fs::directory_iterator it(m_directory + "/log", error), end; !error && it != end; it.increment(error))
            text += support::readFile(it->path().string());
        return text;
    }

private:
    support::CScratchFolder m_root;
    std::string m_directory;
};

// What differs between the two simulators in an otherwise common session: the command sent, the
// spelling of names and values, and the file a trace ends up in.
struct SKind {
    int kind;
    const char* name;
    // The command that set the breakpoint, as the log must hold it.
    std::string (*breakpointCommand)(const std::string& file, int line);
    const char* separator;
    const char* frameInFunction;
    const char* countAfterReset;  // the value of count1 at the breakpoint
    // The VCD file the trace fills, relative to the workspace.
    const char* vcdFile;
};

const SKind kKinds[] = {
    {0, "Corvane",
     [](const std::string& file, int line) { return "bp {" + file + "} " + std::to_string(line); }, "/",
     "Function increment", "0000", "wave 1.vcd"},
    {1, "shell",
     [](const std::string& file, int line) { return "breakat " + std::to_string(line) + " \"" + file + "\""; }, ":",
     "top:u1:p_count:increment", "\"0000\"", "zebshell.vcd"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of SKind.
// Without it a failure would show the parameter as raw bytes.
void PrintTo(const SKind& kind, std::ostream* out) { *out << kind.name; }

class AwkwardFolder : public ::testing::TestWithParam<SKind> {
protected:
    AwkwardFolder()
    {
        environment.set("QTA_HOME", ZEBSHELL_QTA_HOME).set("QTA_PLATFORM", ZEBSHELL_QTA_PLATFORM);
        // The host project gets the same kind, path and directory as the settings applied below; a
        // change to one set belongs in the other as well.
        host.project().simulatorSettings()->setSimulatorKind(GetParam().kind);
        host.project().projectSettings()->setSimulatorPath(CORVANESIM_PATH);
        host.project().projectSettings()->setWorkingDirectory(workspace.directory());
        kvr::Logging::resetAll();
        factory.reset(new CTrelFactory);
        // The fixture does not delete trel. It came from the factory, so its last use has to come
        // before factory.reset().
        trel = static_cast<ITrel*>(factory->createInterface());
        // As a host does on opening the project: its settings, then the
        // change, which opens the command log in the working directory.
        SSimulatorSettings settings;
        settings.kind = GetParam().kind;
        settings.executablePath = CORVANESIM_PATH;
        settings.workingDirectory = workspace.directory();
        trel->getSimulatorProcessManager()->applySettings(settings);
        trel->getKickEventManager()->projectChanged();
        trel->getEventsManager()->processEvents();
        // Registered after processEvents, so the events of opening the project are already
        // delivered and do not show up among those the test hears.
        listeners.reset(new test::CHostListeners(trel->getEventsManager()));
    }
    // Runs also when an ASSERT has ended the test halfway, hence the question whether a simulation
    // is still loaded. The last events are delivered while the listeners exist, and the listeners
    // go before the factory whose events manager they are registered with.
    ~AwkwardFolder() override
    {
        if (trel->getSimulationManager()->isInitialized())
            trel->getSimulationManager()->finish();
        trel->getSimulationManager()->close();
        trel->getEventsManager()->processEvents();
        listeners.reset();
        factory.reset();
    }

    // Returns the compile status: the test expects 1 from a good compile and 3 from one that lacks
    // its include file. The file object is made anew on every call, so a search path given once
    // does not carry over to the next compile.
    int compile(const std::string& name, const std::string& language, const std::string& searchPath = "")
    {
        const boost::shared_ptr<CHostFile> file = boost::make_shared<CHostFile>(workspace.source(name), "work");
        file->setProperty("HDL File Language", language);
        if (language == "VHDL")
            file->setProperty("HDL File Dialect", "VHDL93");
        if (!searchPath.empty())
            file->setProperty("HDL Verilog Search Path", searchPath);
        return trel->getCompilationManager()->compileFile(file);
    }

    SFileLine place(const std::string& name, const std::string& statement) const
    {
        SFileLine record;
        record.file = workspace.source(name);
        record.line = workspace.lineOf(name, statement);
        record.enabled = true;
        return record;
    }

    // Members are destroyed from the last to the first, so the workspace folder outlives the host
    // project and the root that work in it.
    support::CEnvironmentGuard environment;
    CAwkwardWorkspace workspace;
    CRegisteredHostProject host;
    std::unique_ptr<CTrelFactory> factory;
    ITrel* trel = nullptr;
    std::unique_ptr<test::CHostListeners> listeners;
};

std::string at(const SFileLine& place) { return place.file + ":" + std::to_string(place.line); }

// The steps build on one another: the package is compiled before the counter that calls its
// function, and the trace starts from the stopped run. ASSERT guards what later steps depend on,
// EXPECT the rest.
TEST_P(AwkwardFolder, AWholeSessionWhereTheFolderHoldsBlanksHyphensParenthesesAndUmlauts)
{
    const SKind& k = GetParam();
    ASSERT_FALSE(workspace.directory().empty());
    const std::string sep = k.separator;

    // Libraries: made, one mapped to a folder of its own, listed back.
    const boost::shared_ptr<ILibrariesManager> libraries = trel->getLibrariesManager();
    ASSERT_TRUE(libraries->createLibrary("work"));
    ASSERT_TRUE(libraries->setCurrentLibrary("work"));
    ASSERT_TRUE(libraries->createLibrary("lib2"));
    const std::string lib2 = workspace.directory() + "/lib 2 (x)";
    // Relies on createLibrary having made a folder with the library's name in the working
    // directory. If there is none, rename throws and the test fails here. The new name brings a
    // blank and parentheses into the mapping itself.
    fs::rename(workspace.source("lib2"), lib2);
    ASSERT_TRUE(libraries->mapLibrary("lib2", lib2));
    const boost::shared_ptr<std::vector<SMapping> > mappings = libraries->getLibraryMappings();
    ASSERT_TRUE(mappings);
    // Gives the end iterator for an unknown name, so each lookup is asserted against end() before
    // it is dereferenced.
    const auto named = [&](const std::string& name) {
        return std::find_if(mappings->begin(), mappings->end(), [&](const SMapping& m) { return m.name == name; });
    };
    ASSERT_NE(mappings->end(), named("work"));
    EXPECT_TRUE(named("work")->isWork);
    ASSERT_NE(mappings->end(), named("lib2"));
    EXPECT_EQ(lib2, named("lib2")->path);

    // VHDL, then Verilog that finds its include file in the include folder.
    for (const char* name : {"util_pkg.vhd", "counter.vhd", "top.vhd"})
        ASSERT_EQ(1, compile(name, "VHDL")) << name;
    ASSERT_EQ(1, compile("blink.v", "Verilog")) << "blink.v";
    // The first simulator compiles one source twice, so the change from 3 to 1 can come from the
    // search path alone. The other compiles a source that is given no search path.
    if (k.kind == 0) {
        EXPECT_EQ(3, compile("widths_user.v", "Verilog")) << "without its include folder";
        EXPECT_EQ(1, compile("widths_user.v", "Verilog", workspace.source(kIncludeFolder)));
    } else {
        EXPECT_EQ(1, compile("widths_beside.v", "Verilog"));
    }
    std::vector<std::string> units;
    for (const boost::shared_ptr<ILibraryUnit>& unit : libraries->getLibraryUnits("work"))
        units.push_back(unit->getName());
    EXPECT_NE(units.end(), std::find(units.begin(), units.end(), "counter"));

    const boost::shared_ptr<ISimulationManager> simulation = trel->getSimulationManager();
    ASSERT_TRUE(simulation->initialize(boost::make_shared<CHostDesign>("sim", "work", "top")));
    ASSERT_EQ(sep, simulation->getPathSeparator());

    // The breakpoint is set, listed with its file, and stopped at.
    const SFileLine increment = place("counter.vhd", "next_value := increment(value);");
    const boost::shared_ptr<IBreakpointsManager> breakpoints = trel->getBreakpointsManager();
    // Toggling a line without a breakpoint adds one; the same call further down, with the same
    // record, removes it.
    breakpoints->toggleBreakpoint(increment);
    const std::list<boost::shared_ptr<IBreakpoint> > set = breakpoints->getBreakpoints();
    ASSERT_EQ(1u, set.size());
    EXPECT_EQ(increment.file, set.front()->getFile());
    EXPECT_EQ(increment.line, set.front()->getLine());
    EXPECT_TRUE(set.front()->isEnabled());
    // Drops what was heard so far. Events still queued from the start may yet arrive with those of
    // the run, so the check below looks for one line instead of comparing the whole list.
    listeners->take();
    ASSERT_TRUE(simulation->run());
    // The first rising edge of the clock after the reset is at 15 ns. getValue gives the number
    // without its unit.
    EXPECT_EQ("15", simulation->getTime()->getValue());
    trel->getEventsManager()->processEvents();
    const Lines heard = listeners->take();
    EXPECT_NE(heard.end(), std::find(heard.begin(), heard.end(), "CurrectLineChanged " + at(increment)))
        << ::testing::PrintToString(heard);
    const boost::shared_ptr<ICallStackManager> callStack = trel->getCallStackManager();
    std::string file;
    int line = 0;

    // Values of the stopped simulation.
    const boost::shared_ptr<IWatchManager> watches = trel->getWatchManager();
    // Object names follow the simulator's own spelling: /top/count1 for the first kind, top:count1
    // for the second.
    const std::string top = k.kind == 0 ? "/top" : "top";
    EXPECT_EQ(k.countAfterReset, watches->getObjectValue(top + sep + "count1"));

    // A step into the function; the call stack names both places.
    const SFileLine inside = place("util_pkg.vhd", "r := v + 1;");
    ASSERT_TRUE(simulation->stepInto());
    ASSERT_TRUE(callStack->getCurrentLocation(file, line));
    EXPECT_EQ(inside.file, file);
    EXPECT_EQ(inside.line, line);
    const std::list<boost::shared_ptr<ICallStackItem> > stack = callStack->getCallStack();
    // The innermost frame comes first: the front is the statement inside the function, the back is
    // the caller, still at the breakpoint's line.
    ASSERT_EQ(2u, stack.size());
    EXPECT_EQ(inside.file, stack.front()->getFile());
    EXPECT_EQ(inside.line, stack.front()->getLine());
    EXPECT_EQ(k.frameInFunction, stack.front()->getScope());
    EXPECT_EQ(increment.file, stack.back()->getFile());
    EXPECT_EQ(increment.line, stack.back()->getLine());

    // A trace, then the breakpoint removed: the run goes its whole length.
    const std::string vcd = workspace.source(k.vcdFile);
    trel->getWaveformsManager()->traceSignals({"/top/clk", "/top/count1"}, workspace.source("wave 1.vcd"));
    breakpoints->toggleBreakpoint(increment);
    EXPECT_TRUE(breakpoints->getBreakpoints().empty());
    ASSERT_TRUE(simulation->runFor("100 ns"));
    // 15 ns at the breakpoint plus the 100 ns of the run. A smaller value would mean that
    // something, such as the breakpoint just removed, had stopped the run early.
    EXPECT_EQ("115", simulation->getTime()->getValue());
    // The simulation ends before the file is read, so the checks do not look at a trace that is
    // still being written.
    ASSERT_TRUE(simulation->finish());
    ASSERT_TRUE(fs::exists(vcd)) << vcd;
    const std::string waves = support::readFile(vcd);
    EXPECT_NE(std::string::npos, waves.find(" clk $end")) << waves;
    // Searched without the $end that follows clk, because a VCD declaration of a vector may have a
    // bit range after the name.
    EXPECT_NE(std::string::npos, waves.find(" count1 ")) << waves;
    // A VCD time mark starts with #; this also matches longer marks that begin with the same
    // digits.
    EXPECT_NE(std::string::npos, waves.find("#100")) << waves;

    // The log holds the command as it was sent.
    EXPECT_NE(std::string::npos, workspace.commandLogs().find(k.breakpointCommand(increment.file, increment.line)))
        << workspace.commandLogs();
}

// Runs the session once per entry of kKinds and ends the test's name with the kind's name, which
// must therefore be unique and free of blanks and hyphens.
INSTANTIATE_TEST_SUITE_P(BothBackEnds, AwkwardFolder, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<SKind>& info) { return std::string(info.param.name); });

} // namespace
} // namespace NHdl
