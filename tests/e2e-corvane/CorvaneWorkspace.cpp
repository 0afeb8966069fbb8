#include "CorvaneWorkspace.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace NHdl {
namespace e2e {

namespace {

const char* const kSources[] = {"util_pkg.vhd", "counter.vhd", "blink.v", "top.vhd", "tb_blink.v", "broken.vhd"};

} // namespace

CCorvaneWorkspace::CCorvaneWorkspace()
{
    // mkdtemp fills in letters and digits only.
    char pattern[] = "/tmp/trele2e_XXXXXX";
    if (!::mkdtemp(pattern))
        return;
    directory_ = pattern;
    for (const char* name : kSources) {
        std::error_code ignored;
        std::filesystem::copy_file(std::string(EXAMPLE_HDL) + "/" + name, source(name), ignored);
    }
}

CCorvaneWorkspace::~CCorvaneWorkspace()
{
    if (directory_.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
}

std::string CCorvaneWorkspace::source(const std::string& name) const { return directory_ + "/" + name; }

int CCorvaneWorkspace::lineOf(const std::string& name, const std::string& statement) const
{
    std::ifstream in(source(name).c_str());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number)
        if (line.find(statement) != std::string::npos)
            return number;
    return 0;
}

std::vector<std::string> CCorvaneWorkspace::commandLogs(const std::string& dir)
{
    std::vector<std::string> logs;
    std::error_code error;
    for (std::filesystem::directory_iterator it(dir + "/log", error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, 16, "ZebShellCommands") == 0 && name.size() > 20
            && name.compare(name.size() - 4, 4, ".log") == 0)
            logs.push_back(it->path().string());
    }
    std::sort(logs.begin(), logs.end());
    return logs;
}

std::string CCorvaneWorkspace::readText(const std::string& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> lastLoggedReply(const std::string& logText, const std::string& command)
{
    std::vector<std::string> reply;
    std::istringstream in(logText);
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line == command) {
            inside = true;
            reply.clear();
            continue;
        }
        // Commands are logged bare, their reply lines behind "#".
        if (inside && (line.empty() || line[0] != '#'))
            inside = false;
        else if (inside)
            reply.push_back(line);
    }
    return reply;
}

} // namespace e2e
} // namespace NHdl
