// Back end B against the scripted peer: starting the shell, loading and
// stopping a design, the version check, the working directory, the break
// event and the end of the shell. The transcript is what the shell read.

#include "FakeAccessor.h"
#include "PeerShell.h"

#include "backends/shell/NamedEvent.h"
#include "backends/shell/ShellFactory.h"
#include "backends/shell/ShellProcess.h"
#include "output/OutputConventions.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace NHdl {
namespace {

using namespace test;

// The directory is stored exactly as given, so a test can pass one with a blank or a line break
// and see what becomes of the cd command.
SSimulatorSettings settingsIn(const std::string& directory)
{
    SSimulatorSettings settings;
    settings.kind = 1;
    settings.workingDirectory = directory;
    return settings;
}

// A process id of our own, so that runs of this test at the same time do
// not share an event.
std::string ownProcessId(int k) { return std::to_string(::getpid() * 10 + k); }

// Builds the peer's script as blocks from "on <command>" to "end", whose print line is the reply.
// Two levels of escaping meet here: a C++ "\n" ends a line of the script, while "\\n" reaches the
// script as a backslash and an n and becomes a line break only in the reply. The processIdReply
// argument therefore needs the "\\n" form, since a real line break would split its print line.
// Commands without a block, such as cd and simstop, still appear in the transcript.
std::string loadScript(const std::string& processIdReply)
{
    return std::string(kPeerScriptHead) + "on simstart -d top\n  print Loading design top\\n\nend\n"
        + "on simstart -d broken\n  print Error: no unit broken\\nCannot start simulation.\\n\nend\n"
        + "on currenttime\n  print Current Simulation Time is 100 ns. Current Simulation Cycle is {3}.\\n\nend\n"
        + "on kivhdl_proc_id\n  print " + processIdReply + "\nend\n" + "on pwd\n  print /w/now\\r\\n\nend\n";
}

// GoogleTest builds a new fixture for each test, so the writes and log entries counted below start
// from an empty accessor.
struct ShellSession : ::testing::Test {
    CFakeAccessor accessor;
};

// Every query has to give an answer before there is a shell: the stored directory, fixed defaults,
// or an invalid time and location. The empty transcript at the end shows that none of these calls
// sent a command.
TEST_F(ShellSession, FactoryMakesBackEndBWithoutStartingTheShell)
{
    CPeerShell peer(loadScript("1\\n"));
    boost::shared_ptr<ISimulatorProcess> backEnd = createShellProcess(&accessor, settingsIn("/w/dir"));
    ASSERT_TRUE(backEnd);
    // The factory returns the general interface; the cast shows that the object behind it also
    // implements the shell-specific one.
    EXPECT_NE(nullptr, dynamic_cast<IShellProcess*>(backEnd.get()));
    EXPECT_FALSE(backEnd->isRunning());
    EXPECT_FALSE(backEnd->isStartPermitted());
    EXPECT_EQ("/w/dir", backEnd->getWorkingDirectory());
    EXPECT_EQ(":", backEnd->getPathSeparator());
    EXPECT_EQ("current", backEnd->getCurrentLibrary());
    EXPECT_FALSE(backEnd->isTracing());
    EXPECT_FALSE(backEnd->instanceExists("top"));
    EXPECT_EQ("", backEnd->getTopInstanceName());
    EXPECT_FALSE(backEnd->getCurrentTime().valid);
    EXPECT_FALSE(backEnd->getStopLocation().valid);
    EXPECT_FALSE(backEnd->breakRun());
    EXPECT_EQ("", peer.transcript());
}

// A design without a top level still starts the shell and ends any earlier simulation, but the
// load stops before simstart. The result is false while isRunning() is true, so a false result
// does not mean that the shell is down.
TEST_F(ShellSession, EmptyTopStartsTheShellChangesDirectoryAndAsksForATop)
{
    CPeerShell peer(loadScript("1\\n"));
    CShellProcess shell(&accessor, settingsIn("/w/my dir"));
    EXPECT_FALSE(shell.startSimulation(SDesignTop()));
    EXPECT_TRUE(shell.isRunning());
    EXPECT_FALSE(shell.isSimulationLoaded());
    // The directory is quoted in the cd command, which keeps "/w/my dir" one argument despite its
    // blank. The cd comes first because it belongs to the start of the shell and not to the load.
    EXPECT_EQ("cd \"/w/my dir\"\nsimstop\ncurrenttime\n", peer.transcript());
    ASSERT_FALSE(accessor.output->writes.empty());
    // Only the last write is looked at, so other output ahead of the request for a top level does
    // not matter here.
    const SWrite& last = accessor.output->writes.back();
    EXPECT_EQ(paneDialogue, last.pane);
    EXPECT_EQ(EWrite::Blue, last.kind);
    EXPECT_EQ("Please choose Top Level", last.text);
    // The start-up text reaches the log only.
    ASSERT_FALSE(accessor.log->replies.empty());
    // The greeting and the first prompt arrive as one reply. It has to be read before the first
    // command, or it would be taken for the answer to that command.
    EXPECT_EQ("zebshell peer\nshl> ", accessor.log->replies.front());
}

// Follows one complete load: end the old simulation, refresh the time, load, refresh the time
// again, then ask for the process id that names the break event.
TEST_F(ShellSession, LoadSendsItsCommandsAndOpensTheBreakEventOfTheProcessId)
{
    // For a test process 4321 the id is 43211, so the event is expected as TrelBreakEvent43211.
    const std::string id = ownProcessId(1);
    CPeerShell peer(loadScript(id + "\\n"));
    CShellProcess shell(&accessor, settingsIn("/w/dir"));
    SDesignTop design;
    design.library = "lib";
    design.topLevel = "top";
    ASSERT_TRUE(shell.startSimulation(design));
    EXPECT_TRUE(shell.isSimulationLoaded());
    // The library name "lib" does not show up in any command; simstart gets the top level alone.
    // The second currenttime supplies the time checked next, and the id is asked for only once the
    // load has succeeded.
    EXPECT_EQ("cd \"/w/dir\"\nsimstop\ncurrenttime\nsimstart -d top\ncurrenttime\nkivhdl_proc_id\n", peer.transcript());

    // The time comes from the reply stored during the load. The exact transcript after the second
    // load has no extra currenttime for this call.
    const SCurrentTime time = shell.getCurrentTime();
    EXPECT_TRUE(time.valid);
    EXPECT_EQ("100", time.time);
    EXPECT_EQ("ns", time.unit);
    EXPECT_EQ("3", time.delta);

    EXPECT_EQ("TrelBreakEvent" + id, shell.breakEventName());
    // A second object opens the event by name, which shows that it exists in the system and not
    // just as a string in the shell object.
    CNamedEvent seen;
    ASSERT_TRUE(seen.openExisting("TrelBreakEvent" + id));
    // Nobody had made it, so it has the creation state: signalled.
    EXPECT_TRUE(seen.isSignalled());

    // The load command and its reply are echoed, line by line without the
    // prompt; the id query is not.
    const std::vector<std::string> plain = accessor.output->texts(EWrite::Plain);
    // The size is asserted before the two elements are read, since a shorter list would make the
    // indexing undefined.
    ASSERT_EQ(2u, plain.size());
    EXPECT_EQ("simstart -d top", plain[0]);
    EXPECT_EQ("Loading design top", plain[1]);

    // A second load ends the first one first.
    ASSERT_TRUE(shell.startSimulation(design));
    // The second load repeats everything except the cd, because the shell is already running. The
    // peer gives the same id again, so the event name stays the same too.
    EXPECT_EQ("cd \"/w/dir\"\nsimstop\ncurrenttime\nsimstart -d top\ncurrenttime\nkivhdl_proc_id\n"
              "simstop\ncurrenttime\nsimstart -d top\ncurrenttime\nkivhdl_proc_id\n",
              peer.transcript());
    EXPECT_EQ("TrelBreakEvent" + id, shell.breakEventName());
}

// An unreadable id does not fail the load. It counts as 0, and the event is opened under that
// number.
TEST_F(ShellSession, AProcessIdReplyWithoutDigitsOpensEventZero)
{
    CPeerShell peer(loadScript("no id here\\n"));
    CShellProcess shell(&accessor, settingsIn("/w/dir"));
    SDesignTop design;
    design.topLevel = "top";
    ASSERT_TRUE(shell.startSimulation(design));
    EXPECT_EQ("TrelBreakEvent0", shell.breakEventName());
}

// After the error reply nothing more is sent: neither the second currenttime nor the id query. The
// 77 in the script is never asked for, and the event name stays empty.
TEST_F(ShellSession, ADesignTheShellCannotLoadStaysUnloadedWithoutEvent)
{
    CPeerShell peer(loadScript("77\\n"));
    CShellProcess shell(&accessor, settingsIn("/w/dir"));
    SDesignTop design;
    design.topLevel = "broken";
    EXPECT_FALSE(shell.startSimulation(design));
    EXPECT_FALSE(shell.isSimulationLoaded());
    EXPECT_EQ("", shell.breakEventName());
    EXPECT_EQ("cd \"/w/dir\"\nsimstop\ncurrenttime\nsimstart -d broken\n", peer.transcript());
}

// Stopping ends the simulation but needs a running shell; unlike a load, it does not start one.
TEST_F(ShellSession, StopSimulationSendsSimstopAndRefreshesTheTime)
{
    CPeerShell peer(loadScript(ownProcessId(2) + "\\n"));
    CShellProcess shell(&accessor, settingsIn("/w/dir"));
    // Not running: refused, nothing started.
    EXPECT_FALSE(shell.stopSimulation());
    EXPECT_FALSE(shell.isRunning());
    SDesignTop design;
    design.topLevel = "top";
    ASSERT_TRUE(shell.startSimulation(design));
    // The transcript grows over the whole life of the peer, so the text so far is kept and only
    // what the stop appends is compared.
    const std::string before = peer.transcript();
    EXPECT_TRUE(shell.stopSimulation());
    EXPECT_FALSE(shell.isSimulationLoaded());
    EXPECT_EQ(before + "simstop\ncurrenttime\n", peer.transcript());
}

// All three versions are compared as exact text with 78.25. Three equal versions of 78.24 are
// still reported, and so is "78.25 " because of its trailing blank. The report is only a notice:
// checkVersion() returns true in each case.
TEST_F(ShellSession, CheckVersionReportsAMismatchInFiveLinesAndPassesAnyway)
{
    struct Case {
        const char* shell;
        const char* compiler;
        const char* simulator;
        bool reported;
    } cases[] = {
        {"78.25", "78.25", "78.25", false},
        {"78.26", "78.25", "78.25", true},
        {"78.25", "78.25", "78.2", true},
        {"78.24", "78.24", "78.24", true},
        {"78.25 ", "78.25", "78.25", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shell) + "/" + c.compiler + "/" + c.simulator);
        // Each row gets its own accessor, peer and shell, so that the writes and the transcript
        // hold that row alone.
        CFakeAccessor local;
        CPeerShell peer(std::string(kPeerScriptHead) + "on shell_version\n  print " + c.shell + "\\r\\n\nend\n"
                        + "on elwox_version\n  print " + c.compiler + "\\r\\n\nend\n" + "on kivhdl_version\n  print "
                        + c.simulator + "\\r\\n\nend\n");
        CShellProcess shell(&local, settingsIn("/w"));
        EXPECT_TRUE(shell.checkVersion());
        // The queries run in the order shell, compiler, simulator, whereas the report lists shell,
        // simulator, compiler. A change to one order must not be carried over to the other.
        EXPECT_EQ("cd \"/w\"\nshell_version\nelwox_version\nkivhdl_version\n", peer.transcript());
        if (!c.reported) {
            EXPECT_TRUE(local.output->writes.empty());
            continue;
        }
        const std::string expected[5] = {"Detected incorrect versions", std::string("Shell version = ") + c.shell,
                                          std::string("Simulator version = ") + c.simulator,
                                          std::string("Compiler version = ") + c.compiler,
                                          "Virtual Simulator version = 78.25"};
        // Stops here on a wrong count, since the loop below reads five elements.
        ASSERT_EQ(5u, local.output->writes.size());
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(paneVersionCheck, local.output->writes[i].pane);
            EXPECT_EQ(EWrite::Error, local.output->writes[i].kind);
            EXPECT_EQ(expected[i], local.output->writes[i].text);
        }
    }
}

