// The VCD recorder, read back with a strict reader.
#include "tests/support/ScratchFolder.h"
#include "tests/support/VcdCheck.h"

#include "substitutes/hdlmodel/Library.h"
#include "substitutes/hdlmodel/Simulation.h"
#include "substitutes/hdlmodel/Vcd.h"

#include <gtest/gtest.h>

using namespace hdlmodel;

namespace {

// Runs the example design, traces chosen objects into VCD files and reads these back to compare
// values at given times. The fixture compiles the sources into a scratch library and loads the top
// unit anew for each test. From there a test names what to trace, runs to an absolute time,
// flushes and parses the file; the long run also reads one file before its first flush. Later
// tests add an object after part of the run, which must not cost the changes recorded so far.
class HdlVcdFixture : public ::testing::Test {
protected:
    // A fatal failure here keeps gtest from running the test body, so the tests can use sim_
    // without a null check.
    void SetUp() override
    {
        dir_.write("std-libraries.ini", "[Library]\nieee = $CORVANE/ieee\n");
        std::string error;
        Library::create(dir_.file("work"), &error);
        map_ = std::make_unique<LibraryMap>(dir_.path(), dir_.file("std-libraries.ini"));
        for (const char* f : {"util_pkg.vhd", "counter.vhd", "blink.v", "top.vhd"}) {
            const std::string path = std::string(CSIM_EXAMPLES) + "/" + f;
            ASSERT_TRUE(compileFile(*map_, "work", path, languageOfPath(path)).ok);
        }
        std::vector<Diagnostic> errors;
        LoadOptions o;
        o.top = "top";
        o.resolution = kNs; // the times below count in ns, below the 1 ps precision of blink.v
        sim_ = Simulation::load(*map_, o, errors);
        ASSERT_TRUE(sim_);
    }

