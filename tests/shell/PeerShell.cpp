#include "PeerShell.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace NHdl {
namespace testing_shell {

const char* const kPeerScriptHead = "prompt shl>\\x20\n"
                                    "start\n"
                                    "  print zebshell peer\\n\n"
                                    "end\n";

namespace {

void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

} // namespace

CPeerShell::CPeerShell(const std::string& script)
{
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "trel-shell-peer-XXXXXX").string();
    if (!::mkdtemp(&pattern[0]))
        throw std::runtime_error("mkdtemp failed");
    directory_ = pattern;
    const fs::path bin = fs::path(directory_) / "qta" / "jw" / "linux" / "bin";
    fs::create_directories(bin);
    const std::string scriptPath = directory_ + "/script.txt";
    transcriptPath_ = directory_ + "/transcript.bin";
    writeFile(scriptPath, script);
    executable_ = (bin / "zebshell.exe").string();
    writeFile(executable_, "#!/bin/sh\nexec '" SCRIPTED_PEER "' '" + scriptPath + "' '" + transcriptPath_ + "'\n");
    fs::permissions(executable_, fs::perms::owner_all);
    ::setenv("QTA_HOME", (directory_ + "/qta").c_str(), 1);
    ::setenv("QTA_PLATFORM", "linux", 1);
}

CPeerShell::~CPeerShell()
{
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
}

std::string CPeerShell::transcript() const
{
    std::ifstream in(transcriptPath_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace testing_shell
} // namespace NHdl
