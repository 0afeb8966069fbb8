#pragma once
// The shell's end of the break signal: the named event "TrelBreakEvent"
// followed by its process id, which the shell makes when a design is
// loaded and a debugger signals to interrupt a run. Signalled stays
// signalled until the shell resets it. The shell has its own code for it,
// as the real one has: what the two ends share is the platform's object
// and its name, nothing else. The platform object lives in a private record
// of each platform's file.

#include <memory>
#include <string>

namespace zebshell {

class CBreakEvent {
public:
    CBreakEvent();
    ~CBreakEvent();
    CBreakEvent(const CBreakEvent&) = delete;
    CBreakEvent& operator=(const CBreakEvent&) = delete;

    // Makes the event, not signalled, under a name no earlier shell with
    // this process id may still hold. An event held before is closed.
    bool create(const std::string& name);
    // Closes the event; its name goes with it.
    void close();

    bool isSignalled() const;
    void reset();

private:
    struct SPrivate;
    std::unique_ptr<SPrivate> m_private;
};

} // namespace zebshell
