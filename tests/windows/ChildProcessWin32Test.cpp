// CChildProcess on Win32 against the scripted peer: CreateProcessA with
// real anonymous pipes, PeekNamedPipe polling, and the thread's window
// messages and the host's work items dispatched while a read waits.

#include "host/MessageLoop.h"
#include "process/ChildProcess.h"
#include "tests/support/ScriptedPeer.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using NHdl::CChildProcess;

namespace {

namespace fs = std::filesystem;

class ChildProcessWin32Test : public ::testing::Test {
protected:
    void SetUp() override { resetHost(); }
    void TearDown() override { resetHost(); }

    static void resetHost()
    {
        kvr::MessageLoop::clear();
        kvr::MessageLoop::setIdleHook(nullptr);
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
    }

    // Starts the peer on the script and reads its start-up prompt.
    bool startPeer(CChildProcess& child, const std::string& script)
    {
        if (!child.start(SCRIPTED_PEER, scratch.script(script), std::string()))
            return false;
        return child.readUntil("> ").text == "> ";
    }

    NHdl::support::CScriptedPeer scratch{"trel-win"};
};

TEST_F(ChildProcessWin32Test, ReplyEndsAtTheMarkerWhereverTheChunksSplit)
{
    struct Case {
        const char* name;
        const char* body; // the actions of the reply to "go"
        std::string expected;
    } cases[] = {
        {"CR LF and prompt in one chunk", "print abc\\r\\n> \n  noprompt\n", "abc\r\n> "},
        {"two chunks, final CR LF removed", "print line\\r\\n\n  pause 30\n  print done> \\r\\n\n  noprompt\n",
         "line\r\ndone> "},
        {"final lone LF removed", "print abc> \\n\n  noprompt\n", "abc> "},
        {"prompt split over two chunks", "print line\\n>\n  pause 30\n  print \\x20\n  noprompt\n", "line\n> "},
        {"NUL bytes dropped, the prompt after them kept", "print a\\0b\\0> \n  noprompt\n", "ab> "},
        {"many chunks", "print 1\n  pause 20\n  print 2\n  pause 20\n  print 3\n", "123> "},
    };
    for (const Case& c : cases) {
        CChildProcess child;
        ASSERT_TRUE(startPeer(child, std::string("on go\n  ") + c.body + "end\n")) << c.name;
        child.write("go\n");
        EXPECT_EQ(c.expected, child.readUntil("> ").text) << c.name;
        EXPECT_FALSE(child.isBusy()) << c.name;
        EXPECT_TRUE(child.isRunning()) << c.name;
        EXPECT_TRUE(child.terminate()) << c.name;
    }
}

TEST_F(ChildProcessWin32Test, ALoneLineBreakIsKept)
{
    // With the marker "\n" the first chunk is final; a reply of two
    // characters keeps its line break.
    CChildProcess child;
    ASSERT_TRUE(startPeer(child, "on go\n  print \\r\\n\n  noprompt\nend\n"));
    child.write("go\n");
    EXPECT_EQ("\r\n", child.readUntil("\n").text);
}

TEST_F(ChildProcessWin32Test, SecondStopMarkerEndsTheRead)
{
    struct Case {
        const char* name;
        const char* body;
    } cases[] = {
        {"one chunk", "print # Error loading design\\r\\n\n"},
        {"split over two chunks", "print # Error load\n  pause 30\n  print ing design\\r\\n\n"},
    };
    for (const Case& c : cases) {
        CChildProcess child;
        ASSERT_TRUE(startPeer(child, std::string("on query\n  ") + c.body + "  noprompt\nend\n")) << c.name;
        child.write("query\n");
        EXPECT_EQ("# Error loading design", child.readUntil("> ", "Error loading design").text) << c.name;
        EXPECT_TRUE(child.isRunning()) << c.name;
    }
}

TEST_F(ChildProcessWin32Test, ProgramEndingDuringTheReadGivesWhatArrived)
{
    struct Case {
        const char* name;
        const char* body;
        std::string expected;
    } cases[] = {
        {"exit after a pause", "print partial\\r\\n\n  pause 50\n  exit 3\n", "partial"},
        {"last words before the exit", "print bye now\\n\n  exit 0\n", "bye now"},
        {"nothing at all", "exit 1\n", ""},
    };
    for (const Case& c : cases) {
        CChildProcess child;
        ASSERT_TRUE(startPeer(child, std::string("on go\n  ") + c.body + "end\n")) << c.name;
        child.write("go\n");
        EXPECT_EQ(c.expected, child.readUntil("> ").text) << c.name;
        EXPECT_FALSE(child.isRunning()) << c.name;
        EXPECT_FALSE(child.isBusy()) << c.name;
        // Nothing left to wait for: a further read returns at once, and a
        // write into the pipe without reader fails quietly.
        child.write("go\n");
        EXPECT_EQ("", child.readUntil("> ").text) << c.name;
    }
}

TEST_F(ChildProcessWin32Test, TerminateTwiceThenStartAgain)
{
    CChildProcess child;
    ASSERT_TRUE(startPeer(child, "default\nend\n"));
    EXPECT_TRUE(child.isRunning());
    EXPECT_TRUE(child.terminate());
    EXPECT_FALSE(child.isRunning());
    EXPECT_FALSE(child.terminate());
    EXPECT_FALSE(child.sendInterrupt());
    EXPECT_EQ("", child.readUntil("> ").text);
    child.write("go\n"); // no pipe any more: ignored

    ASSERT_TRUE(startPeer(child, "on go\n  print again\\n\nend\n"));
    child.write("go\n");
    EXPECT_EQ("again\n> ", child.readUntil("> ").text);
}

TEST_F(ChildProcessWin32Test, NotStartedAndFailedStarts)
{
    struct Case {
        const char* name;
        std::string program;
    } cases[] = {
        {"never started", ""},
        {"missing program", (fs::path(scratch.path()) / "no-such-program.exe").string()},
        {"missing program on the search path", "no-such-program-of-trel"},
    };
    for (const Case& c : cases) {
        CChildProcess child;
        if (!c.program.empty()) {
            EXPECT_FALSE(child.start(c.program, "-c", std::string())) << c.name;
        }
        EXPECT_FALSE(child.isRunning()) << c.name;
        EXPECT_FALSE(child.sendInterrupt()) << c.name;
        EXPECT_FALSE(child.terminate()) << c.name;
        EXPECT_EQ("", child.readUntil("> ").text) << c.name;
    }
}

// The classic hijack of an unquoted path with blanks:
// "<folder>\peer dir\scriptedpeer.exe" would start "<folder>\peer.exe"
// with the rest as its arguments. Here that program exists (a copy of the peer that finds no
// script under the name it is given, and ends), so only a quoted path
// reaches the real one, which answers with its prompt.
TEST_F(ChildProcessWin32Test, AProgramInAFolderWithBlanksStartsItselfNotTheFirstWordOfItsPath)
{
    const fs::path built = fs::path(SCRIPTED_PEER).parent_path();
    const fs::path inner = fs::path(scratch.path()) / "peer dir";
    fs::create_directories(inner);
    for (const fs::directory_entry& entry : fs::directory_iterator(built)) {
        if (entry.path().extension() == ".dll") {
            fs::copy_file(entry.path(), inner / entry.path().filename());
            fs::copy_file(entry.path(), fs::path(scratch.path()) / entry.path().filename());
        }
    }
    fs::copy_file(SCRIPTED_PEER, inner / "scriptedpeer.exe");
    fs::copy_file(SCRIPTED_PEER, fs::path(scratch.path()) / "peer.exe");

    CChildProcess child;
    ASSERT_TRUE(child.start((inner / "scriptedpeer.exe").string(), scratch.script("on x\n  print y\nend\n"),
                            std::string()));
    EXPECT_EQ("> ", child.readUntil("> ").text);
    child.write("x\n");
    EXPECT_EQ("y> ", child.readUntil("> ").text);
    child.terminate();
}

TEST_F(ChildProcessWin32Test, WrittenBytesReachTheProgramExactly)
{
    CChildProcess child;
    ASSERT_TRUE(startPeer(child, "on done\n  print @@\n  noprompt\nend\ndefault\n  noprompt\nend\n"));
    const std::string bytes = std::string("cd \"C:\\a b\"\n") + "x\r\n" + "tab\there\n";
    child.write(bytes);
    child.write("done\n");
    EXPECT_EQ("@@", child.readUntil("@@").text);
    EXPECT_EQ(bytes + "done\n", scratch.transcript());
}

TEST_F(ChildProcessWin32Test, EmptyEnvironmentInheritsAGivenBlockReplaces)
{
    ASSERT_TRUE(::SetEnvironmentVariableA("TREL_WIN_INHERITED", "from the host"));
    const std::string script = "on env\n  printenv TREL_WIN_INHERITED\n  printenv TREL_GIVEN\nend\n";
    struct Case {
        const char* name;
        std::string block;
        std::string expected;
    } cases[] = {
        {"inherited", std::string(), "from the host\n<unset>\n> "},
        // SYSTEMROOT keeps the C runtime of the peer working.
        {"given", std::string("TREL_GIVEN=a b\0SYSTEMROOT=C:\\windows\0\0", 38), "<unset>\na b\n> "},
    };
    for (const Case& c : cases) {
        CChildProcess child;
        ASSERT_TRUE(child.start(SCRIPTED_PEER, scratch.script(script), c.block)) << c.name;
        child.readUntil("> ");
        child.write("env\n");
        EXPECT_EQ(c.expected, child.readUntil("> ").text) << c.name;
    }
    ::SetEnvironmentVariableA("TREL_WIN_INHERITED", nullptr);
}

TEST_F(ChildProcessWin32Test, StandardErrorJoinsTheOutput)
{
    CChildProcess child;
    ASSERT_TRUE(startPeer(child, "on go\n  print out\\n\n  printerr err\\n\n  pause 20\n  print end\\n\nend\n"));
    child.write("go\n");
    EXPECT_EQ("out\nerr\nend\n> ", child.readUntil("> ").text);
}

TEST_F(ChildProcessWin32Test, LargeReplyGrowsTheBuffer)
{
    // 4 MiB, far beyond the first buffer of 32678 bytes and the pipe's own.
    CChildProcess child;
    ASSERT_TRUE(startPeer(child, "on big\n  repeat 262144 0123456789abcde\\n\nend\n"));
    child.write("big\n");
    const std::string reply = child.readUntil("> ").text;
    ASSERT_EQ(4u * 1024 * 1024 + 2, reply.size());
    EXPECT_EQ("abcde\n> ", reply.substr(reply.size() - 8));
}

// A message-only window that notes what it saw.
class CProbeWindow {
public:
    static const UINT kProbe = WM_APP + 7;

