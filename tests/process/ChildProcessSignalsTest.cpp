// CChildProcess's POSIX side: the interrupt as a signal during a read, and
// the program in a process group of its own.
#include "ChildProcessFixture.h"

namespace {

TEST_F(ChildProcessTest, InterruptReachesTheProgramDuringARead)
{
    CChildProcess child("");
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
    CChildProcess child("");
    ASSERT_TRUE(startPeer(child, "interrupt\n  print got it> \nend\n"));
    EXPECT_TRUE(child.sendInterrupt());
    EXPECT_EQ("got it> ", child.readUntil("> ").text);
}

} // namespace
