#include "PeerSession.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace NHdl {
namespace fakes {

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

void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path.c_str(), std::ios::binary);
    out << text;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

CPeerSession::CPeerSession(const std::string& blocks, const std::string& launcherRelativePath)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "corvpeer.XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data()))
        throw std::runtime_error("mkdtemp failed");
    folder_ = buffer.data();

    writeFile(folder_ + "/script", "prompt >\\x20\n" + blocks + kCommonBlocks);
    executable_ = folder_ + "/" + launcherRelativePath;
    std::filesystem::create_directories(std::filesystem::path(executable_).parent_path());
    // The launcher runs with whatever environment the back end gives it,
    // an empty PATH included: every program is named by its full path.
    writeFile(executable_, "#!/bin/sh\n"
                           "printf '%s\\n' \"$@\" > '" + folder_ + "/arguments'\n"
                           "/usr/bin/env > '" + folder_ + "/environment'\n"
                           "exec '" SCRIPTED_PEER "' '" + folder_ + "/script' '" + folder_ + "/transcript'\n");
    ::chmod(executable_.c_str(), 0755);
}

CPeerSession::~CPeerSession()
{
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::string CPeerSession::transcript() const { return readFile(folder_ + "/transcript"); }

std::string CPeerSession::arguments() const { return readFile(folder_ + "/arguments"); }

std::string CPeerSession::environment() const { return readFile(folder_ + "/environment"); }

std::string startCommands(const std::string& workingDirectory)
{
    return "cd \"" + workingDirectory + "\"\necho $PathSeparator\n";
}

} // namespace fakes
} // namespace NHdl
