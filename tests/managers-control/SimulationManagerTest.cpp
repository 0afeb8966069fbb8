// The simulation manager: what each operation asks of the back end, the
// events it raises in order, its status lines, the shared time object and
// the break operation it offers the host during blocking calls.

#include "FakeSimulatorProcess.h"
#include "TestDoubles.h"

#include "host/Logging.h"
#include "managers/BreakpointsManager.h"
#include "managers/IWaveformsManager.h"
#include "managers/SimulationManager.h"
#include "plugin/ITrel.h"
#include "apps/common/HostProject.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace NHdl {
namespace test {
namespace {

// Checks the simulation manager by comparing three records after an operation: the events raised,
// the status lines written and the calls sent to the back end. A rig joins the manager to its
// collaborators through one accessor, and settle empties the records once the setup is done, so
// that only the tested action shows in them. What happens during a blocking call is observed from
// inside it, through the whileWaiting hook or through a watched demand for the back end. Later
// tests take collaborators away to find which ones the manager can work without.
SCurrentTime reading(const char* time, const char* unit, const char* delta)
{
    SCurrentTime t;
    t.valid = true;
    t.time = time;
    t.unit = unit;
    t.delta = delta;
    return t;
}

// Sets valid, which a default SSourceLocation does not have; the cases without a location rely on
// that default.
SSourceLocation at(const char* file, int line)
{
    SSourceLocation l;
    l.valid = true;
    l.file = file;
    l.line = line;
    return l;
}

// A breakpoint position, which has no valid flag because it is a request and not an answer from
// the simulator.
SFileLine place(const char* file, int line)
{
    SFileLine p;
    p.file = file;
    p.line = line;
    return p;
}

// The manager with a scripted back end, the real breakpoints manager, a
// recording events manager and output, and the stand-in host project.
struct CSimulationRig {
    CFakeSimulatorProcess process;
    CEventLog events;
    CHostProject project;
    boost::shared_ptr<CRecordingOutput> output{new CRecordingOutput};
    CTestAccessor accessor;
    // Both managers take the accessor's address, so it is declared before them. Its pointers are
    // filled in later by the constructor body and changed by some tests, which works because the
    // managers read them at each use.
    CBreakpointsManager breakpoints{&accessor};
    CSimulationManager manager{&accessor};
    boost::shared_ptr<IHdlDesign> design{new CHostDesign("d", "work", "top")};