// The stored directory and the scripted pwd reply differ on purpose, so the value returned shows
// which source answered.
TEST_F(ShellSession, WorkingDirectoryComesFromTheShellOnlyWhileItRuns)
{
    CPeerShell peer(loadScript("1\\n"));
    CShellProcess shell(&accessor, settingsIn("/w/first"));
    // Without a shell the new directory is only stored; it replaces the one from the settings and
    // takes effect in the cd at the start.
    EXPECT_TRUE(shell.setWorkingDirectory("/w/second"));
    EXPECT_EQ("/w/second", shell.getWorkingDirectory());
    EXPECT_FALSE(shell.isRunning());
    EXPECT_EQ("", peer.transcript());
    // Started, the stored directory is what the shell changes to, and the
    // answer is the shell's without its prompt.
    shell.createLibrary("lib");
    // The scripted reply is "/w/now\r\n" followed by the prompt; the line break is cut off
    // together with the prompt.
    EXPECT_EQ("/w/now", shell.getWorkingDirectory());
    EXPECT_EQ("cd \"/w/second\"\npelk lib\npwd\n", peer.transcript());
}

// Without a shell, exit() returns false and logs nothing. With one it logs the command, and the
// shell is down when the call returns.
TEST_F(ShellSession, ExitLogsExitAndEndsTheShell)
{
    CPeerShell peer(loadScript("1\\n"));
    CShellProcess shell(&accessor, settingsIn("/w"));
    EXPECT_FALSE(shell.exit());
    EXPECT_TRUE(accessor.log->commands.empty());
    // Creating a library is used here and in later tests as a short way to start the shell, since
    // it needs no loaded design.
    shell.createLibrary("lib");
    ASSERT_TRUE(shell.isRunning());
    EXPECT_TRUE(shell.exit());
    EXPECT_FALSE(shell.isRunning());
    ASSERT_FALSE(accessor.log->commands.empty());
    EXPECT_EQ("exit", accessor.log->commands.back());
    // A later operation that needs the shell starts a new one.
    EXPECT_TRUE(shell.createLibrary("lib2"));
    EXPECT_TRUE(shell.isRunning());
}

