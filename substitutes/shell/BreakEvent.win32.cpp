// A Win32 named event, manual reset. Its name lives as long as a handle to
// it is open, so a killed shell leaves nothing behind.

#include "BreakEvent.h"

#include <windows.h>

namespace zebshell {

struct CBreakEvent::SPrivate {
    HANDLE event = nullptr;
};

CBreakEvent::CBreakEvent() : m_private(new SPrivate) {}

CBreakEvent::~CBreakEvent() { close(); }

bool CBreakEvent::create(const std::string& name)
{
    close();
    if (name.empty() || name.find_first_of("/\\") != std::string::npos)
        return false;
    // Manual reset, not signalled; one a debugger still holds from an
    // earlier shell with this process id is taken back to that state.
    m_private->event = ::CreateEventA(nullptr, TRUE, FALSE, name.c_str());
    if (m_private->event != nullptr && ::GetLastError() == ERROR_ALREADY_EXISTS)
        ::ResetEvent(m_private->event);
    return m_private->event != nullptr;
}

void CBreakEvent::close()
{
    if (m_private->event != nullptr)
        ::CloseHandle(m_private->event);
    m_private->event = nullptr;
}

bool CBreakEvent::isSignalled() const
{
    return m_private->event != nullptr && ::WaitForSingleObject(m_private->event, 0) == WAIT_OBJECT_0;
}

void CBreakEvent::reset()
{
    if (m_private->event != nullptr)
        ::ResetEvent(m_private->event);
}

} // namespace zebshell
