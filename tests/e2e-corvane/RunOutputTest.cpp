// A run's output through the root with the stand-in simulator: a design
// whose report holds the words the program prints when a load fails badly
// ("Error loading design"). They end only a load's reply; during a run they
// are output like any other, every line shown once and in order, and the
// run's own answers come after them as usual.

#include "TrelSession.h"

#include "managers/ICompilationManager.h"
#include "managers/ILibrariesManager.h"
#include "managers/ISimulationManager.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <fstream>

namespace NHdl {
namespace test {
namespace {

const char* const kReporter =
    "entity reporter is\n"
    "end entity reporter;\n"
    "\n"
    "architecture sim of reporter is\n"
    "begin\n"
    "  talk : process\n"
    "  begin\n"
    "    wait for 10 ns;\n"
    "    report \"Error loading design is all this report says\";\n"
    "    wait for 10 ns;\n"
    "    report \"and this comes after it\";\n"
    "    wait;\n"
    "  end process talk;\n"
    "end architecture sim;\n";

class RunOutput : public CorvaneThroughTrel {};

TEST_F(RunOutput, TheWordsOfTheLoadsStopMarkerInAReportAreOutput)
{
    ASSERT_NE(nullptr, trel);
    const std::string path = workspace.source("reporter.vhd");
    std::ofstream(path) << kReporter;
    ASSERT_TRUE(trel->getLibrariesManager()->createLibrary("work"));
    const boost::shared_ptr<CHostFile> file = boost::make_shared<CHostFile>(path, "work");
    file->setProperty("HDL File Language", "VHDL");
    ASSERT_EQ(1, trel->getCompilationManager()->compileFile(file));
    const boost::shared_ptr<ISimulationManager> simulation = trel->getSimulationManager();
    ASSERT_TRUE(simulation->initialize(boost::make_shared<CHostDesign>("sim", "work", "reporter")));

    ASSERT_TRUE(simulation->run());
    const std::vector<std::string> output = simulationOutput();
    const auto first = std::find(output.begin(), output.end(), "# ** Note: Error loading design is all this report says");
    const auto second = std::find(output.begin(), output.end(), "# ** Note: and this comes after it");
    ASSERT_NE(output.end(), first);
    ASSERT_NE(output.end(), second);
    EXPECT_LT(first, second);
    EXPECT_EQ(1, std::count(output.begin(), output.end(), *first));
    EXPECT_EQ(1, std::count(output.begin(), output.end(), *second));
    // The run ended where the design did, and its time was read from the
    // answer meant for it.
    EXPECT_EQ("Simulation stopped at time 20 ns + 0", statusLines().back());
    EXPECT_TRUE(simulation->isInitialized());
}

} // namespace
} // namespace test
} // namespace NHdl
