// Back end A breaks a run by typing Ctrl+C into the simulator's window.
// Where the simulator has none (Wine without a display, a program started
// without a console), the break cannot be delivered: it fails, and says
// why once for the run it was meant for. The run then ends by itself.

#include "backends/corvane/CorvaneFactory.h"
#include "host/MessageLoop.h"
#include "process/ISimulatorProcess.h"
#include "process/SimulatorSettings.h"
#include "tests/support/FakeAccessor.h"
#include "tests/support/ScriptedPeer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace NHdl {
namespace {

TEST(UndeliveredBreakWin32, FailsAndSaysWhyOnce)
{
    kvr::MessageLoop::clear();
    support::CScriptedPeer peer("trel-win-break");
    const std::string gate = peer.folder().file("gate");
    peer.setScript("prompt >\\x20\nstart\n  print # peer\\r\\n\nend\n"
                   "on run -all\n  echo\n  print # running\\r\\n\n  waitfile " + gate + "\n"
                   "  print # Stopped at C:/w/top.vhd line 12\\r\\n\nend\n"
                   "on echo $PathSeparator\n  echo\n  print # / \\r\\n\nend\n"
                   "on echo $Now $delta\n  echo\n  print # 100 ns 2\\r\\n\nend\n"
                   "default\n  echo\nend\n");
    // Back end A starts its program with "-c": a batch file runs the peer
    // on its script instead.
    std::string program = support::CScriptedPeer::program();
    if (!program.empty() && program[0] == '/')
        program = "Z:" + program;
    for (char& c : program)
        c = c == '/' ? '\\' : c;
    const std::string batch =
        peer.folder().write("corvane.bat", "@\"" + program + "\" " + peer.arguments() + "\r\n");
    support::CRecordingAccessor accessor;
    SSimulatorSettings settings;
    settings.executablePath = batch;
    settings.workingDirectory = peer.path();
    boost::shared_ptr<ISimulatorProcess> process = createCorvaneProcess(&accessor, settings);
    ASSERT_TRUE(process->getLibraryMappings());
    ASSERT_TRUE(process->isRunning());
    accessor.output->writes.clear();

    std::vector<bool> broke;
    kvr::MessageLoop::post([&]() {
        broke.push_back(process->breakRun());
        broke.push_back(process->breakRun());
        std::ofstream(gate).close();
    });
    EXPECT_TRUE(process->run());
    ASSERT_EQ(2u, broke.size());
    if (broke[0])
        GTEST_SKIP() << "the program has a window here (a desktop): the break was delivered";
    EXPECT_EQ(std::vector<bool>({false, false}), broke);
    EXPECT_EQ(std::vector<std::string>{"The break did not reach the simulator: the simulator has no window that "
                                       "Ctrl+C could be typed into"},
              accessor.output->texts(support::EWrite::Error));
    EXPECT_TRUE(process->getStopLocation().valid);
    EXPECT_EQ(12, process->getStopLocation().line);
    process.reset();
    kvr::MessageLoop::clear();
}

} // namespace
} // namespace NHdl
