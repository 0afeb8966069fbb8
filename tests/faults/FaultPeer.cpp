#include "FaultPeer.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace NHdl {
namespace faults {

namespace {

void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
    out << text;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Counts its starts with one byte each, then becomes the peer. Only shell
// built-ins and full paths: back end A may give it an empty PATH.
std::string launcher(const std::string& folder)
{
    return "#!/bin/sh\n"
           "printf x >> '" + folder + "/starts'\n"
           "exec '" SCRIPTED_PEER "' '" + folder + "/script' '" + folder + "/transcript'\n";
}

} // namespace

CFaultPeer::CFaultPeer()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "trel-faults.XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data()))
        throw std::runtime_error("mkdtemp failed");
    folder_ = buffer.data();

    corvaneExecutable_ = folder_ + "/trel";
    writeFile(corvaneExecutable_, launcher(folder_));
    ::chmod(corvaneExecutable_.c_str(), 0755);

    const std::string bin = folder_ + "/qta/jw/linux/bin";
    std::filesystem::create_directories(bin);
    writeFile(bin + "/zebshell.exe", launcher(folder_));
    ::chmod((bin + "/zebshell.exe").c_str(), 0755);
}

CFaultPeer::~CFaultPeer()
{
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

void CFaultPeer::setScript(const std::string& script) { writeFile(folder_ + "/script", script); }

void CFaultPeer::pointShellHere() const
{
    ::setenv("QTA_HOME", (folder_ + "/qta").c_str(), 1);
    ::setenv("QTA_PLATFORM", "linux", 1);
}

std::string CFaultPeer::transcript() const { return readFile(folder_ + "/transcript"); }

std::size_t CFaultPeer::transcriptSize() const
{
    struct stat st;
    return ::stat((folder_ + "/transcript").c_str(), &st) == 0 ? static_cast<std::size_t>(st.st_size) : 0;
}

int CFaultPeer::starts() const { return static_cast<int>(readFile(folder_ + "/starts").size()); }

} // namespace faults
} // namespace NHdl
