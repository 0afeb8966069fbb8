// CChildProcess against the scripted peer: real processes, real pipes.
#include "ChildProcessFixture.h"

namespace {

TEST_F(ChildProcessTest, ReplyEndsAtTheMarkerWhereverTheChunksSplit)
{
    struct Case {
        const char* name;
        const char* body; // the actions of the reply to "go"
        std::string expected;
    } cases[] = {
        {"prompt in one chunk", "print abc\\r\\n> \n  noprompt\n", "abc\r\n> "},
        {"two chunks, final line break removed",
         "print line\\r\\n\n  pause 30\n  print done> \\r\\n\n  noprompt\n", "line\r\ndone> "},
        {"prompt split over two chunks", "print line\\n>\n  pause 30\n  print \\x20\n  noprompt\n", "line\n> "},
        // The marker ends a reply only where the text read so far ends with
        // it: in the middle of the output it is output.
        {"marker split, more output after it", "print a>\n  pause 30\n  print \\x20tail\\n\n", "a> tail\n> "},
        {"marker inside a chunk", "print # ** Note: count > 5\\n# done\\n\n", "# ** Note: count > 5\n# done\n> "},
        {"line breaks after the marker", "print abc> \\r\\n\\r\\n\n  noprompt\n", "abc> \r\n"},
        {"final lone LF removed", "print abc> \\n\n  noprompt\n", "abc> "},
        {"NUL bytes dropped, the rest kept", "print a\\0b\\0> \n  noprompt\n", "ab> "},
        {"NUL between chunks", "print x\\0\n  pause 30\n  print \\0> \n  noprompt\n", "x> "},
        {"many chunks", "print 1\n  pause 20\n  print 2\n  pause 20\n  print 3\n", "123> "},
    };
    for (const Case& c : cases) {
        CChildProcess child;
        ASSERT_TRUE(startPeer(child, std::string("on go\n  ") + c.body + "end\n")) << c.name;
        child.write("go\n");
        const NHdl::SReply reply = child.readUntil("> ");
        EXPECT_EQ(c.expected, reply.text) << c.name;
        EXPECT_EQ(NHdl::EReplyEnd::prompt, reply.end) << c.name;
        EXPECT_FALSE(child.isBusy()) << c.name;
        EXPECT_TRUE(child.terminate()) << c.name;
    }
}

TEST_F(ChildProcessTest, FinalLineBreakRuleKeepsShortTexts)
{
    // The marker "\n" makes the very first chunk final.
    struct Case {
        const char* print;
        std::string expected;
    } cases[] = {
        {"\\r\\n", "\r\n"},   // a lone CR LF stays
        {"a\\n", "a\n"},      // two characters: unchanged
        {"ab\\n", "ab"},      // a lone LF goes, the text before it stays whole
        {"ab\\r\\n", "ab"},
        {"abc\\r", "abc\r"},  // no LF at the end: nothing removed
    };
    for (const Case& c : cases) {
        CChildProcess child;
        ASSERT_TRUE(startPeer(child, std::string("on go\n  print ") + c.print + "\n  noprompt\n  pause 30\nend\n"));
        child.write("go\n");
        std::string marker = std::string(c.print).find("\\n") != std::string::npos ? "\n" : "\r";
        EXPECT_EQ(c.expected, child.readUntil(marker).text) << c.print;
    }
}

TEST_F(ChildProcessTest, SecondStopMarkerEndsTheReadAndWhatFollowsIsNoLaterReply)
{
    struct Case {
        const char* name;
        const char* body;
        std::string expected;
        std::string trailing;
        // Output that comes later must come within the settle time: a long
        // one, so that no machine is too slow for it. Silence needs it to
        // pass, so those cases keep the usual one.
        bool later;
    } cases[] = {
        // The program falls silent after the marker: the read ends there.
        // The reply keeps the marker's line whole.
        {"one chunk", "print # Error loading design\\n\n  noprompt\n", "# Error loading design", "", false},
        {"split", "print # Error load\n  pause 30\n  print ing design\\n\n  noprompt\n", "# Error loading design", "",
         false},
        {"the line ends later", "print # Error loading des\n  pause 30\n  print ign, again\\n\n",
         "# Error loading design, again", "> ", true},
        // More lines and the prompt, in the marker's chunk and later: all
        // of it belongs to this reply, none to the next.
        {"prompt in the same chunk", "print # Error loading design\\n# Cannot start simulation.\\n\n",
         "# Error loading design", "# Cannot start simulation.\n> ", false},
        {"more output later", "print ** Error loading design: x\\n\n  pause 60\n  print # late\\n\n",
         "** Error loading design: x", "# late\n> ", true},
    };
    struct SRestore {
        ~SRestore() { CChildProcess::setSettleTime(0); }
    } restore;
    for (const Case& c : cases) {
        CChildProcess::setSettleTime(c.later ? 120000 : 0);
        CChildProcess child;
        ASSERT_TRUE(startPeer(child, std::string("on go\n  ") + c.body + "end\non next\n  print two\\n\nend\n"));
        child.write("go\n");
        const NHdl::SReply reply = child.readUntil("> ", "Error loading design");
        EXPECT_EQ(c.expected, reply.text) << c.name;
        EXPECT_EQ(c.trailing, reply.trailing) << c.name;
        EXPECT_EQ(NHdl::EReplyEnd::secondMarker, reply.end) << c.name;
        EXPECT_TRUE(child.isRunning()) << c.name;
        child.write("next\n");
        EXPECT_EQ("two\n> ", child.readUntil("> ").text) << c.name;
    }
}

TEST_F(ChildProcessTest, ProgramEndingDuringTheReadGivesWhatArrived)
{
    struct Case {
        const char* name;
        const char* body;
        std::string expected;
    } cases[] = {
        {"exit after a pause", "print partial\\n\n  pause 50\n  exit 3\n", "partial"},
        // Written just before exiting: still read, not lost to the exit.
        {"last words", "print bye now\\n\n  exit 0\n", "bye now"},
        {"nothing at all", "exit 1\n", ""},
    };
    for (const Case& c : cases) {
        CChildProcess child;
        ASSERT_TRUE(startPeer(child, std::string("on go\n  ") + c.body + "end\n"));
        child.write("go\n");
        const NHdl::SReply reply = child.readUntil("> ");
        EXPECT_EQ(c.expected, reply.text) << c.name;
        EXPECT_EQ(NHdl::EReplyEnd::programEnded, reply.end) << c.name;
        EXPECT_FALSE(child.isRunning()) << c.name;
        EXPECT_FALSE(child.isBusy()) << c.name;
        // Ended by itself: still started until terminate.
        EXPECT_TRUE(child.isStarted()) << c.name;
        // Nothing left to wait for: a further read returns at once.
        EXPECT_EQ("", child.readUntil("> ").text) << c.name;
        EXPECT_TRUE(child.terminate()) << c.name;
        EXPECT_FALSE(child.isStarted()) << c.name;
    }
}

TEST_F(ChildProcessTest, TerminateKillsOnceAndLeavesTheNotStartedState)
{
    CChildProcess child;
    ASSERT_TRUE(startPeer(child, "on go\n  print x\nend\n"));
    EXPECT_TRUE(child.isRunning());
    EXPECT_TRUE(child.terminate());
    EXPECT_FALSE(child.isRunning());
    EXPECT_FALSE(child.terminate());
    EXPECT_FALSE(child.sendInterrupt());
    EXPECT_EQ("", child.readUntil("> ").text);
    child.write("go\n"); // no pipe any more: ignored, no crash

    // A new start after terminate runs a new program.
    ASSERT_TRUE(startPeer(child, "on go\n  print again\\n\nend\n"));
    child.write("go\n");
    EXPECT_EQ("again\n> ", child.readUntil("> ").text);
}

TEST_F(ChildProcessTest, NotStartedAndFailedStarts)
{
    CChildProcess fresh;
    EXPECT_FALSE(fresh.sendInterrupt());
    EXPECT_FALSE(fresh.isRunning());
    EXPECT_FALSE(fresh.terminate());
    EXPECT_EQ("", fresh.readUntil("> ").text);

    const std::string notExecutable = files.path() + "/plain.txt";
    NHdl::support::writeFile(notExecutable, "not a program\n");
    struct Case {
        const char* name;
        std::string program;
    } cases[] = {
        {"missing program", files.path() + "/no-such-program"},
        {"missing program in PATH", "no-such-program-of-trel"},
        {"not executable", notExecutable},
        {"empty program", ""},
    };
    for (const Case& c : cases) {
        CChildProcess child;
        EXPECT_FALSE(child.start(c.program, "-c", std::string())) << c.name;
        EXPECT_FALSE(child.isRunning()) << c.name;
        EXPECT_FALSE(child.sendInterrupt()) << c.name;
        EXPECT_FALSE(child.terminate()) << c.name;
        EXPECT_EQ("", child.readUntil("> ").text) << c.name;
    }
}

TEST_F(ChildProcessTest, HostWorkRunsDuringTheReadUnlessPumpingIsSuspended)
{
    // Served, the host work itself lets the program answer: the read is
    // seen to serve it however quickly the program would answer. Not
    // served, the program answers after a pause that gives a wrongly
    // served item every chance to run.
    struct Case {
        bool suspended;
        bool itemRuns;
        std::string wait;
    } cases[] = {{false, true, files.holdAction()}, {true, false, "  pause 100\n"}};
    for (const Case& c : cases) {
        CChildProcess child;
        ASSERT_TRUE(startPeer(child, "on go\n" + c.wait + "  print done\\n\nend\n"));
        child.setMessagePumpSuspended(c.suspended);
        bool ran = false, busySeen = false;
        int idles = 0;
        kvr::MessageLoop::post([&]() {
            ran = true;
            busySeen = child.isBusy();
            files.release();
        });
        kvr::MessageLoop::setIdleHook([&]() { ++idles; });
        child.write("go\n");
        EXPECT_EQ("done\n> ", child.readUntil("> ").text);
        EXPECT_EQ(c.itemRuns, ran) << "suspended " << c.suspended;
        EXPECT_EQ(c.itemRuns, busySeen);
        EXPECT_EQ(c.itemRuns, idles > 0);
        EXPECT_EQ(!c.itemRuns, kvr::MessageLoop::hasPending());
        EXPECT_FALSE(child.isBusy());
        kvr::MessageLoop::clear();
        kvr::MessageLoop::setIdleHook(nullptr);
    }
}

TEST_F(ChildProcessTest, LargeReplyIsReadInFull)
{
    // 64 MiB: 4 Mi repetitions of 16 bytes, then the prompt.
    CChildProcess child;
    ASSERT_TRUE(startPeer(child, "on big\n  repeat 4194304 0123456789abcde\\n\nend\n"));
    child.write("big\n");
    const std::string reply = child.readUntil("> ").text;
    ASSERT_EQ(64u * 1024 * 1024 + 2, reply.size());
    EXPECT_EQ("0123456789abcde\n0123", reply.substr(0, 20));
    EXPECT_EQ("abcde\n> ", reply.substr(reply.size() - 8));
    std::size_t lines = 0;
    for (char ch : reply)
        lines += ch == '\n';
    EXPECT_EQ(4194304u, lines);
}

TEST_F(ChildProcessTest, StandardErrorJoinsTheOutput)
{
    CChildProcess child;
    ASSERT_TRUE(startPeer(child, "on go\n  print out\\n\n  printerr err\\n\n  pause 20\n  print end\\n\nend\n"));
    child.write("go\n");
    EXPECT_EQ("out\nerr\nend\n> ", child.readUntil("> ").text);
}

TEST_F(ChildProcessTest, WrittenBytesReachTheProgramExactly)
{
    CChildProcess child;
    ASSERT_TRUE(startPeer(child, "on done\n  print @@\n  noprompt\nend\ndefault\n  noprompt\nend\n"));
    const std::string bytes = std::string("cd \"C:\\a b\"\n") + std::string("x\r\n") + "tab\there\n";
    child.write(bytes);
    child.write("done\n");
    EXPECT_EQ("@@", child.readUntil("@@").text);
    EXPECT_EQ(bytes + "done\n", files.transcript());
}

TEST_F(ChildProcessTest, WritingToAnEndedProgramDoesNotEndTheHost)
{
    CChildProcess child;
    ASSERT_TRUE(startPeer(child, "on quit\n  exit 0\nend\n"));
    child.write("quit\n");
    EXPECT_EQ("", child.readUntil("> ").text);
    EXPECT_FALSE(child.isRunning());
    // The pipe has no reader now; a write must fail quietly (no SIGPIPE).
    for (int i = 0; i < 3; ++i)
        child.write(std::string(70000, 'x') + "\n");
    EXPECT_FALSE(child.isRunning());
    EXPECT_TRUE(child.terminate()); // the program is gone; cleaning up succeeds
}

TEST_F(ChildProcessTest, ProgramPathWithABlankAndQuotedArguments)
{
    const std::string folder = files.path() + "/dir with blank";
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    const std::string program = folder + "/peer copy";
    NHdl::support::writeFile(program, NHdl::support::readFile(CScriptedPeer::program()));
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    const std::string script = files.script("on args\n  printargs\nend\n", "\"two words\" a\\\"b c\\\\d");
    const std::string words = "[" + files.scriptPath() + "]\n[" + files.transcriptPath()
                              + "]\n[two words]\n[a\"b]\n[c\\\\d]\n> ";
    struct Case {
        const char* name;
        std::string program;
    } cases[] = {
        {"unquoted", program},
        {"quoted", "\"" + program + "\""},
    };
    for (const Case& c : cases) {
        CChildProcess child;
        ASSERT_TRUE(child.start(c.program, script, std::string())) << c.name;
        child.readUntil("> ");
        child.write("args\n");
        EXPECT_EQ("[" + program + "]\n" + words, child.readUntil("> ").text) << c.name;
    }
}

TEST_F(ChildProcessTest, EnvironmentBlockReplacesOrInherits)
{
    const NHdl::support::CEnvironmentGuard inherited("TREL_CHILD_TEST_INHERITED", "from the host");
    const std::string script = files.script(
        "on env\n  printenv TREL_CHILD_TEST_INHERITED\n  printenv TREL_GIVEN\n  printenv SECOND\nend\n");
    struct Case {
        const char* name;
        std::string block;
        std::string expected;
    } cases[] = {
        {"inherited", std::string(), "from the host\n<unset>\n<unset>\n> "},
        {"given", std::string("TREL_GIVEN=a b\0SECOND=\0\0", 24), "<unset>\na b\n\n> "},
    };
    for (const Case& c : cases) {
        CChildProcess child;
        ASSERT_TRUE(child.start(CScriptedPeer::program(), script, c.block)) << c.name;
        child.readUntil("> ");
        child.write("env\n");
        EXPECT_EQ(c.expected, child.readUntil("> ").text) << c.name;
    }
}

TEST_F(ChildProcessTest, AnotherChildInheritsNoPipeEnds)
{
    struct stat st;
    if (::stat("/proc/self/fd", &st) != 0)
        GTEST_SKIP() << "no /proc/self/fd here";
    auto countFds = [&]() {
        CChildProcess lister;
        EXPECT_TRUE(lister.start("/bin/sh", "-c \"ls /proc/self/fd; echo @@\"", std::string()));
        std::string text = lister.readUntil("@@").text;
        std::size_t lines = 0;
        for (char ch : text)
            lines += ch == '\n';
        return lines;
    };
    const std::size_t alone = countFds();
    CChildProcess first;
    ASSERT_TRUE(startPeer(first, "default\nend\n"));
    EXPECT_EQ(alone, countFds());
}

TEST_F(ChildProcessTest, DestructorEndsTheProgram)
{
    const std::string transcript = files.transcriptPath();
    {
        CChildProcess child;
        ASSERT_TRUE(startPeer(child, "default\nend\n"));
        child.write("before\n");
        child.readUntil("> ");
    }
    // The program was killed and reaped: it holds the transcript no longer
    // and wrote nothing after the first line.
    EXPECT_EQ("before\n", files.transcript());
}

TEST_F(ChildProcessTest, WriteToAProgramThatStopsReadingServesTheHostUntilBreakOrTerminate)
{
    // The program answers "stall" and then reads nothing more: until an
    // interrupt, or until it is killed. A long command fills the pipe.
    const std::string longCommand = std::string(1 << 20, 'x') + "\n";
    struct Case {
        const char* name;
        bool byBreak;
    } cases[] = {{"terminate", false}, {"break", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CChildProcess child;
        ASSERT_TRUE(startPeer(child, std::string("on stall\n  print ok\\n> \n  noprompt\n  waitint\nend\n")
                                         + "default\n  print got it\\n\nend\n"
                                         + (c.byBreak ? "interrupt\nend\n" : "interrupt ignore\n")));
        child.write("stall\n");
        ASSERT_EQ("ok\n> ", child.readUntil("> ").text);

        bool busy = false;
        bool restarted = true;
        bool interrupted = false;
        CRecurringWork work;
        work.at(5, [&]() {
            busy = child.isBusy();
            if (c.byBreak) {
                // Where no interrupt can reach the program (no window to
                // type Ctrl+C into), it is ended instead.
                interrupted = child.sendInterrupt();
                if (!interrupted)
                    child.terminate();
            } else {
                child.terminate();
                // Nothing new may start under the waiting write.
                restarted = child.start(CScriptedPeer::program(), files.script("default\nend\n"), std::string());
            }
        });
        const bool written = child.write(longCommand);
        work.stop();
        EXPECT_LE(5, work.served());
        EXPECT_TRUE(busy);
        EXPECT_FALSE(child.isBusy());
        if (c.byBreak && !interrupted)
            GTEST_SKIP() << "no interrupt reaches the program here";
        if (c.byBreak) {
            EXPECT_TRUE(written);
            EXPECT_EQ("got it\n> ", child.readUntil("> ").text);
            EXPECT_EQ("stall\n" + longCommand, files.transcript());
        } else {
            EXPECT_FALSE(written);
            EXPECT_FALSE(restarted);
            EXPECT_FALSE(child.isRunning());
            EXPECT_EQ(EReplyEnd::programEnded, child.readUntil("> ").end);
        }
    }
}

TEST_F(ChildProcessTest, HostWorkGoesOnWhileOutputKeepsComing)
{
    // A flood that only the interrupt ends. Served only when the pipe runs
    // dry, the host could never break it; the reply would be cut at the
    // limit and read on for ever.
    CChildProcess child;
    ASSERT_TRUE(startPeer(child, "on flood\n  repeat 1099511627776 " + std::string(63, 'f') + "\\n\n  print flood over\\n\nend\n"
                                 "interrupt\n  print stopped\\n\nend\n"));
    int idles = 0;
    kvr::MessageLoop::setIdleHook([&]() { ++idles; });
    bool interrupted = false;
    CRecurringWork work;
    work.at(3, [&]() {
        interrupted = child.sendInterrupt();
        if (!interrupted)
            child.terminate();
    });
    child.write("flood\n");
    const NHdl::SReply reply = child.readUntil("> ");
    work.stop();
    if (!interrupted)
        GTEST_SKIP() << "no interrupt reaches the program here";
    EXPECT_EQ(EReplyEnd::prompt, reply.end);
    // The interrupt stopped the flood; the rest of the reply followed.
    const std::string end = "stopped\nflood over\n> ";
    ASSERT_LE(end.size(), reply.text.size());
    EXPECT_EQ(end, reply.text.substr(reply.text.size() - end.size()));
    EXPECT_LE(3, work.served());
    EXPECT_LE(3, idles);
}

TEST_F(ChildProcessTest, ReplyPastTheLimitIsCutAndReadToItsPrompt)
{
    const std::size_t limit = 1 << 20;
    CChildProcess::setReplyLimit(limit);
    struct SRestore {
        ~SRestore() { CChildProcess::setReplyLimit(0); }
    } restore;
    EXPECT_EQ(limit, CChildProcess::replyLimit());

    // 8 MiB of lines, the last one with a prompt lookalike inside it.
    CChildProcess child;
    ASSERT_TRUE(startPeer(child, "on flood\n  repeat 131072 " + std::string(63, 'y') + "\\n\n"
                                 "  print # a > b\\n\nend\non next\n  print two\\n\nend\n"));
    child.write("flood\n");
    const NHdl::SReply reply = child.readUntil("> ");
    EXPECT_EQ(EReplyEnd::cut, reply.end);
    // What was kept is the first part, the final line break taken off.
    EXPECT_EQ(limit - 1, reply.text.size());
    EXPECT_EQ(std::string::npos, reply.text.find_first_not_of("y\n"));
    child.write("next\n");
    const NHdl::SReply next = child.readUntil("> ");
    EXPECT_EQ("two\n> ", next.text);
    EXPECT_EQ(EReplyEnd::prompt, next.end);

    CChildProcess::setReplyLimit(0);
    EXPECT_EQ(CChildProcess::kReplyLimit, CChildProcess::replyLimit());
}

TEST_F(ChildProcessTest, HostCodeReenteringTheReadSeesItBusy)
{
    // A work item that writes a second command while the first reply is
    // awaited: the child process is busy then, and both replies arrive.
    CChildProcess child;
    // The first reply waits for the work item; the second waits until the
    // first read is over, so that the first read cannot take it.
    const std::string firstRead = files.folder().file("first read over");
    ASSERT_TRUE(startPeer(child, "on slow\n" + files.holdAction() + "  print slow done\\n\nend\n"
                                 "on fast\n  waitfile " + firstRead + "\n  print fast done\\n\nend\n"));
    bool busy = false;
    kvr::MessageLoop::post([&]() {
        busy = child.isBusy();
        child.write("fast\n");
        files.release();
    });
    child.write("slow\n");
    EXPECT_EQ("slow done\n> ", child.readUntil("> ").text);
    EXPECT_TRUE(busy);
    NHdl::support::writeFile(firstRead, "");
    EXPECT_EQ("fast done\n> ", child.readUntil("> ").text);
    EXPECT_EQ("slow\nfast\n", files.transcript());
}

} // namespace
