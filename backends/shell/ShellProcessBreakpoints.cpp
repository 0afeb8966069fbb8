// Back end B: line breakpoints. The breakpoints manager keeps the list;
// the shell only numbers what it was asked to set. What the shell says
// when it refuses goes to the output window.

#include "backends/shell/ShellCommandText.h"
#include "backends/shell/ShellParsers.h"
#include "backends/shell/ShellProcess.h"

namespace NHdl {

SBreakpointInfo CShellProcess::setBreakpoint(const SFileLine& place)
{
    const std::string command = "breakat " + std::to_string(place.line) + " " + shell::bareWord(place.file);
    const std::string reply = sendCommand(command, false) ? readReply(false) : std::string();
    const SBreakpointInfo info = shell::parseBreakpointSet(reply);
    // Anything but a confirmation is the shell's reason for refusing; one
    // this grammar cannot read (a blank in the path) set the breakpoint.
    if (!info.valid && reply.compare(0, 12, "Breakpoint (") != 0)
        writeRefusal(reply);
    return info;
}

bool CShellProcess::deleteBreakpoint(int number)
{
    if (!sendCommand("delete " + std::to_string(number), false))
        return false;
    const std::string reply = readReply(false);
    if (shell::parseBreakpointRemoved(reply))
        return true;
    writeRefusal(reply);
    return false;
}

} // namespace NHdl
