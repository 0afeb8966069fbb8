// The stand-in shell on Windows: its standard streams switched to binary,
// so that a reply's "\n" is not made "\r\n" (the same bytes as on every
// platform); Ctrl+C typed into its hidden console arrives as the console
// control event on a thread of its own and sets the interrupt flag.

#include "ShellPlatform.h"

#include <windows.h>

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <vector>

namespace zebshell {

namespace {

std::atomic<bool>* g_interrupt = nullptr;

BOOL WINAPI onControl(DWORD type)
{
    if (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT)
        return FALSE;
    if (g_interrupt)
        g_interrupt->store(true);
    return TRUE;
}

} // namespace

std::string programDirectory()
{
    std::vector<char> buf(MAX_PATH);
    for (;;) {
        const DWORD n = ::GetModuleFileNameA(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
        if (n == 0)
            return ".";
        if (n < buf.size()) {
            std::string path(buf.data(), n);
            const std::size_t slash = path.find_last_of("\\/");
            return slash == std::string::npos ? "." : path.substr(0, slash);
        }
        buf.resize(buf.size() * 2);
    }
}

void setUpProcess(std::atomic<bool>& interrupt)
{
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    g_interrupt = &interrupt;
    ::SetConsoleCtrlHandler(onControl, TRUE);
}

} // namespace zebshell
