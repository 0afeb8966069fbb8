#pragma once
// Ctrl+C in trelhost. The signal handler only counts; whoever waits
// (the line reader at the prompt, the idle hook during a simulator call)
// looks at the count and acts on the host's own thread.

namespace NHdl {

class CInterrupt {
public:
    // Installs the counting handler for SIGINT (no restart of interrupted
    // reads, so a waiting read returns and sees the count).
    static void install();
    // Puts the system's default back: the next Ctrl+C ends the program.
    static void restoreDefault();
    // Presses since the start.
    static int count();
};

} // namespace NHdl
