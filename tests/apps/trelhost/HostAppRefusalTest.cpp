// Every refusal fails the command: in a script the exit code is 1 and the
// reason is in the output once, with either stand-in simulator.

#include "HostRunner.h"

#include "apps/common/ProjectFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

namespace NHdl {
namespace {

namespace fs = std::filesystem;
using test::CExampleCopy;
using test::countLines;
using test::environment;
using test::hasLine;
using test::runHost;
using test::runScript;
using test::SRunResult;

// One command that has to be refused as the last line of a script. The reason is a regular
// expression searched for in single output lines, so the brackets and dots of a message are
// escaped, and .* takes the text in front of the reason, such as the script's line number.
struct SRefusalCase {
    const char* command;
    int kind;             // -1: both simulators
    const char* reason;   // the line that says why, once
    int errors;           // error lines in all (two refused commands give two)
};

// A row is tied to one kind where the two simulators word the refusal differently or only one
// refuses. 1.5 ns is 1500 ps, which is no whole number of ns, so kind 0 with its resolution of 1
// ns refuses it, while kind 1 runs it in the conversion test below.
const SRefusalCase kRefusals[] = {
    {"run abc", -1, "^error: .*: 'abc' is no time; a time is a number and a unit", 1},
    {"run 1.5 ns", 0, "^error: .*: 1500 ps is finer than the simulator's resolution of 1 ns", 1},
    {"run 0 ns", -1, "^error: .*: a run for 0 ns goes nowhere", 1},
    {"trace /nope", -1, "^error: .*: the simulator knows no signal '/nope'; nothing was traced$", 1},
    {"lib delete nosuch", 0, "^error: \\(zund\\) Library \"nosuch\" is not mapped\\.$", 2},
    {"lib delete nosuch", 1, "^error: Library \"nosuch\" not found\\.$", 1},
    {"lib remove nosuch", -1, "^error: (\\(zund\\) )?Library \"nosuch\" is not mapped\\.$", 1},
    {"lib current nosuch", -1, "^error: .*: there is no library 'nosuch' \\(see 'lib list'", 1},
    {"lib units nosuch", -1, "^error: .*: there is no library 'nosuch' \\(see 'lib list'\\)$", 1},
    // The shell takes no path for a name: it is not sent.
    {"lib create /proc/nope/x", 1,
     "^error: Library name not sent, the shell does not take it: '/proc/nope/x' \\(it holds /", 1},
    {"objects /nope", -1, "^error: .*: the simulator knows no scope '/nope'$", 1},
    {"tree /nope", -1, "^error: .*: the simulator knows no scope '/nope'$", 1},
    // The simulator's own reason for a line without code, not a guess.
    {"break counter.vhd:32", 0, "^error: \\(bp\\) No statement at line 32 of \".*/hdl/counter\\.vhd\"\\.$", 1},
    {"break counter.vhd:32", 1, "^error: Cannot set breakpoint at line 32 of '.*/hdl/counter\\.vhd': No statement", 1},
    {"tree /top abc", -1, "^error: .*: 'abc' is no depth; usage: tree \\[SCOPE\\] \\[DEPTH\\]$", 1},
};

TEST(HostAppRefusal, EachRefusalFailsTheScriptWithItsReasonOnce)
{
    for (const SRefusalCase& c : kRefusals) {
        // A row with kind -1 passes through here twice, once for each simulator; a row with kind 0
        // or 1 runs once and skips the other.
        for (int kind = 0; kind <= 1; ++kind) {
            if (c.kind != -1 && c.kind != kind)
                continue;
            SCOPED_TRACE(std::string(c.command) + " with simulator kind " + std::to_string(kind));
            // A fresh copy for each run keeps a library or a saved setting of one case from
            // changing the result of the next.
            CExampleCopy copy;
            // The four lines before the command have to succeed: the exit code and the error count
            // below cover the whole script, so a failing compile would be taken for the refusal.
            const SRunResult r = runScript(copy, "simulator kind " + std::to_string(kind)
                                                     + "\nlib create work\ncompile\nstart\n" + c.command + "\n");
            // The exit code means something only if the program ended by itself, so this check
            // comes first and stops the test.
            ASSERT_TRUE(r.exited) << r.output;
            EXPECT_EQ(1, r.exitCode) << r.output;
            EXPECT_EQ(1, countLines(r.output, std::regex(c.reason))) << r.output;
            // Counting all error lines also catches a reason repeated in other words, which the
            // pattern of the row would miss.
            EXPECT_EQ(c.errors, countLines(r.output, std::regex("^error: "))) << r.output;
            // A refused run reports no stop, a refused trace stores nothing.
            EXPECT_FALSE(hasLine(r.output, "^Simulation stopped at")) << r.output;
            // The project is read back from the file after trelhost has ended, so this sees what
            // was saved and not only what was printed. It also needs an example project that
            // starts without waveforms.
            SProjectData saved;
            std::string error;
            ASSERT_TRUE(CProjectFile::load(copy.project(), saved, error)) << error;
            EXPECT_TRUE(saved.waveforms.empty()) << copy.read("example.info");
        }
    }
}

// Each time is checked at two places: the command in the simulator's log shows the conversion, and
// the answer to 'time' shows where the run ended. Rounding on either side would make one of them
// differ.
TEST(HostAppRefusal, TimesAreConvertedExactlyNeverRounded)
{
    struct STimeCase {
        int kind;
        const char* given;
        const char* sent;     // the command the simulator got
        const char* reached;  // the time afterwards
    };
    // The time goes out as a whole number in a smaller unit where the given one has a fraction:
    // 1.5 us becomes 1500 ns and 0.25us becomes 250 ns. 2NS shows that capitals and a missing
    // space are taken too. The plus sign is escaped because 'reached' is used as a pattern.
    const STimeCase cases[] = {
        {0, "1.5 us", "run 1500 ns", "time 1500 ns \\+ 0"},
        {0, "2NS", "run 2 ns", "time 2 ns \\+ 0"},
        {1, "1.5 ns", "run 1500 ps", "time 1500 ps \\+ 0"},
        {1, "0.25us", "run 250 ns", "time 250 ns \\+ 0"},
    };
    for (const STimeCase& c : cases) {
        SCOPED_TRACE(std::string(c.given) + " with simulator kind " + std::to_string(c.kind));
        CExampleCopy copy;
        const SRunResult r = runScript(copy, "simulator kind " + std::to_string(c.kind)
                                                 + "\nlib create work\ncompile\nstart\nrun " + c.given + "\ntime\n");
        ASSERT_TRUE(r.exited) << r.output;
        EXPECT_EQ(0, r.exitCode) << r.output;
        EXPECT_TRUE(hasLine(r.output, std::string("^") + c.reached)) << r.output;
        // The transcript log holds what was sent.
        bool found = false;
        // With the error code a missing log folder gives an empty loop instead of an exception,
        // and the test then fails below with the command it looked for.
        std::error_code ec;
        for (const fs::directory_entry& e : fs::directory_iterator(copy.folder() + "/work/log", ec)) {
            const std::string log = copy.read("work/log/" + e.path().filename().string());
            // The match in one log file is enough, but it has to be the whole line, so 'run 250
            // ns' is not found inside a longer command.
            found = found || hasLine(log, std::string("^") + c.sent + "$");
        }
        EXPECT_TRUE(found) << "no '" << c.sent << "' in the transcript log";
    }
}

TEST(HostAppRefusal, AMissingSimulatorSaysHowToSetItHere)
{
    CExampleCopy copy;
    copy.write("missing.info", "simulator\n{\n    executable /nonexistent/corvanesim\n}\n");
    // This calls runHost directly because runScript always opens example.info. The write call
    // gives back the path of the script it wrote, which becomes the argument after --script.
    const SRunResult r = runHost({"--project", "missing.info", "--script",
                                  copy.write("test.trel", "-lib create work\nlib list\n")},
                                 "", environment(), copy.folder());
    ASSERT_TRUE(r.exited) << r.output;
    EXPECT_EQ(1, r.exitCode) << r.output;
    // The plug-in's own two lines stay as they are; one line of ours says
    // where it is set here, and the next command says it again, briefly.
    EXPECT_TRUE(hasLine(r.output, "^error: Cannot start Corvane '/nonexistent/corvanesim'$")) << r.output;
    EXPECT_TRUE(hasLine(r.output, "^error: Use Setup->Settings->HDL Simulation->Corvane Executable File")) << r.output;
    // Two commands fail for the same cause, yet the long note may come only once; the second
    // command has the short form checked next.
    EXPECT_EQ(1, countLines(r.output, std::regex("^note: here the simulator's program is set with 'simulator exe "
                                                 "PATH' \\(now: '/nonexistent/corvanesim'\\)$")))
        << r.output;
    EXPECT_TRUE(hasLine(r.output, "^error: .*:2: the Corvane simulator could not be started \\(/nonexistent/corvanesim\\); "
                                  "set its program with 'simulator exe PATH'$"))
        << r.output;
    EXPECT_FALSE(hasLine(r.output, "see (its|the simulator's) messages above")) << r.output;
}

// Both scripts use the same copy on purpose. The first sets a breakpoint that is saved with the
// project, and the second, which sets none itself, has to report that one as kept.
TEST(HostAppRefusal, EndsOfNothingAreNoNews)
{
    CExampleCopy copy;
    // Only compiled: the simulator closes at the end, but no simulation
    // ended; finish then close ends one simulation, once.
    const SRunResult compiled = runScript(copy, "break counter.vhd:27\nlib create work\ncompile\n");
    EXPECT_EQ(0, compiled.exitCode) << compiled.output;
    EXPECT_FALSE(hasLine(compiled.output, "simulation ended|breakpoints kept")) << compiled.output;
    const SRunResult ran = runScript(copy, "lib create work\ncompile\nstart\nfinish\nclose\n");
    EXPECT_EQ(0, ran.exitCode) << ran.output;
    EXPECT_EQ(1, countLines(ran.output, std::regex("» simulation ended$"))) << ran.output;
    EXPECT_EQ(1, countLines(ran.output, std::regex("» breakpoints kept for the next start: 1$"))) << ran.output;
}

// This needs a live terminal session instead of a script, because the file has to change between
// trelhost's reading it and its saving at quit.
TEST(HostAppRefusal, AnOutsideEditOfTheProjectIsNeverOverwritten)
{
    CExampleCopy copy;
    test::CPtyHost host({"example.info"}, environment(), copy.folder());
    // The prompt is awaited before anything else, so the project has been read by the time the
    // file is changed.
    ASSERT_TRUE(host.expect("trel> ")) << host.transcript();
    // The watch gives trelhost a change of its own to save; it is what has to turn up in the .mine
    // file.
    ASSERT_TRUE(host.command("watch add /top/count1")) << host.transcript();
    // An editor changes the file while trelhost has it open.
    const std::string theirs = copy.read("example.info") + "; edited elsewhere\n";
    copy.write("example.info", theirs);
    host.send("quit\n");
    const SRunResult r = host.wait();
    ASSERT_TRUE(r.exited) << r.output;
    EXPECT_EQ(1, r.exitCode) << r.output;
    EXPECT_TRUE(hasLine(r.output, "example\\.info was changed by another program since trelhost read it, so it is "
                                  "left as it is; trelhost's changes went to .*example\\.info\\.mine"))
        << r.output;
    // The whole text is compared, so even a rewrite that keeps all the settings but drops the
    // added comment fails.
    EXPECT_EQ(theirs, copy.read("example.info"));
    SProjectData mine;
    std::string error;
    ASSERT_TRUE(CProjectFile::load(copy.project() + ".mine", mine, error)) << error;
    EXPECT_EQ(std::vector<std::string>{"/top/count1"}, mine.watches);
}

// A project that cannot be opened ends trelhost with exit code 2, apart from the 1 that a refused
// command gives.
TEST(HostAppRefusal, ABadProjectFileIsRefusedAtItsPlace)
{
    CExampleCopy copy;
    copy.write("kind.info", "; a kind no simulator has\nsimulator\n{\n    kind 5\n}\n");
    struct SBadCase {
        const char* project;
        const char* message;
    };
    const SBadCase cases[] = {
        {"kind.info", "^error: kind\\.info:4: simulator kind is 0 \\(the Corvane stand-in\\) or 1 \\(the shell "
                      "stand-in\\), not '5'$"},
        {".", "^error: '\\.' is a folder, not a project file$"},
    };
    for (const SBadCase& c : cases) {
        const SRunResult r = runHost({"--project", c.project, "-c", "project"}, "", environment(), copy.folder());
        ASSERT_TRUE(r.exited) << r.output;
        EXPECT_EQ(2, r.exitCode) << c.project << "\n" << r.output;
        EXPECT_EQ(1, countLines(r.output, std::regex(c.message))) << r.output;
        EXPECT_EQ(1, countLines(r.output, std::regex("^error: "))) << r.output;
    }
}

} // namespace
} // namespace NHdl
