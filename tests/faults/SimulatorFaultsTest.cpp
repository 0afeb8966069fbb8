// What the simulator program can do wrong, played by the scripted peer to
// both back ends: die at any moment, split or pad its output, flood it,
// ignore or drown in interrupts. Each case ends with the proof that the
// back end still answers the next request as with a healthy program.

#include "FaultFixture.h"

#include "backends/shell/NamedEvent.h"
#include "host/MessageLoop.h"
#include "process/ChildProcess.h"
#include "tests/support/RecurringWork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace NHdl {
namespace test {
namespace {

class SimulatorFaults : public FaultFixture {
protected:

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
    const SDialect& d = dialect();
    const struct Case {
        const char* name;
        std::string command;
        std::string half;
        std::function<bool(ISimulatorProcess&)> noValue;
    } cases[] = {
        {"listing", d.libraryCommand, d.backEnd == EBackEnd::corvane ? "# \"work\" maps to dir" : "mylib, /w/my",
         [](ISimulatorProcess& p) {
             const boost::shared_ptr<std::vector<SMapping> > mappings = p.getLibraryMappings();
             return !mappings || mappings->empty();
         }},
        // Half a directory is no directory.
        {"directory", "pwd", d.directoryLine(kDirectory).substr(0, 7),
         [](ISimulatorProcess& p) { return p.getWorkingDirectory().empty(); }},
        // Nor is half an answer an acceptance.
        {"breakpoint removal", d.backEnd == EBackEnd::corvane ? "bd 1" : "delete 1", "Breakpoint",
         [](ISimulatorProcess& p) { return !p.deleteBreakpoint(1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int startsBefore = peer_.starts();
        ISimulatorProcess& process = make(d.script(d.on(c.command, print(c.half) + "  pause 30\n  exit 1\n")));
        if (c.command != d.libraryCommand)
            process.getLibraryMappings(); // the program runs, so the command is sent
        accessor_.output->lines.clear();
        EXPECT_TRUE(c.noValue(process));
        EXPECT_EQ(std::vector<std::string>(1, "error: The simulator ended before it answered"), accessor_.output->lines);
        EXPECT_FALSE(process.isRunning());
        EXPECT_FALSE(process.isBusy(false));
        // A query of a dead program neither hangs nor starts a new one: the
        // stored directory comes back.
        EXPECT_EQ(kDirectory, process.getWorkingDirectory());
        EXPECT_EQ(startsBefore + 1, peer_.starts());

        heal();
        expectHealthyAnswers(d, process);
        EXPECT_EQ(startsBefore + 2, peer_.starts());
    }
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

TEST_P(SimulatorFaults, PromptTextInTheMiddleOfARunIsOutput)
{
    const SDialect& d = dialect();
    const std::string prompt = d.backEnd == EBackEnd::corvane ? "> " : "shl> ";
    const std::string note = "# ** Note: count " + prompt + "5";
    const struct Case {
        const char* name;
        std::string actions;
    } cases[] = {
        {"inside one chunk", print("running\n" + note + "\n" + d.stopLine())},
        {"a chunk of its own, more after it", print(note + "\n# still running\n") + "  pause 30\n" + print(d.stopLine())},
        {"a line of nothing but the prompt", print("running\n" + prompt + "\n" + note + "\n") + "  pause 30\n"
                                                 + print(d.stopLine())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ISimulatorProcess& process = make(d.script(d.on(d.runCommand, c.actions)));
        ASSERT_NO_FATAL_FAILURE(expectHealthyAnswers(d, process));
        accessor_.output->lines.clear();
        EXPECT_TRUE(process.run());
        // The run's own reply, up to its real prompt: the stop and then the
        // time, each from the answer meant for it.
        const SSourceLocation stop = process.getStopLocation();
        EXPECT_TRUE(stop.valid);
        EXPECT_EQ(12, stop.line);
        const SCurrentTime time = process.getCurrentTime();
        EXPECT_TRUE(time.valid);
        EXPECT_EQ("100", time.time);
        const std::vector<std::string>& shown = accessor_.output->lines;
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                                [&](const std::string& line) { return line.find(note) != std::string::npos; }))
            << "the note never reached the output window";
        // And the next request lines up with its own reply.
        expectHealthyAnswers(d, process);
    }
}

using support::CRecurringWork;

TEST_P(SimulatorFaults, StopsReadingWhileALongCommandIsWritten)
{
    // After answering pwd the program reads nothing more until Ctrl+C, or
    // for ever. Back end B's break is its event, which it opens only with
    // a loaded design: its break fails and says so. A name of a mebibyte
    // fills the pipe long before its end.
    const SDialect& d = dialect();
    const bool corvane = d.backEnd == EBackEnd::corvane;
    const std::string prompt = corvane ? "> " : "shl> ";
    const std::string longName(1 << 20, 'x');
    const struct Case {
        const char* name;
        bool breaks;
    } cases[] = {{"break", true}, {"terminate", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ISimulatorProcess& process =
            make(d.script(d.on("pwd", print(d.directoryLine(kDirectory) + prompt) + "  noprompt\n  once\n  waitint\n"))
                 + (c.breaks ? "interrupt\nend\n" : "interrupt ignore\n"));
        const boost::shared_ptr<std::vector<SMapping> > mappings = process.getLibraryMappings();
        ASSERT_TRUE(mappings && mappings->size() == 1u);
        ASSERT_EQ(kDirectory, process.getWorkingDirectory());

        bool busy = false;
        bool breakAccepted = false;
        bool exited = false;
        CRecurringWork work;
        work.at(5, [&]() {
            busy = process.isBusy(false);
            if (c.breaks)
                breakAccepted = process.breakRun();
            else
                exited = process.exit();
        });
        // Ended all the same when the break does not make the program read.
        work.at(50, [&]() { exited = process.exit(); });
        EXPECT_FALSE(process.getObjectValue(longName).valid);
        work.stop();
        EXPECT_LE(5, work.served());
        EXPECT_TRUE(busy);
        EXPECT_FALSE(process.isBusy(false));
        EXPECT_EQ(c.breaks && corvane, breakAccepted);
        if (c.breaks && corvane) {
            // The program read on after Ctrl+C: it got the whole command.
            EXPECT_FALSE(exited);
            EXPECT_TRUE(process.isRunning());
            EXPECT_NE(std::string::npos, peer_.transcript().find(longName + " }\n"));
        } else {
            EXPECT_TRUE(exited);
            EXPECT_FALSE(process.isRunning());
            heal();
        }
        expectHealthyAnswers(d, process);
    }
}

TEST_P(SimulatorFaults, FloodPastTheReplyLimit)
{
    // The reply limit is lowered to a mebibyte. A run's output is shown and
    // logged as it comes and only what its stop report is read from is
    // kept: a flood of any length costs it nothing, and the stop after the
    // flood is found. Back end A's program prints a gibibyte unless broken,
    // and is broken once the flood shows; back end B's break is its event,
    // which this program does not watch: its flood is smaller and runs to
    // its end.
    const SDialect& d = dialect();
    const bool corvane = d.backEnd == EBackEnd::corvane;
    CChildProcess::setReplyLimit(1 << 20);
    struct SRestore {
        ~SRestore() { CChildProcess::setReplyLimit(0); }
    } restore;
    const std::string floodLine = "# " + std::string(61, 'f');
    const std::string lines = corvane ? "16777216" : "1048576";
    ISimulatorProcess& process = make(d.script(
        d.on(d.runCommand, print("running\n") + "  repeat " + lines + " " + floodLine + "\\n\n" + print(d.stopLine()))
        // The first working-directory query is healthy, the second floods.
        + d.on("pwd", print(d.directoryLine(kDirectory)) + "  once\n")
        + d.on("pwd", print(d.directoryLine(kDirectory)) + "  repeat 32768 " + floodLine + "\\n\n  once\n")
        + (corvane ? "interrupt\nend\n" : "")));
    ASSERT_NO_FATAL_FAILURE(expectHealthyAnswers(d, process));
    accessor_.output->keep = false;
    std::size_t floodShown = 0;
    bool breakPosted = false;
    bool breakAccepted = false;
    accessor_.output->seen = [&](const std::string& line) {
        if (line != "plain: " + floodLine)
            return;
        ++floodShown;
        if (corvane && !breakPosted) {
            breakPosted = true;
            kvr::MessageLoop::post([&]() { breakAccepted = process.breakRun(); });
        }
    };
    std::size_t largestLogged = 0;
    const std::size_t repliesBefore = accessor_.log->replyCount;
    EXPECT_TRUE(process.run());
    accessor_.output->seen = nullptr;
    accessor_.output->keep = true;
    EXPECT_EQ(corvane, breakAccepted);
    EXPECT_TRUE(process.isRunning());
    // Back end B's whole flood, as many lines as the program printed.
    if (!corvane) {
        EXPECT_EQ(1048576u, floodShown);
    }
    EXPECT_LT(0u, floodShown);
    // The log had the run in pieces, none near the limit.
    EXPECT_LT(repliesBefore + 1, accessor_.log->replyCount);
    largestLogged = accessor_.log->lastReplySize;
    EXPECT_GE(std::size_t(1) << 20, largestLogged);
    const SSourceLocation stop = process.getStopLocation();
    EXPECT_TRUE(stop.valid);
    EXPECT_EQ(12, stop.line);
    const std::vector<std::string>& shown = accessor_.output->lines;
    EXPECT_EQ(0, std::count_if(shown.begin(), shown.end(),
                               [](const std::string& line) { return line.rfind("error: ", 0) == 0; }));

    // A query's reply is kept whole, so the limit holds for it: two
    // mebibytes after the directory are read, the rest dropped, and told.
    accessor_.output->lines.clear();
    EXPECT_EQ("", process.getWorkingDirectory());
    EXPECT_EQ(1, std::count(shown.begin(), shown.end(),
                            "error: The simulator's reply was longer than 1 MiB; the rest of it was read and dropped"));
    EXPECT_GE(std::size_t(1) << 20, accessor_.log->lastReplySize);
    // The next requests line up with their own replies.
    const boost::shared_ptr<std::vector<SMapping> > mappings = process.getLibraryMappings();
    ASSERT_TRUE(mappings);
    EXPECT_EQ(1u, mappings->size());
    EXPECT_EQ(1, peer_.starts());
}

// A break that cannot reach the simulator fails and says why, once for the
// command it was meant for. Back end B's shell watches its break event only
// once a design is loaded; a query before that cannot be broken.
TEST(UndeliveredBreak, FailsAndSaysWhyOnce)
{
    kvr::MessageLoop::clear();
    const SDialect& d = shellDialect();
    CFaultPeer peer;
    CRecordingAccessor accessor;
    // The second working-directory query waits until the test has pressed
    // the break twice.
    peer.setScript(d.script(d.on("pwd", print(d.directoryLine(kDirectory)) + "  once\n")
                            + d.on("pwd", "  waitfile " + peer.file("gate") + "\n" + print(d.directoryLine(kDirectory))
                                              + "  once\n")));
    std::remove(peer.file("gate").c_str());
    boost::shared_ptr<ISimulatorProcess> process = d.create(&accessor, peer);
    ASSERT_NO_FATAL_FAILURE(expectHealthyAnswers(d, *process));
    accessor.output->lines.clear();
    std::vector<bool> broke;
    kvr::MessageLoop::post([&]() {
        broke.push_back(process->breakRun());
        broke.push_back(process->breakRun());
        peer.makeFile("gate");
    });
    EXPECT_EQ(kDirectory, process->getWorkingDirectory());
    EXPECT_EQ(std::vector<bool>({false, false}), broke);
    EXPECT_EQ(std::vector<std::string>(
                  {"error: The break did not reach the simulator: no design is loaded, so the shell watches no break event"}),
              accessor.output->lines);
    // Outside a command a break is refused without a word.
    EXPECT_FALSE(process->breakRun());
    EXPECT_EQ(1u, accessor.output->lines.size());
    expectHealthyAnswers(d, *process);
    process.reset();
    kvr::MessageLoop::clear();
}

INSTANTIATE_TEST_SUITE_P(BothBackEnds, SimulatorFaults, ::testing::ValuesIn(bothDialects()),
                         [](const ::testing::TestParamInfo<SDialect>& info) { return std::string(info.param.name); });

// Back end A's program may print "Error loading design" and go on: more
// errors, then its prompt, at once or a little later. All of it is shown
// and none of it is taken as the answer to the next command. What comes
// later comes within the settle time: a long one here, so that no machine
// is too slow for it.
TEST(SecondStopMarker, WhatFollowsItIsShownAndNeverTheNextReply)
{
    CChildProcess::setSettleTime(60000);
    struct SRestore {
        ~SRestore() { CChildProcess::setSettleTime(0); }
    } restore;
    const SDialect& d = corvaneDialect();
    const struct Case {
        const char* name;
        std::string actions;
    } cases[] = {
        {"at once", print("# ** Error: Error loading design\r\n# ** Error: late news\r\n")},
        {"a little later", print("# ** Error: Error loading design\r\n") + "  pause 60\n" + print("# ** Error: late news\r\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kvr::MessageLoop::clear();
        CFaultPeer peer;
        CRecordingAccessor accessor;
        peer.setScript(d.script(d.on("trel -noquib -t 1ns work.top", c.actions)));
        boost::shared_ptr<ISimulatorProcess> process = d.create(&accessor, peer);
        ASSERT_NO_FATAL_FAILURE(expectHealthyAnswers(d, *process));
        accessor.output->lines.clear();
        SDesignTop design;
        design.library = "work";
        design.topLevel = "top";
        EXPECT_FALSE(process->startSimulation(design));
        EXPECT_FALSE(process->isSimulationLoaded());
        const std::vector<std::string>& shown = accessor.output->lines;
        // Each line once, in the order printed.
        const auto marker = std::find(shown.begin(), shown.end(), "plain: # ** Error: Error loading design");
        const auto late = std::find(shown.begin(), shown.end(), "plain: # ** Error: late news");
        EXPECT_EQ(1, std::count(shown.begin(), shown.end(), *marker));
        EXPECT_EQ(1, std::count(shown.begin(), shown.end(), "plain: # ** Error: late news"));
        EXPECT_LT(marker, late);
        expectHealthyAnswers(d, *process);
    }
}

} // namespace
} // namespace test
} // namespace NHdl
