// Host code calls every operation the host can reach through the root
// while the plug-in waits for the simulator: from a work item of the host's
// message loop, dispatched inside the wait of each operation in turn (a
// run, a value query, a compile, a breakpoint toggle, a listener's query
// during an event's delivery...). Nothing may be freed under the wait: the
// sanitizer build runs this too. The simulator is back end A's dialect
// played by the scripted peer, slow enough that every command waits.

#include "FaultDialects.h"
#include "FaultPeer.h"

#include "events/EventListeners.h"
#include "events/IEventsManager.h"
#include "events/IKickEventManager.h"
#include "host/InterfaceManager.h"
#include "host/Logging.h"
#include "host/MessageLoop.h"
#include "managers/IBreakpoint.h"
#include "managers/IBreakpointsManager.h"
#include "managers/ICallStackManager.h"
#include "managers/ICompilationManager.h"
#include "managers/ILibrariesManager.h"
#include "managers/ISimulationManager.h"
#include "managers/ISimulationTime.h"
#include "managers/IStructureNode.h"
#include "managers/IWatchManager.h"
#include "managers/IWaveformsManager.h"
#include "plugin/ITrel.h"
#include "plugin/ITrelFactory.h"
#include "process/ISimulatorProcessManager.h"
#include "apps/common/HostProject.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>

