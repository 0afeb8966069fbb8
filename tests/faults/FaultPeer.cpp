/*
 * Sets up one launcher per back end in the peer's folder, then lets test and program signal each
 * other by a file's mere existence.
 */
#include "FaultPeer.h"

#include <chrono>
#include <fstream>
#include <thread>

namespace NHdl {
namespace test {

CFaultPeer::CFaultPeer() : m_peer("trel-faults")
{
    m_corvaneExecutable = m_peer.placeLauncher("trel", support::CScriptedPeer::kStarts);
    m_peer.placeShell(support::CScriptedPeer::kStarts);
}

// Opening for output creates the file empty, or empties an existing one.
void CFaultPeer::makeFile(const std::string& name) const { std::ofstream(file(name)).close(); }

bool CFaultPeer::awaitFile(const std::string& name) const
{
    // The steady clock keeps the limit unaffected by system time changes.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!std::ifstream(file(name)).good()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace test
} // namespace NHdl
