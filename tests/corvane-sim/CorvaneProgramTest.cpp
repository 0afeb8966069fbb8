// corvanesim driven through pipes, as the back end drives it.
#include "tests/support/ScratchFolder.h"
#include "tests/support/VcdCheck.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const std::string kProgram = CORVANESIM_PATH;
const std::string kExamples = CSIM_EXAMPLES;

// The program with its pipes; replies are read up to the prompt "> ".
class Corvane {
public:
    // Returns only after the first prompt has been read, so the reply to the first command begins
    // with that command's echo. When the pipes or the process cannot be made, the banner stays
    // empty; the fixture checks it for the prompt before going on.
    explicit Corvane(const std::string& dir)
    {
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0)
            return;
        pid_ = ::fork();
        // The child takes its commands from one pipe and sends both standard output and standard
        // error into the other, so error messages arrive in order within the reply. It closes its
        // copy of in[1], because otherwise it would itself keep its input open and never see the
        // end of it.
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::dup2(out[1], 2);
            ::close(in[1]);
            ::close(out[0]);
            // Changing the folder before the exec makes the relative names in commands, such as
            // "work" or waves.vcd, land in the scratch folder. _exit leaves without running the
            // exit handlers or flushing the buffers copied from the test program; the codes 126
            // and 127 tell a failed chdir from a failed exec.
            if (::chdir(dir.c_str()) != 0)
                ::_exit(126);
            ::execl(kProgram.c_str(), kProgram.c_str(), "-c", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        // Closing out[1] above is what lets read report the end once the program is gone. If the
        // test kept that end open, each later read would wait for the poll limit instead.
        toChild_ = in[1];
        fromChild_ = out[0];
        banner_ = readReply();
    }
    ~Corvane()
    {
        if (toChild_ >= 0)
            ::close(toChild_);
        if (fromChild_ >= 0)
            ::close(fromChild_);
        // A program still running is killed and then waited for, so that no process is left
        // behind. After waitExit pid_ is -1 and nothing is signalled, since the system may have
        // given the number to another process.
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    Corvane(const Corvane&) = delete;
    Corvane& operator=(const Corvane&) = delete;

    const std::string& banner() const { return banner_; }
    pid_t pid() const { return pid_; }

    void send(const std::string& command)
    {
        const std::string line = command + "\n";
        // A fatal check needs a function that returns void, and it leaves only send: the calling
        // test goes on and reads whatever comes.
        ASSERT_EQ(::write(toChild_, line.data(), line.size()), static_cast<ssize_t>(line.size()));
    }

    // Everything up to and including the prompt; a safety limit keeps a
    // broken program from hanging the test.
    std::string readReply() { return readUntil("> ", true); }

    // What comes up to the text (at the end, or anywhere).
    std::string readUntil(const std::string& awaited, bool atEnd = false)
    {
        std::string text;
        // The prompt counts only as the last characters received, because "> " may also stand
        // inside a reply. The text is gathered over the reads, so a prompt split between two of
        // them is still found. When the text may be anywhere, the result can go on past it, as a
        // read takes all that has arrived up to the buffer's size.
        while (atEnd ? !(text.size() >= awaited.size()
                         && text.compare(text.size() - awaited.size(), awaited.size(), awaited) == 0)
                     : text.find(awaited) == std::string::npos) {
            pollfd p{fromChild_, POLLIN, 0};
            // The limit of 60 seconds starts anew with each piece of output, so it bounds silence
            // and not the length of a run. On the limit, an error or the end of the program the
            // text so far is returned without a failure; the caller has to check it.
            const int ready = ::poll(&p, 1, 60000);
            if (ready <= 0)
                break;
            char buf[8192];
            const ssize_t n = ::read(fromChild_, buf, sizeof buf);
            if (n <= 0)
                break;
            text.append(buf, static_cast<std::size_t>(n));
        }
        return text;
    }

    std::string command(const std::string& c)
    {
        send(c);
        return readReply();
    }

    // The reply's lines without the echo and the prompt.
    std::vector<std::string> lines(const std::string& c)
    {
        // For "pwd\r\n# /dir\r\n> " the split gives "pwd" and "# /dir"; the prompt has no line end
        // and falls away, and the echo is erased, which leaves "# /dir". A command that prints
        // nothing gives an empty list, so callers should check the size before they index it.
        const std::string reply = command(c);
        std::vector<std::string> out;
        std::size_t start = 0;
        while (true) {
            const std::size_t end = reply.find("\r\n", start);
            if (end == std::string::npos)
                break;
            out.push_back(reply.substr(start, end - start));
            start = end + 2;
        }
        if (!out.empty())
            out.erase(out.begin());
        return out;
    }

    // Blocks until the program ends, so it belongs after a command that makes it leave. Gives the
    // exit code, or -1 when a signal ended the program or there is none to wait for. Clearing pid_
    // keeps the destructor from signalling a process already collected.
    int waitExit()
    {
        int status = 0;
        if (pid_ > 0 && ::waitpid(pid_, &status, 0) == pid_) {
            pid_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        return -1;
    }

private:
    pid_t pid_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
    std::string banner_;
};

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A working folder with the examples compiled into "work".
class CorvaneProgramFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets a folder and a program of its own. The package and counter are compiled
        // before top, which uses them; blink comes after top although top holds an instance of it.
        // A fatal failure in here keeps the test body from running.
        sim_ = std::make_unique<Corvane>(dir_.path());
        ASSERT_TRUE(contains(sim_->banner(), "> "));
        sim_->command("pelk work");
        sim_->command("zund -c work work");
        for (const char* f : {"util_pkg.vhd", "counter.vhd", "top.vhd"})
            ASSERT_FALSE(contains(sim_->command("dask -work \"work\" \"" + kExamples + "/" + f + "\""), "** Error")) << f;
        ASSERT_FALSE(contains(sim_->command("mirv -work \"work\" \"" + kExamples + "/blink.v\""), "** Error"));
    }
    void loadTop()
    {
        const std::string reply = sim_->command("trel -noquib -t 1ns work.top");
        // Looks for the closing words of a failed load. Like any fatal check in a helper, it
        // leaves loadTop and not the test that called it.
        ASSERT_FALSE(contains(reply, "Cannot start simulation.")) << reply;
    }

