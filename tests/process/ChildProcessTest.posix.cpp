// CChildProcess's POSIX side: the interrupt as a signal during a read, the
// program in a process group of its own, and the host's signals around a
// write to a program that has ended.
#include "ChildProcessFixture.h"

#include <csignal>
#ifndef _WIN32
#include <pthread.h>
#include <time.h>
#endif

namespace {

TEST_F(ChildProcessTest, InterruptReachesTheProgramDuringARead)
{
    CChildProcess child;
    ASSERT_TRUE(startPeer(child, "on run -all\n  print running\\n\n  waitint\n  print stopped\\n\nend\n"
                                 "interrupt\n  print break\\n\nend\n"));
    child.write("run -all\n");
    bool sent = false;
    // Host code during the wait: the user presses break once the program
    // has taken the command (its transcript shows it).
    kvr::MessageLoop::setIdleHook([&]() {
        if (!sent && child.isBusy() && files.transcript() == "run -all\n")
            sent = child.sendInterrupt();
    });
    EXPECT_EQ("running\nbreak\nstopped\n> ", child.readUntil("> ").text);
    EXPECT_TRUE(sent);
    EXPECT_TRUE(child.isRunning());
}

TEST_F(ChildProcessTest, ProgramRunsInAGroupOfItsOwn)
{
    // An interrupt goes to the program's group only: the test itself lives on.
    CChildProcess child;
    ASSERT_TRUE(startPeer(child, "interrupt\n  print got it> \nend\n"));
    EXPECT_TRUE(child.sendInterrupt());
    EXPECT_EQ("got it> ", child.readUntil("> ").text);
}

#ifndef _WIN32
// Built for Windows too, but there is no SIGPIPE there.
TEST_F(ChildProcessTest, WritingToAnEndedProgramLeavesTheHostsSignalsAsTheyWere)
{
    // The host's own mask and a SIGPIPE it holds pending stay; the one the
    // failed write raised does not.
    struct Case {
        const char* name;
        bool hostBlocks;
        bool pendingBefore;
    } cases[] = {
        {"host blocks nothing", false, false},
        {"host blocks SIGPIPE, none pending", true, false},
        {"host blocks SIGPIPE, one of its own pending", true, true},
    };
    sigset_t pipeSet, hostMask;
    sigemptyset(&pipeSet);
    sigaddset(&pipeSet, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, nullptr, &hostMask);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CChildProcess child;
        ASSERT_TRUE(startPeer(child, "on quit\n  exit 0\nend\n"));
        child.write("quit\n");
        child.readUntil("> ");
        ASSERT_FALSE(child.isRunning());
        if (c.hostBlocks)
            ::pthread_sigmask(SIG_BLOCK, &pipeSet, nullptr);
        if (c.pendingBefore)
            ::pthread_kill(::pthread_self(), SIGPIPE);

        EXPECT_FALSE(child.write("x\n"));

        sigset_t mask, pending;
        ::pthread_sigmask(SIG_BLOCK, nullptr, &mask);
        EXPECT_EQ(c.hostBlocks ? 1 : 0, sigismember(&mask, SIGPIPE));
        ::sigpending(&pending);
        EXPECT_EQ(c.pendingBefore ? 1 : 0, sigismember(&pending, SIGPIPE));
        const struct timespec zero = {0, 0};
        while (::sigtimedwait(&pipeSet, nullptr, &zero) == SIGPIPE) {
        }
        ::pthread_sigmask(SIG_SETMASK, &hostMask, nullptr);
    }
}
#endif

} // namespace
