// CChildProcess's Win32 side: CreateProcessA with a path of blanks, the
// thread's window messages dispatched while a read waits, the interrupt as
// Ctrl+C typed into the program's window, and a write into a full pipe.
// What both platforms share is in ChildProcessTest.cpp.
#include "ChildProcessFixture.h"

#include <windows.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// The classic hijack of an unquoted path with blanks: "<folder>\peer dir\
// scriptedpeer.exe" would start "<folder>\peer.exe" with the rest as its
// arguments. Here that program exists (a copy of the peer that finds no
// script under the name it is given, and ends), so only a quoted path
// reaches the real one, which answers with its prompt.
TEST_F(ChildProcessTest, AProgramInAFolderWithBlanksStartsItselfNotTheFirstWordOfItsPath)
{
    const fs::path built = fs::path(CScriptedPeer::program()).parent_path();
    const fs::path inner = fs::path(files.path()) / "peer dir";
    fs::create_directories(inner);
    for (const fs::directory_entry& entry : fs::directory_iterator(built)) {
        if (entry.path().extension() == ".dll") {
            fs::copy_file(entry.path(), inner / entry.path().filename());
            fs::copy_file(entry.path(), fs::path(files.path()) / entry.path().filename());
        }
    }
    fs::copy_file(CScriptedPeer::program(), inner / "scriptedpeer.exe");
    fs::copy_file(CScriptedPeer::program(), fs::path(files.path()) / "peer.exe");

    CChildProcess child;
    ASSERT_TRUE(child.start((inner / "scriptedpeer.exe").string(), files.script("on x\n  print y\nend\n"),
                            std::string()));
    EXPECT_EQ("> ", child.readUntil("> ").text);
    child.write("x\n");
    EXPECT_EQ("y> ", child.readUntil("> ").text);
    child.terminate();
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

TEST_F(ChildProcessTest, WindowMessagesAndHostWorkRunDuringTheReadUnlessSuspended)
{
    // Served, the host work itself lets the program answer, so the read is
    // seen to serve the host however quickly the program would answer. Not
    // served, the program answers after a pause that gives wrongly served
    // work every chance to run.
    struct Case {
        bool suspended;
        bool runs;
        std::string wait;
    } cases[] = {{false, true, files.holdAction()}, {true, false, "  pause 150\n"}};
    for (const Case& c : cases) {
        CProbeWindow window;
        ASSERT_NE(nullptr, window.handle());
        CChildProcess child;
        files.hold();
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
            files.release();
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
        // The thread's messages and the host's work left for the next case.
        kvr::MessageLoop::clear();
        kvr::MessageLoop::setIdleHook(nullptr);
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
}

TEST_F(ChildProcessTest, InterruptNeedsTheProgramsWindow)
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

TEST_F(ChildProcessTest, WriteToAProgramThatStopsReadingKeepsTheHostGoing)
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

} // namespace
