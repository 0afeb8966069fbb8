// trelhost at a terminal as a person uses it: breaking runs, closing the
// terminal, a simulator that no longer answers, completion from the design
// and lines typed while a command runs.

#include "HostRunner.h"

#include "apps/common/ProjectFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <regex>
#include <string>
#include <vector>

namespace NHdl {
namespace {

using test::CExampleCopy;
using test::countLines;
using test::CPtyHost;
using test::environment;
using test::hasLine;
using test::processesGoneFrom;
using test::processesWorkingIn;
using test::SRunResult;

// trelhost on a copy of the example, prompting, with the design compiled
// and loaded into the simulator of the kind.
class CLoadedHost {
public:
    explicit CLoadedHost(int kind, bool load = true) : host_({"example.info"}, environment(), copy_.folder())
    {
        ok_ = host_.expect("trel> ") && host_.command("simulator kind " + std::to_string(kind))
              && host_.command("lib create work") && (!load || host_.command("compile", {"5 files: 5 ok"}))
              && (!load || host_.command("start", {"simulation started"}));
    }
    bool ok() const { return ok_; }
    CPtyHost& host() { return host_; }
    const CExampleCopy& copy() const { return copy_; }
    // The simulator (it runs in the project's work folder; trelhost not).
    std::vector<int> simulators() const { return processesWorkingIn(copy_.folder() + "/work"); }
    bool simulatorsGone() const { return processesGoneFrom(copy_.folder() + "/work"); }

private:
    CExampleCopy copy_;
    CPtyHost host_;
    bool ok_ = false;
};

void signalAll(const std::vector<int>& pids, int number)
{
    for (int pid : pids)
        ::kill(pid, number);
}

TEST(HostAppTerminal, ABreakReportsTheTrueTimeAndPlaceOnce)
{
    for (int kind = 0; kind <= 1; ++kind) {
        SCOPED_TRACE("simulator kind " + std::to_string(kind));
        CLoadedHost loaded(kind);
        ASSERT_TRUE(loaded.ok()) << loaded.host().transcript();
        CPtyHost& host = loaded.host();
        ASSERT_TRUE(host.command("run 95 ns")) << host.transcript();
        // The clock of top never stops: this run ends only by Ctrl+C.
        host.send("run\n");
        ASSERT_TRUE(host.expect("(Ctrl+C breaks the run)")) << host.transcript();
        const std::size_t from = host.transcript().size();
        host.send("\x03");
        ASSERT_TRUE(host.expect("break: asking the simulator to stop")) << host.transcript();
        ASSERT_TRUE(host.expect("trel> ")) << host.transcript();
        const std::string shown = host.transcript().substr(from);
        // One stop report, with the time the run really reached: never the
        // time the run started from.
        EXPECT_EQ(1, countLines(shown, std::regex("^Simulation stopped at time "))) << shown;
        EXPECT_FALSE(hasLine(shown, "time 95 ns")) << shown;
        // The place the simulator named, with its source line (an
        // interrupt between two processes of back end A's names none).
        const bool named = hasLine(shown, "^(# Stopped at .* line [0-9]+|Break at line [0-9]+ of )");
        EXPECT_TRUE(named || kind == 0) << shown;
        EXPECT_EQ(named ? 1 : 0,
                  countLines(shown, std::regex("» stopped at \\.\\./hdl/[a-z_]+\\.(vhd|v):[0-9]+.*, time [0-9]+ ns")))
            << shown;
        EXPECT_EQ(named, hasLine(shown, "  -> ")) << shown;
        EXPECT_EQ(!named, hasLine(shown, "» stopped \\(no source line\\), time [0-9]+ ns")) << shown;
        host.send("quit\n");
        const SRunResult r = host.wait();
        ASSERT_TRUE(r.exited) << r.output;
        EXPECT_EQ(0, r.exitCode) << r.output;
    }
}

TEST(HostAppTerminal, AClosingTerminalEndsTheSimulatorAndSavesTheProject)
{
    for (int kind = 0; kind <= 1; ++kind) {
        SCOPED_TRACE("simulator kind " + std::to_string(kind));
        CLoadedHost loaded(kind);
        ASSERT_TRUE(loaded.ok()) << loaded.host().transcript();
        CPtyHost& host = loaded.host();
        ASSERT_TRUE(host.command("watch add /top/count1")) << host.transcript();
        host.send("run\n");
        ASSERT_TRUE(host.expect("(Ctrl+C breaks the run)")) << host.transcript();
        ASSERT_FALSE(loaded.simulators().empty());
        // A terminal that closes sends SIGHUP, and again.
        host.signal(SIGHUP);
        host.signal(SIGHUP);
        const SRunResult r = host.wait();
        ASSERT_TRUE(r.exited) << "ended by signal " << r.signal << "\n" << r.output;
        EXPECT_EQ(128 + SIGHUP, r.exitCode) << r.output;
        EXPECT_TRUE(loaded.simulatorsGone()) << r.output;
        SProjectData saved;
        std::string error;
        ASSERT_TRUE(CProjectFile::load(loaded.copy().project(), saved, error)) << error;
        EXPECT_EQ(std::vector<std::string>{"/top/count1"}, saved.watches) << r.output;
    }
}

TEST(HostAppTerminal, ASimulatorThatNeverAnswersIsEndedBeforeTrelhost)
{
    struct SStuckCase {
        const char* how;
        bool signal;  // SIGTERM once; else Ctrl+C until it gives up
        int exitCode;
    };
    for (const SStuckCase c : {SStuckCase{"SIGTERM", true, 128 + SIGTERM}, SStuckCase{"Ctrl+C", false, 130}}) {
        SCOPED_TRACE(c.how);
        CLoadedHost loaded(0);
        ASSERT_TRUE(loaded.ok()) << loaded.host().transcript();
        CPtyHost& host = loaded.host();
        ASSERT_TRUE(host.command("watch add /top/count1")) << host.transcript();
        host.send("run\n");
        ASSERT_TRUE(host.expect("(Ctrl+C breaks the run)")) << host.transcript();
        // Stopped, it answers neither a break nor anything else.
        const std::vector<int> simulators = loaded.simulators();
        ASSERT_FALSE(simulators.empty());
        signalAll(simulators, SIGSTOP);
        if (c.signal) {
            host.signal(SIGTERM);
        } else {
            // Presses close together may reach trelhost as one signal: it
            // is pressed until it says it gives up (at the fourth press it
            // counts), not a fixed number of times at a guessed pace.
            for (int press = 0; press < 40; ++press) {
                host.send("\x03");
                if (host.expect("ending the simulator and trelhost", 1))
                    break;
            }
            EXPECT_NE(std::string::npos, host.transcript().find("press Ctrl+C once more to end it and trelhost"))
                << host.transcript();
        }
        // Never a second signal: trelhost ends of itself, or the limit of
        // the wait kills it and the test fails.
        const SRunResult r = host.wait();
        signalAll(simulators, SIGCONT);
        ASSERT_TRUE(r.exited) << "ended by signal " << r.signal << "\n" << r.output;
        EXPECT_EQ(c.exitCode, r.exitCode) << r.output;
        EXPECT_TRUE(hasLine(r.output, "the simulator does not answer; ending it")) << r.output;
        EXPECT_TRUE(loaded.simulatorsGone()) << r.output;
        SProjectData saved;
        std::string error;
        ASSERT_TRUE(CProjectFile::load(loaded.copy().project(), saved, error)) << error;
        EXPECT_EQ(std::vector<std::string>{"/top/count1"}, saved.watches) << r.output;
    }
}

TEST(HostAppTerminal, CtrlCStopsACompileAfterTheCurrentFile)
{
    CLoadedHost loaded(0, false);
    ASSERT_TRUE(loaded.ok()) << loaded.host().transcript();
    CPtyHost& host = loaded.host();
    // Held still, the simulator keeps the first file under way while
    // Ctrl+C is pressed.
    const std::vector<int> simulators = loaded.simulators();
    ASSERT_FALSE(simulators.empty());
    signalAll(simulators, SIGSTOP);
    host.send("compile\n");
    ASSERT_TRUE(host.expect("(Ctrl+C stops after this file)")) << host.transcript();
    host.send("\x03");
    ASSERT_TRUE(host.expect("the compile stops after the file being compiled")) << host.transcript();
    signalAll(simulators, SIGCONT);
    ASSERT_TRUE(host.expect("5 files: 1 ok, 0 with errors, 4 left out")) << host.transcript();
    ASSERT_TRUE(host.expect("the compile was stopped by Ctrl+C after 1 of 5 files")) << host.transcript();
    ASSERT_TRUE(host.expect("trel> ")) << host.transcript();
    // The rest compiles when asked again.
    ASSERT_TRUE(host.command("compile", {"5 files: 5 ok"})) << host.transcript();
    host.send("quit\n");
    EXPECT_TRUE(host.wait().exited);
}

TEST(HostAppTerminal, CompletesObjectNamesOfTheDesign)
{
    CLoadedHost loaded(0);
    ASSERT_TRUE(loaded.ok()) << loaded.host().transcript();
    CPtyHost& host = loaded.host();
    // No watch names them: the names come from the design.
    host.send("print /top/ti\t");
    ASSERT_TRUE(host.expect("cks ")) << host.transcript();
    host.send("\n");
    ASSERT_TRUE(host.expect("/top/ticks = 0  : integer")) << host.transcript();
    ASSERT_TRUE(host.expect("trel> ")) << host.transcript();
    // A scope's children, one level down.
    host.send("objects /top/u\t\t");
    ASSERT_TRUE(host.expect("/top/u1")) << host.transcript();
    ASSERT_TRUE(host.expect("/top/u3")) << host.transcript();
    host.send("\x15");  // the line is dropped again
    host.send("quit\n");
    EXPECT_TRUE(host.wait().exited);
}

TEST(HostAppTerminal, ALineTypedDuringAnEndlessRunIsKept)
{
    for (int kind = 0; kind <= 1; ++kind) {
        SCOPED_TRACE("simulator kind " + std::to_string(kind));
        CLoadedHost loaded(kind);
        ASSERT_TRUE(loaded.ok()) << loaded.host().transcript();
        CPtyHost& host = loaded.host();
        host.send("run\n");
        ASSERT_TRUE(host.expect("(Ctrl+C breaks the run)")) << host.transcript();
        host.send("time\n");
        ASSERT_TRUE(host.expect("'time' runs when this command is done")) << host.transcript();
        // The Ctrl+C that breaks the run would have dropped it.
        host.send("\x03");
        ASSERT_TRUE(host.expect("stopped at")) << host.transcript();
        // Shown after the prompt as if typed there, then run.
        ASSERT_TRUE(host.expect("time\r\ntime ")) << host.transcript();
        ASSERT_TRUE(host.expect(" ns)")) << host.transcript();
        ASSERT_TRUE(host.expect("trel> ")) << host.transcript();
        host.send("quit\n");
        const SRunResult r = host.wait();
        ASSERT_TRUE(r.exited) << r.output;
        EXPECT_EQ(0, r.exitCode) << r.output;
    }
}

} // namespace
} // namespace NHdl
