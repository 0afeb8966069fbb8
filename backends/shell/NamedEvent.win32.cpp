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

CNamedEvent::CNamedEvent()
    : d_(new SPrivate)
{
}

CNamedEvent::~CNamedEvent()
{
    close();
    delete d_;
}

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
    d_->event = h;
    d_->owner = ::GetLastError() != ERROR_ALREADY_EXISTS;
    name_ = name;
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
    d_->event = h;
    d_->owner = false;
    name_ = name;
    return true;
}

void CNamedEvent::close()
{
    if (d_->event != nullptr)
        ::CloseHandle(d_->event);
    d_->event = nullptr;
    d_->owner = false;
    name_.clear();
}

bool CNamedEvent::isOpen() const { return d_->event != nullptr; }

bool CNamedEvent::isOwner() const { return d_->owner; }

bool CNamedEvent::signal() { return d_->event != nullptr && ::SetEvent(d_->event) != 0; }

bool CNamedEvent::reset() { return d_->event != nullptr && ::ResetEvent(d_->event) != 0; }

bool CNamedEvent::isSignalled() const
{
    // A wait of no time tells the state; a manual-reset event keeps it.
    return d_->event != nullptr && ::WaitForSingleObject(d_->event, 0) == WAIT_OBJECT_0;
}

bool CNamedEvent::removeName(const std::string&)
{
    // The name lives exactly as long as its handles; there is no name to
    // remove apart from them.
    return false;
}

} // namespace NHdl
