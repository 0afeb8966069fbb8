// Each kick raises its one event with the arguments unchanged; a project
// change reloads the managers' project lists before it is announced.

#include "FakeAccessor.h"
#include "RecordingEventsManager.h"

#include "events/KickEventManager.h"
#include "managers/IBreakpointsManager.h"
#include "managers/WatchManager.h"
#include "managers/WaveformsManager.h"
#include "output/ITrelLog.h"
#include "apps/common/HostProject.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace NHdl {
namespace {

using test::CFakeAccessor;
using test::CRecordingEventsManager;
using test::SRaise;

// Checks CKickEventManager against an events manager that records raises instead of delivering
// them. The first group covers the plain kicks: one raise each, arguments unchanged, and none of
// the events reserved for the simulation. The second group covers projectChanged, where the log,
// the list managers and the events manager write to one shared journal, so the order of steps
// across separate objects can be compared as a single list. Pieces are removed by nulling accessor
// members, which the kick manager has to tolerate.
typedef std::vector<std::string> Journal;

// Events only the simulation itself may announce.
const std::set<std::string>& simulationOnlyEvents()
{
    // Compared with the recorded event names as whole strings, so the spelling must match letter
    // for letter, CurrectLineChanged included. Built on the first call and shared afterwards,
    // which makes returning a reference sound.
    static const std::set<std::string> events = {
        "SimulatorChanged",   "CurrectLineChanged", "CurrentLineHidden", "BreakpointSet",
        "BreakpointDisabled", "BreakpointErased",   "SimulationStarted", "SimulationStopped",
        "SimulationTimeChanged", "AllSignalsTraced",
    };
    return events;
}

class KickTest : public ::testing::Test {
protected:
    // Only the events manager is wired. The project, the log and the list managers stay null, so
    // projectChanged in this fixture runs with nothing to reload.
    KickTest() : kicks(&accessor) { accessor.events = &events; }

