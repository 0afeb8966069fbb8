// The host's break ends an endless run of back end A on the stand-in
// simulator: Ctrl+C in the simulator's window, which Wine without a
// display does not have.
#include "CorvaneSimFixture.h"

namespace NHdl {
namespace {

// A break pressed before the program has taken the run in hand is ignored
// by it, as a console program ignores Ctrl+C while it reads a command. The
// host's break therefore comes again on every turn of the message loop
// until the run is over.
struct SRepeatedBreak {
    CCorvaneProcess* process;
    const bool* over;
    int* breaks;
    bool* busyInside;

    void operator()() const
    {
        if (*over)
            return;
        *busyInside = process->isBusy(false);
        if (process->breakRun())
            ++*breaks;
        kvr::MessageLoop::post(*this);
    }
};

TEST_F(CorvaneSimTest, BreakRunEndsAnEndlessRun)
{
    load();
    int breaks = 0;
    bool busyInside = false;
    bool over = false;
    kvr::MessageLoop::post(SRepeatedBreak{process_.get(), &over, &breaks, &busyInside});

    // The clock never stops: only the break ends this run.
    const std::size_t repliesBefore = accessor_.log->replies.size();
    ASSERT_TRUE(process_->run());
    over = true;

    EXPECT_TRUE(busyInside);
    EXPECT_GE(breaks, 1);
    EXPECT_FALSE(process_->isBusy(false));
    // The run's own reply (logged as it came, in pieces) is the program's
    // report of the break; the break may land before simulated time has
    // moved at all.
    ASSERT_GT(accessor_.log->replies.size(), repliesBefore);
    std::string run;
    for (std::size_t i = repliesBefore; i < accessor_.log->replies.size(); ++i)
        run += accessor_.log->replies[i];
    EXPECT_NE(std::string::npos, run.find("# Run interrupted"));
    EXPECT_TRUE(process_->getCurrentTime().valid);
    // The program answers again after the break.
    EXPECT_TRUE(process_->getObjectValue(path("clk")).valid);
    EXPECT_TRUE(process_->stopSimulation());
    EXPECT_TRUE(process_->exit());
    kvr::MessageLoop::clear();
}

} // namespace
} // namespace NHdl