namespace NHdl {
namespace test {
namespace {

// One operation and the name it is known by. A row serves twice, as the trigger whose wait is
// tested and as one of the calls made inside such a wait, so it must bear being called again and
// again, even when the simulation has ended. The name appears in failure traces and is matched as
// text by the lists in the test, so renaming a row means changing those too.
struct SHostCall {
    const char* name;
    std::function<void(ITrel&)> call;
};

// A listener that, while armed, asks for a value on every delivery: the
// host refreshing a view when a simulation starts or its time changes. Its query waits, and the
// work item then runs inside an event's delivery.
class CReactingListener : public IEventSimulationTimeChanged, public IEventCurrentTimeChanged,
                          public IEventSimulatorChanged, public IEventSimulationStarted {
public:
    explicit CReactingListener(ITrel& trel) : trel_(trel) {}
    void notify(const boost::shared_ptr<ISimulationTime>& time) override
    {
        if (time)
            time->toString();
        react();
    }
    void notify() override { react(); }
    // Set only around the triggering call, so the loads and deliveries between rounds ask for
    // nothing. It is still true while the work item runs, so events delivered in there make the
    // listener query as well.
    bool armed = false;

private:
    void react()
    {
        if (armed)
            trel_.getWatchManager()->getObjectValue("/top/count1");
    }
    ITrel& trel_;
};

// Adds the listener to its four events, or takes it off all four when remove is true. One function
// for both keeps the two lists equal. The manager is given the bare address, so the listener has
// to be taken off before it goes out of scope.
void registerListener(ITrel& trel, CReactingListener& listener, bool remove)
{
    const boost::shared_ptr<IEventsManager> events = trel.getEventsManager();
    events->registerSimulationTimeChanged(&listener, remove);
    events->registerSimulationStarted(&listener, remove);
    events->registerCurrentTimeChanged(&listener, remove);
    events->registerSimulatorChanged(&listener, remove);
}

// Every operation of the root and of the managers it hands out, and of the
// objects they return, with arguments a host would give. The ones that end
// or replace the simulator come last, so that the others meet it alive.
std::vector<SHostCall> hostCalls(const std::string& source, const SSimulatorSettings& settings,
                                 CReactingListener& listener)
{
    // The rows capture design, file and place by value, so these outlive this function. The
    // listener is captured by reference and must live longer than the returned table.
    const boost::shared_ptr<CHostDesign> design = boost::make_shared<CHostDesign>("sim", "work", "top");
    const boost::shared_ptr<CHostFile> file = boost::make_shared<CHostFile>(source, "work");
    file->setProperty("HDL File Language", "VHDL");
    SFileLine place;
    place.file = source;
    place.line = 12;
    place.enabled = true;
    // Order matters, because a row works on what earlier ones left: a watch is inserted at index
    // 0, then replaced, then removed, and lib2 is created before it is mapped, removed and
    // deleted. initialize and applySettings stand before finish and close, so a full pass ends
    // with the simulation closed.
    return {
        {"getInfo", [](ITrel& t) { t.getInfo(); }},
        {"isAvailable", [](ITrel& t) { t.isAvailable(); }},
        {"resetOutput", [](ITrel& t) { t.getSimulatorProcessManager()->resetOutput(); }},
        {"isStartPermitted", [](ITrel& t) { t.getSimulatorProcessManager()->isStartPermitted(); }},
        {"canInitialize", [=](ITrel& t) { t.getSimulationManager()->canInitialize(design); }},
        {"getDesign", [](ITrel& t) { t.getSimulationManager()->getDesign(); }},
        {"isInitialized", [](ITrel& t) { t.getSimulationManager()->isInitialized(); }},
        {"setWorkingDirectory",
         [=](ITrel& t) { t.getSimulationManager()->setWorkingDirectory(settings.workingDirectory); }},
        {"run", [](ITrel& t) { t.getSimulationManager()->run(); }},
        {"runFor", [](ITrel& t) { t.getSimulationManager()->runFor("10 ns"); }},
        {"stepInto", [](ITrel& t) { t.getSimulationManager()->stepInto(); }},
        {"stepOut", [](ITrel& t) { t.getSimulationManager()->stepOut(); }},
        {"stepOver", [](ITrel& t) { t.getSimulationManager()->stepOver(); }},
        {"getTime",
         [](ITrel& t) {
             // There may be no time to return. The shared pointer in the condition keeps the
             // object for the four calls.
             if (boost::shared_ptr<ISimulationTime> time = t.getSimulationManager()->getTime()) {
                 time->toString();
                 time->getValue();
                 time->getUnit();
                 time->getDelta();
             }
         }},
        {"getPathSeparator", [](ITrel& t) { t.getSimulationManager()->getPathSeparator(); }},
        {"instanceExists", [](ITrel& t) { t.getSimulationManager()->instanceExists("/top"); }},
        {"getTopInstanceName", [](ITrel& t) { t.getSimulationManager()->getTopInstanceName(); }},
        // Back end A's instance query leaves the pumping suspended; the host
        // resumes it.
        {"setMessagePumpSuspended", [](ITrel& t) { t.getSimulatorProcessManager()->setMessagePumpSuspended(false); }},
        {"getWatches",
         [](ITrel& t) {
             for (const boost::shared_ptr<IWatchItem>& item : t.getWatchManager()->getWatches())
                 item->getName();
         }},
        {"insertWatch", [](ITrel& t) { t.getWatchManager()->insertWatch(0, "/top/clk"); }},
        {"replaceWatch", [](ITrel& t) { t.getWatchManager()->replaceWatch(0, "/top/rst"); }},
        {"removeWatch", [](ITrel& t) { t.getWatchManager()->removeWatch(0); }},
        {"resolveObjectName", [](ITrel& t) { t.getWatchManager()->resolveObjectName("count1"); }},
        {"getLocalObjects", [](ITrel& t) { t.getWatchManager()->getLocalObjects(); }},
        {"getScopeObjects", [](ITrel& t) { t.getWatchManager()->getScopeObjects("/top"); }},
        {"getObjectValue", [](ITrel& t) { t.getWatchManager()->getObjectValue("/top/count1"); }},
        {"getObjectType", [](ITrel& t) { t.getWatchManager()->getObjectType("/top/count1"); }},
        {"getObjectDeclaration", [](ITrel& t) { t.getWatchManager()->getObjectDeclaration("/top/count1"); }},
        {"getStructureNodes",
         [](ITrel& t) {
             for (const boost::shared_ptr<IStructureNode>& node : t.getWatchManager()->getStructureNodes("")) {
                 node->getName();
                 node->getDeclaredType();
             }
         }},
        {"getCallStack",
         [](ITrel& t) {
             for (const boost::shared_ptr<ICallStackItem>& item : t.getCallStackManager()->getCallStack()) {
                 item->getScope();
                 item->getFile();
                 item->getLine();
             }
         }},
        {"getCurrentLocation",
         [](ITrel& t) {
             std::string file;
             int line = 0;
             t.getCallStackManager()->getCurrentLocation(file, line);
         }},
        {"getBreakpoints",
         [](ITrel& t) {
             for (const boost::shared_ptr<IBreakpoint>& b : t.getBreakpointsManager()->getBreakpoints()) {
                 b->getLine();
                 b->getFile();
                 b->isEnabled();
             }
         }},
        {"reserved", [](ITrel& t) {
             t.getBreakpointsManager()->reserved1(nullptr);
             t.getBreakpointsManager()->reserved2(nullptr);
         }},
        {"toggleBreakpoint", [=](ITrel& t) { t.getBreakpointsManager()->toggleBreakpoint(place); }},
        {"toggleBreakpointEnabled", [=](ITrel& t) { t.getBreakpointsManager()->toggleBreakpointEnabled(place); }},
        {"processEvents", [](ITrel& t) { t.getEventsManager()->processEvents(); }},
        {"registerListeners", [&listener](ITrel& t) { registerListener(t, listener, false); }},
        {"compileFile", [=](ITrel& t) { t.getCompilationManager()->compileFile(file); }},
        {"libraryExists", [](ITrel& t) { t.getLibrariesManager()->libraryExists("work"); }},
        {"createLibrary", [](ITrel& t) { t.getLibrariesManager()->createLibrary("lib2"); }},
        {"mapLibrary", [](ITrel& t) { t.getLibrariesManager()->mapLibrary("lib2", "/w/lib2"); }},
        {"removeLibrary", [](ITrel& t) { t.getLibrariesManager()->removeLibrary("lib2"); }},
        {"deleteLibrary", [](ITrel& t) { t.getLibrariesManager()->deleteLibrary("lib2"); }},
        {"storedText", [](ITrel& t) {
             // Writes back the text just read, so the row drives both calls without asking for
             // different libraries.
             const std::string text = t.getLibrariesManager()->getStoredText();
             t.getLibrariesManager()->setStoredText(text);
         }},
        {"setCurrentLibrary", [](ITrel& t) { t.getLibrariesManager()->setCurrentLibrary("work"); }},
        {"getCurrentLibrary", [](ITrel& t) { t.getLibrariesManager()->getCurrentLibrary(); }},
        {"getLibraryUnits",
         [](ITrel& t) {
             for (const boost::shared_ptr<ILibraryUnit>& unit : t.getLibrariesManager()->getLibraryUnits("work")) {
                 unit->getName();
                 unit->getKind();
                 unit->getSecondaryUnits();
             }
         }},
        {"getLibraryUnitInfo", [](ITrel& t) { t.getLibrariesManager()->getLibraryUnitInfo("top", "rtl", "work"); }},
        {"getCurrentLibraryUnitNames", [](ITrel& t) { t.getLibrariesManager()->getCurrentLibraryUnitNames(); }},
        {"getLibraryMappings", [](ITrel& t) { t.getLibrariesManager()->getLibraryMappings(); }},
        {"waveforms",
         [](ITrel& t) {
             const boost::shared_ptr<IWaveformsManager> w = t.getWaveformsManager();
             w->onSimulationStarted();
             w->traceSignals(std::vector<std::string>(1, "/top/clk"), "waves");
             w->isSimulationLoaded();
             w->isTracing();
             w->getCurrentTimeInNanoseconds();
         }},
        {"kicks",
         [=](ITrel& t) {
             // One manager pointer is held for the whole series. Some kicks carry no object, such
             // as those with the empty collector, the empty properties provider and the expired
             // weak pointer, so that case is driven too.
             const boost::shared_ptr<IKickEventManager> k = t.getKickEventManager();
             k->kickFileLineFocus(source, 3);
             k->kickFileLineFocusWithErrorMark(source, 4);
             k->kickCurrentTimeChanged();
             k->kickHdlItemsCollectorContentsChanged(boost::shared_ptr<IHdlItemsCollector>());
             k->kickBeforeFileCompilation(file);
             k->kickFileCompiled(file);
             k->kickLibrariesChanged();
             k->kickDesignChanged(design);
             k->kickDesignAdded(design);
             k->kickDesignRemoved(design);
             k->kickDesignToplevelChanged(design);
             k->kickHdlSelectionChanged(boost::shared_ptr<CHdlPropertiesProvider>());
             k->kickHdlPropertiesChanged(boost::weak_ptr<IHdlPropertiesSupport>());
             k->kickCreateHdlDesign(nullptr);
             k->kickStructureSelectionChanged("/top");
             k->kickHdlFileStateChanged(file);
         }},
        {"projectChanged", [](ITrel& t) { t.getKickEventManager()->projectChanged(); }},
        {"unregisterListeners", [&listener](ITrel& t) { registerListener(t, listener, true); }},
        {"initialize", [=](ITrel& t) { t.getSimulationManager()->initialize(design); }},
        {"applySettings", [=](ITrel& t) { t.getSimulatorProcessManager()->applySettings(settings); }},
        {"finish", [](ITrel& t) { t.getSimulationManager()->finish(); }},
        {"close", [](ITrel& t) { t.getSimulationManager()->close(); }},
    };
}

class HostReentry : public ::testing::Test {
protected:
    HostReentry()
    {
        // The process id keeps test programs that run at the same time out of each other's folder.
        folder_ = (std::filesystem::temp_directory_path() / ("trel-host-reentry-" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(folder_);
        source_ = folder_ + "/top.vhd";
    }
    ~HostReentry() override
    {
        kvr::MessageLoop::clear();
        std::error_code ignored;
        // The error_code overload does not throw on a failed removal; an exception leaving a
        // destructor would end the program.
        std::filesystem::remove_all(folder_, ignored);
    }

    std::string folder_;
    std::string source_;
    CFaultPeer peer_;
    CRegisteredHostProject host_;
};

TEST_F(HostReentry, EveryHostOperationDuringEveryWaitFreesNothingUnderIt)
{
    const SDialect& d = corvaneDialect();
    // Every reply waits, after its first line, until the host work posted
    // for the round has run and released them: the wait of the
    // operation under test serves the host however quickly either side
    // runs. Not the one reply that is read with the host's messages left
    // waiting (the instance check turns pumping off): nothing would release
    // it. A run lasts until it is broken.
    const std::string held = peer_.holdAction();
    peer_.setScript(d.script(d.on("pwd", print("# " + folder_ + "\r\n") + held)
                             + d.on("trel -noquib -t 1ns work.top", print("# Loading work.top\r\n") + held)
                             + d.on("find instances {*}", print("# {/top}\r\n") + held)
                             + d.on("find instances {/top }", print("# {/top}\r\n"))
                             + d.on(d.runCommand, print("# running\r\n") + "  waitint\n" + print(d.stopLine()))
                             + "default\n  echo\n" + held + "end\n")
                    + "interrupt\nend\n");
    peer_.release();
    host_.project().simulatorSettings()->setSimulatorKind(0);
    host_.project().projectSettings()->setSimulatorPath(peer_.corvaneExecutable());
    host_.project().projectSettings()->setWorkingDirectory(folder_);

    boost::shared_ptr<ITrelFactory> factory = ITrelFactory::create();
    ZebD::InterfaceFactory* registered = ZebD::InterfaceManager::instance().getFactory("ITrel");
    ASSERT_TRUE(registered);
    ITrel& trel = *static_cast<ITrel*>(registered->createInterface());
    SSimulatorSettings settings;
    settings.kind = 0;
    settings.executablePath = peer_.corvaneExecutable();
    settings.workingDirectory = folder_;
    trel.getSimulatorProcessManager()->applySettings(settings);
    trel.getKickEventManager()->projectChanged();
    trel.getEventsManager()->processEvents();
    kvr::Logging::resetAll();

    CReactingListener listener(trel);
    const std::vector<SHostCall> calls = hostCalls(source_, settings, listener);
    const boost::shared_ptr<CHostDesign> design = boost::make_shared<CHostDesign>("sim", "work", "top");
    std::set<std::string> servedInside;
    std::vector<std::string> output;
    for (const SHostCall& trigger : calls) {
        SCOPED_TRACE(trigger.name);
        // A simulator just started with the design loaded and a watch set,
        // before each wait: the last round may have ended it.
        trel.getSimulationManager()->close();
        ASSERT_TRUE(trel.getSimulationManager()->initialize(design));
        trel.getSimulatorProcessManager()->setMessagePumpSuspended(false);
        registerListener(trel, listener, true);
        registerListener(trel, listener, false);
        if (trel.getWatchManager()->getWatches().empty())
            trel.getWatchManager()->insertWatch(0, "/top/count1");

        bool inside = false;
        peer_.hold();
        kvr::MessageLoop::post([&]() {
            inside = true;
            peer_.release();
            for (const SHostCall& call : calls)
                call.call(trel);
            for (const std::string& line : kvr::Logging::messages("HDL Simulation"))
                output.push_back(line);
            // The simulator is ended now, the wait not over yet: what would
            // start a new one must not start it under the wait.
            const int starts = peer_.starts();
            for (const char* starter : {"initialize", "compileFile", "createLibrary", "getLibraryUnits"}) {
                for (const SHostCall& call : calls) {
                    if (std::string(call.name) == starter)
                        call.call(trel);
                }
            }
            EXPECT_EQ(starts, peer_.starts()) << "a simulator was started under a wait";
        });
        listener.armed = true;
        trigger.call(trel);
        listener.armed = false;
        // An operation that never waited left the replies held.
        peer_.release();
        // A load clears the output; what this round said is kept.
        for (const std::string& line : kvr::Logging::messages("HDL Simulation"))
            output.push_back(line);
        // A work item still pending found no wait in this operation.
        kvr::MessageLoop::clear();
        if (inside)
            servedInside.insert(trigger.name);

        // The events of the round are delivered at the top, as a host does.
        trel.getEventsManager()->processEvents();
        kvr::MessageLoop::clear();
    }
    for (const char* waits : {"run", "runFor", "stepInto", "getObjectValue", "getObjectType", "getScopeObjects",
                              "getCallStack", "getStructureNodes", "compileFile", "toggleBreakpoint", "createLibrary",
                              "getLibraryUnits", "initialize", "processEvents"}) {
        EXPECT_TRUE(servedInside.count(waits)) << waits << " had no wait that served the host";
    }
    // Settings applied during a wait were refused, and said so.
    EXPECT_TRUE(std::any_of(output.begin(), output.end(), [](const std::string& line) {
        return line.find("Simulator settings not applied: the simulator is busy") != std::string::npos;
    }));

    // The root is whole afterwards: a new simulation loads.
    kvr::MessageLoop::clear();
    registerListener(trel, listener, true);
    trel.getSimulationManager()->close();
    ASSERT_TRUE(trel.getSimulationManager()->initialize(design));
    EXPECT_EQ("top", trel.getSimulationManager()->getTopInstanceName());
    trel.getSimulationManager()->close();
    trel.getEventsManager()->processEvents();
}

} // namespace
} // namespace test
} // namespace NHdl
