#pragma once
// Ctrl+C in trelhost, and the signals that ask it to end (SIGTERM, SIGHUP).
// The signal handlers only count; whoever waits (the line reader at the
// prompt, the idle hook during a simulator call) looks at the counts and
// acts on the host's own thread.

namespace NHdl {

class CInterrupt {
public:
    // Installs the counting handlers for SIGINT, SIGTERM and SIGHUP (no
    // restart of interrupted reads, so a waiting read returns and sees the
    // count).
    static void install();
    // Puts the system's default for SIGINT back: the next Ctrl+C ends the
    // program.
    static void restoreDefault();
    // Presses since the start.
    static int count();
    // The last signal that asked trelhost to end, or 0. trelhost then
    // breaks a running simulation, closes the simulator and leaves; a
    // simulator that was not ended would go on running (and spinning)
    // without anyone to talk to.
    static int endRequested();
    // The system's default for the ending signals back: when asked a
    // second time, trelhost ends at once.
    static void restoreEndDefault();
};

} // namespace NHdl
