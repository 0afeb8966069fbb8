// A POSIX named semaphore serves as the event: a count above 0 is the
// signalled state. Signalling posts only when the count is 0, resetting
// takes the count back to 0, and polling reads the count without taking
// it, which gives the manual-reset behaviour of the event it stands for.

#include "backends/shell/NamedEvent.h"

#include <cerrno>
#include <fcntl.h>
#include <semaphore.h>
#include <sys/stat.h>

namespace NHdl {

namespace {

// Semaphore names are one path component that starts with a slash.
std::string semaphoreName(const std::string& name) { return "/" + name; }

bool validName(const std::string& name)
{
    return !name.empty() && name.find('/') == std::string::npos && name.size() < 250;
}

} // namespace

struct CNamedEvent::SPrivate {
    sem_t* semaphore = SEM_FAILED;
    bool owner = false;
};

CNamedEvent::CNamedEvent() : m_private(new SPrivate) {}

CNamedEvent::~CNamedEvent() { close(); }

bool CNamedEvent::createOrOpen(const std::string& name, bool initiallySignalled)
{
    close();
    if (!validName(name))
        return false;
    const std::string semName = semaphoreName(name);
    // Try to create first so that we know whether we own the name; when
    // someone was quicker, open theirs and leave its state alone.
    sem_t* s = sem_open(semName.c_str(), O_CREAT | O_EXCL, 0600, initiallySignalled ? 1u : 0u);
    bool owner = s != SEM_FAILED;
    if (s == SEM_FAILED && errno == EEXIST)
        s = sem_open(semName.c_str(), 0);
    if (s == SEM_FAILED)
        return false;
    m_private->semaphore = s;
    m_private->owner = owner;
    m_name = name;
    return true;
}

bool CNamedEvent::openExisting(const std::string& name)
{
    close();
    if (!validName(name))
        return false;
    sem_t* s = sem_open(semaphoreName(name).c_str(), 0);
    if (s == SEM_FAILED)
        return false;
    m_private->semaphore = s;
    m_private->owner = false;
    m_name = name;
    return true;
}

void CNamedEvent::close()
{
    if (m_private->semaphore != SEM_FAILED) {
        sem_close(m_private->semaphore);
        if (m_private->owner)
            sem_unlink(semaphoreName(m_name).c_str());
    }
    m_private->semaphore = SEM_FAILED;
    m_private->owner = false;
    m_name.clear();
}

bool CNamedEvent::isOpen() const { return m_private->semaphore != SEM_FAILED; }

bool CNamedEvent::isOwner() const { return m_private->owner; }

bool CNamedEvent::signal()
{
    if (m_private->semaphore == SEM_FAILED)
        return false;
    int value = 0;
    if (sem_getvalue(m_private->semaphore, &value) != 0)
        return false;
    // Two signallers racing may both post; reset takes any count back to 0.
    if (value > 0)
        return true;
    return sem_post(m_private->semaphore) == 0;
}

bool CNamedEvent::reset()
{
    if (m_private->semaphore == SEM_FAILED)
        return false;
    while (sem_trywait(m_private->semaphore) == 0) {
    }
    return errno == EAGAIN;
}

bool CNamedEvent::isSignalled() const
{
    if (m_private->semaphore == SEM_FAILED)
        return false;
    int value = 0;
    return sem_getvalue(m_private->semaphore, &value) == 0 && value > 0;
}

bool CNamedEvent::removeName(const std::string& name)
{
    if (!validName(name))
        return false;
    return sem_unlink(semaphoreName(name).c_str()) == 0;
}

} // namespace NHdl
