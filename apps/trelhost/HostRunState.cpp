/*
 * Turns what happens during a session into the state it is in, and that state into the exit code.
 * An event is mapped to a target state, which is entered only if it ranks higher in EHostRun, so
 * the order of the enumerators is part of the logic.
 */
#include "apps/trelhost/HostRunState.h"

namespace NHdl {

namespace {

EHostRun target(EHostRunEvent event)
{
    switch (event) {
    case EHostRunEvent::QuitCommand:
        return EHostRun::Quit;
    case EHostRunEvent::ScriptInterrupted:
        return EHostRun::Interrupted;
    case EHostRunEvent::EndSignal:
        return EHostRun::Signalled;
    case EHostRunEvent::SimulatorDoesNotAnswer:
        return EHostRun::Forcing;
    case EHostRunEvent::SimulatorEnded:
        return EHostRun::Leaving;
    }
    return EHostRun::Reading;
}

} // namespace

EHostRun CHostRunState::after(EHostRun state, EHostRunEvent event)
{
    const EHostRun next = target(event);
    // The programs are ended only once the end is forced.
    if (event == EHostRunEvent::SimulatorEnded && state != EHostRun::Forcing)
        return state;
    // After a signal (3), 'quit' (1) changes nothing, while a simulator that does not answer (4)
    // still moves the state on.
    return static_cast<int>(next) > static_cast<int>(state) ? next : state;
}

int CHostRunState::exitCode(EHostRun state, int failures, int signal, int forcedCode)
{
    // Failed commands count only while reading or after quit; SIGTERM gives 128 + 15 = 143
    // whatever failed before.
    switch (state) {
    case EHostRun::Forcing:
    case EHostRun::Leaving:
        return forcedCode;
    case EHostRun::Signalled:
        return 128 + signal;
    case EHostRun::Interrupted:
        return 130;
    case EHostRun::Reading:
    case EHostRun::Quit:
        break;
    }
    return failures ? 1 : 0;
}

const char* CHostRunState::name(EHostRun state)
{
    switch (state) {
    case EHostRun::Reading:
        return "reading";
    case EHostRun::Quit:
        return "quit";
    case EHostRun::Interrupted:
        return "interrupted";
    case EHostRun::Signalled:
        return "signalled";
    case EHostRun::Forcing:
        return "forcing";
    case EHostRun::Leaving:
        return "leaving";
    }
    return "?";
}

} // namespace NHdl
