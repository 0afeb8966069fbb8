#include "apps/common/TerminalStreams.h"

#include <io.h>
#include <windows.h>

namespace NHdl {

namespace {

// A console handle, or none: _isatty would also say yes for NUL and the
// other character devices.
HANDLE consoleOf(int fd, DWORD& mode)
{
    const HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr || !::GetConsoleMode(handle, &mode))
        return nullptr;
    return handle;
}

} // namespace

bool CTerminalStreams::isTerminal(int fd)
{
    DWORD mode = 0;
    return consoleOf(fd, mode) != nullptr;
}

bool CTerminalStreams::showsEscapes(int fd)
{
    DWORD mode = 0;
    const HANDLE console = consoleOf(fd, mode);
    if (!console || fd == 0)
        return false;
    // Consoles before Windows 10 refuse the mode and would print the codes.
    return (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0
           || ::SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
}

int CTerminalStreams::columns()
{
    DWORD mode = 0;
    const HANDLE console = consoleOf(1, mode);
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!console || !::GetConsoleScreenBufferInfo(console, &info))
        return 0;
    const int width = info.srWindow.Right - info.srWindow.Left + 1;
    return width > 0 ? width : 0;
}

} // namespace NHdl
