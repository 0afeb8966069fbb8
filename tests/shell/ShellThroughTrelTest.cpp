// The root with a host project of simulator kind 1: the managers drive
// back end B, which drives the stand-in shell on the example design.

#include "StandInWorkspace.h"

#include "host/Logging.h"
#include "host/MessageLoop.h"
#include "managers/IBreakpointsManager.h"
#include "managers/ICallStackManager.h"
#include "managers/ICompilationManager.h"
#include "managers/ILibrariesManager.h"
#include "managers/ISimulationManager.h"
#include "managers/IWatchManager.h"
#include "plugin/ITrel.h"
#include "plugin/TrelFactory.h"
#include "apps/common/HostProject.h"

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <algorithm>

namespace NHdl {
namespace {

using namespace test;

// Sets up the whole chain from the host project to the root. The members are destroyed in reverse
// order, so the workspace directory outlives the host project that refers to it.
struct ShellThroughTrel : ::testing::Test {
    ShellThroughTrel()
    {
        // The simulator kind and the directory are set before the factory creates the root, so
        // they are in place from its first use.
        host.project().simulatorSettings()->setSimulatorKind(1);
        host.project().projectSettings()->setWorkingDirectory(workspace.directory());
        // The log is shared by the whole process; clearing it keeps messages of earlier tests from
        // satisfying logged().
        kvr::Logging::resetAll();
        factory.reset(new CTrelFactory);
        trel = static_cast<ITrel*>(factory->createInterface());
    }

    ~ShellThroughTrel() override
    {
        // A failed assertion can leave the test with a simulation still loaded. It is finished
        // here while the managers still exist, before the factory is released.
        if (trel->getSimulationManager()->isInitialized())
            trel->getSimulationManager()->finish();
        factory.reset();
    }

    // Gives the manager's result code: the test below expects 1 for a file that compiles and 3 for
    // one with errors.
    int compile(const std::string& name)
    {
        return trel->getCompilationManager()->compileFile(
            boost::make_shared<CHostFile>(workspace.source(name), "work"));
    }

    // Compares whole messages, so the expected text must include the markup that follows "<!#!>".
    bool logged(const std::string& text) const
    {
        const std::vector<std::string> messages = kvr::Logging::messages("HDL Simulation");
        return std::find(messages.begin(), messages.end(), text) != messages.end();
    }

    CStandInWorkspace workspace;
    CRegisteredHostProject host;
    std::unique_ptr<CTrelFactory> factory;
    ITrel* trel = nullptr;
};

// One long session, because each step builds on the last: the library must exist before compiling,
// the units before loading, and the design before running.
TEST_F(ShellThroughTrel, CompileLoadBreakpointRunInspectBreakAndFinish)
{
    const boost::shared_ptr<ILibrariesManager> libraries = trel->getLibrariesManager();
    ASSERT_TRUE(libraries->createLibrary("work"));
    ASSERT_TRUE(libraries->setCurrentLibrary("work"));
    // The package comes first and the top level last, so that a unit is compiled after those it
    // may refer to.
    for (const char* name : {"util_pkg.vhd", "counter.vhd", "blink.v", "top.vhd"})
        ASSERT_EQ(1, compile(name)) << name;
    EXPECT_TRUE(logged("-- Successfully completed syntax and semantics analysis of " + workspace.source("top.vhd")
                       + "<!#!><color>green</color>"));
    EXPECT_EQ(3, compile("broken.vhd"));
    EXPECT_TRUE(logged("-- Error found during syntax and semantics analysis of " + workspace.source("broken.vhd")
                       + "<!#!><severity>3</severity>"));

    const boost::shared_ptr<std::vector<SMapping> > mappings = libraries->getLibraryMappings();
    ASSERT_TRUE(mappings);
    const auto work = std::find_if(mappings->begin(), mappings->end(), [](const SMapping& m) { return m.name == "work"; });
    // The iterator is dereferenced next, so a missing mapping has to stop the test here.
    ASSERT_NE(mappings->end(), work);
    EXPECT_TRUE(work->isWork);
    std::vector<std::string> units;
    for (const boost::shared_ptr<ILibraryUnit>& unit : libraries->getLibraryUnits("work"))
        units.push_back(unit->getName());
    // The units are listed in the order of compilation, and the failed broken.vhd has added none.
    EXPECT_EQ((std::vector<std::string>{"util_pkg", "counter", "blink", "top"}), units);

    const boost::shared_ptr<ISimulationManager> simulation = trel->getSimulationManager();
    ASSERT_TRUE(simulation->initialize(boost::make_shared<CHostDesign>("sim", "work", "top")));
    EXPECT_TRUE(simulation->isInitialized());
    EXPECT_EQ(":", simulation->getPathSeparator());

    SFileLine place;
    // The line is looked up by its text, so the breakpoint follows the statement when the example
    // source gains or loses lines.
    place.line = workspace.lineOf("counter.vhd", "next_value := increment(value);");
    place.file = workspace.source("counter.vhd");
    trel->getBreakpointsManager()->toggleBreakpoint(place);
    // This run returns because of the breakpoint, at time 15; the location checked below is that
    // of the breakpoint.
    ASSERT_TRUE(simulation->run());
    EXPECT_EQ("15", simulation->getTime()->getValue());

    std::string file;
    int line = 0;
    ASSERT_TRUE(trel->getCallStackManager()->getCurrentLocation(file, line));
    EXPECT_EQ(workspace.source("counter.vhd"), file);
    EXPECT_EQ(place.line, line);
    // The statement calls increment, so the step enters the function and the stack has two frames,
    // with the function in front.
    ASSERT_TRUE(simulation->stepInto());
    const std::list<boost::shared_ptr<ICallStackItem> > stack = trel->getCallStackManager()->getCallStack();
    ASSERT_EQ(2u, stack.size());
    EXPECT_EQ("top:u1:p_count:increment", stack.front()->getScope());

    const boost::shared_ptr<IWatchManager> watches = trel->getWatchManager();
    EXPECT_EQ("'1'", watches->getObjectValue("top:clk"));
    // A bare name is resolved from the current scope outwards: stopped inside increment, "value"
    // is found in top:u1.
    EXPECT_EQ("top:u1:value", watches->resolveObjectName("value"));

    // The breakpoint goes; the host's break command ends the endless run.
    trel->getBreakpointsManager()->toggleBreakpoint(place);
    // The posted function holds a reference to this local, which stays alive because the function
    // runs during the run() call below.
    bool pressed = false;
    // Posted before the run, since run() does not return until the simulation stops. The message
    // is handled while run() waits, when there is a run to break.
    kvr::MessageLoop::post([&] { pressed = host.project().breakOperationRegistry()->pressBreak(); });
    ASSERT_TRUE(simulation->run());
    // Shows that the posted function was called and that the registry had a break operation to
    // press.
    EXPECT_TRUE(pressed);
    // A break ends the run but not the simulation, which stays loaded until finish().
    EXPECT_TRUE(simulation->isInitialized());

    EXPECT_TRUE(simulation->finish());
    EXPECT_FALSE(simulation->isInitialized());
}

} // namespace
} // namespace NHdl
