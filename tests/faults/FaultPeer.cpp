/*
 * Puts one scripted peer behind both back ends, ready before a script is set.
 */
#include "FaultPeer.h"

namespace NHdl {
namespace test {

CFaultPeer::CFaultPeer() : m_peer("trel-faults")
{
    m_corvaneExecutable = m_peer.placeLauncher("trel", support::CScriptedPeer::kStarts);
    m_peer.placeShell(support::CScriptedPeer::kStarts);
}

} // namespace test
} // namespace NHdl
