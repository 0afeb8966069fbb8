#pragma once
// A named, manual-reset event that two processes reach by the same name:
// the back end signals it to interrupt a run, the shell simulator polls it
// while it simulates. Signalled stays signalled until someone resets it.
// The platform object lives in a private record of each platform's file.

#include <memory>
#include <string>

namespace NHdl {

class CNamedEvent {
public:
    CNamedEvent();
    ~CNamedEvent();

    CNamedEvent(const CNamedEvent&) = delete;
    CNamedEvent& operator=(const CNamedEvent&) = delete;

    // Opens the event of that name, or creates it when there is none; the
    // initial state applies only to an event created here. An event held
    // before is closed first. False when neither worked: the object is
    // then closed.
    bool createOrOpen(const std::string& name, bool initiallySignalled);
    // Opens an existing event only.
    bool openExisting(const std::string& name);
    // Closes the event; one that this object created also loses its name,
    // so that nothing is left behind by its owner.
    void close();

    bool isOpen() const;
    // This object created the event (it owns the name).
    bool isOwner() const;
    const std::string& name() const { return m_name; }

    bool signal();
    bool reset();
    bool isSignalled() const;

    // Forgets a name whose users have ended (a killed program cannot clean
    // up after itself). Handles still open keep working. False when there
    // was no such name or the platform keeps no names.
    static bool removeName(const std::string& name);

private:
    struct SPrivate;
    std::unique_ptr<SPrivate> m_private;
    std::string m_name;
};

} // namespace NHdl
