#pragma once
// How trelhost's session goes on: it reads commands until something ends
// it, and what ended it gives the exit code. A stronger end overrides a
// weaker one, never the other way: a signal after "quit" still ends by
// the signal, and a simulator that must be ended ends everything.

namespace NHdl {

enum class EHostRun {
    Reading,      // commands are read and run
    Quit,         // "quit" or "exit"
    Interrupted,  // Ctrl+C stopped a script
    Signalled,    // SIGTERM or SIGHUP: the simulator is closed, then trelhost ends
    Forcing,      // the simulator does not answer: it is being ended
    Leaving,      // it was ended and the call still waits: trelhost leaves at once
};

enum class EHostRunEvent {
    QuitCommand,
    ScriptInterrupted,
    EndSignal,
    SimulatorDoesNotAnswer,
    SimulatorEnded,  // the programs were ended while a call waits
};

class CHostRunState {
public:
    static EHostRun after(EHostRun state, EHostRunEvent event);
    static bool goesOn(EHostRun state) { return state == EHostRun::Reading; }
    // 0 when every command succeeded, 1 when one failed, 130 for Ctrl+C,
    // 128 + the signal, or the code the forced end was given.
    static int exitCode(EHostRun state, int failures, int signal, int forcedCode);
    static const char* name(EHostRun state);
};

} // namespace NHdl
