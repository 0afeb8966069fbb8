// What the simulator program can do wrong, played by the scripted peer to
// both back ends: die at any moment, split or pad its output, flood it,
// ignore or drown in interrupts. Each case ends with the proof that the
// back end still answers the next request as with a healthy program.

#include "FaultDialects.h"
#include "FaultPeer.h"

#include "backends/shell/NamedEvent.h"
#include "host/MessageLoop.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace NHdl {
namespace faults {
namespace {

class SimulatorFaults : public ::testing::TestWithParam<SDialect> {
protected:
    void SetUp() override { kvr::MessageLoop::clear(); }
    void TearDown() override
    {
        process_.reset();
        kvr::MessageLoop::clear();
    }

    const SDialect& dialect() const { return GetParam(); }

    ISimulatorProcess& make(const std::string& script)
    {
        process_.reset();
        peer_.setScript(script);
        process_ = dialect().create(&accessor_, peer_);
        return *process_;
    }

    // Programs started from now on are healthy.
    void heal() { peer_.setScript(dialect().script("")); }

    // Starts the program; back end B also loads a design, which opens its
    // break event.
    void startAndLoad(ISimulatorProcess& process)
    {
        ASSERT_NO_FATAL_FAILURE(expectHealthyAnswers(dialect(), process));
        SDesignTop design;
        design.library = "work";
        design.topLevel = "top";
        ASSERT_TRUE(process.startSimulation(design));
    }

    std::string breakEventName() const { return "TrelBreakEvent" + std::to_string(dialect().processId()); }

