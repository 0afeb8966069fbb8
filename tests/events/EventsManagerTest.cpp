// Queued delivery of the 27 event kinds: order, the busy back end, and
// listeners that change the lists or raise events while being called.

#include "FakeAccessor.h"
#include "FakeSimulatorProcess.h"

#include "events/EventsManager.h"
#include "managers/IBreakpoint.h"
#include "managers/ISimulationTime.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace NHdl;

namespace {

// Listeners in these tests append one entry per call to a shared journal, and the test then
// compares the whole vector, so a missing, extra or misplaced call fails the same check. The usual
// order is to register listeners, raise events, which only queues them, call processEvents, and
// compare. The second argument of a register call decides its direction: false adds the listener,
// true removes it.
typedef std::vector<std::string> Journal;

// The text overloads turn event arguments into comparable text. Strings are quoted so that they
// stay distinct from numbers: the string 7 becomes '7', the int 7 becomes 7.
std::string text(const std::string& s) { return "'" + s + "'"; }
std::string text(int n) { return std::to_string(n); }
// Pointers are compared by address, so a match means the very same object and not an equal one.
// How a null pointer prints is up to the standard library, so expected texts are built with this
// function and not written out.
std::string text(void* p)
{
    std::ostringstream out;
    out << p;
    return out.str();
}
template <typename T>
std::string text(const boost::shared_ptr<T>& p)
{
    return text(static_cast<void*>(p.get()));
}
// The locked pointer lives until the end of the full expression, long enough to print the address.
// An expired weak pointer prints as null, so its text matches that of the shared pointer only
// while the object is alive.
template <typename T>
std::string text(const boost::weak_ptr<T>& p)
{
    return text(static_cast<void*>(p.lock().get()));
}

// Ends the recursion below and serves events without arguments. It has to be declared before the
// template, because a call without arguments gives the compiler nothing by which to find a later
// declaration.
std::string joined() { return std::string(); }
// Builds the list from its end: for ("b.vhd", 7) the tail is 7 and the result 'b.vhd',7. An empty
// tail stands for "no more arguments"; the quotes keep an empty string argument from being
// mistaken for that.
template <typename A, typename... R>
std::string joined(const A& a, const R&... rest)
{
    const std::string tail = joined(rest...);
    return text(a) + (tail.empty() ? "" : "," + tail);
}

// Writes "<name>(<arguments>)" into the journal, then runs an optional
// action (to re-enter the manager from inside a delivery).
template <typename I, typename... A>
class CRecorder : public I {
public:
    // The journal is held by reference and has to outlive the recorder; the fixture's journal
    // does, as recorders are locals of the test bodies.
    CRecorder(Journal& journal, const std::string& name) : journal_(journal), name_(name) {}
    // The pack A has to repeat the parameter types of the interface's notify exactly, references
    // included. With override, a mismatch is a compile error instead of a recorder that is not
    // called.
    void notify(A... arguments) override
    {
        // The entry is written before the action runs, so calls made by a nested delivery appear
        // after it, and a call whose action throws is still on record.
        journal_.push_back(name_ + "(" + joined(arguments...) + ")");
        if (action)
            action();
    }
    // Empty by default, hence the test before the call, since calling an empty std::function
    // throws. Tests set it to change registrations, raise events, deliver again, throw, or make
    // the back end busy.
    std::function<void()> action;

private:
    Journal& journal_;
    std::string name_;
};

typedef CRecorder<IEventSimulationStarted> CStarted;
typedef CRecorder<IEventSimulationStopped> CStopped;
typedef CRecorder<IEventStructureSelectionChanged, const std::string&> CSelection;

// The fixed answers here and in CBreakpoint only satisfy the interfaces. Both objects reach the
// journal by address, so these values do not show up in any expected text.
class CTime : public ISimulationTime {
public:
    std::string toString() override { return "5 ns + 0"; }
    std::string getValue() override { return "5"; }
    std::string getUnit() override { return "ns"; }
    std::string getDelta() override { return "0"; }
};

class CBreakpoint : public IBreakpoint {
public:
    int getLine() override { return 3; }
    std::string getFile() override { return "a.vhd"; }
    bool isEnabled() override { return true; }
};

// The manager is given raw listener pointers, and the recorders in a test body are gone before the
// fixture is torn down. Listeners still registered at that point are dangling, so the manager's
// destruction must not call them.
class EventsManager : public ::testing::Test {
protected:
    // The accessor is declared before the manager because the manager receives its address: it is
    // built first and destroyed last. The back end is attached through the accessor afterwards,
    // which lets a test swap it for null.
    EventsManager() : manager(&accessor) { accessor.process = &process; }