    CRecordingEventsManager events;
    CFakeAccessor accessor;
    CKickEventManager kicks;
};

TEST_F(KickTest, EachKickRaisesItsEventOnceWithTheSameArguments)
{
    boost::shared_ptr<IHdlDesign> design(new CHostDesign("d1", "work", "top"));
    boost::shared_ptr<IHdlFile> file(new CHostFile("c:/src/top.vhd", "work"));
    boost::shared_ptr<IHdlItemsCollector> collector(new IHdlItemsCollector);
    boost::shared_ptr<CHdlPropertiesProvider> provider(new CHdlPropertiesProvider);
    boost::shared_ptr<IHdlPropertiesSupport> support(new IHdlPropertiesSupport);
    // Only its address matters: the kick takes an untyped pointer and must pass it on as it is.
    int token = 0;

    // An event that carries no text, line or pointer is expected to record "", 0 and null for it,
    // so a row also catches an argument that turns up where it does not belong. The call is a
    // std::function because some rows capture the objects above and others capture nothing.
    struct Case {
        const char* kick;
        std::function<void(CKickEventManager&)> call;
        const char* event;
        std::string text;
        int line;
        const void* pointer;
    };
    // The line -3 row shows that a line number is passed on without being checked or clamped. The
    // properties row hands over a weak pointer, which can still be resolved to support.get()
    // because the local shared pointer keeps the object alive through the loop.
    const Case cases[] = {
        {"kickFileLineFocus", [](CKickEventManager& k) { k.kickFileLineFocus("c:/src/a.vhd", 12); },
         "FileLineFocus", "c:/src/a.vhd", 12, nullptr},
        {"kickFileLineFocusWithErrorMark",
         [](CKickEventManager& k) { k.kickFileLineFocusWithErrorMark("c:/src/b.vhd", -3); },
         "FileLineFocusWithErrorMark", "c:/src/b.vhd", -3, nullptr},
        {"kickCurrentTimeChanged", [](CKickEventManager& k) { k.kickCurrentTimeChanged(); }, "CurrentTimeChanged", "",
         0, nullptr},
        {"kickHdlItemsCollectorContentsChanged",
         [&](CKickEventManager& k) { k.kickHdlItemsCollectorContentsChanged(collector); },
         "HdlItemsCollectorContentsChanged", "", 0, collector.get()},
        {"kickBeforeFileCompilation", [&](CKickEventManager& k) { k.kickBeforeFileCompilation(file); },
         "BeforeFileCompilation", "", 0, file.get()},
        {"kickFileCompiled", [&](CKickEventManager& k) { k.kickFileCompiled(file); }, "FileCompiled", "", 0,
         file.get()},
        {"kickLibrariesChanged", [](CKickEventManager& k) { k.kickLibrariesChanged(); }, "LibrariesChanged", "", 0,
         nullptr},
        {"kickDesignChanged", [&](CKickEventManager& k) { k.kickDesignChanged(design); }, "DesignChanged", "", 0,
         design.get()},
        {"kickDesignAdded", [&](CKickEventManager& k) { k.kickDesignAdded(design); }, "DesignAdded", "", 0,
         design.get()},
        {"kickDesignRemoved", [&](CKickEventManager& k) { k.kickDesignRemoved(design); }, "DesignRemoved", "", 0,
         design.get()},
        {"kickDesignToplevelChanged", [&](CKickEventManager& k) { k.kickDesignToplevelChanged(design); },
         "DesignToplevelChanged", "", 0, design.get()},
        {"kickHdlSelectionChanged", [&](CKickEventManager& k) { k.kickHdlSelectionChanged(provider); },
         "HdlSelectionChanged", "", 0, provider.get()},
        {"kickHdlPropertiesChanged",
         [&](CKickEventManager& k) { k.kickHdlPropertiesChanged(boost::weak_ptr<IHdlPropertiesSupport>(support)); },
         "HdlPropertiesChanged", "", 0, support.get()},
        {"kickCreateHdlDesign", [&](CKickEventManager& k) { k.kickCreateHdlDesign(&token); }, "CreateHdlDesign", "", 0,
         &token},
        {"kickCreateHdlDesign with null", [](CKickEventManager& k) { k.kickCreateHdlDesign(nullptr); },
         "CreateHdlDesign", "", 0, nullptr},
        {"kickStructureSelectionChanged with a temporary",
         [](CKickEventManager& k) { k.kickStructureSelectionChanged(std::string("top:") + "u1:alu"); },
         "StructureSelectionChanged", "top:u1:alu", 0, nullptr},
        {"kickHdlFileStateChanged", [&](CKickEventManager& k) { k.kickHdlFileStateChanged(file); },
         "HdlFileStateChanged", "", 0, file.get()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kick);
        // Without this the raises of earlier rows would add up and the count of one would hold for
        // the first row only.
        events.raises.clear();

        c.call(kicks);

        // Fatal, since the next line indexes the first raise.
        ASSERT_EQ(1u, events.raises.size());
        const SRaise& r = events.raises[0];
        EXPECT_EQ(c.event, r.event);
        EXPECT_EQ(c.text, r.text);
        EXPECT_EQ(c.line, r.line);
        // Compares addresses, so the event must carry the very object that was kicked and not an
        // equal copy.
        EXPECT_EQ(c.pointer, r.pointer);
        EXPECT_EQ(0u, simulationOnlyEvents().count(r.event));
    }
}

TEST_F(KickTest, NoKickAnnouncesWhatOnlyTheSimulationMay)
{
    boost::shared_ptr<IHdlDesign> design(new CHostDesign("d1"));
    boost::shared_ptr<IHdlFile> file(new CHostFile("a.vhd"));
    kicks.kickFileLineFocus("a.vhd", 1);
    kicks.kickFileLineFocusWithErrorMark("a.vhd", 1);
    kicks.projectChanged();
    kicks.kickCurrentTimeChanged();
    // The null collector here, like the null provider and the empty weak pointer below, must still
    // produce a raise; a kick that filtered out nulls would make the total fall short.
    kicks.kickHdlItemsCollectorContentsChanged(boost::shared_ptr<IHdlItemsCollector>());
    kicks.kickBeforeFileCompilation(file);
    kicks.kickFileCompiled(file);
    kicks.kickLibrariesChanged();
    kicks.kickDesignChanged(design);
    kicks.kickDesignAdded(design);
    kicks.kickDesignRemoved(design);
    kicks.kickDesignToplevelChanged(design);
    kicks.kickHdlSelectionChanged(boost::shared_ptr<CHdlPropertiesProvider>());
    kicks.kickHdlPropertiesChanged(boost::weak_ptr<IHdlPropertiesSupport>());
    kicks.kickCreateHdlDesign(nullptr);
    kicks.kickStructureSelectionChanged("top");
    kicks.kickHdlFileStateChanged(file);

    // Seventeen operations, seventeen raises, none of the simulation's own.
    ASSERT_EQ(17u, events.raises.size());
    for (const SRaise& r : events.raises) {
        EXPECT_EQ(0u, simulationOnlyEvents().count(r.event)) << r.event;
        // Rules out a raise recorded under the name postEvent, so each kick has to use the
        // operation named after its event.
        EXPECT_NE("postEvent", r.event);
    }
}

TEST_F(KickTest, WithoutAnEventsManagerKicksAreDropped)
{
    // Cleared after kicks was built, so the kick manager has to look up the events manager at each
    // call and accept that it is gone.
    accessor.events = nullptr;
    kicks.kickFileLineFocus("a.vhd", 1);
    kicks.kickStructureSelectionChanged("top");
    kicks.kickLibrariesChanged();
    EXPECT_TRUE(events.raises.empty());

    // A manager whose root is gone must not reach through a null accessor.
    CKickEventManager orphan(nullptr);
    // The recorder cannot be reached from this manager, so what these two calls mainly prove is
    // that they return normally.
    orphan.kickLibrariesChanged();
    orphan.projectChanged();
    EXPECT_TRUE(events.raises.empty());
}

// Recording stand-ins that note their calls in one shared journal; the watch
// and waveform ones pass on to the real managers.
class CRecordingLog : public ITrelLog {
public:
    explicit CRecordingLog(Journal& journal) : m_journal(journal) {}
    void logCommand(const std::string&) override { m_journal.push_back("logCommand"); }
    void logReply(const std::string&) override { m_journal.push_back("logReply"); }
    void reopen() override { m_journal.push_back("reopen"); }
    void logUnasked(const std::string&) override {}

private:
    Journal& m_journal;
};

class CRecordingBreakpoints : public IBreakpointsManagerInternal {
public:
    CRecordingBreakpoints(Journal& journal, IAccessor& accessor) : m_journal(journal), m_accessor(accessor) {}
    void applyBreakpoints() override { m_journal.push_back("applyBreakpoints"); }
    void resetBreakpoints() override { m_journal.push_back("resetBreakpoints"); }
    // Reads the project as the breakpoints manager does, to show which
    // project it reached.
    void loadBreakpoints() override
    {
        // Noted before the project is looked up, so the step appears in the journal even when
        // there is nothing to load.
        m_journal.push_back("loadBreakpoints");
        // Cleared first, so a missing project or store leaves an empty list rather than the one
        // from the previous load.
        loaded.clear();
        boost::shared_ptr<IHdlBreakpointStore> store;
        if (IHdlProject* project = m_accessor.getProject())
            project->getBreakpointStore(store);
        if (store)
            loaded = store->read();
    }
    std::list<SFileLine> loaded;

private:
    Journal& m_journal;
    IAccessor& m_accessor;
};

// Wraps a real watch manager: the call is noted first and then passed on, so a test can check the
// order of the steps and the loaded contents in the same run. Neither the journal nor the wrapped
// manager is owned.
class CJournalingWatches : public IWatchManagerInternal {
public:
    CJournalingWatches(Journal& journal, IWatchManagerInternal& real) : m_journal(journal), m_real(real) {}
    void loadWatches() override
    {
        m_journal.push_back("loadWatches");
        m_real.loadWatches();
    }

private:
    Journal& m_journal;
    IWatchManagerInternal& m_real;
};

// The same wrapper for waveforms, with the same need for the journal and the real manager to
// outlive it.
class CJournalingWaveforms : public IWaveformsManagerInternal {
public:
    CJournalingWaveforms(Journal& journal, IWaveformsManagerInternal& real) : m_journal(journal), m_real(real) {}
    void loadWaveforms() override
    {
        m_journal.push_back("loadWaveforms");
        m_real.loadWaveforms();
    }

private:
    Journal& m_journal;
    IWaveformsManagerInternal& m_real;
};

// Wires a project with stored lists to real watch and waveform managers behind the journaling
// wrappers. The accessor points at the wrappers, so the kick goes through them, while the tests
// read the results from watchManager and waveformsManager directly.
class ProjectChangedTest : public ::testing::Test {
protected:
    ProjectChangedTest()
        : log(new CRecordingLog(journal))
        , breakpoints(journal, accessor)
        , watchManager(&accessor)
        , waveformsManager(&accessor)
        , watches(journal, watchManager)
        , waveforms(journal, waveformsManager)
        , kicks(&accessor)
    {
        // The three stores get one, two and three entries, so a manager that read the wrong store
        // would show a wrong size.
        SFileLine place;
        place.file = "c:/src/top.vhd";
        place.line = 17;
        project.breakpointStore()->setStored({place});
        project.watchStore()->setStored({"top:clk", "top:u1:count"});
        project.waveformStore()->setStored({"top:clk", "top:rst", "top:u1:q"});
        // Puts the raise into the same journal as the reload steps; otherwise its place after them
        // could not be checked.
        events.journal = &journal;
        wireAll();
    }

