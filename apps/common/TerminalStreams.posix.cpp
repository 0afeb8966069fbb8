#include "apps/common/TerminalStreams.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace NHdl {

bool CTerminalStreams::isTerminal(int fd) { return ::isatty(fd) == 1; }

// Every terminal of ours understands them; "dumb" ones are sorted out by
// the caller, which reads TERM.
bool CTerminalStreams::showsEscapes(int fd) { return isTerminal(fd); }

int CTerminalStreams::columns()
{
    struct winsize size;
    if (isTerminal(STDOUT_FILENO) && ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return 0;
}

} // namespace NHdl
