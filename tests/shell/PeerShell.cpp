/*
 * Gives the peer its script, places its shell and points the environment there; as the last
 * member, the environment guard is destroyed before the peer.
 */
#include "PeerShell.h"

namespace NHdl {
namespace test {

const char* const kPeerScriptHead = "prompt shl>\\x20\n"
                                    "start\n"
                                    "  print zebshell peer\\n\n"
                                    "end\n";

CPeerShell::CPeerShell(const std::string& script) : m_peer("trel-shell-peer")
{
    m_peer.setScript(script);
    m_executable = m_peer.placeShell();
    m_peer.pointShellHere(m_environment);
}

} // namespace test
} // namespace NHdl
