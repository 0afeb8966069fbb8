// The exported factory and the root as the host meets them: one factory,
// registered once under "ITrel"; getters that hand out copies; the project
// looked up afresh on every call.

#include "events/IEventsManager.h"
#include "events/IKickEventManager.h"
#include "host/Logging.h"
#include "managers/IBreakpointsManager.h"
#include "managers/ICallStackManager.h"
#include "managers/ICompilationManager.h"
#include "managers/ILibrariesManager.h"
#include "managers/ISimulationManager.h"
#include "managers/IWatchManager.h"
#include "managers/IWaveformsManager.h"
#include "output/ITrelOutput.h"
#include "output/OutputConventions.h"
#include "plugin/ITrelFactory.h"
#include "plugin/ManagerLifecycle.h"
#include "plugin/Trel.h"
#include "process/ISimulatorProcessManager.h"
#include "apps/common/HostProject.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

using namespace NHdl;

namespace {

// Tests one factory and one root that all the tests of the process share. The helpers go through
// created(), which installs the counter before the factory is first built, and then fetch the root
// by name from the interface manager as a host would. Registrations, log messages and event
// listeners outlive a single test, so a test that changes one puts it back before it ends. The
// public getters are checked against the internal accessors of the same object, and the project
// lookup against a factory that counts its calls.
class CCreationCounter : public IManagerLifecycleObserver {
public:
    void managerCreated(const char* name) override { ++created[name]; }
    void managerDestroying(const char*) override {}
    std::map<std::string, int> created;
};

CCreationCounter& counter()
{
    // The observer is handed over as a raw pointer and is not taken off again in these tests, so
    // the counter has to live until the process ends.
    static CCreationCounter instance;
    return instance;
}

// Every test goes through here, so the counter sees the first create of
// this process whichever test runs first.
boost::shared_ptr<ITrelFactory> created()
{
    static bool watching = false;
    if (!watching) {
        // Must come before the create below: managers built earlier would go uncounted, and the
        // later checks for a count of 1 would see 0.
        setManagerLifecycleObserver(&counter());
        watching = true;
    }
    return ITrelFactory::create();
}

ITrel* root()
{
    // Called for its effect, the registration under "ITrel"; the returned pointer is dropped at
    // once.
    created();
    ZebD::InterfaceFactory* factory = ZebD::InterfaceManager::instance().getFactory("ITrel");
    return factory ? static_cast<ITrel*>(factory->createInterface()) : nullptr;
}

// The internal side of the object root() returns. The result is dereferenced directly, so the root
// must exist and be a CTrel.
IAccessor& accessor() { return *dynamic_cast<CTrel*>(root()); }

TEST(TrelFactory, CreateTwiceGivesOneFactoryRegisteredOnce)
{
    const boost::shared_ptr<ITrelFactory> first = created();
    ASSERT_TRUE(first);
    ZebD::InterfaceManager& manager = ZebD::InterfaceManager::instance();
    EXPECT_EQ(first.get(), manager.getFactory("ITrel"));

    // Had the second call registered again, the stand-in would be replaced.
    class CStandIn : public ZebD::InterfaceFactory {
        ZebD::Interface* createInterface() override { return nullptr; }
        void releaseInterface(ZebD::Interface*) override {}
    } standIn;
    // Registering under a name already in use replaces the entry, which is what makes a repeated
    // registration visible here.
    manager.registerInterface("ITrel", &standIn);
    const boost::shared_ptr<ITrelFactory> second = created();
    EXPECT_EQ(&standIn, manager.getFactory("ITrel"));
    manager.registerInterface("ITrel", first.get());

    EXPECT_EQ(first, second);
    // The counts cover the whole process, not just the two calls above. A name that was never
    // reported reads as 0 and fails the check.
    EXPECT_EQ(1, counter().created["events manager"]) << "one factory, one root";
    EXPECT_EQ(1, counter().created["output"]);
}

TEST(TrelFactory, FactoryUnderITrelGivesTheAvailableRoot)
{
    // The temporary shared pointer is gone after this statement; the raw pointer relies on the
    // factory being kept alive elsewhere.
    ZebD::InterfaceFactory* factory = created().get();
    ZebD::Interface* object = factory->createInterface();
    ASSERT_NE(nullptr, object);
    EXPECT_EQ(object, factory->createInterface()) << "the same root every time";
    // A checked cast, where root() uses an unchecked one; the last comparison of this test shows
    // that both lead to the same address.
    ITrel* trel = dynamic_cast<ITrel*>(object);
    ASSERT_NE(nullptr, trel);
    EXPECT_TRUE(trel->isAvailable());
    EXPECT_EQ("", object->getInfo());
    EXPECT_EQ(trel, root());
}

// Erasing the type to shared_ptr<void> lets one table hold getters of different types. The erased
// pointer shares the use count of the typed one, so counts read through it are still those of the
// manager.
struct SGetter {
    const char* name;
    std::function<boost::shared_ptr<void>(ITrel&)> get;
};

// Typed pointers made inside the lambdas are gone when the call returns and add nothing to the
// count. A new getter on ITrel is tested only once it has a row here.
const SGetter kGetters[] = {
    {"getSimulatorProcessManager", [](ITrel& t) { return boost::shared_ptr<void>(t.getSimulatorProcessManager()); }},
    {"getSimulationManager", [](ITrel& t) { return boost::shared_ptr<void>(t.getSimulationManager()); }},
    {"getWatchManager", [](ITrel& t) { return boost::shared_ptr<void>(t.getWatchManager()); }},
    {"getCallStackManager", [](ITrel& t) { return boost::shared_ptr<void>(t.getCallStackManager()); }},
    {"getBreakpointsManager", [](ITrel& t) { return boost::shared_ptr<void>(t.getBreakpointsManager()); }},
    {"getEventsManager", [](ITrel& t) { return boost::shared_ptr<void>(t.getEventsManager()); }},
    {"getCompilationManager", [](ITrel& t) { return boost::shared_ptr<void>(t.getCompilationManager()); }},
    {"getLibrariesManager", [](ITrel& t) { return boost::shared_ptr<void>(t.getLibrariesManager()); }},
    {"getWaveformsManager", [](ITrel& t) { return boost::shared_ptr<void>(t.getWaveformsManager()); }},
    {"getKickEventManager", [](ITrel& t) { return boost::shared_ptr<void>(t.getKickEventManager()); }},
};

TEST(TrelRoot, EachGetterRaisesTheUseCountByOneAndGivesTheSameManager)
{
    ITrel& trel = *root();
    int present = 0;
    for (const SGetter& g : kGetters) {
        const boost::shared_ptr<void> a = g.get(trel);
        if (!a) {
            EXPECT_FALSE(g.get(trel)) << g.name << ": a missing manager stays missing";
            continue;
        }
        ++present;
        // Read before the second copy exists. With the root's pointer and a the count is 2; taking
        // b makes it 3. A getter that built a new owner for the same object would not raise it
        // this way.
        const long held = a.use_count();
        EXPECT_EQ(2, held) << g.name << ": the root's pointer and this copy";
        const boost::shared_ptr<void> b = g.get(trel);
        EXPECT_EQ(a, b) << g.name;
        EXPECT_EQ(held + 1, b.use_count()) << g.name;
    }
    EXPECT_TRUE(trel.getEventsManager()) << "the events manager is always there";
    // Keeps the loop from passing with every manager missing.
    EXPECT_GE(present, 1);
}

TEST(TrelRoot, InternalGettersMatchTheManagersTheRootHolds)
{
    ITrel& trel = *root();
    IAccessor& a = accessor();
    // Presence is compared on both sides instead of being demanded, so the test holds whether or
    // not a given manager was built.
    struct SCase {
        const char* name;
        bool managerPresent;
        bool internalPresent;
    };
    const SCase cases[] = {
        {"events", static_cast<bool>(trel.getEventsManager()), a.getEventsInternal() != nullptr},
        {"call stack", static_cast<bool>(trel.getCallStackManager()), a.getCallStackInternal() != nullptr},
        {"libraries", static_cast<bool>(trel.getLibrariesManager()), a.getLibrariesInternal() != nullptr},
        {"waveforms", static_cast<bool>(trel.getWaveformsManager()), a.getWaveformsInternal() != nullptr},
        {"breakpoints", static_cast<bool>(trel.getBreakpointsManager()), a.getBreakpointsInternal() != nullptr},
        {"compilation", static_cast<bool>(trel.getCompilationManager()), a.getCompilationInternal() != nullptr},
        {"watch", static_cast<bool>(trel.getWatchManager()), a.getWatchInternal() != nullptr},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(c.managerPresent, c.internalPresent) << c.name;

    // The events manager's two faces are one object.
    EXPECT_EQ(dynamic_cast<IEventsManagerInternal*>(trel.getEventsManager().get()), a.getEventsInternal());
    // Checked in one direction only: without the manager there can be no process, but a manager
    // that is present says nothing about the process.
    if (!trel.getSimulatorProcessManager()) {
        EXPECT_EQ(nullptr, a.getSimulatorProcess());
    }
    EXPECT_TRUE(a.getOutput());
    EXPECT_EQ(a.getOutput(), a.getOutput());
}

TEST(TrelFactory, ReleaseInterfaceChangesNothing)
{
    ZebD::InterfaceFactory* factory = created().get();
    ZebD::Interface* object = factory->createInterface();
    const boost::shared_ptr<IEventsManager> events = root()->getEventsManager();
    // The baseline while this test holds one copy. If a release tore down the root, the root's
    // share would go and the count would drop by one.
    const long held = events.use_count();
    ZebD::Interface stranger;
    // The object is listed twice to cover a repeated release. The casts give the braced list a
    // single pointer type, which its deduction needs.
    for (ZebD::Interface* argument : {static_cast<ZebD::Interface*>(nullptr), object, &stranger, object}) {
        factory->releaseInterface(argument);
        EXPECT_EQ(object, factory->createInterface());
        EXPECT_EQ(factory, ZebD::InterfaceManager::instance().getFactory("ITrel"));
        EXPECT_EQ(events, root()->getEventsManager());
        EXPECT_EQ(held, events.use_count());
        EXPECT_TRUE(root()->isAvailable());
    }
}

TEST(TrelRoot, ProjectIsNullWithoutARegisteredProject)
{
    // Stops here if an earlier test in this process left a project registered, since the next
    // check would then mean nothing.
    ASSERT_EQ(nullptr, ZebD::InterfaceManager::instance().getFactory("IHdlProject"));
    EXPECT_EQ(nullptr, accessor().getProject());
}

TEST(TrelRoot, ProjectIsLookedUpAndGivenBackOnEveryCall)
{
    CRegisteredHostProject registered;
    IHdlProject* project = accessor().getProject();
    // The cast picks the IHdlProject base of the project, so that both sides compare the same base
    // address.
    EXPECT_EQ(static_cast<IHdlProject*>(&registered.project()), project);
    EXPECT_EQ(1, registered.factory().createCount());
    // The pointer has already been given back when getProject returns; it stays usable here
    // because the registered project is still alive.
    EXPECT_EQ(1, registered.factory().releaseCount());
    EXPECT_EQ(static_cast<ZebD::Interface*>(&registered.project()), registered.factory().lastReleased());

    EXPECT_EQ(project, accessor().getProject());
    EXPECT_EQ(2, registered.factory().createCount()) << "no caching";
    // Two calls made two creates and two releases, so nothing is left held.
    EXPECT_EQ(0, registered.factory().outstanding());

    // Another project registered under the name is found at once.
    CHostProjectFactory other(boost::shared_ptr<CHostProject>(new CHostProject));
    ZebD::InterfaceManager::instance().registerInterface("IHdlProject", &other);
    EXPECT_EQ(static_cast<IHdlProject*>(other.project().get()), accessor().getProject());
    // The other factory is declared later and so destroyed first; the name must not point to it by
    // then.
    ZebD::InterfaceManager::instance().registerInterface("IHdlProject", &registered.factory());
}

TEST(TrelRoot, FactoryDeliveringNoProjectGivesNullAndNothingToRelease)
{
    CRegisteredHostProject registered;
    // The factory stays registered but has nothing to deliver: the create is still counted as 1,
    // and a null result is not passed to release.
    registered.factory().setProject(boost::shared_ptr<CHostProject>());
    EXPECT_EQ(nullptr, accessor().getProject());
    EXPECT_EQ(1, registered.factory().createCount());
    EXPECT_EQ(0, registered.factory().releaseCount());
}

TEST(TrelRoot, OutputReachesTheFacilityWhenTheProjectAllowsIt)
{
    kvr::Logging::resetAll();
    const boost::shared_ptr<ITrelOutput> output = accessor().getOutput();
    ASSERT_TRUE(output);
    // Text written without a project is dropped, not kept for later: the full comparison at the
    // end would show it otherwise.
    output->writeBlue(paneDialogue, "no project yet");
    EXPECT_TRUE(kvr::Logging::messages("HDL Simulation").empty());
    {
        CRegisteredHostProject registered;
        output->writeBlue(paneDialogue, "Simulator busy");
        // The setting is changed between two writes on the same output object, so it has to be
        // read at each write.
        registered.project().setOutputEnabled(false);
        output->write(paneDialogue, "hidden");
    }
    // The colour travels as a marker appended to the text. Comparing the whole list also proves
    // that the other two writes left nothing.
    EXPECT_EQ(std::vector<std::string>{"Simulator busy<!#!><color>blue</color>"},
              kvr::Logging::messages("HDL Simulation"));
    kvr::Logging::resetAll();
}

TEST(TrelRoot, EventsManagerDeliversThroughTheRoot)
{
    struct SListener : IEventSimulationStarted {
        int calls = 0;
        void notify() override { ++calls; }
    } listener;
    const boost::shared_ptr<IEventsManager> events = root()->getEventsManager();
    events->registerSimulationStarted(&listener, false);
    accessor().getEventsInternal()->raiseSimulationStarted();
    events->processEvents();
    // True takes the listener off again. The listener is a local and the events manager outlives
    // this test, so this may not be left out.
    events->registerSimulationStarted(&listener, true);
    // Counted after both the raise and the processing, so a delivery made in each of them would
    // fail as 2.
    EXPECT_EQ(1, listener.calls);
}

} // namespace
