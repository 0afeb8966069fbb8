// trelhost as a person uses it: the real program on the example project,
// with the plug-in and the stand-in simulators of this build.

#include "HostRunner.h"

#include "apps/common/ProjectFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace NHdl {
namespace {

namespace fs = std::filesystem;
using test::CEnvironment;
using test::CExampleCopy;
using test::CPtyHost;
using test::countLines;
using test::environment;
using test::hasLine;
using test::runScript;
using test::SRunResult;
using test::runHost;

const char kPrepare[] = "lib create work\ncompile\n";

TEST(HostAppProgram, ShowsTheStopPlaceWatchesErrorsAndTheWaveform)
{
    CExampleCopy copy;
    const SRunResult r = runScript(copy, std::string(kPrepare) +
                                             "-compile ../hdl/broken.vhd\n"
                                             "start\n"
                                             "break counter.vhd:27\n"
                                             "run\n"
                                             "watch add /top/u1/value\n"
                                             "trace /top/clk /top/count1\n"
                                             "break counter.vhd:27\n"
                                             "run 80 ns\n"
                                             "watch\n"
                                             "wave\n");
    ASSERT_TRUE(r.exited) << r.output;
    EXPECT_EQ(0, r.exitCode) << r.output;
    const std::string& out = r.output;
    // The compiler error as editors make it clickable: path:line: error: text
    EXPECT_TRUE(hasLine(out, "^/.*/hdl/broken\\.vhd:12: error: Unknown identifier \"b\"\\.$")) << out;
    // The stop place and the source lines around it, the current one marked.
    EXPECT_TRUE(hasLine(out, "» stopped at \\.\\./hdl/counter\\.vhd:27( in [^,]+)?, time 15 ns \\+ 0$")) << out;
    EXPECT_TRUE(hasLine(out, "^  -> \\*   27 \\|         next_value := increment\\(value\\);$")) << out;
    EXPECT_TRUE(hasLine(out, "^         26 \\|       elsif en = '1' then$")) << out;
    // The watch with its value and type, before and after running on.
    EXPECT_TRUE(hasLine(out, "^  1  /top/u1/value = 0000  : unsigned\\(3 downto 0\\)$")) << out;
    EXPECT_TRUE(hasLine(out, "^  1  /top/u1/value = 1001  : unsigned\\(3 downto 0\\)$")) << out;
    // The waveform: edges of the clock, boxes of the counter, a time axis.
    EXPECT_TRUE(hasLine(out, "^top\\.clk +.*_/(\xe2\x80\xbe)+\\\\_")) << out;
    EXPECT_TRUE(hasLine(out, "^top\\.count1 \\[3:0\\] +1 +\\|2 +\\|3 +\\|4")) << out;
    EXPECT_TRUE(hasLine(out, "^ +15ns +35ns +55ns")) << out;
    // Not a terminal: no colour codes at all.
    EXPECT_EQ(std::string::npos, out.find('\033')) << out;
}

TEST(HostAppProgram, TheWaveRangeTakesTimesWithUnits)
{
    CExampleCopy copy;
    const SRunResult r = runScript(copy, std::string(kPrepare) + "start\ntrace /top/clk /top/count1\nrun 100 ns\n"
                                                                "wave -from 35ns -to 75 ns -width 40\n"
                                                                "wave -from 35 -to 0.075us -width 40\n"
                                                                "-wave -from 5parsecs\n");
    ASSERT_TRUE(r.exited) << r.output;
    EXPECT_EQ(0, r.exitCode) << r.output;
    // A unit, the file's own units and a fraction of another unit: the
    // same range each time.
    EXPECT_EQ(2, countLines(r.output, std::regex("^ +35ns +55ns +75ns$"))) << r.output;
    EXPECT_EQ(2, countLines(r.output, std::regex("^top\\.count1 \\[3:0\\] +3 +\\|4 +\\|5 +\\|6 +\\|$"))) << r.output;
    EXPECT_TRUE(hasLine(r.output, "^note: -from takes a time, for example -from 50ns \\('5parsecs' is no time")) << r.output;
}

TEST(HostAppProgram, TheShellSimulatorServesTheSameCommands)
{
    CExampleCopy copy;
    const SRunResult r = runScript(copy, "simulator kind 1\n" + std::string(kPrepare) +
                                             "start\nbreak counter.vhd:27\nrun\nwatch add /top/count1\nwatch\n");
    ASSERT_TRUE(r.exited) << r.output;
    EXPECT_EQ(0, r.exitCode) << r.output;
    EXPECT_TRUE(hasLine(r.output, "» simulator changed$")) << r.output;
    EXPECT_TRUE(hasLine(r.output, "» stopped at \\.\\./hdl/counter\\.vhd:27 in top:u1:p_count, time 15 ns")) << r.output;
    EXPECT_TRUE(hasLine(r.output, "^  1  /top/count1 = \"0000\"")) << r.output;
}

TEST(HostAppProgram, EachMistakeGetsOneClearMessageAndNoCrash)
{
    struct SMistakeCase {
        const char* what;
        std::vector<std::string> args;  // before the script
        const char* script;
        int exitCode;
        const char* message;  // a line that says what went wrong
    };
    const SMistakeCase cases[] = {
        {"an unknown command", {"--project", "example.info"}, "frobnicate now\n", 1,
         "^error: .*test\\.trel:1: unknown command 'frobnicate' \\(type 'help' for the list\\)$"},
        {"a wrong argument", {"--project", "example.info"}, "step sideways\n", 1,
         "^error: .*:1: usage: step \\[into\\|over\\|out\\]$"},
        {"a line that is no number", {"--project", "example.info"}, "break counter.vhd:abc\n", 1,
         "^error: .*:1: 'abc' is no line number$"},
        {"a file that does not exist", {"--project", "example.info"}, "break nowhere.vhd:3\n", 1,
         "^error: .*:1: no such source file: 'nowhere.vhd'$"},
        {"a watch that is not there", {"--project", "example.info"}, "watch remove 9\n", 1,
         "^error: .*:1: there is no watch number '9' \\(the list has 0\\)$"},
        {"running without a design", {"--project", "example.info"}, "run\n", 1,
         "^error: .*:1: run: no design is loaded; use 'start' first$"},
        {"an unknown option", {"--bogus"}, "", 2, "^trelhost: unknown option '--bogus' \\(see trelhost --help\\)$"},
        {"a bad project file", {"--project", "bad.info"}, "", 2, "^error: bad\\.info:4: unmatched \\{$"},
        {"a project naming a missing simulator", {"--project", "missing.info"}, "lib create work\n", 1,
         "^error: Cannot start Corvane '/nonexistent/corvanesim'$"},
        {"a missing script", {"--project", "example.info", "--script", "none.trel"}, "", 2,
         "^error: cannot read the script 'none.trel'$"},
    };
    for (const SMistakeCase& c : cases) {
        CExampleCopy copy;
        copy.write("bad.info", "simulator\n{\n    kind 0\n");
        copy.write("missing.info", "simulator\n{\n    executable /nonexistent/corvanesim\n}\n");
        std::vector<std::string> args = c.args;
        if (*c.script) {
            args.push_back("--script");
            args.push_back(copy.write("test.trel", c.script));
        }
        const SRunResult r = runHost(args, "", environment(), copy.folder());
        ASSERT_TRUE(r.exited) << c.what << ": ended by signal " << r.signal << "\n" << r.output;
        EXPECT_EQ(c.exitCode, r.exitCode) << c.what << "\n" << r.output;
        EXPECT_EQ(1, countLines(r.output, std::regex(c.message))) << c.what << "\n" << r.output;
        // One complaint, not a cascade (the Corvane start failure is one
        // message of two lines: what failed and where to fix it).
        const int expected = std::string(c.what) == "a project naming a missing simulator" ? 2 : 1;
        EXPECT_EQ(expected, countLines(r.output, std::regex("^(error|trelhost):"))) << c.what << "\n" << r.output;
    }
}

TEST(HostAppProgram, StopsAtTheFirstFailureOnlyWhenAsked)
{
    struct SStopCase {
        bool stop;
        bool reachesTheEnd;
    };
    for (const SStopCase c : {SStopCase{false, true}, SStopCase{true, false}}) {
        CExampleCopy copy;
        const SRunResult r = runScript(copy, "frobnicate\necho the end\n",
                                       c.stop ? std::vector<std::string>{"--stop-on-error"} : std::vector<std::string>{});
        ASSERT_TRUE(r.exited) << r.output;
        EXPECT_EQ(1, r.exitCode) << r.output;
        EXPECT_EQ(c.reachesTheEnd, hasLine(r.output, "^the end$")) << r.output;
    }
}

TEST(HostAppProgram, BreakpointsAndWatchesSurviveARestart)
{
    CExampleCopy copy;
    const SRunResult first = runScript(copy, "break counter.vhd:27\nbreak util_pkg.vhd:15\n"
                                             "break disable util_pkg.vhd:15\nwatch add /top/count1\n");
    ASSERT_TRUE(first.exited) << first.output;
    EXPECT_EQ(0, first.exitCode) << first.output;
    EXPECT_TRUE(hasLine(first.output, "^note: project saved to example\\.info$")) << first.output;

    // Written whole through a temporary file, which is gone again.
    for (const fs::directory_entry& e : fs::directory_iterator(copy.folder()))
        EXPECT_EQ(std::string::npos, e.path().filename().string().find(".tmp.")) << e.path();
    SProjectData saved;
    std::string error;
    ASSERT_TRUE(CProjectFile::load(copy.project(), saved, error)) << error;
    ASSERT_EQ(2u, saved.breakpoints.size()) << copy.read("example.info");
    EXPECT_EQ("../hdl/counter.vhd", saved.breakpoints.front().file);
    EXPECT_EQ(27, saved.breakpoints.front().line);
    EXPECT_TRUE(saved.breakpoints.front().enabled);
    EXPECT_EQ("../hdl/util_pkg.vhd", saved.breakpoints.back().file);
    EXPECT_FALSE(saved.breakpoints.back().enabled);
    EXPECT_EQ(std::vector<std::string>{"/top/count1"}, saved.watches);
    // What the user wrote stays as written.
    EXPECT_EQ("${TREL_BUILD}/substitutes/corvane/corvanesim", saved.executable);
    EXPECT_EQ(5u, saved.files.size());

    const SRunResult second = runScript(copy, "break list\nwatch\n" + std::string(kPrepare) + "start\nrun\n");
    ASSERT_TRUE(second.exited) << second.output;
    EXPECT_EQ(0, second.exitCode) << second.output;
    EXPECT_TRUE(hasLine(second.output, "^  1  \\.\\./hdl/counter\\.vhd:27$")) << second.output;
    EXPECT_TRUE(hasLine(second.output, "^  2  \\.\\./hdl/util_pkg\\.vhd:15  \\(disabled\\)$")) << second.output;
    EXPECT_TRUE(hasLine(second.output, "^  1  /top/count1$")) << second.output;
    // The restored breakpoint is the one the run stops at.
    EXPECT_TRUE(hasLine(second.output, "» stopped at \\.\\./hdl/counter\\.vhd:27")) << second.output;
    // Nothing changed this time, so nothing was written.
    EXPECT_FALSE(hasLine(second.output, "project saved")) << second.output;
}

TEST(HostAppProgram, CtrlCBreaksAnEndlessRunAndTheProgramGoesOn)
{
    CExampleCopy copy;
    CPtyHost host({"example.info"}, environment(), copy.folder());
    ASSERT_TRUE(host.started());
    ASSERT_TRUE(host.expect("trel> ")) << host.transcript();
    ASSERT_TRUE(host.command("lib create work")) << host.transcript();
    ASSERT_TRUE(host.command("compile", {"5 files: 5 ok"})) << host.transcript();
    ASSERT_TRUE(host.command("start", {"simulation started"})) << host.transcript();
    // The clock of top never stops: this run ends only by Ctrl+C. The
    // status line shows it is running.
    host.send("run\n");
    ASSERT_TRUE(host.expect("(Ctrl+C breaks the run)")) << host.transcript();
    host.send("\x03");
    ASSERT_TRUE(host.expect("break: asking the simulator to stop")) << host.transcript();
    ASSERT_TRUE(host.expect("stopped at")) << host.transcript();
    ASSERT_TRUE(host.expect("trel> ")) << host.transcript();
    // Still answering.
    ASSERT_TRUE(host.command("time", {"time ", " ns)"})) << host.transcript();
    // Ctrl+C at the prompt drops the line, it does not end the program.
    host.send("run 10");
    ASSERT_TRUE(host.expect("run 10")) << host.transcript();
    host.send("\x03");
    ASSERT_TRUE(host.expect("trel> ")) << host.transcript();
    host.send("quit\n");
    const SRunResult r = host.wait();
    ASSERT_TRUE(r.exited) << "ended by signal " << r.signal << "\n" << r.output;
    EXPECT_EQ(0, r.exitCode) << r.output;
}

TEST(HostAppProgram, ColoursATerminalUnlessNoColourIsSet)
{
    struct SColourCase {
        const char* noColour;
        bool coloured;
    };
    for (const SColourCase c : {SColourCase{"", true}, SColourCase{"1", false}}) {
        CExampleCopy copy;
        CEnvironment env = environment();
        env.push_back({"NO_COLOR", c.noColour});
        CPtyHost host({"example.info"}, env, copy.folder());
        ASSERT_TRUE(host.expect("trel> ")) << host.transcript();
        host.send("help\n");
        ASSERT_TRUE(host.expect("Ctrl+C breaks a running simulation")) << host.transcript();
        host.send("quit\n");
        const SRunResult r = host.wait();
        ASSERT_TRUE(r.exited) << r.output;
        EXPECT_EQ(c.coloured, r.output.find("\033[1mhelp") != std::string::npos) << r.output;
    }
}

TEST(HostAppProgram, HelpExplainsTheProgram)
{
    const SRunResult r = runHost({"--help"});
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(0, r.exitCode);
    EXPECT_TRUE(hasLine(r.output, "^usage: trelhost \\[options\\] \\[PROJECT\\]$")) << r.output;
    EXPECT_TRUE(hasLine(r.output, "--script FILE")) << r.output;
}

} // namespace
} // namespace NHdl