    test::CFakeAccessor accessor;
    test::CFakeSimulatorProcess process;
    CEventsManager manager;
    Journal journal;
};

TEST_F(EventsManager, EveryKindReachesItsOwnListenersInTheOrderRaised)
{
    // Each recorder carries the name of its own kind, so a raise function wired to the wrong list
    // shows up as a wrong name and not just as a wrong count.
    CRecorder<IEventSimulatorChanged> l1(journal, "SimulatorChanged");
    CRecorder<IEventCurrectLineChanged, const std::string&, int> l2(journal, "CurrectLineChanged");
    CRecorder<IEventCurrentLineHidden> l3(journal, "CurrentLineHidden");
    CRecorder<IEventFileLineFocus, const std::string&, int> l4(journal, "FileLineFocus");
    CRecorder<IEventFileLineFocusWithErrorMark, const std::string&, int> l5(journal, "FileLineFocusWithErrorMark");
    CRecorder<IEventBreakpointSet, const boost::shared_ptr<IBreakpoint>&> l6(journal, "BreakpointSet");
    CRecorder<IEventBreakpointDisabled, const boost::shared_ptr<IBreakpoint>&> l7(journal, "BreakpointDisabled");
    CRecorder<IEventBreakpointErased, const boost::shared_ptr<IBreakpoint>&> l8(journal, "BreakpointErased");
    CRecorder<IEventSimulationStarted> l9(journal, "SimulationStarted");
    CRecorder<IEventSimulationStopped> l10(journal, "SimulationStopped");
    CRecorder<IEventSimulationTimeChanged, const boost::shared_ptr<ISimulationTime>&> l11(journal, "SimulationTimeChanged");
    CRecorder<IHdlItemsCollectorContentsChanged, const boost::shared_ptr<IHdlItemsCollector>&> l12(journal, "HdlItemsCollectorContentsChanged");
    CRecorder<IEventFileCompiled, const boost::shared_ptr<IHdlFile>&> l13(journal, "FileCompiled");
    CRecorder<IEventLibrariesChanged> l14(journal, "LibrariesChanged");
    CRecorder<IEventBeforeFileCompilation, const boost::shared_ptr<IHdlFile>&> l15(journal, "BeforeFileCompilation");
    CRecorder<IEventProjectChanged> l16(journal, "ProjectChanged");
    CRecorder<IEventCurrentTimeChanged> l17(journal, "CurrentTimeChanged");
    CRecorder<IEventAllSignalsTraced> l18(journal, "AllSignalsTraced");
    CRecorder<IEventDesignChanged, const boost::shared_ptr<IHdlDesign>&> l19(journal, "DesignChanged");
    CRecorder<IEventDesignAdded, const boost::shared_ptr<IHdlDesign>&> l20(journal, "DesignAdded");
    CRecorder<IEventDesignRemoved, const boost::shared_ptr<IHdlDesign>&> l21(journal, "DesignRemoved");
    CRecorder<IEventDesignToplevelChanged, const boost::shared_ptr<IHdlDesign>&> l22(journal, "DesignToplevelChanged");
    CRecorder<IEventHdlSelectionChanged, const boost::shared_ptr<CHdlPropertiesProvider>&> l23(journal, "HdlSelectionChanged");
    CRecorder<IEventHdlPropertiesChanged, const boost::weak_ptr<IHdlPropertiesSupport>&> l24(journal, "HdlPropertiesChanged");
    CRecorder<IEventCreateHdlDesign, void*> l25(journal, "CreateHdlDesign");
    CRecorder<IEventStructureSelectionChanged, const std::string&> l26(journal, "StructureSelectionChanged");
    CRecorder<IEventHdlFileStateChanged, const boost::shared_ptr<IHdlFile>&> l27(journal, "HdlFileStateChanged");

    // Listeners are added through the interface meant for the host, while events are raised
    // through IEventsManagerInternal. Going through these two references shows that each interface
    // offers its half for all 27 kinds.
    IEventsManager& host = manager;
    host.registerSimulatorChanged(&l1, false);
    host.registerCurrectLineChanged(&l2, false);
    host.registerCurrentLineHidden(&l3, false);
    host.registerFileLineFocus(&l4, false);
    host.registerFileLineFocusWithErrorMark(&l5, false);
    host.registerBreakpointSet(&l6, false);
    host.registerBreakpointDisabled(&l7, false);
    host.registerBreakpointErased(&l8, false);
    host.registerSimulationStarted(&l9, false);
    host.registerSimulationStopped(&l10, false);
    host.registerSimulationTimeChanged(&l11, false);
    host.registerHdlItemsCollectorContentsChanged(&l12, false);
    host.registerFileCompiled(&l13, false);
    host.registerLibrariesChanged(&l14, false);
    host.registerBeforeFileCompilation(&l15, false);
    host.registerProjectChanged(&l16, false);
    host.registerCurrentTimeChanged(&l17, false);
    host.registerAllSignalsTraced(&l18, false);
    host.registerDesignChanged(&l19, false);
    host.registerDesignAdded(&l20, false);
    host.registerDesignRemoved(&l21, false);
    host.registerDesignToplevelChanged(&l22, false);
    host.registerHdlSelectionChanged(&l23, false);
    host.registerHdlPropertiesChanged(&l24, false);
    host.registerCreateHdlDesign(&l25, false);
    host.registerStructureSelectionChanged(&l26, false);
    host.registerHdlFileStateChanged(&l27, false);

    boost::shared_ptr<IBreakpoint> breakpoint(new CBreakpoint);
    boost::shared_ptr<ISimulationTime> time(new CTime);
    boost::shared_ptr<IHdlItemsCollector> collector(new IHdlItemsCollector);
    // Null file and design pointers are used on purpose: an event carrying null must still reach
    // its listener, with the null passed on.
    boost::shared_ptr<IHdlFile> file(static_cast<IHdlFile*>(nullptr));
    boost::shared_ptr<IHdlDesign> design(static_cast<IHdlDesign*>(nullptr));
    boost::shared_ptr<CHdlPropertiesProvider> provider(new CHdlPropertiesProvider);
    boost::shared_ptr<IHdlPropertiesSupport> support(new IHdlPropertiesSupport);
    int data = 0;
    // Of this record the listener receives the file and the line as two separate arguments, giving
    // 'top.vhd',12 in the journal; the valid flag is not passed.
    SSourceLocation location;
    location.valid = true;
    location.file = "top.vhd";
    location.line = 12;

    // Raised backwards so that order of raising and order of the lists differ.
    IEventsManagerInternal& raise = manager;
    raise.raiseHdlFileStateChanged(file);
    raise.raiseStructureSelectionChanged("top:u1");
    raise.raiseCreateHdlDesign(&data);
    raise.raiseHdlPropertiesChanged(support);
    raise.raiseHdlSelectionChanged(provider);
    raise.raiseDesignToplevelChanged(design);
    raise.raiseDesignRemoved(design);
    raise.raiseDesignAdded(design);
    raise.raiseDesignChanged(design);
    raise.raiseAllSignalsTraced();
    raise.raiseCurrentTimeChanged();
    raise.raiseProjectChanged();
    raise.raiseBeforeFileCompilation(file);
    raise.raiseLibrariesChanged();
    raise.raiseFileCompiled(file);
    raise.raiseHdlItemsCollectorContentsChanged(collector);
    raise.raiseSimulationTimeChanged(time);
    raise.raiseSimulationStopped();
    raise.raiseSimulationStarted();
    raise.raiseBreakpointErased(breakpoint);
    raise.raiseBreakpointDisabled(breakpoint);
    raise.raiseBreakpointSet(breakpoint);
    raise.raiseFileLineFocusWithErrorMark("b.vhd", 7);
    raise.raiseFileLineFocus("c.vhd", 8);
    raise.raiseCurrentLineHidden();
    raise.raiseCurrectLineChanged(location);
    raise.raiseSimulatorChanged();
    EXPECT_TRUE(journal.empty()) << "raising only queues";
    EXPECT_EQ(27u, manager.queuedEvents());

    manager.processEvents();

    const std::string null = text(static_cast<void*>(nullptr));
    // The entries follow the order of raising, the reverse of the registrations above. The weak
    // pointer of HdlPropertiesChanged can be compared with the text of the shared pointer because
    // support is still alive during delivery.
    const Journal expected = {
        "HdlFileStateChanged(" + null + ")",
        "StructureSelectionChanged('top:u1')",
        "CreateHdlDesign(" + text(static_cast<void*>(&data)) + ")",
        "HdlPropertiesChanged(" + text(support) + ")",
        "HdlSelectionChanged(" + text(provider) + ")",
        "DesignToplevelChanged(" + null + ")",
        "DesignRemoved(" + null + ")",
        "DesignAdded(" + null + ")",
        "DesignChanged(" + null + ")",
        "AllSignalsTraced()",
        "CurrentTimeChanged()",
        "ProjectChanged()",
        "BeforeFileCompilation(" + null + ")",
        "LibrariesChanged()",
        "FileCompiled(" + null + ")",
        "HdlItemsCollectorContentsChanged(" + text(collector) + ")",
        "SimulationTimeChanged(" + text(time) + ")",
        "SimulationStopped()",
        "SimulationStarted()",
        "BreakpointErased(" + text(breakpoint) + ")",
        "BreakpointDisabled(" + text(breakpoint) + ")",
        "BreakpointSet(" + text(breakpoint) + ")",
        "FileLineFocusWithErrorMark('b.vhd',7)",
        "FileLineFocus('c.vhd',8)",
        "CurrentLineHidden()",
        "CurrectLineChanged('top.vhd',12)",
        "SimulatorChanged()",
    };
    EXPECT_EQ(expected, journal);
    EXPECT_EQ(0u, manager.queuedEvents());
}

// One queue serves all kinds. A queue per kind would give started, started, stopped here, and a
// host would believe the simulation had stopped when it is running.
TEST_F(EventsManager, KindsInterleavedAreDeliveredAsRaisedNotGroupedByKind)
{
    CStarted started(journal, "started");
    CStopped stopped(journal, "stopped");
    manager.registerSimulationStarted(&started, false);
    manager.registerSimulationStopped(&stopped, false);
    manager.raiseSimulationStarted();
    manager.raiseSimulationStopped();
    manager.raiseSimulationStarted();
    manager.processEvents();
    EXPECT_EQ((Journal{"started()", "stopped()", "started()"}), journal);
}

// Whether anyone listens is settled at delivery and not when raising: the event counts as queued,
// and delivery removes it all the same, so unheard events do not pile up.
TEST_F(EventsManager, EventWithoutListenersIsQueuedThenDroppedByDelivery)
{
    manager.raiseSimulationStarted();
    EXPECT_EQ(1u, manager.queuedEvents());
    manager.processEvents();
    EXPECT_EQ(0u, manager.queuedEvents());
}

// The queue is looked at before the accessor is asked for the back end, so a host may call
// processEvents often at little cost.
TEST_F(EventsManager, EmptyQueueDoesNotAskForTheBackEnd)
{
    manager.processEvents();
    EXPECT_EQ(0, accessor.processQueries);
}

TEST_F(EventsManager, BusyBackEndKeepsEverythingQueuedForALaterCall)
{
    CStarted started(journal, "started");
    CStopped stopped(journal, "stopped");
    manager.registerSimulationStarted(&started, false);
    manager.registerSimulationStopped(&stopped, false);
    manager.raiseSimulationStarted();
    manager.raiseSimulationStopped();

    process.busy = true;
    // Two refused calls in a row show that a refusal neither drops nor reorders events: both are
    // still queued afterwards.
    manager.processEvents();
    manager.processEvents();
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(2u, manager.queuedEvents());
    EXPECT_FALSE(process.lastReportIfBusy) << "the busy test must not tell the user";

    process.busy = false;
    manager.processEvents();
    EXPECT_EQ((Journal{"started()", "stopped()"}), journal);
    EXPECT_EQ(0u, manager.queuedEvents());
}

TEST_F(EventsManager, BusyTestIsMadeOnceAtTheStart)
{
    CStarted started(journal, "started");
    // The first delivery makes the back end busy, yet the second event still goes out. A test
    // before each event would leave one journal entry and one queued event.
    started.action = [this]() { process.busy = true; };
    manager.registerSimulationStarted(&started, false);
    manager.raiseSimulationStarted();
    manager.raiseSimulationStarted();
    manager.processEvents();
    EXPECT_EQ(2u, journal.size());
    EXPECT_EQ(1, process.busyQueries);
}

TEST_F(EventsManager, MissingBackEndCountsAsNotBusy)
{
    // Without a back end there is nothing to wait for, so the event must go out; the manager has
    // to check for null before asking whether it is busy.
    accessor.process = nullptr;
    CStarted started(journal, "started");
    manager.registerSimulationStarted(&started, false);
    manager.raiseSimulationStarted();
    manager.processEvents();
    EXPECT_EQ((Journal{"started()"}), journal);
}

// Adding does not look for duplicates, while removal matches every entry with the same pointer. A
// host that registers twice therefore cannot undo just one of the two.
TEST_F(EventsManager, ListenerRegisteredTwiceIsCalledTwiceAndOneRemovalTakesBoth)
{
    CStarted started(journal, "started");
    manager.registerSimulationStarted(&started, false);
    manager.registerSimulationStarted(&started, false);
    manager.raiseSimulationStarted();
    manager.processEvents();
    EXPECT_EQ(2u, journal.size());

    journal.clear();
    manager.registerSimulationStarted(&started, true);
    manager.raiseSimulationStarted();
    manager.processEvents();
    EXPECT_TRUE(journal.empty());
}

TEST_F(EventsManager, RemovalIsPerKind)
{
    // One object listening to two kinds; removing it from one keeps the other.
    struct SBoth : IEventSimulationStarted, IEventSimulationStopped {
        Journal* journal;
        // This one function overrides the notify of both bases, as neither takes arguments, so the
        // journal cannot tell the kinds apart. Two events are raised and a single entry is
        // expected: the started list has lost the object, the stopped list still has it.
        void notify() override { journal->push_back("both"); }
    } both;
    both.journal = &journal;
    manager.registerSimulationStarted(&both, false);
    manager.registerSimulationStopped(&both, false);
    manager.registerSimulationStarted(&both, true);
    manager.raiseSimulationStarted();
    manager.raiseSimulationStopped();
    manager.processEvents();
    EXPECT_EQ((Journal{"both"}), journal);
}

TEST_F(EventsManager, HandlerRemovingALaterListenerKeepsItFromThisEvent)
{
    CStarted first(journal, "first");
    CStarted second(journal, "second");
    // The second listener is removed while the walk is still on the first. The walk has to check
    // each entry just before calling it; a copy of the list taken at the start would still call
    // second.
    first.action = [this, &second]() { manager.registerSimulationStarted(&second, true); };
    manager.registerSimulationStarted(&first, false);
    manager.registerSimulationStarted(&second, false);
    manager.raiseSimulationStarted();
    manager.raiseSimulationStarted();
    manager.processEvents();
    EXPECT_EQ((Journal{"first()", "first()"}), journal);
}

TEST_F(EventsManager, HandlerRemovingAnEarlierListenerDoesNotDisturbTheWalk)
{
    CStarted first(journal, "first");
    CStarted second(journal, "second");
    CStarted third(journal, "third");
    // This removes an entry the walk has already passed. Erasing it at once would shift the later
    // entries and could make the walk skip third, so removal only marks. The first event reaches
    // all three listeners and the second event the remaining two; removing first again then is
    // harmless.
    second.action = [this, &first]() { manager.registerSimulationStarted(&first, true); };
    manager.registerSimulationStarted(&first, false);
    manager.registerSimulationStarted(&second, false);
    manager.registerSimulationStarted(&third, false);
    manager.raiseSimulationStarted();
    manager.raiseSimulationStarted();
    manager.processEvents();
    EXPECT_EQ((Journal{"first()", "second()", "third()", "second()", "third()"}), journal);
}

TEST_F(EventsManager, HandlerAddingAListenerOfTheSameKindReachesItInTheSameWalk)
{
    CStarted first(journal, "first");
    CStarted added(journal, "added");
    bool once = false;
    // The listener is appended while the list is being walked, so the walk must read the end of
    // the list afresh and cope with its growth. The flag keeps added from being registered more
    // than once.
    first.action = [&]() {
        if (!once)
            manager.registerSimulationStarted(&added, false);
        once = true;
    };
    manager.registerSimulationStarted(&first, false);
    manager.raiseSimulationStarted();
    manager.processEvents();
    EXPECT_EQ((Journal{"first()", "added()"}), journal);
}

TEST_F(EventsManager, EventRaisedByAHandlerComesInTheSameCallAfterThoseQueuedBefore)
{
    CStarted started(journal, "started");
    CStopped stopped(journal, "stopped");
    CSelection selection(journal, "selection");
    // The new event goes to the back of the queue: stopped, raised earlier, comes first. The same
    // processEvents call then delivers it, so that call works on the live queue and not on the
    // events present when it began.
    started.action = [this]() { manager.raiseStructureSelectionChanged("raised in handler"); };
    manager.registerSimulationStarted(&started, false);
    manager.registerSimulationStopped(&stopped, false);
    manager.registerStructureSelectionChanged(&selection, false);
    manager.raiseSimulationStarted();
    manager.raiseSimulationStopped();
    manager.processEvents();
    EXPECT_EQ((Journal{"started()", "stopped()", "selection('raised in handler')"}), journal);
    EXPECT_EQ(0u, manager.queuedEvents());
}

TEST_F(EventsManager, UnregisteringAStrangerChangesNothing)
{
    CStarted started(journal, "started");
    CStarted stranger(journal, "stranger");
    manager.registerSimulationStarted(&started, false);
    manager.registerSimulationStarted(&stranger, true);
    // Removing null matches no entry and must not disturb the others.
    manager.registerSimulationStarted(nullptr, true);
    manager.raiseSimulationStarted();
    manager.processEvents();
    EXPECT_EQ((Journal{"started()"}), journal);
}

// There is no journal entry to compare: the test passes if delivery does not call through the null
// pointer and the event still leaves the queue.
TEST_F(EventsManager, NullListenerIsNeverCalled)
{
    manager.registerSimulationStarted(nullptr, false);
    manager.raiseSimulationStarted();
    manager.processEvents();
    EXPECT_EQ(0u, manager.queuedEvents());
}

TEST_F(EventsManager, TemporaryTextIsKeptUntilDelivery)
{
    CSelection selection(journal, "selection");
    manager.registerStructureSelectionChanged(&selection, false);
    {
        std::string scope = "top:dut:u_fifo";
        manager.raiseStructureSelectionChanged(scope);
        // Overwriting the characters in place would show in an event that had kept a reference to
        // the string: the journal would hold a row of x. The text has to be copied when the event
        // is raised.
        scope.assign(scope.size(), 'x');
    }
    // This temporary is destroyed at the end of the statement, well before delivery, so the event
    // needs its own copy here too.
    manager.raiseStructureSelectionChanged(std::string("made") + " here");
    manager.processEvents();
    EXPECT_EQ((Journal{"selection('top:dut:u_fifo')", "selection('made here')"}), journal);
}

TEST_F(EventsManager, CurrentLineChangedPassesThePlaceWhateverTheValidFlag)
{
    CRecorder<IEventCurrectLineChanged, const std::string&, int> line(journal, "line");
    manager.registerCurrectLineChanged(&line, false);
    SSourceLocation location;
    location.valid = false;
    location.file = "x.v";
    location.line = 40;
    manager.raiseCurrectLineChanged(location);
    // The location was copied when raised, so this change must not reach the listener. The valid
    // flag is false throughout, and the call is made regardless: judging the flag is left to
    // whoever raises the event.
    location.file = "changed after raising";
    manager.processEvents();
    EXPECT_EQ((Journal{"line('x.v',40)"}), journal);
}

TEST_F(EventsManager, PointerArgumentIsHeldUntilTheEventIsGone)
{
    boost::shared_ptr<ISimulationTime> time(new CTime);
    manager.raiseSimulationTimeChanged(time);
    // The two owners are the local variable and the queued event. No listener is registered for
    // this kind, so the count also shows that the event holds its argument, and releases it after
    // delivery, without one.
    EXPECT_EQ(2, time.use_count());
    manager.processEvents();
    EXPECT_EQ(1, time.use_count());

    boost::shared_ptr<IHdlPropertiesSupport> support(new IHdlPropertiesSupport);
    CRecorder<IEventHdlPropertiesChanged, const boost::weak_ptr<IHdlPropertiesSupport>&> properties(journal, "p");
    manager.registerHdlPropertiesChanged(&properties, false);
    // The shared pointer is stored as a weak one. The listener gets the object only because
    // support still owns it at delivery; had it been released before, the listener would receive
    // an expired pointer.
    manager.raiseHdlPropertiesChanged(support);
    EXPECT_EQ(1, support.use_count()) << "a weak pointer does not keep the object";
    manager.processEvents();
    EXPECT_EQ((Journal{"p(" + text(support) + ")"}), journal);
}

TEST_F(EventsManager, QueuedEventsGoWithTheManagerUndelivered)
{
    boost::shared_ptr<ISimulationTime> time(new CTime);
    CRecorder<IEventSimulationTimeChanged, const boost::shared_ptr<ISimulationTime>&> listener(journal, "t");
    {
        // A manager of its own, so that its destruction falls inside the test. The listener is
        // declared outside the block and would record a delivery made by the destructor; the count
        // back at 1 shows that the queue was freed.
        CEventsManager local(&accessor);
        local.registerSimulationTimeChanged(&listener, false);
        local.raiseSimulationTimeChanged(time);
        EXPECT_EQ(2, time.use_count());
    }
    EXPECT_EQ(1, time.use_count());
    EXPECT_TRUE(journal.empty());
}

TEST_F(EventsManager, PostedEventIsDeliveredLikeARaisedOne)
{
    // An event written by hand makes the two steps of delivery visible: deliver calls the
    // listeners, and purgeListeners follows once that walk is over, when marked entries can be
    // erased.
    struct SEvent : IEvent {
        Journal* journal;
        void deliver() override { journal->push_back("deliver"); }
        void purgeListeners() override { journal->push_back("purge"); }
    };
    SEvent* event = new SEvent;
    event->journal = &journal;
    // The shared pointer takes ownership of the event here, so the raw pointer must not be deleted
    // or used after delivery. Its journal has to be set beforehand.
    manager.postEvent(boost::shared_ptr<IEvent>(event));
    manager.postEvent(boost::shared_ptr<IEvent>());
    EXPECT_EQ(1u, manager.queuedEvents()) << "an empty event is not queued";
    manager.processEvents();
    EXPECT_EQ((Journal{"deliver", "purge"}), journal);
}

TEST_F(EventsManager, HandlerExceptionLeavesTheRestQueued)
{
    CStarted started(journal, "started");
    CStopped stopped(journal, "stopped");
    int calls = 0;
    // Only the first call throws. The recorder has written its entry by then, which is why
    // started() is in the expected journal.
    started.action = [&calls]() {
        if (++calls == 1)
            throw std::runtime_error("listener failed");
    };
    manager.registerSimulationStarted(&started, false);
    manager.registerSimulationStopped(&stopped, false);
    manager.raiseSimulationStarted();
    manager.raiseSimulationStopped();
    // The exception reaches the caller of processEvents. The failing event has already left the
    // queue and is not tried again, so the one event remaining is the stopped one.
    EXPECT_THROW(manager.processEvents(), std::runtime_error);
    EXPECT_EQ(1u, manager.queuedEvents());

    // The failed walk must not leave the list unpurgeable.
    manager.registerSimulationStarted(&started, true);
    // Delivers the stopped event left over from the failed call. The started event raised next
    // finds its listener removed, so the journal gains nothing more.
    manager.processEvents();
    manager.raiseSimulationStarted();
    manager.processEvents();
    EXPECT_EQ((Journal{"started()", "stopped()"}), journal);
}

TEST_F(EventsManager, HandlerThatRemovesItselfAndDeliversAgainIsSafe)
{
    // The inner processEvents delivers the second event of the same kind
    // while the outer walk still stands on the first listener's entry.
    CStarted first(journal, "first");
    CStarted second(journal, "second");
    bool once = false;
    // The outer walk calls first for event one. Inside, first removes itself and delivers event
    // two, which skips the marked entry and calls second; back outside, event one goes on to
    // second. The inner call must leave the marked entry in the list, since the outer walk is
    // still standing on it.
    first.action = [&]() {
        if (once)
            return;
        once = true;
        manager.registerSimulationStarted(&first, true);
        manager.processEvents();
    };
    manager.registerSimulationStarted(&first, false);
    manager.registerSimulationStarted(&second, false);
    manager.raiseSimulationStarted();
    manager.raiseSimulationStarted();
    manager.processEvents();
    EXPECT_EQ((Journal{"first()", "second()", "second()"}), journal);

    // A further event after both walks have ended shows that the removal lasted and that the list
    // is still intact.
    journal.clear();
    manager.raiseSimulationStarted();
    manager.processEvents();
    EXPECT_EQ((Journal{"second()"}), journal);
}

// The list itself: removal marks, purge erases.
TEST(ListenerList, RemovalMarksAndPurgeErases)
{
    struct SListener : IEventSimulationStarted {
        void notify() override {}
    } a, b, stranger;
    CListenerList<IEventSimulationStarted> list;
    list.add(&a);
    list.add(&b);
    list.add(&a);
    // Null is ignored by add, while the repeated listener gets a second entry, so the list holds
    // three: a, b, a.
    list.add(nullptr);
    ASSERT_EQ(3u, list.entries().size());

    list.purge();
    EXPECT_EQ(3u, list.entries().size()) << "nothing to purge";

    // Removing an unknown listener asks for a purge although it marks nothing. The flag therefore
    // means that a purge may be needed, not that an inactive entry exists.
    list.remove(&stranger);
    EXPECT_TRUE(list.purgeNeeded());
    EXPECT_EQ(3u, list.entries().size());
    for (const auto& entry : list.entries())
        EXPECT_TRUE(entry.active);

    // Both entries of a are marked and the size stays at three, so positions held by a walk in
    // progress remain valid.
    list.remove(&a);
    ASSERT_EQ(3u, list.entries().size());
    std::vector<bool> active;
    for (const auto& entry : list.entries())
        active.push_back(entry.active);
    EXPECT_EQ((std::vector<bool>{false, true, false}), active);

    // Purging erases the two marked entries, keeps b and clears the flag. It shifts entries, so it
    // belongs after a walk and not inside one.
    list.purge();
    EXPECT_FALSE(list.purgeNeeded());
    ASSERT_EQ(1u, list.entries().size());
    EXPECT_EQ(&b, list.entries().front().listener);
}

} // namespace
