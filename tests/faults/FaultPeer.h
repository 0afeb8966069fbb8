#pragma once
// A scripted peer that both back ends start as their simulator: back end A
// through a launcher named as its configured executable, back end B through
// QTA_HOME/jw/linux/bin/zebshell.exe. The script is read anew at every
// start, so a test can make the next program behave differently, and the
// launchers count the starts.

#include "tests/support/ScriptedPeer.h"

#include <string>

namespace NHdl {
namespace test {

class CFaultPeer {
public:
    CFaultPeer();

    // The script of every program started from now on.
    void setScript(const std::string& script) { m_peer.setScript(script); }

    // The executable back end A is configured with.
    const std::string& corvaneExecutable() const { return m_corvaneExecutable; }
    // Points QTA_HOME and QTA_PLATFORM at the folder back end B looks in,
    // until the peer goes.
    void pointShellHere() const { m_peer.pointShellHere(m_environment); }

    // Every byte the programs have read so far (the latest program's).
    std::string transcript() const { return m_peer.transcript(); }
    std::size_t transcriptSize() const { return m_peer.transcriptSize(); }
    // How many programs were started.
    int starts() const { return m_peer.starts(); }

    // The peer's hold on a reply (see CScriptedPeer::holdAction).
    std::string holdAction() const { return m_peer.holdAction(); }
    void release() const { m_peer.release(); }
    void hold() const { m_peer.hold(); }

    // A file of the peer's folder, for its actions "waitfile" and "touch":
    // the test opens a gate the program waits at, or waits for a mark the
    // program leaves once its output before it is in the pipe.
    std::string file(const std::string& name) const { return m_peer.folder().file(name); }
    void makeFile(const std::string& name) const;
    // Waits (a minute at most) until the program has made the file.
    bool awaitFile(const std::string& name) const;

private:
    support::CScriptedPeer m_peer;
    std::string m_corvaneExecutable;
    mutable support::CEnvironmentGuard m_environment;
};

} // namespace test
} // namespace NHdl
