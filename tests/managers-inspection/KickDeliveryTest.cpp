// Kicks through the real events queue: nothing reaches a listener inside the
// kick call; processEvents delivers the held arguments.

#include "FakeAccessor.h"
#include "FakeSimulatorProcess.h"

#include "events/EventsManager.h"
#include "events/KickEventManager.h"
#include "managers/WatchManager.h"
#include "apps/common/HostProject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace NHdl {
namespace {

using test::CFakeAccessor;
using test::CFakeSimulatorProcess;

// Sends kicks through a real CEventsManager and checks both sides of the queue: nothing is heard
// while the kick runs, and processEvents then delivers the arguments. The kick manager, the events
// manager and the watch manager share one accessor, which is how a kick finds the queue and the
// reload finds the project. Listeners are locals of each test, so they are registered with false
// at the start and passed again with true before they go out of scope.
class CScopeListener : public IEventStructureSelectionChanged {
public:
    void notify(const std::string& scope) override { received.push_back(scope); }
    std::vector<std::string> received;
};

class CDesignListener : public IEventDesignAdded {
public:
    void notify(const boost::shared_ptr<IHdlDesign>& design) override { received.push_back(design); }
    std::vector<boost::shared_ptr<IHdlDesign> > received;
};

// Looks at the watch list at the moment it hears of the new project.
class CProjectListener : public IEventProjectChanged {
public:
    explicit CProjectListener(IWatchManager& watches) : m_watches(watches) {}
    // Samples the count inside the notification, since a check made after processEvents could not
    // tell whether the reload came before or after the event.
    void notify() override { watchCounts.push_back(m_watches.getWatches().size()); }
    std::vector<std::size_t> watchCounts;

private:
    IWatchManager& m_watches;
};

class KickDeliveryTest : public ::testing::Test {
protected:
    // The managers get the accessor's address before its pieces are set, so they must look those
    // up when used.
    KickDeliveryTest() : events(&accessor), kicks(&accessor), watchManager(&accessor)
    {
        accessor.process = &process;
        accessor.events = &events;
        accessor.watches = &watchManager;
        accessor.project = &project;
    }

    CFakeSimulatorProcess process;
    CHostProject project;
    CFakeAccessor accessor;
    CEventsManager events;
    CKickEventManager kicks;
    CWatchManager watchManager;
};

TEST_F(KickDeliveryTest, ATemporaryScopeNameArrivesIntactLater)
{
    CScopeListener listener;
    events.registerStructureSelectionChanged(&listener, false);

    // The joined string dies at the end of this statement, so the queue has to hold its own copy
    // for the later delivery.
    kicks.kickStructureSelectionChanged(std::string("top:") + std::string("u1:alu"));
    EXPECT_TRUE(listener.received.empty());

    events.processEvents();
    EXPECT_EQ(std::vector<std::string>({"top:u1:alu"}), listener.received);
    events.registerStructureSelectionChanged(&listener, true);
}

TEST_F(KickDeliveryTest, AnAddedDesignArrivesAsTheSamePointer)
{
    CDesignListener listener;
    events.registerDesignAdded(&listener, false);
    boost::shared_ptr<IHdlDesign> design(new CHostDesign("d1", "work", "top"));

    kicks.kickDesignAdded(design);
    events.processEvents();

    ASSERT_EQ(1u, listener.received.size());
    // Compares addresses, because a copied design with equal contents would not do.
    EXPECT_EQ(design.get(), listener.received[0].get());
    events.registerDesignAdded(&listener, true);
}

TEST_F(KickDeliveryTest, ProjectChangedIsHeardOnceAndAfterTheReload)
{
    CProjectListener listener(watchManager);
    events.registerProjectChanged(&listener, false);
    // Writes to the project's store only; the watch manager knows nothing of the two names until
    // projectChanged makes it load them.
    project.watchStore()->setStored({"top:clk", "top:u1:count"});

    kicks.projectChanged();
    EXPECT_TRUE(listener.watchCounts.empty());
    events.processEvents();

    EXPECT_EQ(std::vector<std::size_t>({2u}), listener.watchCounts);
    // A second pass must find the queue empty, so the count stays at one.
    events.processEvents();
    EXPECT_EQ(1u, listener.watchCounts.size());
    events.registerProjectChanged(&listener, true);
}

} // namespace
} // namespace NHdl
