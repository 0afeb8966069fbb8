// Recording signals into VCD files against the scripted peer.

#include "CorvaneProcessFixture.h"

#include <filesystem>
#include <fstream>

namespace NHdl {
namespace {

using Files = std::set<std::string>;

// A request opens a new file only when it brings a signal not yet traced. The mark is moved before
// each step, so every comparison sees just the commands of that step.
TEST_F(CorvaneProcessTest, OneFilePerRequestThatAddsSignals)
{
    CCorvaneProcess& process = launch("");
    std::size_t mark = start(process);
    const std::string base = peer().folder() + "/wave.vcd";
    const std::string second = peer().folder() + "/wave_1.vcd";
    EXPECT_FALSE(process.isTracing());

    // Two spellings of a path are accepted, and both are sent with slashes: top/clk becomes
    // /top/clk and :top:rst becomes /top/rst. Each signal is added and flushed by its own pair of
    // commands.
    EXPECT_EQ(Files({base}), process.traceSignals({"top/clk", ":top:rst"}, base));
    EXPECT_EQ("vcd files {" + base + "}\n"
              "vcd add -file {" + base + "} {/top/clk }\n"
              "vcd flush {" + base + "}\n"
              "vcd add -file {" + base + "} {/top/rst }\n"
              "vcd flush {" + base + "}\n",
              peer().transcriptSince(mark));
    EXPECT_TRUE(process.isTracing());

    // Signals traced already send nothing and open no file.
    mark = peer().transcript().size();
    EXPECT_EQ(Files({base}), process.traceSignals({"top/clk"}, base));
    EXPECT_EQ("", peer().transcriptSince(mark));

    // The next request with a new signal gets the file numbered 1.
    EXPECT_EQ(Files({base, second}), process.traceSignals({"top/clk", "top/q"}, base));
    // Only top/q is sent, although top/clk was asked for again; it stays in the first file.
    EXPECT_EQ("vcd files {" + second + "}\n"
              "vcd add -file {" + second + "} {/top/q }\n"
              "vcd flush {" + second + "}\n",
              peer().transcriptSince(mark));

    // Every time reading is followed by a flush of every file.
    mark = peer().transcript().size();
    ASSERT_TRUE(process.run());
    EXPECT_EQ("run -all\necho $Now $delta\nvcd flush {" + base + "}\nvcd flush {" + second + "}\n",
              peer().transcriptSince(mark));
}

TEST_F(CorvaneProcessTest, ARefusedSignalIsNamedAndDoesNotCount)
{
    CCorvaneProcess& process =
        launch("match ^vcd add .*nope.*\n  echo\n  print # ** Error: (vcd) No signal named \"/nope\".\\n\nend\n");
    start(process);
    const std::string base = peer().folder() + "/wave.vcd";
    process.traceSignals({"/top/clk", "/nope"}, base);
    EXPECT_EQ(std::vector<std::string>({"# ** Error: (vcd) No signal named \"/nope\"."}), output().texts("error"));
    // Not traced: asked again, it is asked of the program again; the signal
    // it took is not.
    const std::size_t mark = peer().transcript().size();
    process.traceSignals({"/top/clk", "/nope"}, base);
    const std::string sent = peer().transcriptSince(mark);
    EXPECT_NE(std::string::npos, sent.find("vcd add -file {")) << sent;
    EXPECT_NE(std::string::npos, sent.find("{/nope }")) << sent;
    EXPECT_EQ(std::string::npos, sent.find("clk")) << sent;
    EXPECT_EQ(2u, output().texts("error").size());
}

// Stopping has to clear both the traced signals and the file numbering. Two files are opened
// first, so that a leftover counter would show up as a numbered name in the last request.
TEST_F(CorvaneProcessTest, StoppingForgetsTheRecordings)
{
    CCorvaneProcess& process = launch("");
    start(process);
    const std::string base = peer().folder() + "/wave.vcd";
    process.traceSignals({"top/clk"}, base);
    process.traceSignals({"top/q"}, base);
    ASSERT_TRUE(process.stopSimulation());
    EXPECT_FALSE(process.isTracing());

    // Without traced signals the time reading goes alone.
    std::size_t mark = peer().transcript().size();
    ASSERT_TRUE(process.run());
    EXPECT_EQ("run -all\necho $Now $delta\n", peer().transcriptSince(mark));

    // And the next request starts again with the base name.
    mark = peer().transcript().size();
    // top/q was traced before the stop; that it is sent again proves the old set of signals is
    // gone.
    EXPECT_EQ(Files({base}), process.traceSignals({"top/q"}, base));
    EXPECT_EQ(0u, peer().transcriptSince(mark).find("vcd files {" + base + "}\n"));
}

// Numbered files of an earlier session would otherwise look like recordings of this one.
TEST_F(CorvaneProcessTest, FirstRequestRemovesOldNumberedFiles)
{
    CCorvaneProcess& process = launch("");
    start(process);
    const std::string base = peer().folder() + "/wave.vcd";
    // Two numbered files are laid out to show that the removal goes on past the first.
    for (const char* name : {"/wave_1.vcd", "/wave_2.vcd", "/wave.vcd"})
        std::ofstream(peer().folder() + name) << "old";

    process.traceSignals({"top/clk"}, base);

    EXPECT_FALSE(std::filesystem::exists(peer().folder() + "/wave_1.vcd"));
    EXPECT_FALSE(std::filesystem::exists(peer().folder() + "/wave_2.vcd"));
    // The file with the base name is not removed along with the numbered ones.
    EXPECT_TRUE(std::filesystem::exists(base));
}

TEST_F(CorvaneProcessTest, UnsentCommandsDoNotCountAsTraced)
{
    // Not started: nothing can be sent, so nothing is traced and no file is
    // named; once it runs, the same request is sent whole.
    CCorvaneProcess& process = launch("");
    const std::string base = peer().folder() + "/wave.vcd";
    EXPECT_EQ(Files(), process.traceSignals({"top/clk"}, base));
    EXPECT_FALSE(process.isTracing());
    EXPECT_TRUE(log().commands.empty());
    const std::size_t mark = start(process);
    EXPECT_EQ(Files({base}), process.traceSignals({"top/clk"}, base));
    EXPECT_TRUE(process.isTracing());
    EXPECT_NE(std::string::npos, peer().transcriptSince(mark).find("vcd add -file {" + base + "} {/top/clk }"))
        << peer().transcriptSince(mark);
}

// Here a wildcard covers all signals and the flushes name no file, unlike traceSignals. Two short
// runs lie between the flushes, and the time is read last, since the runs have moved it.
TEST_F(CorvaneProcessTest, TraceAllSignals)
{
    CCorvaneProcess& process = launch("");
    const std::size_t mark = start(process);
    EXPECT_TRUE(process.traceAllSignals());
    EXPECT_EQ("vcd add -r :*\nvcd flush\nrun -next\nrun -next\nvcd flush\necho $Now $delta\n",
              peer().transcriptSince(mark));
}

} // namespace
} // namespace NHdl
