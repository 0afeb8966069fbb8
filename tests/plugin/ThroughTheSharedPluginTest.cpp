// The plug-in as the host loads it, on every platform: the shared
// library's exported ITrelFactory::create (trel.dll, libtrel.so), the root
// fetched by name from the host's interface manager, and the managers
// driving a stand-in simulator started hidden with pipes. One test per
// simulator; each runs in a process of its own, as the factory lives in
// the library until it is unloaded.

#include "host/InterfaceManager.h"
#include "host/Logging.h"
#include "host/MessageLoop.h"
#include "managers/IBreakpointsManager.h"
#include "managers/ICallStackManager.h"
#include "managers/ICompilationManager.h"
#include "managers/ILibrariesManager.h"
#include "managers/ISimulationManager.h"
#include "managers/IWatchManager.h"
#include "plugin/ITrel.h"
#include "plugin/ITrelFactory.h"
#include "apps/common/HostProject.h"
#include "tests/support/Environment.h"
#include "tests/support/ScratchFolder.h"

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace NHdl {
namespace {

namespace fs = std::filesystem;

// A working folder with copies of the example sources, in the kit's
// scratch place (on Windows no drive letter, no backslash: "/tmp/trelwin-…").
class CWorkspace {
public:
    CWorkspace() : m_folder("trelwin") { m_folder.copyFilesFrom(EXAMPLE_HDL); }

    const std::string& directory() const { return m_folder.path(); }
    std::string source(const std::string& name) const { return m_folder.file(name); }
    bool isSource(const std::string& path, const std::string& name) const
    {
        std::error_code ec;
        return fs::equivalent(path, source(name), ec);
    }
    int lineOf(const std::string& name, const std::string& text) const { return support::lineOf(source(name), text); }

private:
    support::CScratchFolder m_folder;
};

class ThroughTheSharedPlugin : public ::testing::Test {
protected:
    void SetUp() override
    {
        kvr::Logging::resetAll();
        kvr::MessageLoop::clear();
        host.project().projectSettings()->setWorkingDirectory(workspace.directory());
    }

    void TearDown() override
    {
        // What the user would have seen, to tell why a step failed.
        if (HasFailure()) {
            for (const std::string& m : kvr::Logging::messages("HDL Simulation"))
                std::printf("output: %s\n", m.c_str());
            std::error_code ec;
            for (const fs::directory_entry& e : fs::recursive_directory_iterator(workspace.directory(), ec)) {
                if (e.path().extension() != ".log")
                    continue;
                std::ifstream in(e.path(), std::ios::binary);
                std::printf("command log %s:\n%s\n", e.path().string().c_str(),
                            std::string(std::istreambuf_iterator<char>(in), {}).c_str());
            }
        }
        if (trel && trel->getSimulationManager()->isInitialized())
            trel->getSimulationManager()->finish();
        if (trel)
            trel->getSimulationManager()->close();
        kvr::MessageLoop::clear();
    }

    // What a host does: the exported create, then the root by name.
    void loadPlugin()
    {
        factory = ITrelFactory::create();
        ASSERT_TRUE(factory);
        ZebD::InterfaceFactory* registered = ZebD::InterfaceManager::instance().getFactory("ITrel");
        ASSERT_EQ(factory.get(), registered);
        trel = dynamic_cast<ITrel*>(registered->createInterface());
        ASSERT_NE(nullptr, trel);
        ASSERT_TRUE(trel->isAvailable());
    }

    boost::shared_ptr<IHdlFile> file(const std::string& name, const char* language)
    {
        boost::shared_ptr<CHostFile> f = boost::make_shared<CHostFile>(workspace.source(name), "work");
        f->setProperty("HDL File Language", language);
        if (std::string(language) == "VHDL")
            f->setProperty("HDL File Dialect", "VHDL93");
        return f;
    }

    void compileExamples()
    {
        const boost::shared_ptr<ILibrariesManager> libraries = trel->getLibrariesManager();
        ASSERT_TRUE(libraries->createLibrary("work"));
        ASSERT_TRUE(libraries->setCurrentLibrary("work"));
        const struct {
            const char* name;
            const char* language;
        } sources[] = {{"util_pkg.vhd", "VHDL"}, {"counter.vhd", "VHDL"}, {"blink.v", "Verilog"}, {"top.vhd", "VHDL"}};
        for (const auto& s : sources)
            EXPECT_EQ(1, trel->getCompilationManager()->compileFile(file(s.name, s.language))) << s.name;
        EXPECT_EQ(3, trel->getCompilationManager()->compileFile(file("broken.vhd", "VHDL")));
    }

    // "# Stopped at Z:\tmp\trelwin_12\counter.vhd line 27" in the output
    // (on Windows), "# Stopped at /tmp/trelwin_12/counter.vhd line 27".
    bool stoppedAt(const std::string& name, int line) const
    {
        const std::string head = "# Stopped at ", tail = " line " + std::to_string(line);
        for (const std::string& m : kvr::Logging::messages("HDL Simulation")) {
            if (m.size() > head.size() + tail.size() && m.compare(0, head.size(), head) == 0
                && m.compare(m.size() - tail.size(), tail.size(), tail) == 0
                && workspace.isSource(m.substr(head.size(), m.size() - head.size() - tail.size()), name))
                return true;
        }
        return false;
    }

    bool logged(const std::string& text) const
    {
        const std::vector<std::string> messages = kvr::Logging::messages("HDL Simulation");
        return std::find(messages.begin(), messages.end(), text) != messages.end();
    }

    CWorkspace workspace;
    CRegisteredHostProject host;
    boost::shared_ptr<ITrelFactory> factory;
    ITrel* trel = nullptr;
};

TEST_F(ThroughTheSharedPlugin, ShellSimulatorWithTheBreakEvent)
{
    // Back end B finds its program as $QTA_HOME/jw/$QTA_PLATFORM/bin/zebshell.exe,
    // set in the process environment as a host sets it.
    support::CEnvironmentGuard environment;
    environment.set("QTA_HOME", ZEBSHELL_QTA_HOME).set("QTA_PLATFORM", ZEBSHELL_QTA_PLATFORM);
    host.project().simulatorSettings()->setSimulatorKind(1);
    loadPlugin();
    compileExamples();
    EXPECT_TRUE(logged("-- Successfully completed syntax and semantics analysis of " + workspace.source("top.vhd")
                       + "<!#!><color>green</color>"));

    const boost::shared_ptr<ISimulationManager> simulation = trel->getSimulationManager();
    ASSERT_TRUE(simulation->initialize(boost::make_shared<CHostDesign>("sim", "work", "top")));
    EXPECT_EQ(":", simulation->getPathSeparator());

    SFileLine place;
    place.line = workspace.lineOf("counter.vhd", "next_value := increment(value);");
    place.file = workspace.source("counter.vhd");
    trel->getBreakpointsManager()->toggleBreakpoint(place);
    ASSERT_TRUE(simulation->run());
    EXPECT_EQ("15", simulation->getTime()->getValue());
    std::string where;
    int line = 0;
    ASSERT_TRUE(trel->getCallStackManager()->getCurrentLocation(where, line));
    // The simulator may name the file in its Windows form (Z:\tmp\...).
    EXPECT_TRUE(workspace.isSource(where, "counter.vhd")) << where;
    EXPECT_EQ(place.line, line);

    ASSERT_TRUE(simulation->stepInto());
    const std::list<boost::shared_ptr<ICallStackItem> > stack = trel->getCallStackManager()->getCallStack();
    ASSERT_EQ(2u, stack.size());
    EXPECT_EQ("top:u1:p_count:increment", stack.front()->getScope());
    EXPECT_EQ("'1'", trel->getWatchManager()->getObjectValue("top:clk"));
    EXPECT_EQ("top:u1:value", trel->getWatchManager()->resolveObjectName("value"));

    // Without the breakpoint the run is endless; the host's break command,
    // given from the message loop while the read waits, signals the named
    // event "TrelBreakEvent<pid>" and the shell stops.
    trel->getBreakpointsManager()->toggleBreakpoint(place);
    bool pressed = false;
    kvr::MessageLoop::post([&] { pressed = host.project().breakOperationRegistry()->pressBreak(); });
    ASSERT_TRUE(simulation->run());
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(simulation->isInitialized());
    // The shell's stop report of a break: "Break at line 16 of ... at 15 ns".
    const std::vector<std::string> messages = kvr::Logging::messages("HDL Simulation");
    EXPECT_TRUE(std::any_of(messages.begin(), messages.end(),
                            [](const std::string& m) { return m.compare(0, 9, "Break at ") == 0; }));

    EXPECT_TRUE(simulation->finish());
    EXPECT_FALSE(simulation->isInitialized());
    EXPECT_TRUE(simulation->close());
}

TEST_F(ThroughTheSharedPlugin, CorvaneSimulator)
{
    // Back end A runs the configured program with "-c".
    host.project().simulatorSettings()->setSimulatorKind(0);
    host.project().projectSettings()->setSimulatorPath(CORVANE_SIM);
    loadPlugin();
    compileExamples();

    const boost::shared_ptr<ISimulationManager> simulation = trel->getSimulationManager();
    ASSERT_TRUE(simulation->initialize(boost::make_shared<CHostDesign>("sim", "work", "top")));
    const std::string separator = simulation->getPathSeparator();
    EXPECT_FALSE(separator.empty());

    SFileLine place;
    place.line = workspace.lineOf("counter.vhd", "next_value := increment(value);");
    place.file = workspace.source("counter.vhd");
    trel->getBreakpointsManager()->toggleBreakpoint(place);
    ASSERT_TRUE(simulation->run());
    EXPECT_EQ("15", simulation->getTime()->getValue());
    EXPECT_TRUE(stoppedAt("counter.vhd", place.line));

    // This back end learns the current place from the steps.
    ASSERT_TRUE(simulation->stepInto());
    std::string where;
    int line = 0;
    const std::list<boost::shared_ptr<ICallStackItem> > stack = trel->getCallStackManager()->getCallStack();
    EXPECT_EQ(2u, stack.size());
    ASSERT_TRUE(trel->getCallStackManager()->getCurrentLocation(where, line));
    EXPECT_TRUE(workspace.isSource(where, "util_pkg.vhd")) << where;
    EXPECT_EQ("1", trel->getWatchManager()->getObjectValue(separator + "top" + separator + "clk"));

    // A run for a time ends by itself. (Breaking an endless run needs
    // Ctrl+C typed into the simulator's window on Windows, which exists
    // only on a desktop: see ChildProcessTest.InterruptNeedsTheProgramsWindow.)
    ASSERT_TRUE(simulation->runFor("100 ns"));
    EXPECT_TRUE(simulation->isInitialized());
    EXPECT_FALSE(simulation->getTime()->getValue().empty());

    EXPECT_TRUE(simulation->finish());
    EXPECT_FALSE(simulation->isInitialized());
    EXPECT_TRUE(simulation->close());
}

} // namespace
} // namespace NHdl