    CSimulationRig()
    {
        accessor.process = &process;
        accessor.events = events.internal();
        accessor.breakpoints = &breakpoints;
        accessor.output = output;
        accessor.project = &project;
        // Gives every rig a readable time, printed as 100 ns + 2: time, unit and delta.
        process.time = reading("100", "ns", "2");
    }
    // Swapping leaves the output empty, so a second call returns only the lines written since the
    // first.
    std::vector<std::string> status()
    {
        std::vector<std::string> lines;
        lines.swap(output->lines);
        return lines;
    }
    // Forgets what the setup raised, wrote and asked. The host's register keeps its record, so a
    // test that counts registrations after a setup takes its own starting count.
    void settle()
    {
        events.take();
        output->lines.clear();
        process.calls.clear();
    }
    CHostBreakOperationRegistry& registry() { return *project.breakOperationRegistry(); }
};

// Inherits the rig so that tests can name its members directly. Table tests that need a clean
// state for each case make a local rig instead.
struct SimulationFixture : ::testing::Test, CSimulationRig {};

// One row of the table. The setup's traces are dropped before the action runs, and then the result
// and all three lists must match exactly. Events, status lines and calls are separate lists, so a
// row fixes the order within each list but not between them.
struct SequenceCase {
    const char* what;
    std::function<void(CSimulationRig&)> setup;
    std::function<bool(CSimulationRig&)> action;
    bool result;
    std::vector<std::string> events;
    std::vector<std::string> status;
    std::vector<std::string> calls;
};

std::vector<SequenceCase> sequenceCases()
{
    auto nothing = [](CSimulationRig&) {};
    // Two breakpoints kept from before: one enabled, one disabled.
    auto withBreakpoints = [](CSimulationRig& r) {
        r.breakpoints.toggleBreakpoint(place("a.vhd", 1));
        // Used on a place that has no breakpoint yet, this leaves a disabled one there. The rows
        // show the effect: b.vhd:2 gets an event but is not sent to the back end, while a.vhd:1
        // gets both.
        r.breakpoints.toggleBreakpointEnabled(place("b.vhd", 2));
    };
    // Captures by copy because the rows keep their lambdas after sequenceCases has returned; a
    // reference to withBreakpoints would then dangle.
    auto started = [=](CSimulationRig& r) {
        withBreakpoints(r);
        r.manager.initialize(r.design);
    };
    // Runs ask for the stop location and steps for the current location, so the two are scripted
    // apart and a row fails if the manager asks for the wrong one.
    auto stopAt = [](CSimulationRig& r) { r.process.stopLocation = at("top.vhd", 30); };
    auto stepTo = [](CSimulationRig& r) { r.process.currentLocation = at("sub.vhd", 7); };
    const std::string stopped = "write 1 Simulation stopped at time 100 ns + 2";
    const std::string timeChanged = "SimulationTimeChanged 100 ns + 2";

    // A run reads the time and the stop location and writes its status line whatever the back end
    // returned. A step reads them only if it succeeded, writes no status line, and counts as
    // failed when no location is found. Without a stop location, a run hides the current line and
    // raises CurrentTimeChanged in place of the line event.
    return {
        {"initialize: breakpoints applied before the start is announced", withBreakpoints,
         [](CSimulationRig& r) { return r.manager.initialize(r.design); }, true,
         {"BreakpointSet a.vhd:1 on", "BreakpointDisabled b.vhd:2 off", "SimulationStarted"},
         {"write 1 Simulation initialized"},
         {"checkVersion", "startSimulation work.top", "setBreakpoint a.vhd:1", "getCurrentTime"}},
        {"initialize refused by the version check", withBreakpoints,
         [](CSimulationRig& r) {
             // The version check comes first, so a refusal means that no start is attempted and
             // the kept breakpoints are not applied.
             r.process.versionOk = false;
             return r.manager.initialize(r.design);
         },
         false, {}, {}, {"checkVersion"}},
        {"initialize whose start fails", withBreakpoints,
         [](CSimulationRig& r) {
             // The start was asked for and failed, so the chain ends there: no breakpoint is sent,
             // the time is not read, and nothing is raised or written.
             r.process.startResult = false;
             return r.manager.initialize(r.design);
         },
         false, {}, {}, {"checkVersion", "startSimulation work.top"}},
        {"run stopped at a location", stopAt, [](CSimulationRig& r) { return r.manager.run(); }, true,
         {"CurrectLineChanged top.vhd:30", timeChanged}, {stopped}, {"run", "getCurrentTime", "getStopLocation"}},
        {"run without a stop location", nothing, [](CSimulationRig& r) { return r.manager.run(); }, true,
         {"CurrentLineHidden", "CurrentTimeChanged", timeChanged}, {stopped},
         {"run", "getCurrentTime", "getStopLocation"}},
        {"runFor stopped at a location", stopAt, [](CSimulationRig& r) { return r.manager.runFor("10 ns"); }, true,
         {"CurrectLineChanged top.vhd:30", timeChanged}, {stopped},
         {"runFor 10 ns", "getCurrentTime", "getStopLocation"}},
        {"runFor without a stop location", nothing, [](CSimulationRig& r) { return r.manager.runFor("1.5 us"); }, true,
         {"CurrentLineHidden", "CurrentTimeChanged", timeChanged}, {stopped},
         {"runFor 1.5 us", "getCurrentTime", "getStopLocation"}},
        {"failed run still reports", [](CSimulationRig& r) { r.process.runResult = false; },
         [](CSimulationRig& r) { return r.manager.run(); }, false,
         {"CurrentLineHidden", "CurrentTimeChanged", timeChanged}, {stopped},
         {"run", "getCurrentTime", "getStopLocation"}},
        {"failed runFor still reports its location",
         [=](CSimulationRig& r) {
             // The failure changes only the returned value. The line event, the time event and the
             // status line are the same as after a run that succeeded.
             stopAt(r);
             r.process.runResult = false;
         },
         [](CSimulationRig& r) { return r.manager.runFor("5 ns"); }, false, {"CurrectLineChanged top.vhd:30", timeChanged},
         {stopped}, {"runFor 5 ns", "getCurrentTime", "getStopLocation"}},
        {"stepInto to a location", stepTo, [](CSimulationRig& r) { return r.manager.stepInto(); }, true,
         {"CurrectLineChanged sub.vhd:7", timeChanged}, {}, {"stepInto", "getCurrentTime", "getCurrentLocation"}},
        {"stepOut to a location", stepTo, [](CSimulationRig& r) { return r.manager.stepOut(); }, true,
         {"CurrectLineChanged sub.vhd:7", timeChanged}, {}, {"stepOut", "getCurrentTime", "getCurrentLocation"}},
        {"stepOver to a location", stepTo, [](CSimulationRig& r) { return r.manager.stepOver(); }, true,
         {"CurrectLineChanged sub.vhd:7", timeChanged}, {}, {"stepOver", "getCurrentTime", "getCurrentLocation"}},
        {"step without a location", nothing, [](CSimulationRig& r) { return r.manager.stepOver(); }, false, {}, {},
         {"stepOver", "getCurrentTime", "getCurrentLocation"}},
        {"failed step", [](CSimulationRig& r) { r.process.stepResult = false; },
         [](CSimulationRig& r) { return r.manager.stepInto(); }, false, {}, {}, {"stepInto"}},
        // A break only asks: the run it interrupts reports the stop.
        {"doBreak", nothing,
         [](CSimulationRig& r) {
             // The fixed true only fills the row's result. What counts is that breakRun is sent
             // and that nothing is raised or written.
             r.manager.doBreak();
             return true;
         },
         true, {}, {}, {"breakRun"}},
        {"doBreak whose interruption fails", [](CSimulationRig& r) { r.process.breakResult = false; },
         [](CSimulationRig& r) {
             // A failed interruption looks the same from outside: doBreak leaves no event and no
             // status line about it.
             r.manager.doBreak();
             return true;
         },
         true, {}, {}, {"breakRun"}},
        {"finish with a loaded design", started, [](CSimulationRig& r) { return r.manager.finish(); }, true,
         {"BreakpointSet a.vhd:1 on", "BreakpointDisabled b.vhd:2 off", "CurrentLineHidden", "SimulationStopped"},
         {"write 1 Simulation finished"}, {"stopSimulation", "getCurrentTime"}},
        {"finish without a loaded design", nothing, [](CSimulationRig& r) { return r.manager.finish(); }, true,
         {"CurrentLineHidden", "SimulationStopped"}, {}, {"stopSimulation", "getCurrentTime"}},
        {"finish refused by the back end",
         [=](CSimulationRig& r) {
             // A simulation is started first, so the empty lists mean something: a refused stop
             // leaves the breakpoints alone, hides no line, announces no end and does not even
             // read the time.
             started(r);
             r.process.stopResult = false;
         },
         [](CSimulationRig& r) { return r.manager.finish(); }, false, {}, {}, {"stopSimulation"}},
    };
}

TEST(SimulationManager, EventSequences)
{
    for (const SequenceCase& c : sequenceCases()) {
        SCOPED_TRACE(c.what);
        CSimulationRig r;
        c.setup(r);
        // Has to stand between setup and action. A setup such as started runs a whole initialize,
        // whose events, lines and calls would otherwise come ahead of the expected ones.
        r.settle();
        EXPECT_EQ(c.result, c.action(r));
        EXPECT_EQ(c.events, r.events.take());
        EXPECT_EQ(c.status, r.status());
        EXPECT_EQ(c.calls, r.process.calls);
    }
}

TEST_F(SimulationFixture, InitializeClearsTheFacilityFirstAndKeepsTheDesign)
{
    struct Case {
        const char* what;
        bool version;
        bool start;
        bool initialized;
    } cases[] = {
        {"success", true, true, true},
        {"version refused", false, true, false},
        {"start failed", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CSimulationRig r;
        const boost::shared_ptr<IHdlDesign> old(new CHostDesign("old", "lib0", "tb"));
        // Must succeed before the script is changed, because it provides the earlier design that
        // the two failing cases have to keep.
        ASSERT_TRUE(r.manager.initialize(old));
        r.process.versionOk = c.version;
        r.process.startResult = c.start;
        // The count is asked of the class and not of the rig, so it can include clears from other
        // rigs. The test therefore compares with a value taken just before the call.
        const int clears = kvr::Logging::clearCount("HDL Simulation");
        EXPECT_EQ(c.initialized, r.manager.initialize(r.design));
        // All three cases expect exactly one more clear, including the one refused by the version
        // check, so clearing does not wait for a successful start.
        EXPECT_EQ(clears + 1, kvr::Logging::clearCount("HDL Simulation"));
        // A failed start leaves the design of the earlier simulation.
        EXPECT_EQ(c.initialized ? r.design : old, r.manager.getDesign());
    }
}

TEST_F(SimulationFixture, InitializeTwiceReplacesTheDesignWithoutFinishing)
{
    ASSERT_TRUE(manager.initialize(design));
    settle();
    const boost::shared_ptr<IHdlDesign> next(new CHostDesign("e", "lib2", "tb2"));
    ASSERT_TRUE(manager.initialize(next));
    // No CurrentLineHidden or SimulationStopped comes before the start, which is what a finish of
    // the first simulation would have raised.
    EXPECT_EQ(std::vector<std::string>({"SimulationStarted"}), events.take());
    EXPECT_EQ(std::vector<std::string>({"write 1 Simulation initialized"}), status());
    EXPECT_EQ(next, manager.getDesign());
}

TEST_F(SimulationFixture, DesignsThatCannotBeRead)
{
    // A true answer from canInitialize does not promise that initialize will succeed: the design
    // without a top-level unit passes the first and is refused by the second.
    struct Case {
        const char* what;
        boost::shared_ptr<IHdlDesign> design;
        bool canInitialize;
    } cases[] = {
        {"no design", boost::shared_ptr<IHdlDesign>(), false},
        {"design without top-level unit", boost::shared_ptr<IHdlDesign>(new CHostDesign("bare")), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.canInitialize, manager.canInitialize(c.design));
        EXPECT_FALSE(manager.initialize(c.design));
        // Both designs are turned down before the version check, so the back end is not asked
        // anything.
        EXPECT_TRUE(process.calls.empty());
        EXPECT_TRUE(events.take().empty());
        EXPECT_FALSE(manager.getDesign());
    }
    // canInitialize looks at the pointer only, also while a simulation runs.
    ASSERT_TRUE(manager.initialize(design));
    EXPECT_TRUE(manager.canInitialize(boost::shared_ptr<IHdlDesign>(new CHostDesign("bare"))));
}

TEST_F(SimulationFixture, FinishEmptiesTheDesign)
{
    ASSERT_TRUE(manager.initialize(design));
    // isInitialized and the held design go together: both are there after initialize and both are
    // gone after finish.
    EXPECT_TRUE(manager.isInitialized());
    EXPECT_EQ(design, manager.getDesign());
    ASSERT_TRUE(manager.finish());
    EXPECT_FALSE(manager.isInitialized());
    EXPECT_FALSE(manager.getDesign());
}

TEST_F(SimulationFixture, TheTimeObjectIsSharedAndUpdatedInPlace)
{
    // Kept for the whole test. The manager changes this object instead of replacing it, so a
    // caller that fetched it once goes on reading the current time.
    const boost::shared_ptr<ISimulationTime> time = manager.getTime();
    EXPECT_EQ("", time->toString());
    ASSERT_TRUE(manager.initialize(design));
    // initialize reads the time as well, although it raises no time event for it.
    EXPECT_EQ("100 ns + 2", time->toString());

    process.time = reading("250", "ps", "0");
    manager.run();
    EXPECT_EQ(time, manager.getTime());
    events.take();
    // The event carries the shared object too. A listener that stores it will see later times, so
    // it has to copy the text if it needs the value of that moment.
    EXPECT_EQ(time, events.lastTime);
    EXPECT_EQ("250 ps + 0", time->toString());
    EXPECT_EQ(std::vector<std::string>({"write 1 Simulation initialized", "write 1 Simulation stopped at time 250 ps + 0"}),
              status());

    // A step without location refreshes the object although nothing is fired.
    process.time = reading("260", "ps", "1");
    EXPECT_FALSE(manager.stepInto());
    EXPECT_EQ("260 ps + 1", time->toString());

    // An unreadable time empties it; the stop report then ends after "time ".
    process.time = SCurrentTime();
    manager.runFor("1 ns");
    EXPECT_EQ("", time->toString());
    EXPECT_EQ(std::vector<std::string>({"write 1 Simulation stopped at time "}), status());
    ASSERT_TRUE(manager.finish());
    // Finishing does not replace the object either, so a reference fetched before one simulation
    // still serves for the next.
    EXPECT_EQ(time, manager.getTime());
}

// Every blocking call offers the break operation while it waits, and only
// then; checked from inside the back end's wait.
TEST(SimulationManager, BreakOperationRegisteredForTheCallOnly)
{
    struct Case {
        const char* what;
        bool failing;
        std::function<bool(CSimulationRig&)> call;
    } cases[] = {
        {"initialize", false, [](CSimulationRig& r) { return r.manager.initialize(r.design); }},
        {"initialize failing", true,
         [](CSimulationRig& r) {
             // A start that fails has still waited, so the hook runs and must find the break
             // operation offered, just as in the successful case.
             r.process.startResult = false;
             return r.manager.initialize(r.design);
         }},
        {"run", false, [](CSimulationRig& r) { return r.manager.run(); }},
        {"run failing", true,
         [](CSimulationRig& r) {
             r.process.runResult = false;
             return r.manager.run();
         }},
        {"runFor", false, [](CSimulationRig& r) { return r.manager.runFor("3 ns"); }},
        {"stepInto", false, [](CSimulationRig& r) { return r.manager.stepInto(); }},
        {"stepOut", false, [](CSimulationRig& r) { return r.manager.stepOut(); }},
        {"stepOver failing", true,
         [](CSimulationRig& r) {
             r.process.stepResult = false;
             return r.manager.stepOver();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CSimulationRig r;
        // A step without a location returns false, which would make the stepInto and stepOut cases
        // fail although they are not marked as failing.
        r.process.currentLocation = at("a.vhd", 1);
        IHdlBreakOperation* const expected = &r.manager;
        std::vector<IHdlBreakOperation*> seenWhileWaiting;
        // Reads the host's register from within the wait. Once the call has returned the register
        // is empty again, so the offer cannot be seen from outside.
        r.process.whileWaiting = [&]() { seenWhileWaiting.push_back(r.registry().current()); };
        EXPECT_EQ(!c.failing, c.call(r));
        // Exactly one entry: each of these calls waits once, and during that wait the register
        // holds the manager.
        EXPECT_EQ(std::vector<IHdlBreakOperation*>({expected}), seenWhileWaiting);
        EXPECT_EQ(nullptr, r.registry().current());
        // One registration followed by one removal, so the offer is neither nested nor renewed
        // during the call.
        ASSERT_EQ(2u, r.registry().calls().size());
        EXPECT_FALSE(r.registry().calls()[0].unregister);
        EXPECT_TRUE(r.registry().calls()[1].unregister);
        EXPECT_EQ(expected, r.registry().calls()[1].operation);
    }
}

// A back end made on first demand inside a run or a step is made while the
// break operation is already offered: the host sees the registration first.
// Each demand records what the host's register held at that moment.
class CWatchedDemand : public ISimulatorProcessManagerInternal {
public:
    CWatchedDemand(CSimulationRig& rig, ISimulatorProcess* answer) : m_rig(rig), m_answer(answer) {}
    // Records before it answers. A manager that asked for the back end first and offered the break
    // afterwards would leave a null entry in the list.
    ISimulatorProcess* getSimulatorProcess() override
    {
        offered.push_back(m_rig.registry().current());
        return m_answer;
    }
    std::vector<IHdlBreakOperation*> offered;

private:
    CSimulationRig& m_rig;
    ISimulatorProcess* m_answer;
};

TEST(SimulationManager, RunsAndStepsAskForTheBackEndWhileTheBreakIsOffered)
{
    // Only runs and steps are held to this order; initialize is not among the cases.
    struct Case {
        const char* what;
        bool withBackEnd;
        std::function<bool(CSimulationRig&)> call;
    } cases[] = {
        {"run", true, [](CSimulationRig& r) { return r.manager.run(); }},
        {"runFor", true, [](CSimulationRig& r) { return r.manager.runFor("2 ns"); }},
        {"stepInto", true, [](CSimulationRig& r) { return r.manager.stepInto(); }},
        {"stepOut", true, [](CSimulationRig& r) { return r.manager.stepOut(); }},
        {"stepOver", true, [](CSimulationRig& r) { return r.manager.stepOver(); }},
        {"run without back end", false, [](CSimulationRig& r) { return r.manager.run(); }},
        {"stepInto without back end", false, [](CSimulationRig& r) { return r.manager.stepInto(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CSimulationRig r;
        r.process.currentLocation = at("a.vhd", 1);
        // A null answer plays a back end that could not be made. The call then fails, but the
        // offer must have been made and withdrawn all the same.
        CWatchedDemand demand(r, c.withBackEnd ? &r.process : nullptr);
        r.accessor.processManager = &demand;
        EXPECT_EQ(c.withBackEnd, c.call(r));
        // Guards the loop below, which would pass without checking anything if the back end had
        // never been demanded.
        ASSERT_FALSE(demand.offered.empty());
        for (IHdlBreakOperation* seen : demand.offered)
            EXPECT_EQ(static_cast<IHdlBreakOperation*>(&r.manager), seen);
        // Offered once and taken back, whatever the back end answered.
        ASSERT_EQ(2u, r.registry().calls().size());
        EXPECT_FALSE(r.registry().calls()[0].unregister);
        EXPECT_TRUE(r.registry().calls()[1].unregister);
        EXPECT_EQ(nullptr, r.registry().current());
    }
}

TEST_F(SimulationFixture, BreakOperationUnregisteredWhenTheBackEndThrows)
{
    process.throwFromRun = true;
    // The exception passes through the manager to the caller. The empty register and the two
    // entries checked below show that the removal also takes place while the stack unwinds, so it
    // must not depend on a normal return.
    EXPECT_THROW(manager.run(), std::runtime_error);
    EXPECT_EQ(nullptr, registry().current());
    EXPECT_EQ(2u, registry().calls().size());
}

TEST_F(SimulationFixture, CallsThatDoNotWaitRegisterNothing)
{
    ASSERT_TRUE(manager.initialize(design));
    // Taken after initialize, which waits and therefore registers. The four calls that follow must
    // leave the count where it is.
    const size_t before = registry().calls().size();
    manager.canBreak();
    manager.doBreak();
    manager.finish();
    manager.close();
    EXPECT_EQ(before, registry().calls().size());
}

TEST_F(SimulationFixture, CanBreakAsksTheBackEndQuietly)
{
    // The answer follows the back end's busy state alone: no simulation has been initialized here,
    // yet it becomes true as soon as the back end is busy.
    EXPECT_FALSE(manager.canBreak());
    process.busy = true;
    EXPECT_TRUE(manager.canBreak());
    EXPECT_EQ(std::vector<std::string>({"isBusy quiet", "isBusy quiet"}), process.calls);
}

// The host's break command pressed while a run waits: the break only
// asks; the interrupted run, once back, reports in full with the time the
// simulator reached.
TEST_F(SimulationFixture, BreakDuringARun)
{
    ASSERT_TRUE(manager.initialize(design));
    settle();
    bool broke = false;
    process.whileWaiting = [&]() {
        // The time is 40 ns + 1 when the break is pressed and 41 ns + 0 when the wait ends. The
        // report has to show the second, so the run must read the time after it returns and not at
        // the break.
        process.time = reading("40", "ns", "1");
        // Goes through the host's register, so it works only because the run has offered its break
        // operation by now.
        broke = registry().pressBreak();
        process.time = reading("41", "ns", "0");
    };
    EXPECT_TRUE(manager.run());
    EXPECT_TRUE(broke);
    // The poll and the break fall inside the run. The time and the stop location are read once, by
    // the run, because doBreak reads neither.
    EXPECT_EQ(std::vector<std::string>({"run", "isBusy quiet", "breakRun", "getCurrentTime", "getStopLocation"}),
              process.calls);
    EXPECT_EQ(std::vector<std::string>({"CurrentLineHidden", "CurrentTimeChanged", "SimulationTimeChanged 41 ns + 0"}),
              events.take());
    EXPECT_EQ(std::vector<std::string>({"write 1 Simulation stopped at time 41 ns + 0"}), status());
}

TEST_F(SimulationFixture, CloseFinishesThenExits)
{
    struct Case {
        const char* what;
        bool stop;
        bool exit;
    } cases[] = {{"both succeed", true, true}, {"finish refused", false, true}, {"exit fails", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share the fixture's manager and process, so the log of the previous case has
        // to be cleared.
        process.calls.clear();
        process.stopResult = c.stop;
        process.exitResult = c.exit;
        // The result is that of exit alone. With the finish refused, close still goes on to exit
        // and returns true.
        EXPECT_EQ(c.exit, manager.close());
        // Calling front or back on an empty vector is undefined, so the test stops here if nothing
        // was sent.
        ASSERT_FALSE(process.calls.empty());
        // Only the two ends are compared: a successful finish also reads the time in between, a
        // refused one does not.
        EXPECT_EQ("stopSimulation", process.calls.front());
        EXPECT_EQ("exit", process.calls.back());
    }
}

TEST_F(SimulationFixture, QueriesAreForwarded)
{
    process.pathSeparator = "/";
    process.topInstance = "tb";
    process.instanceFound = true;
    EXPECT_TRUE(manager.setWorkingDirectory("/w d"));
    EXPECT_EQ("/", manager.getPathSeparator());
    // The path uses colons although the separator is scripted as a slash. It is passed on as
    // given, without any conversion between the two.
    EXPECT_TRUE(manager.instanceExists(":tb:u1"));
    EXPECT_EQ("tb", manager.getTopInstanceName());
    EXPECT_EQ(std::vector<std::string>(
                  {"setWorkingDirectory /w d", "getPathSeparator", "instanceExists :tb:u1", "getTopInstanceName"}),
              process.calls);
}

TEST_F(SimulationFixture, WithoutBackEndEveryOperationFails)
{
    // Replaces the pointer that the rig has set. The manager notices because it looks the back end
    // up for each operation.
    accessor.process = nullptr;
    EXPECT_FALSE(manager.initialize(design));
    EXPECT_FALSE(manager.isInitialized());
    EXPECT_FALSE(manager.setWorkingDirectory("w"));
    EXPECT_FALSE(manager.finish());
    EXPECT_FALSE(manager.close());
    EXPECT_FALSE(manager.run());
    EXPECT_FALSE(manager.runFor("1 ns"));
    EXPECT_FALSE(manager.stepInto());
    EXPECT_FALSE(manager.stepOut());
    EXPECT_FALSE(manager.stepOver());
    EXPECT_FALSE(manager.canBreak());
    // There is no result to check; the call only has to return without a back end to ask.
    manager.doBreak();
    EXPECT_EQ("", manager.getPathSeparator());
    EXPECT_FALSE(manager.instanceExists("x"));
    EXPECT_EQ("", manager.getTopInstanceName());
    EXPECT_FALSE(manager.getDesign());
    // This differs from a run that the back end reports as failed, which still raises its events
    // and writes its status line. With no back end there is no time or location to report.
    EXPECT_TRUE(events.take().empty());
    EXPECT_TRUE(status().empty());
    // Runs and steps offered the break operation before finding no back
    // end, and took it back; nothing stays registered.
    EXPECT_EQ(nullptr, registry().current());
}

TEST_F(SimulationFixture, WithoutEventsOutputOrProjectNothingBreaks)
{
    // Only the back end stays. Without a project there is no register for the break operation, and
    // without a breakpoints manager nothing to apply at the start, yet each operation must return
    // what it would with them.
    accessor.events = nullptr;
    accessor.output.reset();
    accessor.project = nullptr;
    accessor.breakpoints = nullptr;
    // With both locations scripted, the run and the step take the path that shows a line, so they
    // come to the point where the missing events manager would be used.
    process.stopLocation = at("a.vhd", 2);
    process.currentLocation = at("a.vhd", 3);
    EXPECT_TRUE(manager.initialize(design));
    EXPECT_TRUE(manager.run());
    EXPECT_TRUE(manager.stepOver());
    manager.doBreak();
    EXPECT_TRUE(manager.finish());
    // The time object belongs to the manager, so it is kept current even when nobody can be told
    // about it.
    EXPECT_EQ("100 ns + 2", manager.getTime()->toString());
}

// The waveforms manager is reached through the root registered as "ITrel";
// a stand-in root hands out a recording one.
class CHookWaveforms : public IWaveformsManager {
public:
    explicit CHookWaveforms(CEventLog& events) : m_events(events) {}
    // Delivers what was raised before the hook, then marks its own place.
    void onSimulationStarted() override
    {
        // Without this delivery the mark could land ahead of events raised earlier but not yet
        // delivered, and the log would no longer show their true order.
        m_events.deliver();
        m_events.mark("(waveforms start hook)");
    }
    const std::set<std::string>& traceSignals(const std::vector<std::string>&, const std::string&) override
    {
        // The caller gets a reference, so the set is a member and not a local; it stays empty.
        return m_files;
    }
    bool isSimulationLoaded() override { return false; }
    bool isTracing() override { return false; }
    int getCurrentTimeInNanoseconds() override { return 0; }

private:
    CEventLog& m_events;
    std::set<std::string> m_files;
};

// Every other manager comes back null, so this root serves only code that asks it for the
// waveforms manager.
class CWaveformsOnlyRoot : public ITrel {
public:
    explicit CWaveformsOnlyRoot(const boost::shared_ptr<IWaveformsManager>& w) : m_waveforms(w) {}
    boost::shared_ptr<ISimulatorProcessManager> getSimulatorProcessManager() override { return {}; }
    boost::shared_ptr<ISimulationManager> getSimulationManager() override { return {}; }
    boost::shared_ptr<IWatchManager> getWatchManager() override { return {}; }
    boost::shared_ptr<ICallStackManager> getCallStackManager() override { return {}; }
    boost::shared_ptr<IBreakpointsManager> getBreakpointsManager() override { return {}; }
    boost::shared_ptr<IEventsManager> getEventsManager() override { return {}; }
    boost::shared_ptr<ICompilationManager> getCompilationManager() override { return {}; }
    boost::shared_ptr<ILibrariesManager> getLibrariesManager() override { return {}; }
    boost::shared_ptr<IWaveformsManager> getWaveformsManager() override { return m_waveforms; }
    boost::shared_ptr<IKickEventManager> getKickEventManager() override { return {}; }
    bool isAvailable() override { return true; }

private:
    boost::shared_ptr<IWaveformsManager> m_waveforms;
};

class CRootFactory : public ZebD::InterfaceFactory {
public:
    explicit CRootFactory(ITrel* root) : m_root(root) {}
    ZebD::Interface* createInterface() override { return m_root; }
    // Nothing is freed: createInterface hands out the same root each time, and that root is a
    // local object of the test.
    void releaseInterface(ZebD::Interface*) override {}

private:
    ITrel* m_root;
};

TEST_F(SimulationFixture, WaveformsStartHookRunsBeforeTheStartIsAnnounced)
{
    // Gives initialize an event to raise before the hook; without it, the log could not show that
    // breakpoints are applied first.
    breakpoints.toggleBreakpoint(place("a.vhd", 1));
    settle();
    CWaveformsOnlyRoot root(boost::shared_ptr<IWaveformsManager>(new CHookWaveforms(events)));
    // The factory points to the root and the registration to the factory. Declared in this order
    // they are destroyed in reverse, so neither is left pointing at an object that is gone.
    CRootFactory factory(&root);
    CInterfaceRegistration registration("ITrel", &factory);
    ASSERT_TRUE(manager.initialize(design));
    // The mark sits between the two events: the waveforms manager is told once the breakpoints are
    // in place and before listeners hear of the start.
    EXPECT_EQ(std::vector<std::string>({"BreakpointSet a.vhd:1 on", "(waveforms start hook)", "SimulationStarted"}),
              events.take());
}

} // namespace
} // namespace test
} // namespace NHdl
