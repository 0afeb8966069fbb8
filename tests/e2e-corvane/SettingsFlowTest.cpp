// New simulator settings through the root: the old program ends, the
// command log starts again in the new working directory, the host hears of
// the change once, and the next command goes to a program in the new
// folder.

#include "TrelSession.h"

#include "host/Logging.h"
#include "managers/ILibrariesManager.h"
#include "managers/ISimulationManager.h"
#include "process/ISimulatorProcessManager.h"

#include <filesystem>
#include <sstream>

namespace NHdl {
namespace test {
namespace {

typedef std::vector<std::string> Lines;

std::string firstLine(const std::string& text)
{
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);
    return line;
}

bool holdsLine(const std::string& text, const std::string& wanted)
{
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (line == wanted)
            return true;
    return false;
}

TEST_F(CorvaneThroughTrel, NewWorkingDirectoryReopensTheLogThereAndAnnouncesTheChange)
{
    ASSERT_NE(nullptr, trel);
    startTop();
    deliver();
    const std::vector<std::string> firstLogs = CCorvaneWorkspace::commandLogs(workspace.directory());
    ASSERT_FALSE(firstLogs.empty());
    const std::string firstTranscript = support::readFile(firstLogs.back());
    EXPECT_TRUE(holdsLine(firstTranscript, "trel -noquib -t 1ns work.top")) << firstTranscript;

    const std::string other = workspace.directory() + "/second";
    const std::string text = "corvane stand-in, second folder";
    host.project().simulatorSettings()->setSettingsText(text);
    host.project().projectSettings()->setWorkingDirectory(other);
    const int clearsBefore = kvr::Logging::clearCount("HDL Simulation");
    trel->getSimulatorProcessManager()->applySettings(settingsFor(other));

    const std::vector<std::string> logs = CCorvaneWorkspace::commandLogs(other);
    ASSERT_EQ(1u, logs.size());
    const std::string transcript = support::readFile(logs.front());
    EXPECT_EQ("#" + text, firstLine(transcript));
    EXPECT_EQ(Lines({"SimulatorChanged"}), deliver());
    EXPECT_EQ(clearsBefore + 1, kvr::Logging::clearCount("HDL Simulation"));

    // The old program was told to end, in the old transcript; the new back
    // end has no simulation.
    EXPECT_TRUE(holdsLine(support::readFile(firstLogs.back()), "exit"));
    EXPECT_FALSE(trel->getSimulationManager()->isInitialized());

    // The next command starts a program in the new folder and lands in the
    // new transcript only.
    const std::string oldTranscript = support::readFile(firstLogs.back());
    ASSERT_TRUE(trel->getLibrariesManager()->createLibrary("fresh"));
    EXPECT_TRUE(std::filesystem::is_directory(other + "/fresh"));
    EXPECT_FALSE(std::filesystem::exists(workspace.directory() + "/fresh"));
    const std::string newTranscript = support::readFile(logs.front());
    EXPECT_TRUE(holdsLine(newTranscript, "pelk fresh")) << newTranscript;
    EXPECT_EQ(oldTranscript, support::readFile(firstLogs.back()));
    EXPECT_TRUE(deliver().empty());
}

} // namespace
} // namespace test
} // namespace NHdl
