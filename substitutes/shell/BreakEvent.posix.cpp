// A POSIX named semaphore is the event: a count above 0 means signalled.
// The shell only reads the count and takes it back to 0.

#include "BreakEvent.h"

#include <cerrno>
#include <fcntl.h>
#include <semaphore.h>
#include <sys/stat.h>

namespace zebshell {

struct CBreakEvent::SPrivate {
    sem_t* semaphore = SEM_FAILED;
    std::string name;  // with its leading slash
};

CBreakEvent::CBreakEvent() : m_private(new SPrivate) {}

CBreakEvent::~CBreakEvent() { close(); }

bool CBreakEvent::create(const std::string& name)
{
    close();
    if (name.empty() || name.find('/') != std::string::npos)
        return false;
    const std::string full = "/" + name;
    // A killed shell cannot take its name away; a new one with the same
    // process id does.
    sem_unlink(full.c_str());
    sem_t* s = sem_open(full.c_str(), O_CREAT | O_EXCL, 0600, 0u);
    if (s == SEM_FAILED)
        return false;
    m_private->semaphore = s;
    m_private->name = full;
    return true;
}

void CBreakEvent::close()
{
    if (m_private->semaphore == SEM_FAILED)
        return;
    sem_close(m_private->semaphore);
    sem_unlink(m_private->name.c_str());
    m_private->semaphore = SEM_FAILED;
    m_private->name.clear();
}

bool CBreakEvent::isSignalled() const
{
    int value = 0;
    return m_private->semaphore != SEM_FAILED && sem_getvalue(m_private->semaphore, &value) == 0 && value > 0;
}

void CBreakEvent::reset()
{
    if (m_private->semaphore == SEM_FAILED)
        return;
    while (sem_trywait(m_private->semaphore) == 0) {
    }
}

} // namespace zebshell
