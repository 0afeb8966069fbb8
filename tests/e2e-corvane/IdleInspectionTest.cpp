// Inspection through the root before any simulation is loaded.

#include "TrelSession.h"

#include "managers/ICallStackManager.h"
#include "managers/IWatchManager.h"
#include "managers/IWaveformsManager.h"

namespace NHdl {
namespace test {
namespace {

typedef std::vector<std::string> Lines;

// With no simulation loaded the inspection questions get empty answers, and the
// watches stay as the host set them.
TEST_F(CorvaneThroughTrel, InspectWithoutASimulation)
{
    ASSERT_NE(nullptr, trel);
    compileExamples();
    const boost::shared_ptr<IWatchManager> watches = trel->getWatchManager();
    watches->insertWatch(0, "/top/count1");
    EXPECT_EQ("", watches->getObjectValue("/top/count1"));
    EXPECT_TRUE(watches->getLocalObjects().empty());
    EXPECT_TRUE(watches->getScopeObjects("/top").empty());
    EXPECT_TRUE(watches->getStructureNodes("").empty());
    EXPECT_TRUE(trel->getCallStackManager()->getCallStack().empty());
    std::string file = "untouched";
    int line = -1;
    EXPECT_FALSE(trel->getCallStackManager()->getCurrentLocation(file, line));
    EXPECT_EQ("untouched", file);
    EXPECT_EQ(-1, line);
    EXPECT_FALSE(trel->getWaveformsManager()->isSimulationLoaded());
    EXPECT_EQ(Lines({"/top/count1"}), host.project().watchStore()->stored());
}

} // namespace
} // namespace test
} // namespace NHdl
