#pragma once
// Ctrl+C in trelhost, and the signals that ask it to end (SIGTERM, SIGHUP;
// on Windows the console's Ctrl+C and Ctrl+Break, and its closing, taken
// as SIGHUP). The handlers only count; whoever waits (the line reader at
// the prompt, the idle hook during a simulator call) looks at the counts
// and acts on the host's own thread. The handlers stay for good: a closing
// terminal sends SIGHUP more than once, and a second signal must not end
// trelhost before it has closed the simulator and saved the project.

namespace NHdl {

class CInterrupt {
public:
    // Installs the counting handlers for SIGINT, SIGTERM and SIGHUP (no
    // restart of interrupted reads, so a waiting read returns and sees the
    // count), or the console's handler on Windows.
    static void install();
    // What the handlers count: a press of Ctrl+C, a request to end.
    static void notePress();
    static void noteEndRequest(int signal);
    // Presses since the start.
    static int count();
    // The first signal that asked trelhost to end, or 0. trelhost then
    // breaks a running simulation, closes the simulator and leaves; a
    // simulator that was not ended would go on running (and spinning)
    // without anyone to talk to.
    static int endRequested();
    // How many such signals came.
    static int endCount();
};

} // namespace NHdl
