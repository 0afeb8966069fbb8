// trel-dap's session state: for every state and every request the reply
// (answered, refused with its reason, kept until the call is back) and the
// state it leads to; and where the work's outcomes lead.

#include "apps/dap/DapSessionState.h"

#include "CaseName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace NHdl {
namespace {

using S = EDapState;
using R = EDapRequest;

// One expected step: 'A' answered, 'R' refused, 'D' kept; the next state;
// a part of the refusal.
struct SExpect {
    // The test turns the step's reply into the same letters: Answer is 'A', Refuse is 'R' and any
    // other value is 'D'.
    char reply;
    S next;
    // Looked at only when reply is 'R', and searched for inside the real refusal, so a row gives
    // just the telling words, such as "launched already".
    const char* refusal = "";
};

SExpect A(S next) { return {'A', next}; }
// A refusal must leave the state as it was, so pass the state of the column the entry stands in;
// nothing here checks that it matches.
SExpect Rf(S same, const char* why) { return {'R', same, why}; }
// Needs no argument because requests are kept only in the Running column, and keeping one leaves
// the session Running.
SExpect D() { return {'D', S::Running}; }

// The index ties a state to its column: entry i of each row's expect is checked against
// kStates[i]. A state added here needs an entry at the same place in every row; a wrong length is
// caught by the test, a wrong order only by failing expectations.
const S kStates[] = {S::NotLaunched, S::Configuring, S::Running, S::Stopped, S::Ended, S::Disconnected};

struct SRow {
    const char* name;
    R request;
    // In the order of kStates.
    std::vector<SExpect> expect;
    // GoogleTest finds this by argument lookup and shows the row's name instead of its raw bytes.
    friend void PrintTo(const SRow& r, std::ostream* os) { *os << r.name; }
};

// These follow the state: kFirst is expected in NotLaunched, kNone in Configuring or Ended, kOver
// in Disconnected.
const char kFirst[] = "launch first";
const char kNone[] = "no simulation is loaded";
const char kOver[] = "the session is over";

class DapSessionStep : public testing::TestWithParam<SRow> {};

TEST_P(DapSessionStep, GivesTheReplyAndTheNextStateInEveryState)
{
    const SRow& row = GetParam();
    // Must come before the loop, which runs to the row's length: a row with seven entries would
    // read past the end of kStates.
    ASSERT_EQ(row.expect.size(), sizeof kStates / sizeof kStates[0]);
    for (std::size_t i = 0; i < row.expect.size(); ++i) {
        // The state goes in as an argument and the next one comes back in the result, so no entry
        // depends on the one before it.
        const SDapStep step = CDapSessionState::step(kStates[i], row.request);
        const SExpect& e = row.expect[i];
        const char reply = step.reply == EDapReply::Answer ? 'A' : step.reply == EDapReply::Refuse ? 'R' : 'D';
        const std::string where = std::string(row.name) + " when " + CDapSessionState::name(kStates[i]);
        EXPECT_EQ(reply, e.reply) << where;
        EXPECT_EQ(step.next, e.next) << where << ": goes to " << CDapSessionState::name(step.next);
        if (e.reply == 'R') {
            // Building a std::string from a null pointer is undefined, so a missing refusal ends
            // this row's test here.
            ASSERT_NE(step.refusal, nullptr) << where;
            EXPECT_NE(std::string(step.refusal).find(e.refusal), std::string::npos) << where << ": " << step.refusal;
        }
    }
}

// Read along the columns, a usual session is launch (NotLaunched to Configuring),
// configurationDone (to Running), a stop reported as an outcome, then continue (Stopped to
// Running). While Running, only threads and pause are answered at once. Names pass through
// caseName because GoogleTest allows no blanks in them, and "console finish" has one.
INSTANTIATE_TEST_SUITE_P(
    Requests, DapSessionStep,
    testing::Values(
        //                                  NotLaunched          Configuring                 Running  Stopped               Ended                        Disconnected
        SRow{"initialize", R::Initialize, {A(S::NotLaunched), A(S::Configuring), D(), A(S::Stopped), A(S::Ended), Rf(S::Disconnected, kOver)}},
        SRow{"launch", R::Launch, {A(S::Configuring), Rf(S::Configuring, "launched already"), D(), Rf(S::Stopped, "launched already"), Rf(S::Ended, "launched already"), Rf(S::Disconnected, kOver)}},
        SRow{"setBreakpoints", R::SetBreakpoints, {Rf(S::NotLaunched, kFirst), A(S::Configuring), D(), A(S::Stopped), A(S::Ended), Rf(S::Disconnected, kOver)}},
        SRow{"setExceptionBreakpoints", R::SetExceptionBreakpoints, {A(S::NotLaunched), A(S::Configuring), D(), A(S::Stopped), A(S::Ended), Rf(S::Disconnected, kOver)}},
        SRow{"configurationDone", R::ConfigurationDone, {Rf(S::NotLaunched, kFirst), A(S::Running), D(), Rf(S::Stopped, "done already"), Rf(S::Ended, "has ended"), Rf(S::Disconnected, kOver)}},
        SRow{"threads", R::Threads, {A(S::NotLaunched), A(S::Configuring), A(S::Running), A(S::Stopped), A(S::Ended), Rf(S::Disconnected, kOver)}},
        SRow{"stackTrace", R::StackTrace, {Rf(S::NotLaunched, kFirst), Rf(S::Configuring, kNone), D(), A(S::Stopped), Rf(S::Ended, kNone), Rf(S::Disconnected, kOver)}},
        SRow{"scopes", R::Scopes, {Rf(S::NotLaunched, kFirst), Rf(S::Configuring, kNone), D(), A(S::Stopped), Rf(S::Ended, kNone), Rf(S::Disconnected, kOver)}},
        SRow{"variables", R::Variables, {Rf(S::NotLaunched, kFirst), Rf(S::Configuring, kNone), D(), A(S::Stopped), Rf(S::Ended, kNone), Rf(S::Disconnected, kOver)}},
        SRow{"evaluate a value", R::Evaluate, {Rf(S::NotLaunched, kFirst), Rf(S::Configuring, kNone), D(), A(S::Stopped), Rf(S::Ended, kNone), Rf(S::Disconnected, kOver)}},
        SRow{"console question", R::ConsoleQuestion, {A(S::NotLaunched), A(S::Configuring), D(), A(S::Stopped), A(S::Ended), Rf(S::Disconnected, kOver)}},
        SRow{"continue", R::Continue, {Rf(S::NotLaunched, kFirst), Rf(S::Configuring, kNone), D(), A(S::Running), Rf(S::Ended, kNone), Rf(S::Disconnected, kOver)}},
        SRow{"step", R::Step, {Rf(S::NotLaunched, kFirst), Rf(S::Configuring, kNone), D(), A(S::Running), Rf(S::Ended, kNone), Rf(S::Disconnected, kOver)}},
        SRow{"console finish", R::ConsoleFinish, {Rf(S::NotLaunched, kFirst), Rf(S::Configuring, kNone), D(), A(S::Ended), Rf(S::Ended, kNone), Rf(S::Disconnected, kOver)}},
        SRow{"pause", R::Pause, {Rf(S::NotLaunched, kFirst), A(S::Configuring), A(S::Running), A(S::Stopped), A(S::Ended), Rf(S::Disconnected, kOver)}},
        SRow{"terminate", R::Terminate, {A(S::NotLaunched), A(S::Ended), D(), A(S::Ended), A(S::Ended), Rf(S::Disconnected, kOver)}},
        SRow{"disconnect", R::Disconnect, {A(S::Disconnected), A(S::Disconnected), D(), A(S::Disconnected), A(S::Disconnected), Rf(S::Disconnected, kOver)}}),
    [](const testing::TestParamInfo<SRow>& info) { return test::caseName(info.param.name); });

TEST(DapSessionOutcome, EachOutcomeLeadsWhereTheSessionThenIs)
{
    using O = EDapOutcome;
    struct SCase {
        S from;
        O outcome;
        S to;
    };
    // A failed launch leads back to NotLaunched, where the table above answers launch again, while
    // a failed load leads to Ended, where launch is refused. An end that arrives after the
    // disconnect leaves the session Disconnected.
    const SCase cases[] = {
        {S::Configuring, O::LaunchFailed, S::NotLaunched},
        {S::Running, O::LoadFailed, S::Ended},
        {S::Running, O::StoppedAtEntry, S::Stopped},
        {S::Running, O::Stopped, S::Stopped},
        {S::Running, O::EndedByItself, S::Ended},
        {S::Stopped, O::Ended, S::Ended},
        {S::Configuring, O::Ended, S::Ended},
        {S::Disconnected, O::Ended, S::Disconnected},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(CDapSessionState::after(c.from, c.outcome), c.to)
            << CDapSessionState::name(c.from) << " -> " << CDapSessionState::name(CDapSessionState::after(c.from, c.outcome));
}

} // namespace
} // namespace NHdl
