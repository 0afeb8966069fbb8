// The plug-in as the host loads it: the shared library, reached only
// through the exported factory and the interface manager.

#include "events/IEventsManager.h"
#include "host/InterfaceManager.h"
#include "host/Logging.h"
#include "plugin/ITrel.h"
#include "plugin/ITrelFactory.h"
#include "apps/common/HostProject.h"

#include <gtest/gtest.h>

using namespace NHdl;

namespace {

// Follows the host's path from the exported create through the lookup of "ITrel" to the root, then
// uses one of its managers, with public interfaces alone. Repeating the create must give the same
// factory, and the registered one must be that factory.
TEST(SharedPlugin, HostReachesTheRootThroughTheExportedFactory)
{
    const boost::shared_ptr<ITrelFactory> factory = ITrelFactory::create();
    ASSERT_TRUE(factory);
    EXPECT_EQ(factory, ITrelFactory::create());
    ZebD::InterfaceFactory* registered = ZebD::InterfaceManager::instance().getFactory("ITrel");
    ASSERT_EQ(factory.get(), registered);
    ITrel* trel = static_cast<ITrel*>(registered->createInterface());
    ASSERT_NE(nullptr, trel);
    EXPECT_TRUE(trel->isAvailable());
    EXPECT_EQ("", trel->getInfo());

    struct SListener : IEventSimulatorChanged {
        int calls = 0;
        void notify() override { ++calls; }
    } listener;
    const boost::shared_ptr<IEventsManager> events = trel->getEventsManager();
    ASSERT_TRUE(events);
    events->registerSimulatorChanged(&listener, false);
    events->processEvents();
    // Takes the listener off before it goes out of scope; the events manager may live longer than
    // this test.
    events->registerSimulatorChanged(&listener, true);
    EXPECT_EQ(0, listener.calls) << "nothing raised, nothing delivered";
}

} // namespace
