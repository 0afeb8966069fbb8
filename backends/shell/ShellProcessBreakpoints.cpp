// Back end B: line breakpoints. The breakpoints manager keeps the list;
// the shell only numbers what it was asked to set.

#include "backends/shell/ShellBreakpointGrammars.h"
#include "backends/shell/ShellProcess.h"

namespace NHdl {

SBreakpointInfo CShellProcess::setBreakpoint(const SFileLine& place)
{
    const std::string command = "breakat " + std::to_string(place.line) + " " + place.file;
    const std::string reply = sendCommand(command, false) ? readReply(false) : std::string();
    return parseShellBreakpointSet(reply);
}

bool CShellProcess::deleteBreakpoint(int number)
{
    if (!sendCommand("delete " + std::to_string(number), false))
        return false;
    return parseShellBreakpointRemoved(readReply(false));
}

} // namespace NHdl
