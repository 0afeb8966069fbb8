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
    const std::string semName = semaphoreName(name);
    // Try to create first so that we know whether we own the name; when
    // someone was quicker, open theirs and leave its state alone.
    sem_t* s = sem_open(semName.c_str(), O_CREAT | O_EXCL, 0600, initiallySignalled ? 1u : 0u);
    bool owner = s != SEM_FAILED;
    if (s == SEM_FAILED && errno == EEXIST)
        s = sem_open(semName.c_str(), 0);
    if (s == SEM_FAILED)
        return false;
    d_->semaphore = s;
    d_->owner = owner;
    name_ = name;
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
    d_->semaphore = s;
    d_->owner = false;
    name_ = name;
    return true;
}

void CNamedEvent::close()
{
    if (d_->semaphore != SEM_FAILED) {
        sem_close(d_->semaphore);
        if (d_->owner)
            sem_unlink(semaphoreName(name_).c_str());
    }
    d_->semaphore = SEM_FAILED;
    d_->owner = false;
    name_.clear();
}

bool CNamedEvent::isOpen() const { return d_->semaphore != SEM_FAILED; }

bool CNamedEvent::isOwner() const { return d_->owner; }

bool CNamedEvent::signal()
{
    if (d_->semaphore == SEM_FAILED)
        return false;
    int value = 0;
    if (sem_getvalue(d_->semaphore, &value) != 0)
        return false;
    // Two signallers racing may both post; reset takes any count back to 0.
    if (value > 0)
        return true;
    return sem_post(d_->semaphore) == 0;
}

bool CNamedEvent::reset()
{
    if (d_->semaphore == SEM_FAILED)
        return false;
    while (sem_trywait(d_->semaphore) == 0) {
    }
    return errno == EAGAIN;
}

bool CNamedEvent::isSignalled() const
{
    if (d_->semaphore == SEM_FAILED)
        return false;
    int value = 0;
    return sem_getvalue(d_->semaphore, &value) == 0 && value > 0;
}

bool CNamedEvent::removeName(const std::string& name)
{
    if (!validName(name))
        return false;
    return sem_unlink(semaphoreName(name).c_str()) == 0;
}

} // namespace NHdl
