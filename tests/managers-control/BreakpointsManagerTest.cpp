// The breakpoints manager: toggles with and without a loaded simulation,
// the simulator's answers and refusals, the project store and its change
// notification, and the start, stop and reload of a simulation.

#include "FakeSimulatorProcess.h"
#include "TestDoubles.h"

#include "managers/Breakpoint.h"
#include "managers/BreakpointsManager.h"
#include "apps/common/HostProject.h"

#include <gtest/gtest.h>

#include <functional>

namespace NHdl {
namespace test {
namespace {

// The tests drive a CBreakpointsManager through toggles, load, apply and reset, and compare four
// records: the events it sends, its list, the calls the fake simulator received and the project's
// store. The manager reaches simulator, events and project through one accessor, so a test changes
// its surroundings by setting fields on the fakes between calls. The order of those settings
// matters: a breakpoint toggled before process.loaded is set has number -1, one toggled after it
// gets a number from the simulator. Lists and events are compared as short texts, which the
// helpers here build.
SFileLine place(const std::string& file, int line, bool enabled = true)
{
    SFileLine p;
    p.file = file;
    p.line = line;
    p.enabled = enabled;
    return p;
}

int numberOf(const boost::shared_ptr<IBreakpoint>& b)
{
    // The number is not part of IBreakpoint, hence the cast to the internal interface. A failed
    // cast gives -99, which differs from the -1 of a breakpoint not set in the simulator, so the
    // two can be told apart in a failure message.
    IBreakpointInternal* internal = dynamic_cast<IBreakpointInternal*>(b.get());
    return internal ? internal->getNumber() : -99;
}

// "a.vhd:10 on #1" per breakpoint, in list order.
std::vector<std::string> describe(const std::list<boost::shared_ptr<IBreakpoint> >& list)
{
    std::vector<std::string> out;
    for (const boost::shared_ptr<IBreakpoint>& b : list)
        out.push_back(b->getFile() + ":" + std::to_string(b->getLine()) + (b->isEnabled() ? " on #" : " off #") +
                      std::to_string(numberOf(b)));
    return out;
}

std::vector<std::string> describe(const std::list<SFileLine>& stored)
{
    // Stored records carry no simulator number, so these texts end after the flag: "a.vhd:1 on",
    // not "a.vhd:1 on #-1".
    std::vector<std::string> out;
    for (const SFileLine& r : stored)
        out.push_back(r.file + ":" + std::to_string(r.line) + (r.enabled ? " on" : " off"));
    return out;
}

// The project's change notification, checked to come after the store was
// written: each notification records how many writes the store had seen.
class CNotificationOrder : public IHdlProjectSettings {
public:
    // Shares ownership of the project's own settings and store, so the counts read here are the
    // same ones the tests read from the project.
    CNotificationOrder(const boost::shared_ptr<CHostProjectSettings>& inner,
                       const boost::shared_ptr<CHostBreakpointStore>& store)
        : m_inner(inner), m_store(store)
    {
    }
    // One entry per notification. A first toggle that writes and then notifies leaves {1};
    // notifying before the write would leave {0}.
    std::vector<int> writesSeen;
    std::string getSimulatorPath() override { return m_inner->getSimulatorPath(); }
    void setModified() override
    {
        writesSeen.push_back(m_store->writeCount());
        // Passed on after recording, so modifiedCount() of the real settings still counts the
        // notifications.
        m_inner->setModified();
    }
    std::string getWorkingDirectory() override { return m_inner->getWorkingDirectory(); }

private:
    boost::shared_ptr<CHostProjectSettings> m_inner;
    boost::shared_ptr<CHostBreakpointStore> m_store;
};

// A project that hands the manager the recording wrapper in place of its plain settings. The base
// class is constructed first, so its settings and store can be passed to the wrapper in the
// initialiser.
class COrderCheckingProject : public CHostProject {
public:
    COrderCheckingProject() : order(new CNotificationOrder(projectSettings(), breakpointStore())) {}
    void getProjectSettings(boost::shared_ptr<IHdlProjectSettings>& out) override { out = order; }
    boost::shared_ptr<CNotificationOrder> order;
};

// The manager with its scripted back end, recording events and project.
struct CBreakpointsRig {
    CFakeSimulatorProcess process;
    CEventLog events;
    COrderCheckingProject project;
    CTestAccessor accessor;
    // Declared after the accessor because it is built from its address, and destroyed before the
    // objects it works with. The accessor's pointers are filled later, in the constructor body.
    CBreakpointsManager manager{&accessor};

