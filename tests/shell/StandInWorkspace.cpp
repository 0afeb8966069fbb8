#include "StandInWorkspace.h"

#include "ShellTestPaths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace NHdl {
namespace testing_shell {

namespace fs = std::filesystem;

CStandInWorkspace::CStandInWorkspace()
{
    std::string pattern = "/tmp/trelshell_XXXXXX";
    // mkdtemp writes the real name over the six X characters, so it needs a writable buffer, and
    // pattern holds the path afterwards.
    if (!::mkdtemp(&pattern[0]))
        throw std::runtime_error("mkdtemp failed");
    directory_ = pattern;
    for (const fs::directory_entry& entry : fs::directory_iterator(SHELL_EXAMPLES_DIR))
        if (entry.is_regular_file())
            fs::copy_file(entry.path(), fs::path(directory_) / entry.path().filename());
    ::setenv("QTA_HOME", ZEBSHELL_QTA_HOME, 1);
    ::setenv("QTA_PLATFORM", ZEBSHELL_QTA_PLATFORM, 1);
    for (const char* name : {"ZEBSHELL_VERSION", "ZEBSHELL_SHELL_VERSION", "ZEBSHELL_COMPILER_VERSION",
                             "ZEBSHELL_SIMULATOR_VERSION"})
        ::unsetenv(name);
}

CStandInWorkspace::~CStandInWorkspace()
{
    // With an error code, a failed removal is ignored instead of throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(directory_, ignored);
}

void CStandInWorkspace::addDesigns() const
{
    for (const fs::directory_entry& entry : fs::directory_iterator(SHELL_DESIGNS_DIR))
        if (entry.is_regular_file())
            fs::copy_file(entry.path(), fs::path(directory_) / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
}

std::string CStandInWorkspace::source(const std::string& name) const { return directory_ + "/" + name; }

bool CStandInWorkspace::exists(const std::string& name) const { return fs::exists(fs::path(directory_) / name); }

std::string CStandInWorkspace::read(const std::string& name) const
{
    // A file that cannot be opened reads as an empty text, so lineOf gives 0 for it.
    std::ifstream in(fs::path(directory_) / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int CStandInWorkspace::lineOf(const std::string& name, const std::string& text) const
{
    std::istringstream in(read(name));
    std::string line;
    for (int number = 1; std::getline(in, line); ++number)
        if (line.find(text) != std::string::npos)
            return number;
    return 0;
}

} // namespace testing_shell
} // namespace NHdl