    NHdl::support::CScratchFolder dir_;
    // Declared after dir_ and therefore destroyed first: the program is gone before its working
    // folder is given up.
    std::unique_ptr<Corvane> sim_;
};

TEST(CorvaneProgram, RepliesEchoTheCommandAndEndWithThePrompt)
{
    NHdl::support::CScratchFolder dir;
    Corvane sim(dir.path());
    EXPECT_EQ(sim.banner().substr(sim.banner().size() - 2), "> ");
    struct Case { std::string command; std::string expected; };
    // These compare the whole reply, byte for byte: the echo, CR LF, the output lines behind "# "
    // and the prompt. An empty command gives only the line end and the prompt, and with no design
    // loaded the time is 0 ns.
    const Case cases[] = {
        {"echo $PathSeparator", "echo $PathSeparator\r\n# / \r\n> "},
        {"echo $Now $delta", "echo $Now $delta\r\n# 0 ns 0 \r\n> "},
        {"pwd", "pwd\r\n# " + dir.path() + "\r\n> "},
        {"", "\r\n> "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(sim.command(c.command), c.expected);
    }
}

TEST(CorvaneProgram, UnknownAndMalformedCommandsGetAnError)
{
    NHdl::support::CScratchFolder dir;
    Corvane sim(dir.path());
    // One program takes them all in turn, so an error must not spoil the next command. The
    // unclosed brace has to be answered at once as well, not held back in wait for the rest.
    // Several are well-formed and fail only because no design is loaded or a library does not
    // exist.
    const char* commands[] = {"frobnicate", "echo $nosuch", "run -all", "step", "examine {/top/x }", "bp a.vhd 3",
                              "bd 1", "zund a", "yast -r -lib nolib", "vcd flush", "find instances {*}",
                              "cd \"/no/such/dir\"", "echo {unclosed", "trel work.top", "gorf -lib nolib -all"};
    for (const char* c : commands) {
        SCOPED_TRACE(c);
        const std::string reply = sim.command(c);
        EXPECT_TRUE(contains(reply, "# ** Error")) << reply;
        EXPECT_EQ(reply.substr(reply.size() - 2), "> ");
    }
}

TEST_F(CorvaneProgramFixture, CompileErrorsCarryFileAndLine)
{
    const std::vector<std::string> lines = sim_->lines("dask -93 -work \"work\" \"" + kExamples + "/broken.vhd\"");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "# ** Error: " + kExamples + "/broken.vhd(12): Unknown identifier \"b\".");
    EXPECT_EQ(lines[1], "# ** Error: " + kExamples + "/broken.vhd(13): Missing ';' at the end of the statement.");
    // This summary comes without the "# " in front that the error lines have.
    EXPECT_EQ(lines[2].rfind("dask failed", 0), 0u) << lines[2];
    const std::vector<std::string> good = sim_->lines("dask -work \"work\" \"" + kExamples + "/counter.vhd\"");
    ASSERT_EQ(good.size(), 2u);
    EXPECT_EQ(good[0], "# -- Compiling entity counter");
    EXPECT_EQ(good[1], "# -- Compiling architecture rtl of counter");
}

// What cannot be read is a failed compile, told as one: a missing file and
// a folder in place of a file, for both compilers.
TEST_F(CorvaneProgramFixture, FilesThatCannotBeReadFailTheCompile)
{
    struct Case { const char* tool; std::string file; };
    const Case cases[] = {
        {"dask", dir_.file("nofile.vhd")},
        {"dask", dir_.path()},
        {"mirv", dir_.file("nofile.v")},
        {"mirv", dir_.path()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tool) + " " + c.file);
        // The name comes back exactly as it was given, and a folder gets the same words as a
        // missing file.
        const std::vector<std::string> lines = sim_->lines(std::string(c.tool) + " -work \"work\" \"" + c.file + "\"");
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], std::string("# ** Error: (") + c.tool + ") Cannot open file \"" + c.file + "\".");
        EXPECT_EQ(lines[1], std::string(c.tool) + " failed: 1 error in \"" + c.file + "\".");
    }
}

