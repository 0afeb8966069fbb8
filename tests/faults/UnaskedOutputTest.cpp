// Output that answers no command (a note flushed late, a second prompt, a
// line that ends like the prompt, the words of a stop marker in a report)
// never becomes a reply: it is shown once, in the order printed, and the
// next requests get exactly the answers they get without it. The programs
// hold what comes next until the test has seen what came before (a gate
// file), so no case races a clock.

#include "FaultFixture.h"

#include "host/MessageLoop.h"
#include "process/ChildProcess.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace NHdl {
namespace test {
namespace {

class UnaskedOutput : public FaultFixture {
protected:
    bool corvane() const { return dialect().backEnd == EBackEnd::corvane; }
    std::string prompt() const { return corvane() ? "> " : "shl> "; }
    std::string lineEnd() const { return corvane() ? "\r\n" : "\n"; }
    std::size_t shown(const std::string& line) const
    {
        const std::vector<std::string>& lines = accessor_.output->lines;
        return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
    }
    bool logged(const std::string& text) const
    {
        for (const std::string& reply : accessor_.log->replies) {
            if (reply.find(text) != std::string::npos)
                return true;
        }
        return false;
    }
    std::string unaskedLog() const
    {
        std::string all;
        for (const std::string& text : accessor_.log->unasked)
            all += text;
        return all;
    }
};

struct SSettleTime {
    explicit SSettleTime(int milliseconds) { CChildProcess::setSettleTime(milliseconds); }
    ~SSettleTime() { CChildProcess::setSettleTime(0); }
};

TEST_P(UnaskedOutput, LateOutputAfterAReplyIsShownAndNeverAReply)
{
    const SDialect& d = dialect();
    const struct Case {
        const char* name;
        bool secondPrompt;
        bool whileIdle; // taken by the host's idle processing, else before the next command
    } cases[] = {
        {"a line, while idle", false, true},
        {"a line and a second prompt, while idle", true, true},
        {"a line, before the next command", false, false},
        {"a line and a second prompt, before the next command", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string late = "# late note " + std::string(c.name);
        ISimulatorProcess& process = make(d.script(d.on(
            "pwd", print(d.directoryLine(kDirectory) + prompt()) + "  waitfile " + peer_.file("gate") + "\n"
                       + print(late + lineEnd() + (c.secondPrompt ? prompt() : "")) + "  touch "
                       + peer_.file("printed") + "\n  noprompt\n  once\n")));
        std::remove(peer_.file("gate").c_str());
        std::remove(peer_.file("printed").c_str());
        ASSERT_NO_FATAL_FAILURE(expectHealthyAnswers(d, process));
        accessor_.output->lines.clear();
        accessor_.log->replies.clear();
        accessor_.log->unasked.clear();

        peer_.makeFile("gate");
        ASSERT_TRUE(peer_.awaitFile("printed"));
        if (c.whileIdle) {
            // The host's idle processing, as when the user does nothing.
            kvr::MessageLoop::runIdle();
            EXPECT_EQ(1u, shown("plain: " + late));
            EXPECT_NE(std::string::npos, unaskedLog().find(late));
        }
        // Exactly the answers of a session without the late output.
        expectHealthyAnswers(d, process);
        EXPECT_EQ(1u, shown("plain: " + late));
        EXPECT_EQ(0u, shown("plain: " + prompt()));
        EXPECT_EQ(late + lineEnd() + (c.secondPrompt ? prompt() : ""), unaskedLog());
        EXPECT_FALSE(logged(late)) << "logged as a reply";
    }
}

// The program reads the command, prints late output and only then
// answers. Back end A's program echoes each command: what comes before the
// echo is told apart. Back end B's does not, so this is back end A's.
class UnaskedBeforeTheEcho : public UnaskedOutput {};

TEST_P(UnaskedBeforeTheEcho, OutputBeforeTheEchoOfTheCommandIsUnasked)
{
    const SDialect& d = dialect();
    // A second prompt that comes alone is followed by the echo within the
    // settle time; a long one, so that the program may take its time.
    SSettleTime settle(60000);
    const struct Case {
        const char* name;
        std::string before;
    } cases[] = {
        {"a line", print("# late note\r\n")},
        {"a line and a second prompt", print("# late note\r\n> ")},
        {"a line and a second prompt, the echo later", print("# late note\r\n> ") + "  pause 30\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int startsBefore = peer_.starts();
        ISimulatorProcess& process = make(d.script(
            "on pwd\n" + c.before + "  echo\n" + print(d.directoryLine(kDirectory)) + "  once\nend\n"));
        ASSERT_TRUE(process.getLibraryMappings());
        accessor_.output->lines.clear();
        accessor_.log->unasked.clear();
        EXPECT_EQ(kDirectory, process.getWorkingDirectory());
        EXPECT_EQ(1u, shown("plain: # late note"));
        EXPECT_EQ(0u, shown("plain: > "));
        EXPECT_NE(std::string::npos, unaskedLog().find("# late note"));
        expectHealthyAnswers(d, process);
        EXPECT_EQ(startsBefore + 1, peer_.starts());
    }
}

TEST_P(UnaskedOutput, ALineThatEndsLikeThePromptDoesNotEndTheRun)
{
    // "# ** Note: level > " and a line break at the end of what one read
    // returns, then (once the test has seen the run's first line in the
    // output window) the rest of the run. The settle time is long, so that
    // the rest may come as late as the machine makes it.
    const SDialect& d = dialect();
    SSettleTime settle(60000);
    const std::string note = "# ** Note: level " + prompt();
    ISimulatorProcess& process = make(d.script(d.on(
        d.runCommand, print("running" + lineEnd() + note + lineEnd()) + "  waitfile " + peer_.file("gate") + "\n"
                          + print("# still running" + lineEnd() + d.stopLine()))));
    std::remove(peer_.file("gate").c_str());
    ASSERT_NO_FATAL_FAILURE(expectHealthyAnswers(d, process));
    accessor_.output->lines.clear();
    bool firstLineDuringTheRun = false;
    accessor_.output->seen = [&](const std::string& line) {
        if (line == "plain: running") {
            firstLineDuringTheRun = process.isBusy(false);
            peer_.makeFile("gate");
        }
    };
    EXPECT_TRUE(process.run());
    accessor_.output->seen = nullptr;
    EXPECT_TRUE(firstLineDuringTheRun) << "the run's first line was shown only after the run";
    const SSourceLocation stop = process.getStopLocation();
    EXPECT_TRUE(stop.valid);
    EXPECT_EQ(12, stop.line);
    EXPECT_EQ("100", process.getCurrentTime().time);
    // Every line once, whole, in the order printed.
    std::string stopLine = d.stopLine();
    stopLine.erase(stopLine.find_last_not_of("\r\n") + 1);
    const std::vector<std::string> expected = {"plain: running", "plain: " + note, "plain: # still running",
                                               "plain: " + stopLine};
    EXPECT_EQ(expected, accessor_.output->lines);
    expectHealthyAnswers(d, process);
}

INSTANTIATE_TEST_SUITE_P(BothBackEnds, UnaskedOutput, ::testing::ValuesIn(bothDialects()),
                         [](const ::testing::TestParamInfo<SDialect>& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(EchoingBackEnd, UnaskedBeforeTheEcho, ::testing::Values(corvaneDialect()),
                         [](const ::testing::TestParamInfo<SDialect>& info) { return std::string(info.param.name); });

// Back end A's second stop marker ends only the read of a load: in a run's
// report the words are output like any other.
TEST(StopMarkerWords, InARunsOutputTheyAreOutput)
{
    kvr::MessageLoop::clear();
    const SDialect& d = corvaneDialect();
    CFaultPeer peer;
    CRecordingAccessor accessor;
    peer.setScript(d.script(d.on("run -all", print("# ** Note: Error loading design is only a report here\r\n")
                                                 + print("#    Time: 10 ns\r\n" + d.stopLine()))));
    boost::shared_ptr<ISimulatorProcess> process = d.create(&accessor, peer);
    ASSERT_NO_FATAL_FAILURE(expectHealthyAnswers(d, *process));
    accessor.output->lines.clear();
    EXPECT_TRUE(process->run());
    const SSourceLocation stop = process->getStopLocation();
    EXPECT_TRUE(stop.valid);
    EXPECT_EQ(12, stop.line);
    const std::vector<std::string> expected = {"plain: # ** Note: Error loading design is only a report here",
                                               "plain: #    Time: 10 ns", "plain: # Stopped at /w/top.vhd line 12"};
    EXPECT_EQ(expected, accessor.output->lines);
    expectHealthyAnswers(d, *process);
    process.reset();
    kvr::MessageLoop::clear();
}

} // namespace
} // namespace test
} // namespace NHdl