    CProbeWindow()
    {
        WNDCLASSA wc;
        ::ZeroMemory(&wc, sizeof wc);
        wc.lpfnWndProc = &CProbeWindow::proc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "TrelProbeWindow";
        ::RegisterClassA(&wc);
        hwnd_ = ::CreateWindowExA(0, "TrelProbeWindow", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  wc.hInstance, nullptr);
        ::SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~CProbeWindow()
    {
        if (hwnd_)
            ::DestroyWindow(hwnd_);
    }
    CProbeWindow(const CProbeWindow&) = delete;
    CProbeWindow& operator=(const CProbeWindow&) = delete;

    HWND handle() const { return hwnd_; }
    std::function<void()> onProbe;
    int probes = 0;

private:
    static LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
    {
        CProbeWindow* self = reinterpret_cast<CProbeWindow*>(::GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        if (self && msg == kProbe) {
            ++self->probes;
            if (self->onProbe)
                self->onProbe();
            return 0;
        }
        return ::DefWindowProcA(hwnd, msg, wp, lp);
    }

    HWND hwnd_ = nullptr;
};

TEST_F(ChildProcessWin32Test, WindowMessagesAndHostWorkRunDuringTheReadUnlessSuspended)
{
    // Served, the host work itself lets the program answer, so the read is
    // seen to serve the host however quickly the program would answer. Not
    // served, the program answers after a pause that gives wrongly served
    // work every chance to run.
    struct Case {
        bool suspended;
        bool runs;
        std::string wait;
    } cases[] = {{false, true, scratch.holdAction()}, {true, false, "  pause 150\n"}};
    for (const Case& c : cases) {
        CProbeWindow window;
        ASSERT_NE(nullptr, window.handle());
        CChildProcess child;
        scratch.hold();
        ASSERT_TRUE(startPeer(child, "on go\n" + c.wait + "  print done\\n\nend\n"));
        child.setMessagePumpSuspended(c.suspended);

        std::string order;
        bool busyInMessage = false, busyInItem = false;
        window.onProbe = [&]() {
            order += "message ";
            busyInMessage = child.isBusy();
        };
        kvr::MessageLoop::post([&]() {
            order += "item ";
            busyInItem = child.isBusy();
            scratch.release();
        });
        int idles = 0;
        kvr::MessageLoop::setIdleHook([&]() { ++idles; });
        ASSERT_TRUE(::PostMessageA(window.handle(), CProbeWindow::kProbe, 0, 0));

        child.write("go\n");
        EXPECT_EQ("done\n> ", child.readUntil("> ").text);
        EXPECT_FALSE(child.isBusy());
        if (c.runs) {
            // The thread's window messages first, then the host's work.
            EXPECT_EQ("message item ", order);
            EXPECT_TRUE(busyInMessage);
            EXPECT_TRUE(busyInItem);
            EXPECT_GT(idles, 0);
        } else {
            EXPECT_EQ("", order);
            EXPECT_EQ(0, idles);
            EXPECT_TRUE(kvr::MessageLoop::hasPending());
            MSG msg;
            EXPECT_TRUE(::PeekMessageA(&msg, window.handle(), CProbeWindow::kProbe, CProbeWindow::kProbe, PM_NOREMOVE));
        }
        resetHost();
    }
}

TEST_F(ChildProcessWin32Test, HostCodeReenteringTheReadSeesItBusy)
{
    // A work item that writes a second command while the first reply is
    // awaited: the child process is busy then, and both replies arrive.
    CChildProcess child;
    // The first reply waits for the work item; the second waits until the
    // first read is over, so that the first read cannot take it.
    const std::string firstRead = scratch.folder().file("first read over");
    ASSERT_TRUE(startPeer(child, "on slow\n" + scratch.holdAction() + "  print slow done\\n\nend\n"
                                 "on fast\n  waitfile " + firstRead + "\n  print fast done\\n\nend\n"));
    bool busy = false;
    kvr::MessageLoop::post([&]() {
        busy = child.isBusy();
        child.write("fast\n");
        scratch.release();
    });
    child.write("slow\n");
    EXPECT_EQ("slow done\n> ", child.readUntil("> ").text);
    EXPECT_TRUE(busy);
    NHdl::support::writeFile(firstRead, "");
    EXPECT_EQ("fast done\n> ", child.readUntil("> ").text);
    EXPECT_EQ("slow\nfast\n", scratch.transcript());
}

TEST_F(ChildProcessWin32Test, InterruptNeedsTheProgramsWindow)
{
    // Ctrl+C is typed into the program's top-level window. A console
    // program started hidden has one on a Windows desktop; without a
    // desktop (Wine with no display) there is none, and sendInterrupt says
    // so instead of claiming a keystroke it could not deliver.
    CChildProcess child;
    ASSERT_TRUE(startPeer(child, "on run -all\n  print running\\n\n  waitint\n  print stopped\\n\nend\n"
                                 "interrupt\n  print break\\n\nend\n"));
    child.write("run -all\n");
    // The run has begun once its first line is there.
    ASSERT_EQ("running", child.readUntil("\n").text);
    bool tried = false, sent = false;
    kvr::MessageLoop::setIdleHook([&]() {
        if (!tried) {
            tried = true;
            sent = child.sendInterrupt();
            if (!sent)
                child.terminate(); // nobody else can end the run now
        }
    });
    const std::string reply = child.readUntil("> ").text;
    ASSERT_TRUE(tried);
    if (sent) {
        EXPECT_EQ("break\nstopped\n> ", reply);
        EXPECT_TRUE(child.isRunning());
    } else {
        EXPECT_EQ("", reply);
        EXPECT_FALSE(child.isRunning());
        GTEST_SKIP() << "the program has no window here (no desktop): Ctrl+C cannot be typed into it";
    }
}

TEST_F(ChildProcessWin32Test, DestructorEndsTheProgram)
{
    {
        CChildProcess child;
        ASSERT_TRUE(startPeer(child, "default\nend\n"));
        child.write("before\n");
        child.readUntil("> ");
    }
    // Killed and gone: it holds the transcript no longer, and nothing more
    // was written to it.
    EXPECT_EQ("before\n", scratch.transcript());
    std::error_code ec;
    EXPECT_TRUE(fs::remove(scratch.transcriptPath(), ec)) << ec.message();
}

TEST_F(ChildProcessWin32Test, WriteToAProgramThatStopsReadingKeepsTheHostGoing)
{
    // After "stall" the program takes no more input: its pipe fills, and a
    // write in the waiting mode would never return. Host work goes on while
    // the write waits for room, and ending the program from it ends the
    // write.
    CChildProcess child;
    ASSERT_TRUE(startPeer(child, "on stall\n  print ok\\n> \n  noprompt\n  waitint\nend\ninterrupt ignore\n"));
    child.write("stall\n");
    ASSERT_EQ("ok\n> ", child.readUntil("> ").text);
    int served = 0;
    bool busy = false;
    std::function<void()> work = [&]() {
        if (++served == 5) {
            busy = child.isBusy();
            child.terminate();
        } else {
            kvr::MessageLoop::post(work);
        }
    };
    kvr::MessageLoop::post(work);
    EXPECT_FALSE(child.write(std::string(4 << 20, 'x') + "\n"));
    EXPECT_EQ(5, served);
    EXPECT_TRUE(busy);
    EXPECT_FALSE(child.isBusy());
    EXPECT_FALSE(child.isRunning());
}

// One line of a program's output, read through its pipe; empty at its end.
std::string readLine(HANDLE pipe)
{
    std::string line;
    char c;
    DWORD got = 0;
    while (::ReadFile(pipe, &c, 1, &got, nullptr) && got == 1 && c != '\n') {
        if (c != '\r')
            line += c;
    }
    return line;
}

TEST_F(ChildProcessWin32Test, NoSimulatorIsLeftWhenTheHostIsKilled)
{
    // A host of our own waits for an endless run of a simulator that ignores
    // Ctrl+C, and is killed. The simulator lived in the host's job, which
    // ends it when the last handle to the job closes: the host's, at its end.
    // So does one that a wrapper started: a batch file, which the command
    // interpreter runs and which waits for the simulator.
    const std::string script = scratch.script("start\n  printpid\nend\non run\n  print running\\n\n  waitint\nend\n"
                                              "interrupt ignore\n");
    std::string peer = SCRIPTED_PEER;
    if (!peer.empty() && peer[0] == '/')
        peer = "Z:" + peer;
    for (char& c : peer)
        c = c == '/' ? '\\' : c;
    const std::string wrapper = scratch.folder().write("wrapper.bat", "@\"" + peer + "\" %*\r\n");
    const struct Case {
        const char* name;
        std::string program;
    } cases[] = {{"the simulator itself", SCRIPTED_PEER}, {"a batch file that starts it", wrapper}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SECURITY_ATTRIBUTES sa;
        sa.nLength = sizeof sa;
        sa.lpSecurityDescriptor = nullptr;
        sa.bInheritHandle = TRUE;
        HANDLE outRead = nullptr, outWrite = nullptr;
        ASSERT_TRUE(::CreatePipe(&outRead, &outWrite, &sa, 0));
        ::SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOA si;
        ::ZeroMemory(&si, sizeof si);
        si.cb = sizeof si;
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
        si.hStdOutput = outWrite;
        si.hStdError = outWrite;
        std::string commandLine = std::string("\"") + CHILD_HOST + "\" \"" + c.program + "\" \"";
        for (char ch : script)
            commandLine += ch == '"' ? std::string("\\\"") : std::string(1, ch);
        commandLine += "\"";
        std::vector<char> line(commandLine.begin(), commandLine.end());
        line.push_back('\0');
        PROCESS_INFORMATION host;
        ASSERT_TRUE(::CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &host));
        ::CloseHandle(outWrite);
        ::CloseHandle(host.hThread);

        // The peer's process id (after whatever the wrapper printed), then
        // the host's word that it waits.
        std::string pidLine;
        DWORD simulatorId = 0;
        while (simulatorId == 0 && !(pidLine = readLine(outRead)).empty() && pidLine != "waiting")
            simulatorId = static_cast<DWORD>(std::strtoul(pidLine.c_str(), nullptr, 10));
        HANDLE simulator = simulatorId ? ::OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, simulatorId) : nullptr;
        std::string waiting = pidLine == "waiting" ? pidLine : std::string();
        while (waiting.empty() && !(pidLine = readLine(outRead)).empty())
            waiting = pidLine == "waiting" ? pidLine : std::string();
        ::TerminateProcess(host.hProcess, 9);
        ::WaitForSingleObject(host.hProcess, 5000);
        ::CloseHandle(host.hProcess);
        ::CloseHandle(outRead);
        ASSERT_NE(nullptr, simulator) << "the host said: " << pidLine;
        EXPECT_EQ("waiting", waiting);
        // The simulator is gone at once; the limit is a safety net only.
        const DWORD ended = ::WaitForSingleObject(simulator, 10000);
        if (ended != WAIT_OBJECT_0)
            ::TerminateProcess(simulator, 9);
        ::CloseHandle(simulator);
        EXPECT_EQ(WAIT_OBJECT_0, ended) << "the simulator outlived its host";
    }
}

} // namespace
