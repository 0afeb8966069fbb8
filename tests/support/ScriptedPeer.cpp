/*
 * Keeps the peer's script, transcript and release marker as files in one scratch folder, through
 * which a test steers the peer and reads what it received.
 */
#include "ScriptedPeer.h"

#include <cstdio>
#include <filesystem>

namespace NHdl {
namespace support {

CScriptedPeer::CScriptedPeer(const std::string& prefix) : m_folder(prefix) {}

std::string CScriptedPeer::program() { return SCRIPTED_PEER; }

void CScriptedPeer::setScript(const std::string& text) const { writeFile(scriptPath(), text); }

std::string CScriptedPeer::arguments(const std::string& extraWords) const
{
    std::string words = "\"" + scriptPath() + "\" \"" + transcriptPath() + "\"";
    if (!extraWords.empty())
        words += " " + extraWords;
    return words;
}

std::string CScriptedPeer::transcript() const { return readFile(transcriptPath()); }

void CScriptedPeer::release() const { m_folder.write("release", ""); }

// The result is dropped because the marker may not exist yet.
void CScriptedPeer::hold() const { std::remove(m_folder.file("release").c_str()); }

std::size_t CScriptedPeer::transcriptSize() const
{
    // Taking an error code keeps file_size from throwing, so a transcript not yet created counts
    // as 0 bytes.
    std::error_code missing;
    const std::uintmax_t size = std::filesystem::file_size(transcriptPath(), missing);
    return missing ? 0 : static_cast<std::size_t>(size);
}

// "qta" and "linux" must match shellHome() and the QTA_PLATFORM that pointShellHere() sets.
std::string CScriptedPeer::placeShell(int notes) const { return placeLauncher("qta/jw/linux/bin/zebshell.exe", notes); }

void CScriptedPeer::pointShellHere(CEnvironmentGuard& environment) const
{
    environment.set("QTA_HOME", shellHome()).set("QTA_PLATFORM", "linux");
}

} // namespace support
} // namespace NHdl
