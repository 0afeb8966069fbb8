#pragma once
// The scripted peer playing back end A's simulator: a launcher stands
// where the simulator's executable would and notes its arguments and
// environment before it becomes the peer.

#include "tests/support/ScriptedPeer.h"

#include <string>

namespace NHdl {
namespace test {

class CPeerSession {
public:
    // The blocks of the test come first, so they win over the common ones:
    // a banner, "echo $PathSeparator" answered with "/", and an echo for
    // every other command.
    explicit CPeerSession(const std::string& blocks, const std::string& launcherRelativePath = "trel");

    const std::string& folder() const { return m_peer.path(); }
    const std::string& executable() const { return m_executable; }
    // Everything the peer has read so far.
    std::string transcript() const { return m_peer.transcript(); }
    // What was read after a length that transcript() had before.
    std::string transcriptSince(std::size_t mark) const { return transcript().substr(mark); }
    // The launcher's arguments, one a line, and its environment (env).
    std::string arguments() const { return m_peer.launcherArguments(); }
    std::string environment() const { return m_peer.launcherEnvironment(); }

private:
    support::CScriptedPeer m_peer;
    std::string m_executable;
};

// The commands the back end sends once the program has started.
std::string startCommands(const std::string& workingDirectory);

} // namespace test
} // namespace NHdl
