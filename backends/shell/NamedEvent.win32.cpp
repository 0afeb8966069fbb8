// A Win32 named event, manual reset. The kernel keeps the name only while
// some handle to the event is open, so closing the last handle (or the end
// of the last process that held one, however it ended) removes the name:
// there is nothing to clean up after a killed shell, and removeName has
// nothing to do here.

#include "backends/shell/NamedEvent.h"

#include <windows.h>

namespace NHdl {

namespace {

// The same names as on every platform: one component, no path separators
// (a backslash would select a kernel namespace), shorter than MAX_PATH.
bool validName(const std::string& name)
{
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos
        && name.size() < 250;
}

} // namespace

struct CNamedEvent::SPrivate {
    HANDLE event = nullptr;
    bool owner = false;
};

CNamedEvent::CNamedEvent() : m_private(new SPrivate) {}

CNamedEvent::~CNamedEvent() { close(); }

bool CNamedEvent::createOrOpen(const std::string& name, bool initiallySignalled)
{
    close();
    if (!validName(name))
        return false;
    // Default security, manual reset. When the event exists already, this
    // opens it and the two settings have no effect.
    HANDLE h = ::CreateEventA(nullptr, TRUE, initiallySignalled ? TRUE : FALSE, name.c_str());
    if (h == nullptr)
        return false;
    m_private->event = h;
    m_private->owner = ::GetLastError() != ERROR_ALREADY_EXISTS;
    m_name = name;
    return true;
}

bool CNamedEvent::openExisting(const std::string& name)
{
    close();
    if (!validName(name))
        return false;
    HANDLE h = ::OpenEventA(EVENT_MODIFY_STATE | SYNCHRONIZE, FALSE, name.c_str());
    if (h == nullptr)
        return false;
    m_private->event = h;
    m_private->owner = false;
    m_name = name;
    return true;
}

void CNamedEvent::close()
{
    if (m_private->event != nullptr)
        ::CloseHandle(m_private->event);
    m_private->event = nullptr;
    m_private->owner = false;
    m_name.clear();
}

bool CNamedEvent::isOpen() const { return m_private->event != nullptr; }

bool CNamedEvent::isOwner() const { return m_private->owner; }

bool CNamedEvent::signal() { return m_private->event != nullptr && ::SetEvent(m_private->event) != 0; }

bool CNamedEvent::reset() { return m_private->event != nullptr && ::ResetEvent(m_private->event) != 0; }

bool CNamedEvent::isSignalled() const
{
    // A wait of no time tells the state; a manual-reset event keeps it.
    return m_private->event != nullptr && ::WaitForSingleObject(m_private->event, 0) == WAIT_OBJECT_0;
}

bool CNamedEvent::removeName(const std::string&)
{
    // The name lives exactly as long as its handles; there is no name to
    // remove apart from them.
    return false;
}

} // namespace NHdl
