// Building and tearing down the root: managers in the order of the table,
// "ITrel" gone before the first manager goes, and the reverse order after.
// Kept apart from the exported create, whose factory lives until the end.

#include "events/IEventsManager.h"
#include "host/InterfaceManager.h"
#include "plugin/ITrel.h"
#include "plugin/ManagerLifecycle.h"
#include "plugin/TrelFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace NHdl;

namespace {

// Builds and destroys factories of its own and checks the order in which managers come and go. A
// journal observes each creation and destruction and notes at that moment whether "ITrel" is
// registered. The names seen are compared with this table, where a manager may be missing but not
// out of place. The journal has to exist before the factory and outlive every manager it is to
// report.
const std::vector<std::string> kCreationOrder = {
    "simulator process manager", "simulation manager", "watch manager", "call stack manager",
    "breakpoints manager",       "events manager",     "compilation manager", "libraries manager",
    "waveforms manager",         "kick-event manager", "output",             "command log",
};

// Installs itself for its own lifetime and gives the previous observer back at the end, so each
// test starts with an empty record.
class CJournal : public IManagerLifecycleObserver {
public:
    CJournal() { previous_ = setManagerLifecycleObserver(this); }
    ~CJournal() { setManagerLifecycleObserver(previous_); }

    void managerCreated(const char* name) override
    {
        created.push_back(name);
        registeredWhileCreating.push_back(ZebD::InterfaceManager::instance().getFactory("ITrel") != nullptr);
    }
    void managerDestroying(const char* name) override
    {
        destroyed.push_back(name);
        registeredWhileDestroying.push_back(ZebD::InterfaceManager::instance().getFactory("ITrel") != nullptr);
    }

    std::vector<std::string> created, destroyed;
    std::vector<bool> registeredWhileCreating, registeredWhileDestroying;

private:
    IManagerLifecycleObserver* previous_;
};

// Position of each name in the table; the names seen must keep its order.
bool inTableOrder(const std::vector<std::string>& names)
{
    // Gaps are allowed, repeats are not. "events manager" at 5 followed by "output" at 10 passes;
    // the other way round fails because 5 <= 10. An unknown name gets position 12, the size of the
    // table, and fails as well.
    long last = -1;
    for (const std::string& name : names) {
        const long at = std::find(kCreationOrder.begin(), kCreationOrder.end(), name) - kCreationOrder.begin();
        if (at >= static_cast<long>(kCreationOrder.size()) || at <= last)
            return false;
        last = at;
    }
    return true;
}

TEST(TearDown, ManagersComeInTableOrderAndGoInReverseAfterUnregistering)
{
    CJournal journal;
    // On the heap so that the test can choose the moment of destruction and look at the journal on
    // both sides of it.
    CTrelFactory* factory = new CTrelFactory;
    EXPECT_EQ(factory, ZebD::InterfaceManager::instance().getFactory("ITrel"));
    ASSERT_GE(journal.created.size(), 2u) << "events manager and output at least";
    EXPECT_TRUE(inTableOrder(journal.created));
    for (bool registered : journal.registeredWhileCreating)
        EXPECT_FALSE(registered) << "registered only after the root is complete";
    EXPECT_TRUE(journal.destroyed.empty());

    delete factory;
    EXPECT_EQ(nullptr, ZebD::InterfaceManager::instance().getFactory("ITrel"));
    std::vector<std::string> reversed(journal.created.rbegin(), journal.created.rend());
    EXPECT_EQ(reversed, journal.destroyed);
    for (bool registered : journal.registeredWhileDestroying)
        EXPECT_FALSE(registered) << "\"ITrel\" must be gone before any manager";
}

TEST(TearDown, ManagerHeldByTheHostOutlivesTheRoot)
{
    CJournal journal;
    // Declared after the journal and outside the block: it outlives the factory, and the journal
    // is still there when the manager goes.
    boost::shared_ptr<IEventsManager> kept;
    {
        CTrelFactory factory;
        ITrel* trel = static_cast<ITrel*>(factory.createInterface());
        kept = trel->getEventsManager();
    }
    EXPECT_EQ(0, std::count(journal.destroyed.begin(), journal.destroyed.end(), "events manager"));
    EXPECT_EQ(1, std::count(journal.destroyed.begin(), journal.destroyed.end(), "output"));
    // Drops the last pointer, and only now is the destruction reported, after those of the
    // managers that went with the root.
    kept.reset();
    EXPECT_EQ("events manager", journal.destroyed.back());
}

} // namespace