    CFaultPeer peer_;
    CRecordingAccessor accessor_;
    boost::shared_ptr<ISimulatorProcess> process_;
};

// A work item that runs `rounds` dispatch rounds later.
void postAfter(int rounds, std::function<void()> work)
{
    if (rounds <= 0) {
        kvr::MessageLoop::post(work);
        return;
    }
    kvr::MessageLoop::post([rounds, work]() { postAfter(rounds - 1, work); });
}

TEST_P(SimulatorFaults, DiesBeforeItsFirstPrompt)
{
    ISimulatorProcess& process = make(dialect().script(print("half a ban") + "  exit 3\n", ""));
    const boost::shared_ptr<std::vector<SMapping> > mappings = process.getLibraryMappings();
    EXPECT_TRUE(!mappings || mappings->empty());
    EXPECT_FALSE(process.isRunning());
    EXPECT_FALSE(process.isBusy(false));
    EXPECT_EQ(1, peer_.starts());

    heal();
    expectHealthyAnswers(dialect(), process);
    EXPECT_EQ(2, peer_.starts());
}

TEST_P(SimulatorFaults, DiesInTheMiddleOfAReply)
{
    const std::string half = dialect().backEnd == EBackEnd::corvane ? "# \"work\" maps to dir" : "mylib, /w/my";
    ISimulatorProcess& process =
        make(dialect().script(dialect().on(dialect().libraryCommand, print(half) + "  pause 30\n  exit 1\n")));
    process.getLibraryMappings();
    EXPECT_FALSE(process.isRunning());
    EXPECT_FALSE(process.isBusy(false));
    // A query of a dead program neither hangs nor starts a new one: the
    // stored directory comes back.
    EXPECT_EQ(kDirectory, process.getWorkingDirectory());
    EXPECT_EQ(1, peer_.starts());

    heal();
    expectHealthyAnswers(dialect(), process);
    EXPECT_EQ(2, peer_.starts());
}

TEST_P(SimulatorFaults, DiesDuringARun)
{
    ISimulatorProcess& process =
        make(dialect().script(dialect().on(dialect().runCommand, print("running\n") + "  pause 30\n  exit 9\n")));
    ASSERT_NO_FATAL_FAILURE(expectHealthyAnswers(dialect(), process));
    process.run();
    EXPECT_FALSE(process.isRunning());
    EXPECT_FALSE(process.getStopLocation().valid);
    // Runs and steps never start a program.
    EXPECT_FALSE(process.run());
    EXPECT_FALSE(process.stepInto());
    EXPECT_EQ(1, peer_.starts());

    heal();
    expectHealthyAnswers(dialect(), process);
    EXPECT_EQ(2, peer_.starts());
}

TEST_P(SimulatorFaults, PromptSplitOverTwoChunks)
{
    const std::string prompt = dialect().backEnd == EBackEnd::corvane ? "> " : "shl> ";
    const std::string reply = dialect().directoryLine(kDirectory) + prompt;
    const std::size_t line = reply.size() - prompt.size();
    // Inside the line, at its end, after the prompt's first character and
    // before its last one.
    const std::size_t splits[] = {3, line, line + 1, reply.size() - 1};
    for (std::size_t split : splits) {
        SCOPED_TRACE("split at " + std::to_string(split));
        ISimulatorProcess& process = make(dialect().script(dialect().on(
            "pwd", print(reply.substr(0, split)) + "  pause 40\n" + print(reply.substr(split)) + "  noprompt\n")));
        ASSERT_NO_FATAL_FAILURE(expectHealthyAnswers(dialect(), process));
        // The request after the split reply still gets its own answer.
        expectHealthyAnswers(dialect(), process);
    }
}

TEST_P(SimulatorFaults, NulBytesInTheOutputAreDropped)
{
    const std::string line = dialect().directoryLine(kDirectory);
    const struct Case {
        const char* what;
        std::string actions;
    } cases[] = {
        {"inside the line", print(std::string("\0", 1) + line.substr(0, 4) + std::string("\0\0", 2) + line.substr(4))},
        {"right before the prompt", print(line + std::string("\0", 1))},
        {"a chunk of nothing but NUL", print(std::string("\0\0\0", 3)) + "  pause 30\n" + print(line)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ISimulatorProcess& process = make(dialect().script(dialect().on("pwd", c.actions)));
        ASSERT_NO_FATAL_FAILURE(expectHealthyAnswers(dialect(), process));
    }
}

TEST_P(SimulatorFaults, ReplyOf64MiB)
{
    const std::size_t lineLength = 64;
    const std::size_t lines = 1024 * 1024; // 64 MiB
    const std::string filler = std::string(lineLength - 2, 'x') + "\\r\\n";
    ISimulatorProcess& process = make(dialect().script(dialect().on(
        "pwd", print(dialect().directoryLine(kDirectory)) + "  repeat " + std::to_string(lines) + " " + filler + "\n")));
    const boost::shared_ptr<std::vector<SMapping> > first = process.getLibraryMappings();
    ASSERT_TRUE(first && first->size() == 1u);
    // The healthy answers above came from the mappings; now the big one.
    accessor_.log->keep = false;
    const std::string directory = process.getWorkingDirectory();
    EXPECT_EQ(kDirectory, directory.substr(0, 9));
    EXPECT_GE(accessor_.log->lastReplySize, lines * lineLength);
    accessor_.log->keep = true;
    const boost::shared_ptr<std::vector<SMapping> > mappings = process.getLibraryMappings();
    ASSERT_TRUE(mappings);
    EXPECT_EQ(1u, mappings->size());
    EXPECT_EQ(1, peer_.starts());
}

TEST_P(SimulatorFaults, LinesOf1MiB)
{
    const std::size_t mebibyte = 1024 * 1024;
    const std::string y64(64, 'y');
    const std::string oneMiB = "  repeat " + std::to_string(mebibyte / 64) + " " + y64 + "\n";
    // The working directory: one line of a mebibyte after the directory.
    // The run: four such lines before the stop report.
    const std::string prefix = dialect().backEnd == EBackEnd::corvane ? "# " : "";
    ISimulatorProcess& process = make(dialect().script(
        dialect().on("pwd", print(prefix + kDirectory) + oneMiB + print("\n"))
        + dialect().on(dialect().runCommand, oneMiB + print("\n") + oneMiB + print("\n") + oneMiB + print("\n")
                                                 + oneMiB + print("\n" + dialect().stopLine()))));
    const boost::shared_ptr<std::vector<SMapping> > mappings = process.getLibraryMappings();
    ASSERT_TRUE(mappings && mappings->size() == 1u);

    const std::string directory = process.getWorkingDirectory();
    EXPECT_EQ(std::string(kDirectory).size() + mebibyte, directory.size());
    EXPECT_EQ(kDirectory, directory.substr(0, 9));
    EXPECT_EQ(std::string::npos, directory.find_first_not_of('y', 9));

    EXPECT_TRUE(process.run());
    const SSourceLocation stop = process.getStopLocation();
    EXPECT_TRUE(stop.valid);
    EXPECT_EQ("/w/top.vhd", stop.file);
    EXPECT_EQ(12, stop.line);
    EXPECT_EQ(1, peer_.starts());
}

TEST_P(SimulatorFaults, IgnoresTheInterrupt)
{
    ISimulatorProcess& process = make(
        dialect().script(dialect().on(dialect().runCommand, print("running\n") + "  waitint\n" + print(dialect().stopLine())))
        + "interrupt ignore\n");
    ASSERT_NO_FATAL_FAILURE(startAndLoad(process));

    // The user breaks; the program goes on; the user ends it.
    bool breakAccepted = false;
    bool eventSignalled = false;
    bool exited = false;
    kvr::MessageLoop::post([&]() {
        breakAccepted = process.breakRun();
        if (dialect().backEnd == EBackEnd::shell) {
            CNamedEvent event;
            eventSignalled = event.openExisting(breakEventName()) && event.isSignalled();
        }
    });
    postAfter(5, [&]() { exited = process.exit(); });
    process.run();

    EXPECT_TRUE(breakAccepted);
    if (dialect().backEnd == EBackEnd::shell) {
        EXPECT_TRUE(eventSignalled);
    }
    EXPECT_TRUE(exited);
    EXPECT_FALSE(process.isRunning());
    EXPECT_FALSE(process.isBusy(false));
    EXPECT_FALSE(process.getStopLocation().valid);

    heal();
    expectHealthyAnswers(dialect(), process);
    EXPECT_EQ(2, peer_.starts());
}

TEST_P(SimulatorFaults, InterruptedManyTimesInARow)
{
    // Back end A's program stops at Ctrl+C; extra ones must leave nothing
    // behind. Back end B's break event is the shell's to watch: this peer
    // does not, its run ends by itself while the breaks keep coming.
    const bool corvane = dialect().backEnd == EBackEnd::corvane;
    const std::string wait = corvane ? "  waitint\n" : "  pause 60\n";
    ISimulatorProcess& process = make(
        dialect().script(dialect().on(dialect().runCommand, print("running\n") + wait + print(dialect().stopLine())))
        + (corvane ? "interrupt\nend\n" : ""));
    ASSERT_NO_FATAL_FAILURE(startAndLoad(process));

    // Every dispatch round of the wait sends a burst of breaks until the
    // run is over: a break that lands before the program waits for one is
    // used up, as with a real program, and the next burst stops the run.
    const int runs = 20;
    const int burst = 3;
    for (int run = 0; run < runs; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        int accepted = 0;
        int refused = 0;
        bool over = false;
        std::function<void()> keepBreaking = [&]() {
            if (over)
                return;
            for (int i = 0; i < burst; ++i)
                ++(process.breakRun() ? accepted : refused);
            kvr::MessageLoop::post(keepBreaking);
        };
        kvr::MessageLoop::post(keepBreaking);
        const bool ran = process.run();
        over = true;
        kvr::MessageLoop::clear();
        ASSERT_TRUE(ran);
        EXPECT_LE(burst, accepted);
        EXPECT_EQ(0, refused);
        const SSourceLocation stop = process.getStopLocation();
        EXPECT_TRUE(stop.valid);
        EXPECT_EQ(12, stop.line);
        // No stale output of the extra interrupts reaches the next reply.
        EXPECT_EQ(kDirectory, process.getWorkingDirectory());
        // A break outside a read is refused.
        EXPECT_FALSE(process.breakRun());
        if (!corvane) {
            CNamedEvent event;
            ASSERT_TRUE(event.openExisting(breakEventName()));
            EXPECT_FALSE(event.isSignalled());
        }
    }
    EXPECT_TRUE(process.isRunning());
    EXPECT_EQ(1, peer_.starts());
}

INSTANTIATE_TEST_SUITE_P(BothBackEnds, SimulatorFaults, ::testing::ValuesIn(bothDialects()),
                         [](const ::testing::TestParamInfo<SDialect>& info) { return std::string(info.param.name); });

} // namespace
} // namespace faults
} // namespace NHdl