TEST_F(CorvaneProgramFixture, LibraryListingsNameUnitsAndSources)
{
    const std::vector<std::string> lines = sim_->lines("yast -r -lib work");
    const std::vector<std::string> expected = {"# Library: work", "# VHDL PACKAGE util_pkg", "# ENTITY counter", "# ARCH rtl",
                                               "# ENTITY top", "# ARCH sim", "# MODULE blink"};
    EXPECT_EQ(lines, expected);
    // The additional blanks in the command are part of the test and must not change its meaning.
    // Naming counter limits the listing to that entity and its architecture, each with the line
    // its declaration starts on.
    const std::vector<std::string> detail = sim_->lines("yast -l -r -lib  work counter ");
    const std::vector<std::string> expectedDetail = {
        "# Library: work",
        "# ENTITY counter",
        "#     Source file: " + kExamples + "/counter.vhd",
        "#     Start location: " + kExamples + "/counter.vhd:7",
        "# ARCH rtl",
        "#     Source file: " + kExamples + "/counter.vhd",
        "#     Start location: " + kExamples + "/counter.vhd:17"};
    EXPECT_EQ(detail, expectedDetail);
    EXPECT_TRUE(contains(sim_->command("yast -l -r -lib work nothing"), "** Error"));
    // The project has not mapped ieee itself; it comes with the program.
    const std::string ieee = sim_->command("yast -r -lib ieee");
    EXPECT_TRUE(contains(ieee, "# VHDL PACKAGE numeric_std\r\n"));
}

TEST_F(CorvaneProgramFixture, MappingsSurviveTheProgramAndCanBeRemoved)
{
    sim_->command("pelk mylib");
    EXPECT_TRUE(contains(sim_->command("zund mylib mylib"), "Modifying corvane.ini"));
    // There is no prompt after exit. The reply ends when the program closes its output, and only
    // then is the exit code collected.
    sim_->command("exit");
    EXPECT_EQ(sim_->waitExit(), 0);

    // A new program in the same folder knows the earlier one only through corvane.ini and the
    // compiled library on disk. The listing gives the project's mappings first and then those of
    // the standard libraries.
    Corvane second(dir_.path());
    const std::vector<std::string> listing = second.lines("zund");
    ASSERT_GE(listing.size(), 5u);
    EXPECT_EQ(listing[0], "# Reading corvane.ini");
    EXPECT_EQ(listing[1], "# \"work\" maps to directory work.");
    EXPECT_EQ(listing[2], "# \"mylib\" maps to directory mylib.");
    EXPECT_EQ(listing[3].rfind("# Reading ", 0), 0u);
    EXPECT_TRUE(contains(listing[3], "std-libraries.ini"));
    EXPECT_EQ(listing[4], "# \"std\" maps to directory $CORVANE/std.");
    // The library compiled by the first run loads in the second.
    EXPECT_FALSE(contains(second.command("trel -noquib -t 1ns work.top"), "Cannot start"));
    // The first removal changes the file, the second finds nothing to remove. ieee is refused too,
    // although it can be used, because the project's own file does not map it.
    EXPECT_TRUE(contains(second.command("zund -del \"mylib\""), "Modifying corvane.ini"));
    EXPECT_TRUE(contains(second.command("zund -del mylib"), "** Error"));
    EXPECT_TRUE(contains(second.command("zund -del ieee"), "** Error"));
    EXPECT_FALSE(contains(second.command("zund"), "mylib"));
    // A mapping to a folder without a library is listed with an error right after it.
    second.command("zund ghost nowhere");
    const std::string withGhost = second.command("zund");
    EXPECT_TRUE(contains(withGhost, "# \"ghost\" maps to directory nowhere.\r\n# ** Error"));
    // The mapping is already gone but the folder is not: zund -del takes away only the entry, and
    // gorf removes the library from the disk.
    EXPECT_TRUE(contains(second.command("gorf -lib \"mylib\" -all"), "\r\n> "));
    EXPECT_FALSE(std::filesystem::exists(dir_.file("mylib")));
}

TEST_F(CorvaneProgramFixture, LoadFailureSaysSoInOneReply)
{
    const std::string reply = sim_->command("trel -noquib -t 1ns work.nosuch");
    EXPECT_TRUE(contains(reply, "# ** Error: (trel) "));
    EXPECT_TRUE(contains(reply, "Error loading design"));
    EXPECT_TRUE(contains(reply, "Cannot start simulation."));
    EXPECT_EQ(reply.substr(reply.size() - 2), "> ");
    // A load that failed must leave the program able to load a good design next.
    const std::string ok = sim_->command("trel -noquib -t 1ns work.top");
    EXPECT_TRUE(contains(ok, "# Loading work.top(sim)\r\n"));
    EXPECT_TRUE(contains(ok, "# Loading work.blink\r\n"));
}

