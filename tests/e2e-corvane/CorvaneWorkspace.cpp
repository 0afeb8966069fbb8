/*
 * Copies the example sources into a test's scratch folder and reads back what the simulator
 * logged: one function lists the log files, the other picks a command's latest reply out of a
 * log's text.
 */
#include "CorvaneWorkspace.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <system_error>

namespace NHdl {
namespace test {

CCorvaneWorkspace::CCorvaneWorkspace() : m_folder("trele2e")
{
    const std::string examples = EXAMPLE_HDL;
    for (const char* name : {"util_pkg.vhd", "counter.vhd", "blink.v", "top.vhd", "tb_blink.v", "broken.vhd"})
        std::filesystem::copy_file(examples + "/" + name, source(name));
}

std::vector<std::string> CCorvaneWorkspace::commandLogs(const std::string& dir)
{
    std::vector<std::string> logs;
    std::error_code error;
    // A missing log folder sets error and gives an empty list instead of an exception.
    for (std::filesystem::directory_iterator it(dir + "/log", error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // Prefix 16 plus suffix 4 makes 20, so a longer name has something between them; the size
        // test also keeps size() - 4 from wrapping.
        if (name.compare(0, 16, "ZebShellCommands") == 0 && name.size() > 20
            && name.compare(name.size() - 4, 4, ".log") == 0)
            logs.push_back(it->path().string());
    }
    std::sort(logs.begin(), logs.end());
    return logs;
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
            // A repeat starts over, so the last one wins: "a", "# 1", "a", "# 2" gives just "# 2".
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

} // namespace test
} // namespace NHdl
