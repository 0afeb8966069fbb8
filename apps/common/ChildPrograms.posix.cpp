/*
 * Finds the direct children of this process by scanning /proc, and ends them in steps: SIGTERM to
 * each, a polled wait, then SIGKILL to those still there. No list is kept between calls; every
 * check scans /proc anew.
 */
#include "apps/common/ChildPrograms.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace NHdl {

namespace {

// /proc/<pid>/stat: "pid (name) state ppid ..."; the name may hold blanks
// and parentheses, so the fields are read from the last ')'.
bool readStat(const std::string& pid, char& state, long& parent)
{
    std::ifstream in(("/proc/" + pid + "/stat").c_str());
    std::string text;
    if (!std::getline(in, text))
        return false;
    const std::size_t close = text.rfind(')');
    // The state letter is at close + 2 and the parent id starts at close + 4: in "12 (a) S 7" the
    // ')' is at 5, S at 7 and the parent 7 at 9.
    if (close == std::string::npos || close + 4 >= text.size())
        return false;
    state = text[close + 2];
    parent = std::strtol(text.c_str() + close + 4, nullptr, 10);
    return true;
}

std::vector<pid_t> runningChildren()
{
    std::vector<pid_t> found;
    const long self = static_cast<long>(::getpid());
    std::error_code ec;
    for (std::filesystem::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        char state = 0;
        long parent = 0;
        // An ended child keeps its /proc entry as Z until it is collected; counting it would make
        // endAll wait out the whole grace.
        if (readStat(name, state, parent) && parent == self && state != 'Z' && state != 'X')
            found.push_back(static_cast<pid_t>(std::atol(name.c_str())));
    }
    return found;
}

} // namespace

bool CChildPrograms::anyRunning() { return !runningChildren().empty(); }

int CChildPrograms::endAll(int graceMilliseconds)
{
    const std::vector<pid_t> children = runningChildren();
    for (pid_t pid : children)
        ::kill(pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(graceMilliseconds);
    while (!runningChildren().empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // A new scan, so that ids which ended during the grace are not signalled.
    for (pid_t pid : runningChildren())
        ::kill(pid, SIGKILL);
    return static_cast<int>(children.size());
}

} // namespace NHdl
