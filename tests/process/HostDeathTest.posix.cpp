// The simulator never outlives its host: a host of our own is killed with
// SIGKILL while it waits for an endless run of a simulator that ignores
// Ctrl+C. This test program adopts the orphan (as a sub-reaper), so it can
// wait for the simulator itself and see how it ended.

#include "tests/support/ScriptedPeer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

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
        line += c;
    }
}

TEST(HostDeath, NoSimulatorIsLeftWhenTheHostIsKilledDuringAnEndlessRun)
{
    ASSERT_EQ(0, ::prctl(PR_SET_CHILD_SUBREAPER, 1));
    NHdl::support::CScriptedPeer files;
    const std::string script =
        files.script("start\n  printpid\nend\non run\n  print running\\n\n  waitint\nend\ninterrupt ignore\n");

    int out[2];
    ASSERT_EQ(0, ::pipe(out));
    const pid_t host = ::fork();
    ASSERT_LE(0, host);
    if (host == 0) {
        ::dup2(out[1], 1);
        ::close(out[0]);
        ::close(out[1]);
        ::execl(CHILD_HOST, CHILD_HOST, SCRIPTED_PEER, script.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    const std::string pidLine = readLine(out[0]);
    const pid_t simulator = static_cast<pid_t>(std::atoi(pidLine.c_str()));
    ASSERT_LT(0, simulator) << "the host said: " << pidLine;
    ASSERT_EQ("waiting", readLine(out[0]));
    ::close(out[0]);

    ASSERT_EQ(0, ::kill(host, SIGKILL));
    int status = 0;
    ASSERT_EQ(host, ::waitpid(host, &status, 0));
    ASSERT_TRUE(WIFSIGNALED(status));

    // Within a second the simulator is gone, killed by the system.
    pid_t ended = 0;
    for (int look = 0; look < 100 && ended == 0; ++look) {
        ended = ::waitpid(simulator, &status, WNOHANG);
        if (ended == 0) {
            const struct timespec tenMs = {0, 10 * 1000 * 1000};
            ::nanosleep(&tenMs, nullptr);
        }
    }
    if (ended == 0) {
        ::kill(simulator, SIGKILL);
        ::waitpid(simulator, &status, 0);
        FAIL() << "the simulator outlived its host";
    }
    ASSERT_EQ(simulator, ended);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(SIGKILL, WTERMSIG(status));
}

} // namespace
