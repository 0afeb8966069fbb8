#include "ScriptedPeer.h"

#include <stdexcept>

namespace NHdl {
namespace support {

// The launchers are POSIX shell scripts; the tests that place one carry
// the label posix-only and are not run on Windows.
std::string CScriptedPeer::placeLauncher(const std::string& relativePath, int) const
{
    throw std::runtime_error("the scripted peer's launcher (" + relativePath + ") is a POSIX shell script");
}

} // namespace support
} // namespace NHdl
