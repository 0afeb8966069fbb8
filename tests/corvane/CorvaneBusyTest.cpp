// While a reply is awaited, host work items run inside the wait: every
// command-sending operation is refused there, and breakRun ends the run.

#include "CorvaneProcessFixture.h"
#include "FakeHdlFile.h"

#include "host/MessageLoop.h"

#include <boost/make_shared.hpp>

#include <functional>

namespace NHdl {
namespace {

using Lines = std::vector<std::string>;

// The interrupt itself prints nothing, so a break that comes more than once
// leaves no stray output behind.
const char* const kEndlessRun =
    "interrupt\n"
    "end\n"
    "on run -all\n"
    "  echo\n"
    "  waitint\n"
    "  print # Stopped at /h/tb.vhd line 17\\n\n"
    "end\n"
    "on echo $Now $delta\n"
    "  echo\n"
    "  print # 5 us 0\\n\n"
    "end\n";

TEST_F(CorvaneProcessTest, BusyRefusalsAndBreakDuringARun)
{
    CCorvaneProcess& process = launch(kEndlessRun);
    const std::size_t mark = start(process);
    const std::size_t logged = log().commands.size();

    struct SSeen {
        bool ran = false;
        bool busy = false;
        std::vector<bool> refused;
        std::size_t busyNotices = 0;
        bool broke = false;
    } seen;
    boost::shared_ptr<test::CFakeHdlFile> file = boost::make_shared<test::CFakeHdlFile>("/h/a.vhd", "work");
    file->with("HDL File Language", "VHDL");

    kvr::MessageLoop::post([&]() {
        seen.ran = true;
        const std::size_t before = output().texts("blue").size();
        seen.busy = process.isBusy(true) && process.isBusy(true);
        seen.busyNotices = output().texts("blue").size() - before;
        SFileLine place;
        place.file = "/h/tb.vhd";
        place.line = 3;
        seen.refused = {
            !process.run(),
            !process.runFor("10 ns"),
            !process.stepInto(),
            !process.stopSimulation(),
            !process.setBreakpoint(place).valid,
            !process.deleteBreakpoint(1),
            process.getCurrentScopeObjects().empty(),
            process.getChildScopes("").empty(),
            !process.getObjectValue("/top/n").valid,
            process.getCallStack().empty(),
            !process.createLibrary("lib"),
            process.getLibraryMappings()->empty(),
            process.compileFile(file) == 0,
            process.getWorkingDirectory().empty(),
            !process.instanceExists("/top"),
        };
        process.setMessagePumpSuspended(false);
    });
    // A break that reaches the program before it has read "run -all" is
    // spent on the wait for the command, so it comes again on every turn
    // of the loop until the run is over.
    bool over = false;
    std::function<void()> repeatBreak = [&]() {
        if (over)
            return;
        seen.broke = process.breakRun() || seen.broke;
        kvr::MessageLoop::post(repeatBreak);
    };
    kvr::MessageLoop::post(repeatBreak);

    EXPECT_TRUE(process.run());
    over = true;

    ASSERT_TRUE(seen.ran);
    EXPECT_TRUE(seen.busy);
    EXPECT_EQ(2u, seen.busyNotices);
    EXPECT_EQ(Lines({"Simulator busy", "Simulator busy"}), output().texts("blue"));
    EXPECT_EQ(std::vector<bool>(seen.refused.size(), true), seen.refused);
    EXPECT_TRUE(seen.broke);
    // Only the run and its time reading reached the program and the log.
    EXPECT_EQ("run -all\necho $Now $delta\n", peer().transcriptSince(mark));
    EXPECT_EQ(Lines({"run -all", "echo $Now $delta"}),
              Lines(log().commands.begin() + static_cast<std::ptrdiff_t>(logged), log().commands.end()));
    // The interrupted run's reply is read as usual.
    EXPECT_TRUE(process.getStopLocation().valid);
    EXPECT_EQ(17, process.getStopLocation().line);
    EXPECT_EQ("5", process.getCurrentTime().time);
    EXPECT_FALSE(process.isBusy(true));
    EXPECT_TRUE(output().texts("error").empty());
    kvr::MessageLoop::clear();
}

} // namespace
} // namespace NHdl
