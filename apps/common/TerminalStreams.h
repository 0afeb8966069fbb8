#pragma once
// What the host programs ask of their standard streams (0 input, 1 output,
// 2 errors): whether one is a terminal a person works at rather than a
// file, a pipe or a device, and how wide that terminal is.

namespace NHdl {

class CTerminalStreams {
public:
    static bool isTerminal(int fd);
    // A terminal that shows the escape codes of colours and of the status
    // line (a Windows console is switched to them here when it can be).
    static bool showsEscapes(int fd);
    // The columns of the terminal on standard output; 0 when it is none or
    // does not say.
    static int columns();
};

} // namespace NHdl
