#pragma once
// The programs a host program itself started (the simulator runs as its
// child, started by the plug-in). When the simulator no longer answers and
// the host must end, they are ended first: none is left running on its
// own.

namespace NHdl {

class CChildPrograms {
public:
    // Whether any child of this process still runs (not counting those
    // that ended and wait to be collected).
    static bool anyRunning();
    // Asks every child to end (SIGTERM), waits up to `graceMilliseconds`
    // for them, then kills what is left (on Windows, where a program
    // without a window cannot be asked, each is ended at once). Children
    // are not collected: their owner (the plug-in's child process) does
    // that. How many were asked.
    static int endAll(int graceMilliseconds);
};

} // namespace NHdl
