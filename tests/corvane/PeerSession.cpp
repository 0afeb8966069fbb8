/*
 * Builds the script for the scripted peer and puts its launcher in place, and spells out the
 * opening commands that tests expect in the transcript.
 */
#include "PeerSession.h"

namespace NHdl {
namespace test {

namespace {

const char* const kCommonBlocks =
    "start\n"
    "  print Corvane stand-in\\n\n"
    "end\n"
    "on echo $PathSeparator\n"
    "  echo\n"
    "  print # / \\n\n"
    "end\n"
    "default\n"
    "  echo\n"
    "end\n";

} // namespace

CPeerSession::CPeerSession(const std::string& blocks, const std::string& launcherRelativePath)
    : m_peer("corvpeer")
{
    // The prompt's trailing blank is written as \x20, which keeps it visible in the script.
    m_peer.setScript("prompt >\\x20\n" + blocks + kCommonBlocks);
    m_executable = m_peer.placeLauncher(launcherRelativePath, support::CScriptedPeer::kArgumentsAndEnvironment);
}

std::string startCommands(const std::string& workingDirectory)
{
    return "cd \"" + workingDirectory + "\"\necho $PathSeparator\n";
}

} // namespace test
} // namespace NHdl