    // Separate from the constructor because the missing-piece test calls it again to undo the
    // removal made by the row before.
    void wireAll()
    {
        accessor.project = &project;
        accessor.log = log;
        accessor.breakpoints = &breakpoints;
        accessor.watches = &watches;
        accessor.waveforms = &waveforms;
        accessor.events = &events;
    }

    // Flattens the items to their names, in list order, so a whole list can be compared in one
    // expectation. The overload below does the same for the waveform manager's own list type.
    static std::vector<std::string> names(const std::vector<boost::shared_ptr<IWatchItem> >& items)
    {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < items.size(); ++i)
            out.push_back(items[i]->getName());
        return out;
    }
    static std::vector<std::string> names(const CWaveformsManager::ItemList& items)
    {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < items.size(); ++i)
            out.push_back(items[i]->getName());
        return out;
    }

    // Declared first, and so destroyed last, because the log, the breakpoints double and both
    // wrappers keep references to it. The two real managers likewise come before the wrappers that
    // refer to them.
    Journal journal;
    CHostProject project;
    CFakeAccessor accessor;
    CRecordingEventsManager events;
    boost::shared_ptr<ITrelLog> log;
    CRecordingBreakpoints breakpoints;
    CWatchManager watchManager;
    CWaveformsManager waveformsManager;
    CJournalingWatches watches;
    CJournalingWaveforms waveforms;
    CKickEventManager kicks;
};

