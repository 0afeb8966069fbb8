#pragma once
// The scripted peer where back end B looks for its shell, for one test:
// QTA_HOME and QTA_PLATFORM point at a launcher that starts the peer with
// its script and a transcript (the back end starts the shell without
// arguments), and are put back when the test is done.

#include "tests/support/ScriptedPeer.h"

#include <string>

namespace NHdl {
namespace test {

class CPeerShell {
public:
    explicit CPeerShell(const std::string& script);

    // Every byte the shell has read so far.
    std::string transcript() const { return m_peer.transcript(); }
    const std::string& directory() const { return m_peer.path(); }
    const std::string& executable() const { return m_executable; }

private:
    support::CScriptedPeer m_peer;
    std::string m_executable;
    support::CEnvironmentGuard m_environment;
};

// The prompt line and a start banner, for scripts.
extern const char* const kPeerScriptHead;

} // namespace test
} // namespace NHdl