    CBreakpointsRig()
    {
        accessor.process = &process;
        accessor.events = events.internal();
        accessor.project = &project;
    }
    std::vector<std::string> listed() { return describe(manager.getBreakpoints()); }
    std::vector<std::string> stored() { return describe(project.breakpointStore()->stored()); }
    // Starts from a clean record: what the set-up did is not under test.
    void settle()
    {
        // The returned events are dropped. Write counts and breakpoint numbers are not reset, so
        // tests that need a clean write count take a difference.
        events.take();
        process.calls.clear();
    }
};

// The rig is a separate base so that the table test can also create one by itself for each row.
struct BreakpointsFixture : ::testing::Test, CBreakpointsRig {};

// One action on the manager, starting from a list built by `setup`.
struct ToggleCase {
    const char* what;
    // Runs before the records are cleared, so its own events and simulator calls do not show up in
    // the expectations below.
    std::function<void(CBreakpointsRig&)> setup;
    std::function<void(CBreakpointsManager&)> action;
    // The three expectations are compared whole and in order: an extra event, a leftover
    // breakpoint or an unexpected simulator call fails the row as much as an absent one.
    std::vector<std::string> events;
    std::vector<std::string> list;
    std::vector<std::string> simulatorCalls;
};


std::vector<ToggleCase> toggleCases()
{
    auto nothing = [](CBreakpointsRig&) {};
    auto loaded = [](CBreakpointsRig& f) { f.process.loaded = true; };
    // Enabled, set before any simulation: number -1.
    auto enabledNoSim = [](CBreakpointsRig& f) { f.manager.toggleBreakpoint(place("a.vhd", 10)); };
    // toggleBreakpointEnabled on an empty place adds a disabled breakpoint, which makes it the
    // short way to get one.
    auto disabledNoSim = [](CBreakpointsRig& f) { f.manager.toggleBreakpointEnabled(place("a.vhd", 10)); };
    // Enabled and set in the simulator as number 1.
    auto enabledInSim = [](CBreakpointsRig& f) {
        // Must be set before the toggle: the manager then asks the simulator and stores the number
        // it answers, 1 in a fresh rig.
        f.process.loaded = true;
        f.manager.toggleBreakpoint(place("a.vhd", 10));
    };
    auto disabledInSim = [](CBreakpointsRig& f) {
        f.process.loaded = true;
        // A disabled breakpoint is not sent to the simulator, so it has number -1 although a
        // simulation is loaded.
        f.manager.toggleBreakpointEnabled(place("a.vhd", 10));
    };
    auto refuseSet = [](CBreakpointsRig& f) {
        // An answer left at its defaults counts as a refusal; a scripted acceptance has to set
        // valid.
        f.process.placeBreakpoint = [](const SFileLine&) { return SBreakpointInfo(); };
    };
    auto toggle = [](CBreakpointsManager& m) { m.toggleBreakpoint(place("a.vhd", 10)); };
    auto toggleEnabled = [](CBreakpointsManager& m) { m.toggleBreakpointEnabled(place("a.vhd", 10)); };

    return {
        {"toggle, empty place, no simulation", nothing, toggle, {"BreakpointSet a.vhd:10 on"}, {"a.vhd:10 on #-1"}, {}},
        {"toggle, empty place, no simulation, record disabled", nothing,
         [](CBreakpointsManager& m) { m.toggleBreakpoint(place("a.vhd", 10, false)); },
         {"BreakpointSet a.vhd:10 off"}, {"a.vhd:10 off #-1"}, {}},
        {"toggle, enabled breakpoint, no simulation", enabledNoSim, toggle, {"BreakpointErased a.vhd:10 on"}, {}, {}},
        {"toggle, disabled breakpoint, no simulation", disabledNoSim, toggle, {"BreakpointSet a.vhd:10 on"},
         {"a.vhd:10 on #-1"}, {}},
        {"toggle, empty place, simulation", loaded, toggle, {"BreakpointSet a.vhd:10 on"}, {"a.vhd:10 on #1"},
         {"setBreakpoint a.vhd:10"}},
        {"toggle, empty place, simulation refuses",
         [=](CBreakpointsRig& f) {
             // The helper lambdas are captured by value because this one runs after toggleCases()
             // has returned and its locals are gone.
             loaded(f);
             refuseSet(f);
         },
         toggle, {}, {}, {"setBreakpoint a.vhd:10"}},
        {"toggle, empty place, simulator reports another place",
         [](CBreakpointsRig& f) {
             f.process.loaded = true;
             f.process.placeBreakpoint = [](const SFileLine&) {
                 // The answer wins over the request: a.vhd:10 is asked for, but the list and the
                 // event show /work/A.vhd:12 with number 7. The recorded call still names the
                 // requested place.
                 SBreakpointInfo info;
                 info.valid = true;
                 info.number = 7;
                 info.file = "/work/A.vhd";
                 info.line = 12;
                 return info;
             };
         },
         toggle, {"BreakpointSet /work/A.vhd:12 on"}, {"/work/A.vhd:12 on #7"}, {"setBreakpoint a.vhd:10"}},
        {"toggle, enabled breakpoint set in the simulation", enabledInSim, toggle, {"BreakpointErased a.vhd:10 on"},
         {}, {"deleteBreakpoint 1"}},
        {"toggle, enabled breakpoint, simulator refuses the erase",
         [](CBreakpointsRig& f) {
             f.process.loaded = true;
             f.manager.toggleBreakpoint(place("a.vhd", 10));
             // Set after the toggle that placed number 1. A refused erase leaves the breakpoint
             // listed, enabled and with its number, and sends no event.
             f.process.refusedDeletes = {1};
         },
         toggle, {}, {"a.vhd:10 on #1"}, {"deleteBreakpoint 1"}},
        {"toggle, enabled breakpoint not set in the simulation",
         [](CBreakpointsRig& f) {
             f.manager.toggleBreakpoint(place("a.vhd", 10));
             // Loaded after the toggle, so the breakpoint still has number -1. There is nothing to
             // delete by number, and the erase goes ahead without asking the simulator.
             f.process.loaded = true;
         },
         toggle, {"BreakpointErased a.vhd:10 on"}, {}, {}},
        {"toggle, disabled breakpoint, simulation", disabledInSim, toggle, {"BreakpointSet a.vhd:10 on"},
         {"a.vhd:10 on #1"}, {"setBreakpoint a.vhd:10"}},
        {"toggle, disabled breakpoint, simulation refuses",
         [=](CBreakpointsRig& f) {
             // The disabled breakpoint has to exist before the refusal is scripted. The refused
             // toggle then leaves it as it was, off with number -1, where a refusal at an empty
             // place leaves no entry.
             disabledInSim(f);
             refuseSet(f);
         },
         toggle, {}, {"a.vhd:10 off #-1"}, {"setBreakpoint a.vhd:10"}},
        {"toggle enabled, empty place, no simulation", nothing, toggleEnabled, {"BreakpointDisabled a.vhd:10 off"},
         {"a.vhd:10 off #-1"}, {}},
        {"toggle enabled, empty place, simulation: the simulator is not asked", loaded, toggleEnabled,
         {"BreakpointDisabled a.vhd:10 off"}, {"a.vhd:10 off #-1"}, {}},
        {"toggle enabled, enabled breakpoint, no simulation", enabledNoSim, toggleEnabled,
         {"BreakpointDisabled a.vhd:10 off"}, {"a.vhd:10 off #-1"}, {}},
        {"toggle enabled, disabled breakpoint, no simulation", disabledNoSim, toggleEnabled,
         {"BreakpointSet a.vhd:10 on"}, {"a.vhd:10 on #-1"}, {}},
        {"toggle enabled, enabled breakpoint set in the simulation", enabledInSim, toggleEnabled,
         {"BreakpointDisabled a.vhd:10 off"}, {"a.vhd:10 off #-1"}, {"deleteBreakpoint 1"}},
        {"toggle enabled, enabled breakpoint not set in the simulation: disabled, the simulator not asked",
         [](CBreakpointsRig& f) {
             f.manager.toggleBreakpoint(place("a.vhd", 10));
             f.process.loaded = true;
         },
         toggleEnabled, {"BreakpointDisabled a.vhd:10 off"}, {"a.vhd:10 off #-1"}, {}},
        {"toggle enabled, breakpoint the simulator refused at the start: disabled, the simulator not asked",
         [](CBreakpointsRig& f) {
             // Toggled before the simulation is loaded, since a toggle refused at an empty place
             // would add nothing. The refusal comes in applyBreakpoints(), which keeps the
             // breakpoint enabled with number -1, so disabling it needs no delete.
             f.manager.toggleBreakpoint(place("a.vhd", 10));
             f.process.placeBreakpoint = [](const SFileLine&) { return SBreakpointInfo(); };
             f.process.loaded = true;
             f.manager.applyBreakpoints();
         },
         toggleEnabled, {"BreakpointDisabled a.vhd:10 off"}, {"a.vhd:10 off #-1"}, {}},
        {"toggle enabled, simulator refuses the delete",
         [](CBreakpointsRig& f) {
             f.process.loaded = true;
             f.manager.toggleBreakpoint(place("a.vhd", 10));
             // Disabling also needs the simulator's consent when the breakpoint has a number:
             // after the refusal it is still on as #1.
             f.process.refusedDeletes = {1};
         },
         toggleEnabled, {}, {"a.vhd:10 on #1"}, {"deleteBreakpoint 1"}},
        {"toggle enabled, disabled breakpoint, simulation", disabledInSim, toggleEnabled,
         {"BreakpointSet a.vhd:10 on"}, {"a.vhd:10 on #1"}, {"setBreakpoint a.vhd:10"}},
        {"toggle, same file named with another text",
         [](CBreakpointsRig& f) { f.manager.toggleBreakpoint(place("C:\\Proj\\Src\\Top.vhd", 5)); },
         [](CBreakpointsManager& m) { m.toggleBreakpoint(place("c:/proj/./src//top.VHD", 5)); },
         {"BreakpointErased C:\\Proj\\Src\\Top.vhd:5 on"}, {}, {}},
        {"toggle, same file but another line",
         [](CBreakpointsRig& f) { f.manager.toggleBreakpoint(place("a.vhd", 10)); },
         [](CBreakpointsManager& m) { m.toggleBreakpoint(place("a.vhd", 11)); }, {"BreakpointSet a.vhd:11 on"},
         {"a.vhd:10 on #-1", "a.vhd:11 on #-1"}, {}},
        {"toggle, mixed enabled and disabled at one place: both erased",
         [](CBreakpointsRig& f) {
             // Filled through the store, because a second toggle at an occupied place acts on what
             // is there instead of adding a twin. The names differ in case but mean one place, and
             // one enabled breakpoint there is enough to make the toggle erase both.
             f.project.breakpointStore()->setStored({place("a.vhd", 10, true), place("A.VHD", 10, false)});
             f.manager.loadBreakpoints();
         },
         toggle, {"BreakpointErased a.vhd:10 on", "BreakpointErased A.VHD:10 off"}, {}, {}},
        {"toggle enabled, mixed at one place: only the enabled one is disabled",
         [](CBreakpointsRig& f) {
             // The disabled twin is already in the wanted state, so it stays as it is and gets no
             // event.
             f.project.breakpointStore()->setStored({place("a.vhd", 10, true), place("A.VHD", 10, false)});
             f.manager.loadBreakpoints();
         },
         toggleEnabled, {"BreakpointDisabled a.vhd:10 off"}, {"a.vhd:10 off #-1", "A.VHD:10 off #-1"}, {}},
        {"toggle, all at one place disabled: all enabled",
         [](CBreakpointsRig& f) {
             // "./a.vhd" and "a.vhd" are one place. None is enabled there, so the toggle enables
             // both, and each keeps the text it was stored with.
             f.project.breakpointStore()->setStored({place("a.vhd", 10, false), place("./a.vhd", 10, false)});
             f.manager.loadBreakpoints();
         },
         toggle, {"BreakpointSet a.vhd:10 on", "BreakpointSet ./a.vhd:10 on"}, {"a.vhd:10 on #-1", "./a.vhd:10 on #-1"},
         {}},
        {"erase refused for one, removed with an erased twin of the same text",
         [](CBreakpointsRig& f) {
             f.project.breakpointStore()->setStored({place("a.vhd", 10), place("a.vhd", 10)});
             f.manager.loadBreakpoints();
             f.process.loaded = true;
             f.manager.applyBreakpoints();
             // applyBreakpoints() gave the twins numbers 1 and 2. Deleting 1 succeeds and 2 is
             // refused, hence a single erase event; yet the list ends up empty, because the twin
             // with the same text leaves along with the erased one.
             f.process.refusedDeletes = {2};
         },
         toggle, {"BreakpointErased a.vhd:10 on"}, {}, {"deleteBreakpoint 1", "deleteBreakpoint 2"}},
        {"erase refused for one whose text differs: it stays",
         [](CBreakpointsRig& f) {
             f.project.breakpointStore()->setStored({place("a.vhd", 10), place("A.vhd", 10)});
             f.manager.loadBreakpoints();
             f.process.loaded = true;
             f.manager.applyBreakpoints();
             // Both match the toggled place, so both deletes are asked for. Leaving the list goes
             // by the exact text, however: "A.vhd" differs from the erased "a.vhd" and stays as
             // #2.
             f.process.refusedDeletes = {2};
         },
         toggle, {"BreakpointErased a.vhd:10 on"}, {"A.vhd:10 on #2"}, {"deleteBreakpoint 1", "deleteBreakpoint 2"}},
    };
}

TEST(BreakpointsManager, Toggles)
{
    for (const ToggleCase& c : toggleCases()) {
        SCOPED_TRACE(c.what);
        // A new rig per row, so numbering starts at 1 again and no list, script or refusal carries
        // over from the row before.
        CBreakpointsRig f;
        c.setup(f);
        f.settle();
        // Taken after the set-up, whose toggles write to the store as well.
        const int writesBefore = f.project.breakpointStore()->writeCount();
        c.action(f.manager);
        EXPECT_EQ(c.events, f.events.take());
        EXPECT_EQ(c.list, f.listed());
        EXPECT_EQ(c.simulatorCalls, f.process.calls);
        // Written after every toggle, also when nothing changed, and
        // announced right after the write.
        EXPECT_EQ(writesBefore + 1, f.project.breakpointStore()->writeCount());
        // Stops here if nothing was announced, since back() on an empty vector is undefined.
        ASSERT_FALSE(f.project.order->writesSeen.empty());
        EXPECT_EQ(f.project.breakpointStore()->writeCount(), f.project.order->writesSeen.back());
    }
}

TEST_F(BreakpointsFixture, SecondToggleMustAimAtTheReportedPlace)
{
    process.loaded = true;
    process.placeBreakpoint = [this](const SFileLine& asked) {
        SBreakpointInfo info;
        info.valid = true;
        info.number = process.nextNumber++;
        info.file = asked.file;
        info.line = asked.line + 2;
        return info;
    };
    manager.toggleBreakpoint(place("a.vhd", 10));
    EXPECT_EQ(std::vector<std::string>({"a.vhd:12 on #1"}), listed());

    // The requested place holds nothing: a second breakpoint is asked for.
    manager.toggleBreakpoint(place("a.vhd", 10));
    EXPECT_EQ(std::vector<std::string>({"a.vhd:12 on #1", "a.vhd:12 on #2"}), listed());

    settle();
    manager.toggleBreakpoint(place("a.vhd", 12));
    EXPECT_EQ(std::vector<std::string>({"BreakpointErased a.vhd:12 on", "BreakpointErased a.vhd:12 on"}),
              events.take());
    EXPECT_EQ(std::vector<std::string>({"deleteBreakpoint 1", "deleteBreakpoint 2"}), process.calls);
    EXPECT_TRUE(listed().empty());
}

TEST_F(BreakpointsFixture, StoreFollowsEveryToggleWithItsNotification)
{
    // The steps build on each other. Steps 4 and 5 are the same call: the first enables the
    // disabled b.vhd:2, the second erases it.
    struct Step {
        std::function<void(CBreakpointsManager&)> action;
        std::vector<std::string> stored;
    } steps[] = {
        {[](CBreakpointsManager& m) { m.toggleBreakpoint(place("a.vhd", 1)); }, {"a.vhd:1 on"}},
        {[](CBreakpointsManager& m) { m.toggleBreakpointEnabled(place("b.vhd", 2)); }, {"a.vhd:1 on", "b.vhd:2 off"}},
        {[](CBreakpointsManager& m) { m.toggleBreakpointEnabled(place("a.vhd", 1)); }, {"a.vhd:1 off", "b.vhd:2 off"}},
        {[](CBreakpointsManager& m) { m.toggleBreakpoint(place("b.vhd", 2)); }, {"a.vhd:1 off", "b.vhd:2 on"}},
        {[](CBreakpointsManager& m) { m.toggleBreakpoint(place("b.vhd", 2)); }, {"a.vhd:1 off"}},
        {[](CBreakpointsManager& m) { m.toggleBreakpoint(place("a.vhd", 1)); }, {"a.vhd:1 on"}},
    };
    int n = 0;
    for (const Step& s : steps) {
        s.action(manager);
        ++n;
        EXPECT_EQ(s.stored, stored()) << "step " << n;
        EXPECT_EQ(n, project.breakpointStore()->writeCount());
        // Read from the inner settings, so this also shows that the recording wrapper passes each
        // notification on.
        EXPECT_EQ(n, project.projectSettings()->modifiedCount());
    }
    // Each notification came after its own write.
    EXPECT_EQ(std::vector<int>({1, 2, 3, 4, 5, 6}), project.order->writesSeen);
}

TEST_F(BreakpointsFixture, ARefusedToggleIsStillStored)
{
    process.loaded = true;
    process.placeBreakpoint = [](const SFileLine&) { return SBreakpointInfo(); };
    manager.toggleBreakpoint(place("a.vhd", 1));
    EXPECT_TRUE(listed().empty());
    // The list is unchanged, but the write and its notification still take place, once each.
    EXPECT_EQ(1, project.breakpointStore()->writeCount());
    EXPECT_EQ(1, project.projectSettings()->modifiedCount());
}

TEST_F(BreakpointsFixture, ApplyAtSimulationStart)
{
    // setStored() does not count as a write, which lets the check for zero writes further down
    // hold.
    project.breakpointStore()->setStored(
        {place("a.vhd", 1), place("a.vhd", 2, false), place("refused.vhd", 3), place("b.vhd", 4)});
    manager.loadBreakpoints();
    process.loaded = true;
    process.placeBreakpoint = [](const SFileLine& asked) {
        SBreakpointInfo info;
        if (asked.file == "refused.vhd")
            return info;
        info.valid = true;
        info.number = 10 + asked.line;
        info.file = "moved/" + asked.file;
        info.line = asked.line + 100;
        return info;
    };
    settle();
    // Enabled breakpoints are sent in list order and the disabled one is skipped, but all four are
    // announced. The refused one is announced as disabled while its own flag still says on.
    manager.applyBreakpoints();
    EXPECT_EQ(std::vector<std::string>({"BreakpointSet a.vhd:1 on", "BreakpointDisabled a.vhd:2 off",
                                        "BreakpointDisabled refused.vhd:3 on", "BreakpointSet b.vhd:4 on"}),
              events.take());
    EXPECT_EQ(std::vector<std::string>({"setBreakpoint a.vhd:1", "setBreakpoint refused.vhd:3", "setBreakpoint b.vhd:4"}),
              process.calls);
    // Numbers are taken, places are not; a refused one stays enabled.
    EXPECT_EQ(std::vector<std::string>({"a.vhd:1 on #11", "a.vhd:2 off #-1", "refused.vhd:3 on #-1", "b.vhd:4 on #14"}),
              listed());
    // Nothing is stored by the start of a simulation.
    EXPECT_EQ(0, project.breakpointStore()->writeCount());

    // All numbers return to -1 and the announcements follow the enabled flag alone, so
    // refused.vhd:3 is now announced as set.
    manager.resetBreakpoints();
    EXPECT_EQ(std::vector<std::string>({"BreakpointSet a.vhd:1 on", "BreakpointDisabled a.vhd:2 off",
                                        "BreakpointSet refused.vhd:3 on", "BreakpointSet b.vhd:4 on"}),
              events.take());
    EXPECT_EQ(std::vector<std::string>({"a.vhd:1 on #-1", "a.vhd:2 off #-1", "refused.vhd:3 on #-1", "b.vhd:4 on #-1"}),
              listed());
}

TEST_F(BreakpointsFixture, EventsCarryTheListedBreakpoints)
{
    manager.toggleBreakpoint(place("a.vhd", 1));
    events.deliver();
    ASSERT_EQ(1u, events.breakpoints.size());
    // Compared by address: the event has to carry the very object in the list, not an equal copy.
    EXPECT_EQ(manager.getBreakpoints().front().get(), events.breakpoints.front().get());
}

TEST_F(BreakpointsFixture, LoadReplacesTheListSilently)
{
    struct Case {
        const char* what;
        std::list<SFileLine> store;
        std::vector<std::string> list;
    } cases[] = {
        {"empty store", {}, {}},
        {"filled store", {place("a.vhd", 1), place("b.vhd", 2, false), place("a.vhd", 1)},
         {"a.vhd:1 on #-1", "b.vhd:2 off #-1", "a.vhd:1 on #-1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Off for the toggle, so that old.vhd is added without the simulator; on again before the
        // load, to show that loading asks the simulator nothing even while a simulation is loaded.
        process.loaded = false;
        manager.toggleBreakpoint(place("old.vhd", 9));
        process.loaded = true;
        settle();
        const int writes = project.breakpointStore()->writeCount();
        // Overwrites what the toggle just stored. If old.vhd:9 were still listed after the load,
        // the list would have been merged rather than replaced.
        project.breakpointStore()->setStored(c.store);
        manager.loadBreakpoints();
        // The duplicate a.vhd:1 is kept as two entries; loading does not fold equal places
        // together.
        EXPECT_EQ(c.list, listed());
        EXPECT_TRUE(events.take().empty());
        EXPECT_TRUE(process.calls.empty());
        EXPECT_EQ(writes, project.breakpointStore()->writeCount());
        EXPECT_EQ(c.store.size(), manager.getBreakpoints().size());
    }
}

TEST_F(BreakpointsFixture, WithoutProjectTheListIsKeptAndNothingIsStored)
{
    manager.toggleBreakpoint(place("a.vhd", 1));
    // From here toggles still change the list and send events, but there is no store to write to.
    // The write count stays at the 1 of the first toggle.
    accessor.project = nullptr;
    manager.toggleBreakpoint(place("b.vhd", 2));
    EXPECT_EQ(std::vector<std::string>({"BreakpointSet a.vhd:1 on", "BreakpointSet b.vhd:2 on"}), events.take());
    // With no project to read from, loading leaves the list alone instead of emptying it.
    manager.loadBreakpoints();
    EXPECT_EQ(std::vector<std::string>({"a.vhd:1 on #-1", "b.vhd:2 on #-1"}), listed());
    EXPECT_EQ(1, project.breakpointStore()->writeCount());

    // A project without a store or settings behaves the same.
    accessor.project = &project;
    project.setWithholdObjects(true);
    manager.toggleBreakpoint(place("c.vhd", 3));
    manager.loadBreakpoints();
    EXPECT_EQ(std::vector<std::string>({"a.vhd:1 on #-1", "b.vhd:2 on #-1", "c.vhd:3 on #-1"}), listed());
    EXPECT_EQ(1, project.breakpointStore()->writeCount());
}

TEST(BreakpointsWithoutBackEnd, TogglesWorkAsWithoutSimulation)
{
    // Built by hand instead of with the rig, because the rig sets accessor.process and this test
    // leaves it unset.
    CEventLog events;
    CHostProject project;
    CTestAccessor accessor;
    accessor.events = events.internal();
    accessor.project = &project;
    CBreakpointsManager manager(&accessor);
    // The steps share one manager. After the fifth the breakpoint is announced as disabled but its
    // flag is still on, which is why the sixth toggle erases it rather than enabling it.
    struct Step {
        std::function<void(CBreakpointsManager&)> action;
        std::vector<std::string> events;
    } steps[] = {
        {[](CBreakpointsManager& m) { m.toggleBreakpoint(place("a.vhd", 1)); }, {"BreakpointSet a.vhd:1 on"}},
        {[](CBreakpointsManager& m) { m.toggleBreakpointEnabled(place("a.vhd", 1)); }, {"BreakpointDisabled a.vhd:1 off"}},
        {[](CBreakpointsManager& m) { m.applyBreakpoints(); }, {"BreakpointDisabled a.vhd:1 off"}},
        {[](CBreakpointsManager& m) { m.toggleBreakpoint(place("a.vhd", 1)); }, {"BreakpointSet a.vhd:1 on"}},
        // No back end to set it in: announced as disabled, still enabled.
        {[](CBreakpointsManager& m) { m.applyBreakpoints(); }, {"BreakpointDisabled a.vhd:1 on"}},
        {[](CBreakpointsManager& m) { m.toggleBreakpoint(place("a.vhd", 1)); }, {"BreakpointErased a.vhd:1 on"}},
    };
    for (const Step& s : steps) {
        s.action(manager);
        EXPECT_EQ(s.events, events.take());
    }
    EXPECT_TRUE(manager.getBreakpoints().empty());
}

TEST(Breakpoint, KeepsWhatItWasMadeFrom)
{
    CBreakpoint fromPlace(place("x.vhd", 3, false));
    EXPECT_EQ(3, fromPlace.getLine());
    EXPECT_EQ("x.vhd", fromPlace.getFile());
    EXPECT_FALSE(fromPlace.isEnabled());
    EXPECT_EQ(-1, fromPlace.getNumber());
    // Changes what isEnabled() returns, not the record the breakpoint was made from.
    fromPlace.setEnabled(true);
    // The flag it was created with is what getFileLine hands back.
    EXPECT_FALSE(fromPlace.getFileLine().enabled);
    EXPECT_TRUE(fromPlace.isEnabled());

    // The other way to make one, from a simulator answer: it takes over the number and starts out
    // enabled.
    SBreakpointInfo info;
    info.valid = true;
    info.number = 4;
    info.file = "y.vhd";
    info.line = 8;
    CBreakpoint fromInfo(info);
    EXPECT_EQ(8, fromInfo.getLine());
    EXPECT_EQ("y.vhd", fromInfo.getFile());
    EXPECT_TRUE(fromInfo.isEnabled());
    EXPECT_EQ(4, fromInfo.getNumber());
    EXPECT_TRUE(fromInfo.getFileLine().enabled);
    // Unlike the enabled flag, a changed line or file does show in getFileLine().
    fromInfo.setLine(9);
    fromInfo.setFile("z.vhd");
    fromInfo.setNumber(-1);
    EXPECT_EQ(9, fromInfo.getFileLine().line);
    EXPECT_EQ("z.vhd", fromInfo.getFileLine().file);
    EXPECT_EQ(-1, fromInfo.getNumber());
}

} // namespace
} // namespace test
} // namespace NHdl
