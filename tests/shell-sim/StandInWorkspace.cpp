/*
 * Fills a scratch folder with the example sources and sets up the environment; addDesigns puts a
 * second set of sources into the same folder.
 */
#include "StandInWorkspace.h"

#include "ShellTestPaths.h"

namespace NHdl {
namespace test {

CStandInWorkspace::CStandInWorkspace() : m_folder("trelshell")
{
    m_folder.copyFilesFrom(SHELL_EXAMPLES_DIR);
    m_environment.set("QTA_HOME", ZEBSHELL_QTA_HOME).set("QTA_PLATFORM", ZEBSHELL_QTA_PLATFORM);
    // Unset so that values inherited from the caller's environment cannot change what the tests
    // see.
    for (const char* name : {"ZEBSHELL_VERSION", "ZEBSHELL_SHELL_VERSION", "ZEBSHELL_COMPILER_VERSION",
                             "ZEBSHELL_SIMULATOR_VERSION"})
        m_environment.unset(name);
}

void CStandInWorkspace::addDesigns() const { m_folder.copyFilesFrom(SHELL_DESIGNS_DIR); }

} // namespace test
} // namespace NHdl