TEST_F(ProjectChangedTest, ReloadsInOrderThenAnnouncesOnce)
{
    kicks.projectChanged();

    // Comparing the whole journal checks order, repetition and extra steps at once. The raise has
    // to be last so that listeners find the new project's lists already loaded.
    EXPECT_EQ(Journal({"reopen", "loadWatches", "loadWaveforms", "loadBreakpoints", "raise ProjectChanged"}), journal);
    ASSERT_EQ(1u, events.raises.size());
    EXPECT_EQ("ProjectChanged", events.raises[0].event);

    // Asked of the real managers, so this shows that the loads took effect and not merely that
    // they were called.
    EXPECT_EQ(std::vector<std::string>({"top:clk", "top:u1:count"}), names(watchManager.getWatches()));
    EXPECT_EQ(std::vector<std::string>({"top:clk", "top:rst", "top:u1:q"}), names(waveformsManager.getItems()));
    ASSERT_EQ(1u, breakpoints.loaded.size());
    EXPECT_EQ(17, breakpoints.loaded.front().line);
    // Reloading is reading: nothing is written back or marked modified.
    EXPECT_EQ(0, project.projectSettings()->modifiedCount());
    EXPECT_EQ(0, project.watchStore()->insertCount());
    EXPECT_EQ(0, project.breakpointStore()->writeCount());
}

TEST_F(ProjectChangedTest, AMissingPieceIsSkippedAndTheRestStillRuns)
{
    // The complete sequence, from which each row's expectation is derived by leaving out one step.
    const Journal full = {"reopen", "loadWatches", "loadWaveforms", "loadBreakpoints", "raise ProjectChanged"};
    struct Case {
        const char* missing;
        std::function<void(CFakeAccessor&)> remove;
        const char* skipped;
    };
    const Case cases[] = {
        {"log", [](CFakeAccessor& a) { a.log.reset(); }, "reopen"},
        {"watch manager", [](CFakeAccessor& a) { a.watches = nullptr; }, "loadWatches"},
        {"waveforms manager", [](CFakeAccessor& a) { a.waveforms = nullptr; }, "loadWaveforms"},
        {"breakpoints manager", [](CFakeAccessor& a) { a.breakpoints = nullptr; }, "loadBreakpoints"},
        {"events manager", [](CFakeAccessor& a) { a.events = nullptr; }, "raise ProjectChanged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        journal.clear();
        events.raises.clear();
        // Restores the piece the previous row took away, so exactly one is missing in each run.
        wireAll();
        c.remove(accessor);

        kicks.projectChanged();

        // For the log row this leaves loadWatches, loadWaveforms, loadBreakpoints and the raise,
        // in that order. A missing piece must neither stop the later steps nor reorder them.
        Journal expected;
        for (const std::string& step : full)
            if (step != c.skipped)
                expected.push_back(step);
        EXPECT_EQ(expected, journal);
    }
}

TEST_F(ProjectChangedTest, WithoutAProjectTheListsEmpty)
{
    // Fills the lists first; without this load they would be empty from the start and the checks
    // below would prove nothing.
    kicks.projectChanged();
    ASSERT_EQ(2u, watchManager.getWatches().size());

    // Only the project goes; the managers stay wired. Their loads still run and must drop the two
    // watches and three waveforms of the old project instead of keeping them.
    accessor.project = nullptr;
    journal.clear();
    kicks.projectChanged();

    EXPECT_TRUE(watchManager.getWatches().empty());
    EXPECT_TRUE(waveformsManager.getItems().empty());
    // The change is announced even without a project, and still as the last step, so listeners
    // learn that the lists are now empty.
    EXPECT_EQ("raise ProjectChanged", journal.back());
}

} // namespace
} // namespace NHdl