    // Declared first and so destroyed last: the simulation goes before the map, and the map before
    // the folder that holds the files.
    NHdl::support::CScratchFolder dir_;
    std::unique_ptr<LibraryMap> map_;
    std::unique_ptr<Simulation> sim_;
};

TEST_F(HdlVcdFixture, RecordsChosenSignalsAtTheirTimes)
{
    const std::string file = dir_.file("w.vcd");
    std::string error;
    ASSERT_TRUE(sim_->traceObject(file, "/top/clk", &error)) << error;
    ASSERT_TRUE(sim_->traceObject(file, "/top/u1/count", &error)) << error;
    EXPECT_FALSE(sim_->traceObject(file, "/top/nothing", &error));
    sim_->run(40 * kNs);
    ASSERT_TRUE(sim_->vcd().flush(file, sim_->now(), &error)) << error;
    const NHdl::support::SVcdCheck d = NHdl::support::checkVcd(NHdl::support::readText(file));
    ASSERT_TRUE(d.valid()) << d.fault;
    EXPECT_TRUE(d.hasDate);
    EXPECT_TRUE(d.hasVersion);
    EXPECT_EQ(d.timescale, "1 ns");
    const NHdl::SVcdVariable* clk = d.var("top", "clk");
    const NHdl::SVcdVariable* count = d.var("top/u1", "count");
    ASSERT_NE(clk, nullptr);
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(clk->width, 1);
    EXPECT_EQ(count->width, 4);
    struct Case { long long t; const char* clk; const char* count; };
    // clk has a period of 10 ns and rises at 5, 15, 25 and 35. count is still 0 after the rise at
    // 5 and goes up by one at each later rise shown. clk falls at 40, so that row shows that
    // changes at the end time of the run are recorded too.
    const Case cases[] = {{0, "0", "0000"}, {4, "0", "0000"}, {5, "1", "0000"}, {10, "0", "0000"},
                          {15, "1", "0001"}, {25, "1", "0010"}, {35, "1", "0011"}, {40, "0", "0011"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_EQ(NHdl::support::valueAt(*clk, c.t), c.clk);
        EXPECT_EQ(NHdl::support::valueAt(*count, c.t), c.count);
    }
}

TEST_F(HdlVcdFixture, AppendsAfterAFlushAndRewritesWhenSignalsAreAdded)
{
    const std::string file = dir_.file("w.vcd");
    std::string error;
    ASSERT_TRUE(sim_->traceObject(file, "/top/clk", &error));
    sim_->run(20 * kNs);
    ASSERT_TRUE(sim_->vcd().flush(file, sim_->now(), &error));
    // run takes the time to stop at, not a duration: after the run to 20 ns this call adds 10 ns
    // and ends at 30.
    sim_->run(30 * kNs);
    ASSERT_TRUE(sim_->vcd().flush(file, sim_->now(), &error));
    NHdl::support::SVcdCheck d = NHdl::support::checkVcd(NHdl::support::readText(file));
    ASSERT_TRUE(d.valid()) << d.fault;
    EXPECT_EQ(NHdl::support::valueAt(*d.var("top", "clk"), 25), "1");
    EXPECT_EQ(NHdl::support::valueAt(*d.var("top", "clk"), 30), "0");
    // A signal added later: x until it was added, then its values.
    ASSERT_TRUE(sim_->traceObject(file, "/top/ticks", &error));
    sim_->run(40 * kNs);
    ASSERT_TRUE(sim_->vcd().flush(file, sim_->now(), &error));
    d = NHdl::support::checkVcd(NHdl::support::readText(file));
    ASSERT_TRUE(d.valid()) << d.fault;
    const NHdl::SVcdVariable* ticks = d.var("top", "ticks");
    ASSERT_NE(ticks, nullptr);
    EXPECT_EQ(ticks->type, "integer");
    // ticks was added at 30 ns, so 10 ns lies before its first known value and reads x. The
    // integer comes back without leading zeros, unlike count with its four digits.
    EXPECT_EQ(NHdl::support::valueAt(*ticks, 10), "x");
    EXPECT_EQ(NHdl::support::valueAt(*ticks, 30), "11");  // 3
    EXPECT_EQ(NHdl::support::valueAt(*ticks, 35), "100"); // 4
    // This change was recorded before ticks was added, so it shows that the rewritten file kept
    // the older changes.
    EXPECT_EQ(NHdl::support::valueAt(*d.var("top", "clk"), 25), "1");
}

// A long run goes to the file as it grows, not all at its end; a signal
// added afterwards rewrites the file with every change kept. The same run
// flushed every microsecond (never written otherwise) holds the same.
TEST_F(HdlVcdFixture, ALongRunIsWrittenAsItGoesAndKeptWhole)
{
    const std::string longFile = dir_.file("long.vcd");
    const std::string stepFile = dir_.file("steps.vcd");
    std::string error;
    for (const std::string& f : {longFile, stepFile}) {
        ASSERT_TRUE(sim_->traceObject(f, "/top/clk", &error));
        ASSERT_TRUE(sim_->traceObject(f, "/top/u1/count", &error));
    }
    // Both files follow the same run, but just stepFile is flushed, once per microsecond; longFile
    // grows by what the recorder writes on its own.
    for (Time t = kUs; t <= 100 * kUs; t += kUs) {
        sim_->run(t);
        ASSERT_TRUE(sim_->vcd().flush(stepFile, sim_->now(), &error)) << error;
    }
    EXPECT_GT(NHdl::support::readText(longFile).size(), 100000u); // before its first flush
    const NHdl::support::SVcdCheck partial = NHdl::support::checkVcd(NHdl::support::readText(longFile));
    EXPECT_TRUE(partial.valid()) << partial.fault;
    for (const std::string& f : {longFile, stepFile})
        ASSERT_TRUE(sim_->traceObject(f, "/top/ticks", &error));
    sim_->run(100 * kUs + 20 * kNs);
    ASSERT_TRUE(sim_->vcd().flushAll(sim_->now(), &error)) << error;
    const NHdl::support::SVcdCheck whole = NHdl::support::checkVcd(NHdl::support::readText(longFile));
    const NHdl::support::SVcdCheck steps = NHdl::support::checkVcd(NHdl::support::readText(stepFile));
    ASSERT_TRUE(whole.valid()) << whole.fault;
    ASSERT_TRUE(steps.valid()) << steps.fault;
    // clk changes twice in 10 ns, which makes 20000 changes in 100 us even before those of count
    // are added in.
    EXPECT_GT(whole.changes, 20000);
    for (const auto& v : {std::make_pair("top", "clk"), std::make_pair("top/u1", "count"), std::make_pair("top", "ticks")}) {
        const NHdl::SVcdVariable* a = whole.var(v.first, v.second);
        const NHdl::SVcdVariable* b = steps.var(v.first, v.second);
        ASSERT_TRUE(a && b) << v.second;
        // Fatal, since the loop below indexes both lists with the same k.
        ASSERT_EQ(a->changes.size(), b->changes.size()) << v.second;
        for (std::size_t k = 0; k < a->changes.size(); ++k) {
            EXPECT_EQ(a->changes[k].time, b->changes[k].time) << v.second << " " << k;
            EXPECT_EQ(a->changes[k].value, b->changes[k].value) << v.second << " " << k;
        }
    }
    const NHdl::SVcdVariable& clk = *whole.var("top", "clk");
    // clk is high in the second half of its period: 50003 is 3 ns into one and reads 0, 99996 is 6
    // ns in and reads 1. 99999 is just before the 100 us at which ticks was added.
    EXPECT_EQ(NHdl::support::valueAt(clk, 50003), "0");
    EXPECT_EQ(NHdl::support::valueAt(clk, 99996), "1");
    EXPECT_EQ(NHdl::support::valueAt(*whole.var("top", "ticks"), 99999), "x");
}

TEST_F(HdlVcdFixture, WholeDesignSharesCodesOfConnectedPorts)
{
    const std::string file = dir_.file("all.vcd");
    std::string error;
    EXPECT_GT(sim_->traceScope(file, "", true, &error), 10);
    sim_->run(20 * kNs);
    ASSERT_TRUE(sim_->vcd().flushAll(sim_->now(), &error));
    const NHdl::support::SVcdCheck d = NHdl::support::checkVcd(NHdl::support::readText(file));
    ASSERT_TRUE(d.valid()) << d.fault;
    const NHdl::SVcdVariable* top = d.var("top", "clk");
    const NHdl::SVcdVariable* inner = d.var("top/u1", "clk");
    const NHdl::SVcdVariable* verilog = d.var("top/u3", "ticks");
    ASSERT_NE(top, nullptr);
    ASSERT_NE(inner, nullptr);
    ASSERT_NE(verilog, nullptr);
    // A port and the signal connected to it share one code in the file, so a change written once
    // shows under both names. VCD allows several names for one code.
    EXPECT_EQ(top->id, inner->id);
    EXPECT_EQ(verilog->width, 4);
}

} // namespace
