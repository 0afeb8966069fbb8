/*
 * Writes the launcher as a shell script that notes what was asked for and then becomes the peer.
 */
#include "ScriptedPeer.h"

#include <filesystem>

namespace NHdl {
namespace support {

std::string CScriptedPeer::placeLauncher(const std::string& relativePath, int notes) const
{
    const std::string folder = m_folder.path();
    std::string text = "#!/bin/sh\n";
    if (notes & kArgumentsAndEnvironment)
        text += "printf '%s\\n' \"$@\" > '" + folder + "/arguments'\n"
                "/usr/bin/env > '" + folder + "/environment'\n";
    // Appends, so the file's length is the number of starts; the notes above are overwritten by
    // each start.
    if (notes & kStarts)
        text += "printf x >> '" + folder + "/starts'\n";
    // With exec the peer takes over the shell's process, keeping its id and its open streams.
    text += "exec '" + program() + "' '" + scriptPath() + "' '" + transcriptPath() + "'\n";
    const std::string launcher = m_folder.write(relativePath, text);
    namespace fs = std::filesystem;
    fs::permissions(launcher, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                                  | fs::perms::others_read | fs::perms::others_exec);
    return launcher;
}

} // namespace support
} // namespace NHdl