// Four operations in a row need the shell and each fails in its own way, false or 0, yet the
// output gets a single message. The message names the complete path that was tried.
TEST_F(ShellSession, AShellThatCannotStartIsReportedOnce)
{
    CPeerShell peer(loadScript("1\\n"));
    // Declared after the peer, so it overrides the peer's environment and is undone before the
    // peer is destroyed.
    support::CEnvironmentGuard environment("QTA_HOME", peer.directory() + "/missing");
    CShellProcess shell(&accessor, settingsIn("/w"));
    SDesignTop design;
    design.topLevel = "top";
    EXPECT_FALSE(shell.startSimulation(design));
    EXPECT_FALSE(shell.checkVersion());
    EXPECT_FALSE(shell.createLibrary("lib"));
    EXPECT_EQ(0, shell.compileFile(boost::make_shared<CFakeHdlFile>("/w/a.vhd")));
    EXPECT_FALSE(shell.isRunning());
    ASSERT_EQ(1u, accessor.output->writes.size());
    EXPECT_EQ(EWrite::Error, accessor.output->writes[0].kind);
    EXPECT_EQ(paneDialogue, accessor.output->writes[0].pane);
    EXPECT_EQ("Cannot start '" + peer.directory() + "/missing/jw/linux/bin/zebshell.exe'",
              accessor.output->writes[0].text);
}

