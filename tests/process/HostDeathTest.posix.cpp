// Nothing the simulator started outlives its host: a host of our own is
// killed with SIGKILL while it waits for an endless run of a simulator that
// ignores Ctrl+C, started directly or through a wrapper script that does
// not exec and leaves a helper of its own running. This test program
// adopts the orphans (as a sub-reaper), so it sees every process of the
// tree end and reaps it.

#include "tests/support/ScriptedPeer.h"

#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// One line from the host's output; empty when it ended first.
std::string readLine(int fd)
{
    std::string line;
    char c;
    for (;;) {
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || c == '\n')
            return line;
        if (c != '\r')
            line += c;
    }
}

// In the process table, and not a zombie waiting for its parent.
bool alive(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return false;
    const std::string::size_type close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

TEST(HostDeath, NoProcessOfTheSimulatorIsLeftWhenTheHostIsKilledDuringAnEndlessRun)
{
    ASSERT_EQ(0, ::prctl(PR_SET_CHILD_SUBREAPER, 1));
    NHdl::support::CScriptedPeer files;
    const std::string script =
        files.script("start\n  printpid\nend\non run\n  print running\\n\n  waitint\nend\ninterrupt ignore\n");
    // A wrapper as installations have them: it starts a helper, tells both
    // process ids, and runs the simulator without exec.
    const std::string wrapper = files.folder().write(
        "wrapper", "#!/bin/sh\nsleep 1000 &\necho \"helper $!\"\necho \"wrapper $$\"\n'"
                       + NHdl::support::CScriptedPeer::program() + "' \"$@\"\n");
    std::filesystem::permissions(wrapper, std::filesystem::perms::owner_all);
    const struct Case {
        const char* name;
        std::string program;
    } cases[] = {
        {"the simulator itself", NHdl::support::CScriptedPeer::program()},
        {"a wrapper that does not exec, with a helper", wrapper},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int out[2];
        ASSERT_EQ(0, ::pipe(out));
        const pid_t host = ::fork();
        ASSERT_LE(0, host);
        if (host == 0) {
            ::dup2(out[1], 1);
            ::close(out[0]);
            ::close(out[1]);
            ::execl(CHILD_HOST, CHILD_HOST, c.program.c_str(), script.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        // The process ids the simulator's tree tells, then the host's word
        // that it waits for the run.
        std::vector<pid_t> tree;
        std::string line;
        while (!(line = readLine(out[0])).empty() && line != "waiting") {
            const std::string::size_type blank = line.rfind(' ');
            const pid_t pid = static_cast<pid_t>(std::atoi(line.c_str() + (blank == std::string::npos ? 0 : blank + 1)));
            if (pid > 0)
                tree.push_back(pid);
        }
        ::close(out[0]);
        ASSERT_EQ("waiting", line);
        ASSERT_EQ(c.program == wrapper ? 3u : 1u, tree.size());
        for (pid_t pid : tree)
            ASSERT_TRUE(alive(pid)) << pid;

        ASSERT_EQ(0, ::kill(host, SIGKILL));
        int status = 0;
        ASSERT_EQ(host, ::waitpid(host, &status, 0));
        ASSERT_TRUE(WIFSIGNALED(status));

        // The tree goes at once; what comes here as an orphan is reaped.
        // The limit is a safety net only.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        auto anyAlive = [&]() {
            for (pid_t pid : tree) {
                if (alive(pid))
                    return true;
            }
            return false;
        };
        while (anyAlive() && std::chrono::steady_clock::now() < deadline) {
            while (::waitpid(-1, nullptr, WNOHANG) > 0) {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        for (pid_t pid : tree) {
            EXPECT_FALSE(alive(pid)) << "process " << pid << " outlived its host";
            if (alive(pid))
                ::kill(pid, SIGKILL);
        }
        // The launcher that ended them comes here too, and ends: nothing
        // is left below this program.
        pid_t reaped = 0;
        while ((reaped = ::waitpid(-1, nullptr, WNOHANG)) >= 0 && std::chrono::steady_clock::now() < deadline) {
            if (reaped == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        errno = 0;
        EXPECT_EQ(-1, ::waitpid(-1, nullptr, WNOHANG));
        EXPECT_EQ(ECHILD, errno);
    }
}

} // namespace
