/*
 * Holds the session's rules as plain functions of their arguments. step says whether a request is
 * answered, refused or deferred in a state, and which state follows; after says where the outcome
 * of finished work leads. The current state itself is kept by the adapter, so a new request or
 * state needs its rule here.
 */
#include "apps/dap/DapSessionState.h"

namespace NHdl {

namespace {

const char kLaunchFirst[] = "no session: launch first";
const char kNotLoaded[] = "no simulation is loaded";

// Answer alone can change the state; refuse and defer hand back the one they were given. The
// reason is a bare pointer, so it must be a text that lasts, such as a literal.
SDapStep answer(EDapState next) { return {EDapReply::Answer, nullptr, next}; }
SDapStep refuse(EDapState state, const char* why) { return {EDapReply::Refuse, why, state}; }
SDapStep defer(EDapState state) { return {EDapReply::Defer, nullptr, state}; }

// While a call waits, the main thread is inside the plug-in.
SDapStep whileRunning(EDapRequest request)
{
    // Only these two can be answered without the plug-in; a request added later is deferred by
    // default.
    switch (request) {
    case EDapRequest::Threads:
    case EDapRequest::Pause:
        return answer(EDapState::Running);
    default:
        // terminate and disconnect break the call first.
        return defer(EDapState::Running);
    }
}

} // namespace

SDapStep CDapSessionState::step(EDapState state, EDapRequest request)
{
    // Decided first, so everything below may assume that no call is under way.
    if (state == EDapState::Running)
        return whileRunning(request);
    if (state == EDapState::Disconnected)
        return refuse(state, "the session is over");
    const bool launched = state != EDapState::NotLaunched;
    const bool stopped = state == EDapState::Stopped;
    switch (request) {
    case EDapRequest::Initialize:
    case EDapRequest::SetExceptionBreakpoints:
    case EDapRequest::Threads:
    case EDapRequest::ConsoleQuestion:
        return answer(state);
    case EDapRequest::Launch:
        return launched ? refuse(state, "the session is launched already") : answer(EDapState::Configuring);
    case EDapRequest::SetBreakpoints:
        return launched ? answer(state) : refuse(state, kLaunchFirst);
    case EDapRequest::ConfigurationDone:
        if (!launched)
            return refuse(state, kLaunchFirst);
        if (state == EDapState::Ended)
            return refuse(state, "the session has ended");
        // Goes straight to Running, because the load and often the first run follow.
        return state == EDapState::Configuring ? answer(EDapState::Running)
                                               : refuse(state, "the configuration is done already");
    case EDapRequest::StackTrace:
    case EDapRequest::Scopes:
    case EDapRequest::Variables:
    case EDapRequest::Evaluate:
        // The order of the tests picks the reason: "launch first" before a launch, "no simulation
        // is loaded" while configuring or after the end.
        return !launched ? refuse(state, kLaunchFirst) : stopped ? answer(state) : refuse(state, kNotLoaded);
    case EDapRequest::Continue:
    case EDapRequest::Step:
        return !launched ? refuse(state, kLaunchFirst) : stopped ? answer(EDapState::Running) : refuse(state, kNotLoaded);
    case EDapRequest::ConsoleFinish:
        return !launched ? refuse(state, kLaunchFirst) : stopped ? answer(EDapState::Ended) : refuse(state, kNotLoaded);
    case EDapRequest::Pause:
        // Nothing runs: the simulation stands already.
        return launched ? answer(state) : refuse(state, kLaunchFirst);
    case EDapRequest::Terminate:
        // Before a launch there is nothing to end, so the state stays NotLaunched and onTerminate
        // skips endSession.
        return answer(launched ? EDapState::Ended : state);
    case EDapRequest::Disconnect:
        return answer(EDapState::Disconnected);
    }
    return refuse(state, "unknown request");
}

EDapState CDapSessionState::after(EDapState state, EDapOutcome outcome)
{
    switch (outcome) {
    case EDapOutcome::LaunchFailed:
        // Not Ended, so that a launch is accepted again.
        return EDapState::NotLaunched;
    case EDapOutcome::LoadFailed:
    case EDapOutcome::EndedByItself:
    case EDapOutcome::Ended:
        // Disconnected is final: an end told late does not bring the session back to Ended.
        return state == EDapState::Disconnected ? state : EDapState::Ended;
    case EDapOutcome::StoppedAtEntry:
    case EDapOutcome::Stopped:
        return EDapState::Stopped;
    }
    return state;
}

const char* CDapSessionState::name(EDapState state)
{
    switch (state) {
    case EDapState::NotLaunched:
        return "not launched";
    case EDapState::Configuring:
        return "configuring";
    case EDapState::Running:
        return "running";
    case EDapState::Stopped:
        return "stopped";
    case EDapState::Ended:
        return "ended";
    case EDapState::Disconnected:
        return "disconnected";
    }
    return "?";
}

} // namespace NHdl