// The tail "/jw/linux/bin/zebshell.exe" has 26 characters. With the 230 letters and the slash
// before them that makes 257, to which the peer's directory is added.
TEST_F(ShellSession, AnExecutablePathLongerThanTheBufferIsNotStarted)
{
    CPeerShell peer(loadScript("1\\n"));
    // The wrapper exists at the end of this long path: without the limit
    // it would start.
    std::string home = peer.directory() + "/qta";
    // The length sits in one path component, kept at 230 because common Linux file systems allow
    // at most 255 bytes in a name.
    std::string longHome = peer.directory() + "/" + std::string(230, 'd');
    std::error_code linked;
    std::filesystem::create_directory_symlink(home, longHome, linked);
    // Without the link the executable would be missing under the long path and the start would
    // fail for the wrong reason, so the test must not go on.
    ASSERT_FALSE(linked) << linked.message();
    support::CEnvironmentGuard environment("QTA_HOME", longHome);
    CShellProcess shell(&accessor, settingsIn("/w"));
    EXPECT_FALSE(shell.createLibrary("lib"));
    EXPECT_FALSE(shell.isRunning());
    ASSERT_EQ(1u, accessor.output->writes.size());
    EXPECT_EQ("Cannot start '" + longHome + "/jw/linux/bin/zebshell.exe'", accessor.output->writes[0].text);
    // The same executable under a short name starts.
    environment.set("QTA_HOME", home);
    // A failed start is not final: the same object reads the environment again and starts the
    // shell on the next operation.
    EXPECT_TRUE(shell.createLibrary("lib"));
}

// A variable that is not set keeps its percent signs in the path, so the message shows which one
// is missing.
TEST_F(ShellSession, UnsetVariablesStayInThePathAsWritten)
{
    CPeerShell peer(loadScript("1\\n"));
    support::CEnvironmentGuard environment;
    environment.unset("QTA_PLATFORM");
    CShellProcess shell(&accessor, settingsIn("/w"));
    EXPECT_FALSE(shell.createLibrary("lib"));
    ASSERT_EQ(1u, accessor.output->writes.size());
    EXPECT_EQ("Cannot start '" + peer.directory() + "/qta/jw/%QTA_PLATFORM%/bin/zebshell.exe'",
              accessor.output->writes[0].text);
}

// Written as it is, this directory would put "simstart -d top" on a line of its own, and the shell
// would read it as a second command. The shell process is started, but neither the cd nor the
// library command follows, and the operation fails.
TEST_F(ShellSession, ADirectoryWithALineBreakIsNotWrittenToTheShell)
{
    CPeerShell peer(loadScript("1\\n"));
    CShellProcess shell(&accessor, settingsIn("/w\nsimstart -d top"));
    EXPECT_FALSE(shell.createLibrary("lib"));
    EXPECT_TRUE(shell.isRunning());
    EXPECT_EQ("", peer.transcript());
}

} // namespace
} // namespace NHdl