TEST_F(CorvaneProgramFixture, RunForATimeAdvancesTimeAndValues)
{
    loadTop();
    struct Case { const char* run; const char* now; const char* count; };
    // The times add up from case to case. count steps at 15, 25, 35 ns and so on, and wraps at 16:
    // nine steps by 100 ns give 1001, fourteen by 150 ns give 1110, and 114 by 1150 ns leave 2,
    // which is 0010. A bare run goes on for 100 ns.
    const Case cases[] = {
        {"run 100 ns", "# 100 ns 0 ", "# 1001"},
        {"run 50ns", "# 150 ns 0 ", "# 1110"},
        {"run 1 us", "# 1150 ns 0 ", "# 0010"},
        {"run", "# 1250 ns 0 ", "# 1100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.run);
        // A run that reaches its time prints nothing of its own, so the reply is the echo and the
        // prompt.
        EXPECT_EQ(sim_->command(c.run), std::string(c.run) + "\r\n> ");
        EXPECT_EQ(sim_->lines("echo $Now $delta")[0], c.now);
        EXPECT_EQ(sim_->lines("examine {/top/u1/count }")[0], c.count);
    }
    EXPECT_TRUE(contains(sim_->command("run 10 parsecs"), "** Error"));
}

// Run times as the host's user writes them: units in any case, spans
// rounded to the 1 ns resolution of the load, and spans past the last
// countable time refused with the time left where it was.
TEST_F(CorvaneProgramFixture, RunTimesFollowTheResolutionAndItsRange)
{
    loadTop();
    struct Case { const char* run; bool refused; const char* now; };
    // Each case starts from the time the one before left. 1.5 ns counts as 2 and moves 15 to 17,
    // while 10 ps and 0.4 ns round to nothing. 9300 seconds are 9.3e18 ns, just above the 9.22e18
    // a signed 64-bit count can hold. The last run shows that the refused ones did not harm the
    // time.
    const Case cases[] = {
        {"run 10 NS", false, "# 10 ns "},
        {"run 5 Ns", false, "# 15 ns "},
        {"run 1.5 ns", false, "# 17 ns "},
        {"run 10ps", false, "# 17 ns "},
        {"run 0.4 ns", false, "# 17 ns "},
        {"run 2 US", false, "# 2017 ns "},
        {"run 99999999999999999999 ns", true, "# 2017 ns "},
        {"run 9300 sec", true, "# 2017 ns "},
        {"run 3 ns", false, "# 2020 ns "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.run);
        const std::string reply = sim_->command(c.run);
        // Checked both ways: a refused span must give the error and an accepted one must not.
        EXPECT_EQ(contains(reply, "# ** Error: (run) "), c.refused) << reply;
        const std::vector<std::string> now = sim_->lines("echo $Now $delta");
        ASSERT_FALSE(now.empty()) << reply;
        EXPECT_EQ(now[0].rfind(c.now, 0), 0u) << now[0];
    }
}

TEST_F(CorvaneProgramFixture, TheLoadNamesEachUnitOnce)
{
    // counter is instantiated twice; it is still one unit to load. (blink
    // is at 1ns/1ps, finer than the resolution.)
    const std::vector<std::string> lines = sim_->lines("trel -noquib -t 1ns work.top");
    const std::vector<std::string> expected = {
        "# Loading work.top(sim)", "# Loading work.util_pkg", "# Loading work.counter(rtl)", "# Loading work.blink",
        "# ** Warning: (trel) The design's precision 1 ps is finer than the resolution 1 ns; delays are rounded to 1 ns."};
    EXPECT_EQ(lines, expected);
}

// A line number that does not fit an int is no line: it must not wrap
// round to a line that has a statement (2^32 + 27 to 27).
TEST_F(CorvaneProgramFixture, LineNumbersPastAnIntAreRefused)
{
    loadTop();
    const std::string counter = kExamples + "/counter.vhd";
    // The last one is 2^32 + 1 and would wrap to breakpoint number 1.
    const char* commands[] = {"bp {file} 4294967323", "bp -query {file} 4294967323", "bd {file} 4294967323",
                              "bd 4294967297"};
    for (const char* c : commands) {
        std::string command = c;
        const std::size_t at = command.find("{file}");
        if (at != std::string::npos)
            command.replace(at, 6, counter);
        SCOPED_TRACE(command);
        EXPECT_TRUE(contains(sim_->command(command), "# ** Error")) << command;
    }
    EXPECT_TRUE(contains(sim_->command("bp -query " + counter + " 27"), "# ** Error"));
}

TEST_F(CorvaneProgramFixture, BreakpointsStepsAndTheCallStack)
{
    loadTop();
    const std::string counter = kExamples + "/counter.vhd";
    const std::string util = kExamples + "/util_pkg.vhd";
    EXPECT_EQ(sim_->command("bp " + counter + " 27"), "bp " + counter + " 27\r\n> ");
    EXPECT_TRUE(contains(sim_->command("bp " + counter + " 22"), "# ** Error"));
    EXPECT_EQ(sim_->lines("bp -query " + counter + " 27")[0], "# 1 0 " + counter + " 27 1");
    EXPECT_TRUE(contains(sim_->command("bp -query " + counter + " 28"), "** Error"));

    struct Step { const char* command; std::string file; int line; std::size_t frames; };
    const Step steps[] = {
        {"run -all", counter, 27, 1}, {"step", util, 15, 2}, {"step -over", util, 16, 2},
        {"step -out", counter, 29, 1}, {"step", counter, 23, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.command);
        const std::string reply = sim_->command(s.command);
        EXPECT_TRUE(contains(reply, "# Stopped at " + s.file + " line " + std::to_string(s.line) + "\r\n")) << reply;
        const std::vector<std::string> tb = sim_->lines("tb");
        ASSERT_EQ(tb.size(), s.frames);
        // The address differs between runs, so the comparison ends where it begins.
        EXPECT_EQ(tb[0].rfind("# " + s.file + " " + std::to_string(s.line) + " [address 0x", 0), 0u) << tb[0];
        if (s.frames == 2) {
            EXPECT_TRUE(contains(tb[0], "] Function increment"));
            EXPECT_EQ(tb[1].rfind("# called from " + counter + " 27 [address 0x", 0), 0u) << tb[1];
            EXPECT_TRUE(contains(tb[1], "] Process p_count"));
        }
    }
    EXPECT_EQ(sim_->lines("echo $Now $delta")[0].rfind("# 15 ns ", 0), 0u);
    EXPECT_TRUE(contains(sim_->command("bd 7"), "# ** Error"));
    EXPECT_EQ(sim_->command("bd 1"), "bd 1\r\n> ");
    // Without the breakpoint a run for a time ends at the time.
    const std::string run = sim_->command("run 20 ns");
    EXPECT_FALSE(contains(run, "Stopped at"));
    EXPECT_EQ(sim_->lines("echo $Now $delta")[0].rfind("# 35 ns ", 0), 0u);
}

TEST_F(CorvaneProgramFixture, ShowListsTheScopesObjects)
{
    loadTop();
    // Long listings go on over CR LF "# " lines; the entries are what counts.
    auto entries = [&](const std::string& command) {
        std::string reply = sim_->command(command);
        std::string joined;
        const std::size_t first = reply.find("\r\n");
        reply = reply.substr(first + 2);
        std::size_t at;
        // Removes the four characters CR, LF, "#" and blank wherever a listing was wrapped, so an
        // entry cut in two becomes whole again. The echo line is dropped before; the "# " of the
        // first line stays and is part of the check below.
        while ((at = reply.find("\r\n# ")) != std::string::npos)
            reply.erase(at, 4);
        return reply;
    };
    const std::string top = entries("Show");
    for (const char* e : {"{Signal clk}", "{Signal count1}", "{Signal ticks}", "{Architecture u1}", "{Module u3}", "{Process p_check}"})
        EXPECT_TRUE(contains(top, e)) << e << " in " << top;
    EXPECT_EQ(top.rfind("# {{", 0), 0u);
    const std::string u1 = entries("Show {/top/u1 }");
    for (const char* e : {"{Architecture ..}", "{Generic width}", "{Signal count}", "{Process p_count}"})
        EXPECT_TRUE(contains(u1, e)) << e << " in " << u1;
    const std::string u3 = entries("Show {/top/u3 }");
    for (const char* e : {"{Net clk}", "{Register led}", "{Register ticks}", "{Generic LIMIT}"})
        EXPECT_TRUE(contains(u3, e)) << e << " in " << u3;
    // Nothing has stopped inside a scope yet and top has no parent, so ".." leads nowhere. After
    // the stop in the function the same command is valid and shows the calling process with its
    // variable.
    EXPECT_TRUE(contains(sim_->command("Show .."), "** Error"));
    EXPECT_TRUE(contains(sim_->command("Show {/top/none }"), "** Error"));
    sim_->command("bp " + kExamples + "/util_pkg.vhd 15");
    sim_->command("run -all");
    const std::string fn = entries("Show");
    EXPECT_TRUE(contains(fn, "{Variable v}"));
    EXPECT_TRUE(contains(fn, "{Variable r}"));
    EXPECT_TRUE(contains(entries("Show .."), "{Variable next_value}"));
}

TEST_F(CorvaneProgramFixture, FindInstancesExamineAndDescribe)
{
    loadTop();
    struct Find { const char* command; const char* line; };
    const Find finds[] = {
        {"find instances {*}", "# {/top (top)}"},
        {"find instances {/top/*}", "# {/top/u1 (counter)} {/top/u2 (counter)} {/top/u3 (blink)}"},
        {"find instances {/top/u2 }", "# {/top/u2 (counter)}"},
        {"find instances {/top/u9 }", "# No matches"},
        {"find blocks {/top/*}", "# No matches"},
    };
    for (const Find& f : finds) {
        SCOPED_TRACE(f.command);
        EXPECT_EQ(sim_->lines(f.command)[0], f.line);
    }
    sim_->command("run 30 ns");
    struct Value { const char* path; const char* value; const char* type; };
    // The clock rises at 5, 15 and 25 ns. ticks counts all three, while count starts at 15 ns and
    // has reached 2. width is 4 for u1, which fits the type 3 downto 0; count2 has eight bits.
    // Generics and process variables are reached by path like signals.
    const Value values[] = {
        {"/top/u1/count", "0010", "unsigned(3 downto 0)"},
        {"/top/count2", "00000010", "unsigned(7 downto 0)"},
        {"/top/ticks", "3", "integer"},
        {"/top/rst", "0", "std_logic"},
        {"/top/u3/ticks", "0000", "reg [3:0]"},
        {"/top/u1/width", "4", "natural"},
        {"/top/u1/p_count/next_value", "0010", "unsigned(3 downto 0)"},
    };
    for (const Value& v : values) {
        SCOPED_TRACE(v.path);
        EXPECT_EQ(sim_->lines(std::string("examine {") + v.path + " }")[0], std::string("# ") + v.value);
        EXPECT_EQ(sim_->lines(std::string("describe {") + v.path + " }")[0], std::string("# ") + v.type);
    }
    EXPECT_TRUE(contains(sim_->command("examine {/top/nothing }"), "** Error"));
    EXPECT_TRUE(contains(sim_->command("describe {/top/u1 }"), "# Instance /top/u1 of entity counter(rtl)"));
}

TEST_F(CorvaneProgramFixture, InterruptStopsAnEndlessRunAndIsIgnoredWhileIdle)
{
    loadTop();
    ::kill(sim_->pid(), SIGINT); // nothing runs: ignored
    // An interrupt kept for later would show up in this reply as an interrupted run.
    EXPECT_EQ(sim_->command("run 10 ns"), "run 10 ns\r\n> ");
    sim_->send("run -all");
    // The echo comes once the run has begun: a Ctrl+C from then on is the
    // run's (one before the command was read is spent on the idle program).
    std::string reply = sim_->readUntil("run -all\r\n");
    // The endless run prints nothing by itself, so at this point only the echo may have arrived.
    ASSERT_EQ("run -all\r\n", reply);
    ::kill(sim_->pid(), SIGINT);
    reply += sim_->readReply();
    EXPECT_EQ(reply.rfind("run -all\r\n", 0), 0u);
    EXPECT_TRUE(contains(reply, "# Run interrupted\r\n"));
    EXPECT_TRUE(contains(reply, "# Stopped at "));
    EXPECT_EQ(reply.substr(reply.size() - 2), "> ");
    // The run went on from where the first one stopped.
    const std::vector<std::string> now = sim_->lines("echo $Now $delta");
    ASSERT_EQ(1u, now.size());
    unsigned long long nanoseconds = 0;
    ASSERT_EQ(1, std::sscanf(now[0].c_str(), "# %llu ns", &nanoseconds)) << now[0];
    // How far the endless run got depends on the machine. Only the lower bound is certain, the 10
    // ns from the first run.
    EXPECT_LE(10u, nanoseconds) << now[0];
    // Unloads the design but not the program: the next command is still answered, with an error
    // because /top/clk no longer exists.
    EXPECT_EQ(sim_->command("quit -sim"), "quit -sim\r\n> ");
    EXPECT_TRUE(contains(sim_->command("examine {/top/clk }"), "** Error"));
}

TEST_F(CorvaneProgramFixture, DesignsThatEndSayWhyWithoutAStopLocation)
{
    ASSERT_FALSE(contains(sim_->command("mirv -work \"work\" \"" + kExamples + "/tb_blink.v\""), "** Error"));
    sim_->command("trel -noquib -t 1ns work.tb_blink");
    const std::string finished = sim_->command("run -all");
    EXPECT_TRUE(contains(finished, "# led is 1 at                  112\r\n")); // %t: 20 columns
    // The Verilog bench is reported as "finished". The process in once waits for ever after its
    // report, which leaves the run with nothing to do and is reported as "ended" below. Neither is
    // a stop at a source line.
    EXPECT_TRUE(contains(finished, "# Simulation finished at 112 ns."));
    EXPECT_FALSE(contains(finished, "Stopped at"));
    dir_.write("once.vhd", "entity once is end;\narchitecture a of once is\nbegin\n  process\n  begin\n"
                           "    wait for 7 ns;\n    report \"bye\";\n    wait;\n  end process;\nend;\n");
    sim_->command("dask -work work " + dir_.file("once.vhd"));
    sim_->command("trel work.once");
    const std::string ended = sim_->command("run -all");
    EXPECT_TRUE(contains(ended, "# ** Note: bye\r\n"));
    EXPECT_TRUE(contains(ended, "# Simulation ended at 7 ns: nothing more is scheduled."));
    EXPECT_FALSE(contains(ended, "Stopped at"));
}

TEST_F(CorvaneProgramFixture, VcdFilesHoldTheRecordedChanges)
{
    loadTop();
    sim_->command("vcd files {waves.vcd}");
    EXPECT_EQ(sim_->command("vcd add -file {waves.vcd} {/top/clk }"), "vcd add -file {waves.vcd} {/top/clk }\r\n> ");
    sim_->command("vcd flush {waves.vcd}");
    // Added after the file has already been flushed once, so both signals must still be declared
    // in one valid file. The refused signal that follows must leave no trace in it either.
    sim_->command("vcd add -file {waves.vcd} {/top/u1/count }");
    sim_->command("vcd flush {waves.vcd}");
    EXPECT_TRUE(contains(sim_->command("vcd add -file {waves.vcd} {/top/nosuch }"), "** Error"));
    sim_->command("run 30 ns");
    sim_->command("vcd flush {waves.vcd}");
    NHdl::support::SVcdCheck d = NHdl::support::checkVcd(NHdl::support::readText(dir_.file("waves.vcd")));
    ASSERT_TRUE(d.valid()) << d.fault;
    EXPECT_EQ(d.timescale, "1 ns");
    ASSERT_EQ(d.dump.variables.size(), 2u);
    const NHdl::SVcdVariable* clk = d.var("top", "clk");
    const NHdl::SVcdVariable* count = d.var("top/u1", "count");
    ASSERT_NE(clk, nullptr);
    ASSERT_NE(count, nullptr);
    struct Case { long long t; const char* clk; const char* count; };
    // count changes together with the rising clock at 15 and 25 ns and holds in between; the edge
    // at 5 ns leaves it at 0, so 10 ns still reads 0000.
    const Case cases[] = {{0, "0", "0000"}, {10, "0", "0000"}, {15, "1", "0001"}, {20, "0", "0001"}, {25, "1", "0010"}, {30, "0", "0010"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_EQ(NHdl::support::valueAt(*clk, c.t), c.clk);
        EXPECT_EQ(NHdl::support::valueAt(*count, c.t), c.count);
    }
    // Every signal into the default file.
    sim_->command("vcd add -r :*");
    sim_->command("run 10 ns");
    sim_->command("vcd flush");
    d = NHdl::support::checkVcd(NHdl::support::readText(dir_.file("dump.vcd")));
    ASSERT_TRUE(d.valid()) << d.fault;
    EXPECT_NE(d.var("top/u2", "count"), nullptr);
    EXPECT_NE(d.var("top/u3", "led"), nullptr);
    // Recording into this file began at 30 ns. By 40 ns the clock has risen four times, at 5, 15,
    // 25 and 35 ns, so ticks is 4, read here as 100 without leading zeros.
    EXPECT_EQ(NHdl::support::valueAt(*d.var("top", "ticks"), 40), "100");
}

// Designs written apart from the examples: an FSM over an enumeration with a
// three-level hierarchy and nested subprogram calls, a Verilog counter, a
// configuration of a design that ends by itself, a failing assertion.
class CorvaneProbeDesigns : public ::testing::Test {
protected:
    const std::string kDesigns = CSIM_DESIGNS;
    void SetUp() override
    {
        // Only the library is made here; each test compiles the designs it needs.
        sim_ = std::make_unique<Corvane>(dir_.path());
        sim_->command("pelk work");
        sim_->command("zund -c work work");
    }
    std::string compile(const std::string& file)
    {
        // The ending picks the compiler: probe_counter.v goes to mirv, while the last two
        // characters of a .vhd name are "hd" and lead to dask.
        const bool verilog = file.size() > 2 && file.compare(file.size() - 2, 2, ".v") == 0;
        return sim_->command(std::string(verilog ? "mirv" : "dask") + " -work \"work\" \"" + kDesigns + "/" + file + "\"");
    }
    NHdl::support::CScratchFolder dir_;
    std::unique_ptr<Corvane> sim_;
};

TEST_F(CorvaneProbeDesigns, CompileResults)
{
    struct Case {
        const char* file;
        std::vector<std::string> expected; // parts of the reply, in this order
    };
    const std::vector<Case> cases = {
        {"probe_fsm.vhd", {"# -- Compiling entity leaf", "# -- Compiling architecture tb of top"}},
        {"probe_counter.v", {"# -- Compiling module counter", "# -- Compiling module vtop"}},
        {"probe_ends.vhd", {"# -- Compiling configuration ends_cfg"}},
        {"probe_fail.vhd", {"# -- Compiling architecture beh of failer"}},
        {"probe_type_clash.vhd",
         {"(7): Type mismatch: \"b\" of type boolean cannot take an integer value.",
          "(9): Type mismatch: \"s\" of type integer cannot take a boolean value.",
          "dask failed: 2 errors in"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string reply = compile(c.file);
        std::size_t at = 0;
        for (const std::string& part : c.expected) {
            // Each search starts where the last part was found, so the parts must come in the
            // order listed.
            at = reply.find(part, at);
            ASSERT_NE(at, std::string::npos) << part << "\n" << reply;
        }
        // Of these files only the one with "clash" in its name may report errors; the rest must
        // compile without any.
        EXPECT_EQ(contains(reply, "** Error"), contains(c.file, "clash")) << reply;
    }
    EXPECT_FALSE(contains(sim_->command("yast -r -lib work"), "ENTITY types"));
}

TEST_F(CorvaneProbeDesigns, HierarchyThreeDeepAndNestedCalls)
{
    ASSERT_FALSE(contains(compile("probe_fsm.vhd"), "** Error"));
    ASSERT_TRUE(contains(sim_->command("trel -noquib -t 1ns work.top"), "# Loading work.leaf(rtl)"));
    struct Query {
        const char* command;
        const char* answer;
    };
    // The tree is walked one level at a time down to the leaf, which has no children. All of it is
    // asked before any run, so state still has its starting value idle. W is 6, which agrees with
    // the leaf's range 5 downto 0.
    const std::vector<Query> hierarchy = {
        {"find instances {*}", "# {/top (top)}"},
        {"find instances {/top/*}", "# {/top/u_mid (mid)}"},
        {"find instances {/top/u_mid/*}", "# {/top/u_mid/u_leaf (leaf)}"},
        {"find instances {/top/u_mid/u_leaf/*}", "# No matches"},
        {"examine {/top/state }", "# idle"},
        {"examine {/top/u_mid/u_leaf/W }", "# 6"},
        {"describe {/top/state }", "# state_t (idle, load, shift, done)"},
        {"describe {/top/u_mid/u_leaf/reg }", "# std_logic_vector(5 downto 0)"},
    };
    for (const Query& q : hierarchy)
        EXPECT_TRUE(contains(sim_->command(q.command), q.answer)) << q.command;

    const std::string file = kDesigns + "/probe_fsm.vhd";
    // A breakpoint that was set says nothing, so only the echo comes back and the list is empty.
    EXPECT_EQ(sim_->lines("bp " + file + " 85").size(), 0u);
    EXPECT_TRUE(contains(sim_->command("run -all"), "# Stopped at " + file + " line 85"));
    EXPECT_TRUE(contains(sim_->command("step"), " line 57"));
    EXPECT_TRUE(contains(sim_->command("step"), " line 51"));
    const std::vector<std::string> frames = sim_->lines("tb");
    ASSERT_GE(frames.size(), 3u);
    EXPECT_TRUE(contains(frames[0], file + " 51 [address ") && contains(frames[0], "] Function twice")) << frames[0];
    EXPECT_TRUE(contains(frames[1], "# called from " + file + " 57 ") && contains(frames[1], "Procedure bump")) << frames[1];
    EXPECT_TRUE(contains(frames[2], "# called from " + file + " 85 ") && contains(frames[2], "Process fsm")) << frames[2];
    // x is given without a path and is found in the function the program has stopped in.
    EXPECT_TRUE(contains(sim_->command("examine {x }"), "# 1"));
    EXPECT_TRUE(contains(sim_->command("step -out"), " line 58"));
    EXPECT_TRUE(contains(sim_->command("step -out"), " line 86"));
}

TEST_F(CorvaneProbeDesigns, EndingsOfTheRun)
{
    for (const char* f : {"probe_counter.v", "probe_ends.vhd", "probe_fail.vhd"})
        ASSERT_FALSE(contains(compile(f), "** Error")) << f;
    struct Case {
        const char* top;
        const char* loaded;
        const char* runReply;
        const char* time;
    };
    // The three runs end in different ways and must each name their own reason, with no stop
    // location. Loading the configuration names the entity and architecture it chooses. The 1
    // after 30 ns is the delta: that run ends one delta cycle into its last time.
    const std::vector<Case> cases = {
        {"work.vtop", "# Loading work.counter", "# Simulation finished at 107 ns.", "# 107 ns 0"},
        {"work.ends_cfg", "# Loading work.ends(beh)", "# Simulation ended at 30 ns: nothing more is scheduled.", "# 30 ns 1"},
        {"work.failer", "# Loading work.failer(beh)", "# ** Failure: n reached five", "# 21 ns 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.top);
        ASSERT_TRUE(contains(sim_->command(std::string("trel -noquib -t 1ns ") + c.top), c.loaded));
        const std::string reply = sim_->command("run -all");
        EXPECT_TRUE(contains(reply, c.runReply)) << reply;
        EXPECT_FALSE(contains(reply, "# Stopped at ")) << reply;
        EXPECT_TRUE(contains(sim_->command("echo $Now $delta"), c.time));
        // Unloads the design before the next one is loaded into the same program.
        sim_->command("quit -sim");
    }
}

} // namespace

// Arrays through the program's replies: examine prints them on one line,
// describe names the array type, VCD files leave them out with a note.
TEST_F(CorvaneProbeDesigns, ArraysThroughExamineDescribeAndVcd)
{
    ASSERT_FALSE(contains(compile("array_mem.vhd"), "** Error"));
    ASSERT_TRUE(contains(sim_->command("trel -noquib -t 1ns work.array_mem"), "# Loading work.array_mem(sim)"));
    sim_->command("run 30 ns");
    struct Query {
        const char* command;
        const char* line; // the whole first reply line
    };
    // Elements come in index order, in braces and separated by blanks: tab has the range 0 to 2
    // and prints three integers. states shows enumeration names, and picked prints as one plain
    // vector.
    const Query queries[] = {
        {"examine {/array_mem/mem }", "# {00010000 10010001 00010010 10101011}"},
        {"examine {/array_mem/tab }", "# {7 8 1}"},
        {"examine {/array_mem/states }", "# {idle busy}"},
        {"examine {/array_mem/picked }", "# 00000011"},
        {"describe {/array_mem/tab }", "# int_table(0 to 2)"},
    };
    for (const Query& q : queries) {
        const std::vector<std::string> lines = sim_->lines(q.command);
        ASSERT_FALSE(lines.empty()) << q.command;
        EXPECT_EQ(lines[0], q.line) << q.command;
    }
    sim_->command("vcd files {a.vcd}");
    const std::string refused = sim_->command("vcd add -file {a.vcd} {/array_mem/mem }");
    EXPECT_TRUE(contains(refused, "Arrays are not recorded in VCD files")) << refused;
    // The refusal concerns the array alone; the same file still accepts an ordinary vector.
    EXPECT_FALSE(contains(sim_->command("vcd add -file {a.vcd} {/array_mem/picked }"), "** Error"));
}
