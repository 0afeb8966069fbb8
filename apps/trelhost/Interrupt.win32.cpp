#include "apps/trelhost/Interrupt.h"

#include <windows.h>

namespace NHdl {

namespace {

// The numbers trelhost reports and exits with (128 + the number), as on
// POSIX: a closing console is the terminal hanging up.
const int kHangUp = 1;
const int kTerminate = 15;

BOOL WINAPI onConsoleEvent(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        CInterrupt::notePress();
        return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        CInterrupt::noteEndRequest(event == CTRL_CLOSE_EVENT ? kHangUp : kTerminate);
        // Windows ends the process once this returns: the wait gives the
        // host's thread the few seconds Windows allows to close the
        // simulator and save the project, and that thread's exit ends it
        // sooner.
        ::Sleep(10000);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

void CInterrupt::install() { ::SetConsoleCtrlHandler(onConsoleEvent, TRUE); }

} // namespace NHdl
