// Starting the program, loading a design, stopping and leaving.

#include "CorvaneProcessFixture.h"
#include "output/OutputConventions.h"

#include <cstdlib>

namespace NHdl {
namespace {

using Lines = std::vector<std::string>;

TEST_F(CorvaneProcessTest, StartChangesDirectoryAndLearnsTheSeparator)
{
    // The script is empty, yet a separator is learned below, so the peer answers the start-up
    // commands without blocks for them.
    CCorvaneProcess& process = launch("");
    EXPECT_FALSE(process.isRunning());
    // ":" is what the back end reports until the program has given its own separator.
    EXPECT_EQ(":", process.getPathSeparator());

    process.getLibraryMappings();

    EXPECT_TRUE(process.isRunning());
    // The listing starts the program on demand: the start-up commands go first, and "zund", the
    // listing's own command, follows in the same call.
    EXPECT_EQ(test::startCommands(workingDirectory()) + "zund\n", peer().transcript());
    EXPECT_EQ("-c\n", peer().arguments());
    EXPECT_EQ("/", process.getPathSeparator());
    // The start-up banner reached the log, not the output window.
    ASSERT_FALSE(log().replies.empty());
    // The first logged reply is what the program prints before any command, up to and including
    // its first prompt.
    EXPECT_EQ("Corvane stand-in\n> ", log().replies.front());
    EXPECT_EQ(Lines({"cd \"/work/sim\"", "echo $PathSeparator", "zund"}), log().commands);
    EXPECT_TRUE(output().lines.empty());
}

TEST_F(CorvaneProcessTest, NoSeparatorLearnedMeansNotStarted)
{
    // This answer lacks the blank after "/", so parsePathSeparator finds nothing and the start
    // counts as failed although the program is up.
    CCorvaneProcess& process = launch("on echo $PathSeparator\n  echo\n  print # /\\n\nend\n");
    EXPECT_TRUE(process.getLibraryMappings()->empty());
    // "zund" is missing here: the operation that triggered the start is given up, not sent late.
    EXPECT_EQ(test::startCommands(workingDirectory()), peer().transcript());
    EXPECT_EQ(":", process.getPathSeparator());
    // The program runs; the next operation goes ahead without a new start.
    EXPECT_TRUE(process.isRunning());
    process.getLibraryMappings();
    // The start-up commands appear once in the whole transcript, so the second call sent only
    // "zund".
    EXPECT_EQ(test::startCommands(workingDirectory()) + "zund\n", peer().transcript());
}

TEST_F(CorvaneProcessTest, StartFailureIsReportedOnce)
{
    // A path that was given is quoted in the message; an empty one leaves the quotes out as well.
    const struct {
        std::string executable;
        std::string firstLine;
    } cases[] = {
        {"/nonexistent/corvane/trel", "Cannot start Corvane '/nonexistent/corvane/trel'"},
        {"", "Cannot start Corvane"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.executable);
        // Each case has its own accessor and back end, because a failed start withdraws the
        // permission for the rest of that back end's life, and the line counts below must begin at
        // zero.
        test::CFakeAccessor accessor;
        SSimulatorSettings settings;
        settings.executablePath = c.executable;
        CCorvaneProcess process(&accessor, settings);
        EXPECT_TRUE(process.isStartPermitted());

        SDesignTop design;
        design.library = "work";
        design.topLevel = "top";
        EXPECT_FALSE(process.startSimulation(design));
        EXPECT_FALSE(process.isStartPermitted());
        EXPECT_EQ(Lines({c.firstLine,
                         "Use Setup->Settings->HDL Simulation->Corvane Executable File to point to the trel.exe"}),
                  accessor.output->texts("error"));
        // texts("error") sees only lines of that kind. The full count shows that nothing else was
        // printed, and it guards the access to lines[0].
        ASSERT_EQ(2u, accessor.output->lines.size());
        EXPECT_EQ(paneDialogue, accessor.output->lines[0].pane);

        // Later operations fail without a word.
        EXPECT_FALSE(process.createLibrary("lib"));
        EXPECT_TRUE(process.getLibraryMappings()->empty());
        EXPECT_TRUE(process.getLibraryUnits("work").empty());
        EXPECT_FALSE(process.getLibraryUnitInfo("top", "", "work").valid);
        // 0 is the failure result, as opposed to the 1 of a compiled file. A null file is enough,
        // since the start is refused anyway.
        EXPECT_EQ(0, process.compileFile(boost::shared_ptr<IHdlFile>()));
        EXPECT_FALSE(process.startSimulation(design));
        EXPECT_FALSE(process.run());
        EXPECT_EQ(2u, accessor.output->lines.size());
        EXPECT_TRUE(accessor.log->commands.empty());
    }
}

// The "find instances" answer puts both instances on one line, the child /top/u1 before the root
// /top, so taking the first entry in reading order would give the wrong top name.
const char* const kLoadBlocks =
    "on trel -noquib -t 1ns work.top\n"
    "  echo\n"
    "  print # Loading work.top\\n\n"
    "  print # Loading work.cpu(rtl)\\n\n"
    "end\n"
    "on echo $Now $delta\n"
    "  echo\n"
    "  print # 0 ns 0\\n\n"
    "end\n"
    "on find instances {*}\n"
    "  echo\n"
    "  print # {/top/u1 (rtl)} {/top (rtl)}\\n\n"
    "end\n";

SDesignTop design(const std::string& library, const std::string& top)
{
    SDesignTop d;
    d.library = library;
    d.topLevel = top;
    return d;
}

TEST_F(CorvaneProcessTest, LoadSendsQuitThenLoadsAndReadsTimeAndTop)
{
    CCorvaneProcess& process = launch(kLoadBlocks);
    const std::size_t mark = start(process);
    EXPECT_EQ("", process.getTopInstanceName());

    EXPECT_TRUE(process.startSimulation(design("work", "top")));

    // "quit -sim" goes out even when nothing is loaded. The time is read twice, after the quit and
    // after the load, and the top instance is asked for last.
    EXPECT_EQ("quit -sim\necho $Now $delta\ntrel -noquib -t 1ns work.top\necho $Now $delta\nfind instances {*}\n",
              peer().transcriptSince(mark));
    EXPECT_TRUE(process.isSimulationLoaded());
    // The last entry of the line is the first the scan completes.
    EXPECT_EQ("top", process.getTopInstanceName());
    const SCurrentTime time = process.getCurrentTime();
    EXPECT_TRUE(time.valid);
    EXPECT_EQ("0", time.time);
    EXPECT_EQ("ns", time.unit);
    // The command is echoed; of the reply neither the echo line nor the
    // prompt is shown.
    EXPECT_EQ(Lines({"trel -noquib -t 1ns work.top", "# Loading work.top", "# Loading work.cpu(rtl)"}),
              output().texts("plain"));

    // A second load ends the first simulation first.
    const std::size_t again = peer().transcript().size();
    EXPECT_TRUE(process.startSimulation(design("work", "top")));
    // A find result of 0 means that the sequence begins right at the mark, with nothing sent ahead
    // of the quit.
    EXPECT_EQ(0u, peer().transcriptSince(again).find("quit -sim\necho $Now $delta\ntrel -noquib"));
}

TEST_F(CorvaneProcessTest, LoadEscapesLibraryAndTopNames)
{
    CCorvaneProcess& process = launch("");
    const std::size_t mark = start(process);
    process.startSimulation(design("my lib", "top-1"));
    // lib.unit reaches the console as one word, \my lib\.\top-1\.
    EXPECT_NE(std::string::npos,
              peer().transcriptSince(mark).find("trel -noquib -t 1ns \\\\my\\ lib\\\\.\\\\top-1\\\\\n"));
}

TEST_F(CorvaneProcessTest, EmptyTopLevelEndsTheSimulationAndAsks)
{
    CCorvaneProcess& process = launch(kLoadBlocks);
    const std::size_t mark = start(process);
    ASSERT_TRUE(process.startSimulation(design("work", "top")));
    const std::size_t loaded = peer().transcript().size();
    // The load has filled the window, and clearing it leaves only what the second call prints.
    output().lines.clear();

    EXPECT_FALSE(process.startSimulation(design("work", "")));

    // The old simulation is ended before the empty name is turned down, so a false result does not
    // mean that the state is unchanged.
    EXPECT_EQ("quit -sim\necho $Now $delta\n", peer().transcriptSince(loaded));
    EXPECT_FALSE(process.isSimulationLoaded());
    EXPECT_EQ(Lines({"Please choose Top Level"}), output().texts("blue"));
    EXPECT_LT(mark, loaded);
}

TEST_F(CorvaneProcessTest, FailedLoadsLeaveTheSimulationUnloaded)
{
    // Three ways for a load to go wrong: an error followed by the prompt, an error without a
    // prompt, and a program that ends in the middle of its reply. The second would wait for a
    // prompt that does not come if the error text did not end the read.
    const struct {
        const char* name;
        const char* blocks;
    } cases[] = {
        {"refused", "on trel -noquib -t 1ns work.top\n  echo\n  print # ** Error: Cannot start simulation.\\n\nend\n"},
        // The second stop marker ends the read without a prompt.
        {"second marker", "on trel -noquib -t 1ns work.top\n  echo\n  print # ** Error: Error loading design\\n\n"
                          "  noprompt\nend\n"},
        {"program ends", "on trel -noquib -t 1ns work.top\n  echo\n  print # fatal\\n\n  exit 1\nend\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // launch() replaces both the peer and the back end, so the reference from the previous
        // pass is no longer valid.
        CCorvaneProcess& process = launch(c.blocks);
        start(process);
        EXPECT_FALSE(process.startSimulation(design("work", "top")));
        EXPECT_FALSE(process.isSimulationLoaded());
        EXPECT_EQ("", process.getTopInstanceName());
    }
}

TEST_F(CorvaneProcessTest, StopSimulationQuitsAndReadsTheTime)
{
    CCorvaneProcess& process = launch(kLoadBlocks);
    EXPECT_FALSE(process.stopSimulation()); // nothing runs yet
    // No start() is needed: startSimulation() brings the program up itself, whereas
    // stopSimulation() above just fails when nothing runs.
    EXPECT_TRUE(process.startSimulation(design("work", "top")));
    const std::size_t mark = peer().transcript().size();

    EXPECT_TRUE(process.stopSimulation());
    EXPECT_EQ("quit -sim\necho $Now $delta\n", peer().transcriptSince(mark));
    EXPECT_FALSE(process.isSimulationLoaded());
}

TEST_F(CorvaneProcessTest, WorkingDirectoryAloneFromPwd)
{
    CCorvaneProcess& process = launch("on pwd\n  echo\n  print # /work/sim/run\\n\nend\n");
    // Not running: the stored one, even a newer one the program never used.
    EXPECT_EQ("/work/sim", process.getWorkingDirectory());
    // Before the start the directory is only stored. The program gets it later, in the "cd" of the
    // start-up commands.
    EXPECT_TRUE(process.setWorkingDirectory("/elsewhere"));
    EXPECT_EQ("/elsewhere", process.getWorkingDirectory());

    const std::size_t mark = start(process);
    EXPECT_NE(std::string::npos, peer().transcript().find("cd \"/elsewhere\"\n"));
    // Once the program runs, its own answer to "pwd" counts and not the stored "/elsewhere".
    EXPECT_EQ("/work/sim/run", process.getWorkingDirectory());
    EXPECT_EQ("pwd\n", peer().transcriptSince(mark));
}

TEST_F(CorvaneProcessTest, WorkingDirectoryWithoutHashIsEmpty)
{
    CCorvaneProcess& process = launch("on pwd\n  echo\n  print /work/sim/run\\n\nend\n");
    start(process);
    // An answer that cannot be parsed gives an empty string; the stored "/work/sim" is not used as
    // a substitute.
    EXPECT_EQ("", process.getWorkingDirectory());
}

TEST_F(CorvaneProcessTest, ExitWritesExitAndEndsTheProgram)
{
    CCorvaneProcess& process = launch("");
    start(process);
    EXPECT_TRUE(process.exit());
    EXPECT_FALSE(process.isRunning());
    ASSERT_FALSE(log().commands.empty());
    // "exit" is looked up in the log as the last command written, and no reply to it is expected
    // here.
    EXPECT_EQ("exit", log().commands.back());
    // Nothing runs any more: a second exit has nothing to end.
    EXPECT_FALSE(process.exit());
}

TEST_F(CorvaneProcessTest, CommandsWithLineBreaksNeverLeave)
{
    CCorvaneProcess& process = launch("");
    const std::size_t mark = start(process);
    // The log is measured as well as the transcript, so a command that was logged but not sent
    // would also be noticed.
    const std::size_t logged = log().commands.size();

    EXPECT_FALSE(process.getObjectValue("/top/a }\nquit -sim\n").valid);
    SFileLine place;
    place.file = "/w/cpu.vhd\r\nquit -sim";
    place.line = 3;
    EXPECT_FALSE(process.setBreakpoint(place).valid);
    // The length 9 is needed: built from the pointer alone, the string would end at the NUL and
    // become the harmless "/dir". A NUL is refused just as a line break is.
    EXPECT_FALSE(process.mapLibrary("lib", std::string("/dir\0quit", 9)));
    EXPECT_FALSE(process.runFor("10 ns\nquit -sim"));

    // One call that got through would add a line here, and its second half would reach the console
    // as a command of its own.
    EXPECT_EQ("", peer().transcriptSince(mark));
    EXPECT_EQ(logged, log().commands.size());
    // The refusal is said, and nothing of the text is run.
    EXPECT_FALSE(output().texts("error").empty());
    EXPECT_TRUE(process.isRunning());
}

TEST_F(CorvaneProcessTest, SmallStateOperations)
{
    // Down to the isRunning() check these calls work on stored state alone, and that check shows
    // that none of them starts the program.
    CCorvaneProcess& process = launch("");
    EXPECT_TRUE(process.checkVersion());
    EXPECT_FALSE(process.isBusy(true));
    EXPECT_TRUE(output().lines.empty());
    EXPECT_FALSE(process.breakRun());
    EXPECT_FALSE(process.getCurrentTime().valid);
    EXPECT_FALSE(process.getStopLocation().valid);
    EXPECT_FALSE(process.getCurrentLocation().valid);
    // "work" is the library in use until another is set. setCurrentLibrary() accepts a name
    // without asking the program whether it exists.
    EXPECT_EQ("work", process.getCurrentLibrary());
    EXPECT_TRUE(process.setCurrentLibrary("mylib"));
    EXPECT_EQ("mylib", process.getCurrentLibrary());
    const SObjectValue unresolved = process.resolveObjectName("clk");
    EXPECT_FALSE(unresolved.valid);
    // The name comes back unchanged but marked invalid, so callers must check the flag and not the
    // text.
    EXPECT_EQ("clk", unresolved.text);
    EXPECT_FALSE(process.getObjectDeclaration("/top/clk").valid);
    EXPECT_FALSE(process.isRunning());
    // Started, but not busy: there is nothing to break.
    start(process);
    EXPECT_FALSE(process.breakRun());
}

} // namespace
} // namespace NHdl
