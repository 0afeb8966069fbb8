// How trelhost's session goes on: every state with every event, and the
// exit code each end gives.

#include "apps/trelhost/HostRunState.h"

#include <gtest/gtest.h>

#include <string>

namespace NHdl {
namespace {

using S = EHostRun;
using E = EHostRunEvent;

TEST(HostRunState, AStrongerEndOverridesAWeakerOneNeverTheOtherWay)
{
    const S states[] = {S::Reading, S::Quit, S::Interrupted, S::Signalled, S::Forcing, S::Leaving};
    const E events[] = {E::QuitCommand, E::ScriptInterrupted, E::EndSignal, E::SimulatorDoesNotAnswer,
                        E::SimulatorEnded};
    // The next state, row by state, column by event.
    const S expected[6][5] = {
        //            quit        Ctrl+C in a script  signal        no answer     ended
        /* Reading */ {S::Quit, S::Interrupted, S::Signalled, S::Forcing, S::Reading},
        /* Quit */ {S::Quit, S::Interrupted, S::Signalled, S::Forcing, S::Quit},
        /* Interrupted */ {S::Interrupted, S::Interrupted, S::Signalled, S::Forcing, S::Interrupted},
        /* Signalled */ {S::Signalled, S::Signalled, S::Signalled, S::Forcing, S::Signalled},
        /* Forcing */ {S::Forcing, S::Forcing, S::Forcing, S::Forcing, S::Leaving},
        /* Leaving */ {S::Leaving, S::Leaving, S::Leaving, S::Leaving, S::Leaving},
    };
    for (int s = 0; s < 6; ++s) {
        EXPECT_EQ(CHostRunState::goesOn(states[s]), s == 0) << CHostRunState::name(states[s]);
        for (int e = 0; e < 5; ++e) {
            const S got = CHostRunState::after(states[s], events[e]);
            EXPECT_EQ(got, expected[s][e]) << CHostRunState::name(states[s]) << " + event " << e << " gave "
                                           << CHostRunState::name(got);
        }
    }
}

TEST(HostRunState, EachEndGivesItsExitCode)
{
    struct SCase {
        S state;
        int failures;
        int expected;
    };
    const SCase cases[] = {
        {S::Reading, 0, 0}, {S::Reading, 2, 1},     {S::Quit, 0, 0},       {S::Quit, 1, 1},
        {S::Interrupted, 0, 130}, {S::Signalled, 0, 143}, {S::Forcing, 3, 77}, {S::Leaving, 0, 77},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(CHostRunState::exitCode(c.state, c.failures, 15, 77), c.expected) << CHostRunState::name(c.state);
}

} // namespace
} // namespace NHdl
