// The Win32 half of the child process: CreateProcessA with two anonymous
// pipes, the program's window hidden, in a job that ends it with the host.
//
// How the program is stopped: terminate is TerminateProcess with exit code
// 0, then a short wait until the kernel has really ended it (TerminateProcess
// only starts that), then every handle is closed. The destructor does the
// same. Windows keeps no zombies, so closing the handles is the clean-up.
// sendInterrupt is Ctrl+C typed into the program's top-level window; a
// program without a window (a hidden console without a desktop) cannot be
// interrupted that way and sendInterrupt says false.

#include "process/ChildProcessPlatform.h"

#include <windows.h>

#include <chrono>
#include <memory>
#include <vector>

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace NHdl {
namespace childplatform {

namespace {

static_assert(sizeof(void*) != 4 || sizeof(SECURITY_ATTRIBUTES) == 12, "32-bit SECURITY_ATTRIBUTES");
static_assert(sizeof(void*) != 4 || sizeof(STARTUPINFOA) == 68, "32-bit STARTUPINFOA");

// How long terminate waits for a killed program to be gone, so that the
// files and folders it held are free when terminate returns.
const DWORD kTerminateSettleMilliseconds = 2000;

// At most this many window messages are dispatched between two looks at
// the pipe.
const int kMessagesPerRound = 100;

// An anonymous pipe cannot be waited on: a read's wait looks at it again
// after each step of this many milliseconds, so that a reply is taken soon
// after it arrives and not only when the whole wait is over.
const DWORD kPipeLookMilliseconds = 1;

// A kernel handle that closes itself. Null and the invalid-handle value
// both mean none.
class CHandle {
public:
    CHandle() = default;
    ~CHandle() { reset(); }
    CHandle(const CHandle&) = delete;
    CHandle& operator=(const CHandle&) = delete;
    HANDLE get() const { return m_handle; }
    HANDLE* out()
    {
        reset();
        return &m_handle;
    }
    bool valid() const { return m_handle != nullptr && m_handle != INVALID_HANDLE_VALUE; }
    void reset(HANDLE h = INVALID_HANDLE_VALUE)
    {
        if (valid())
            ::CloseHandle(m_handle);
        m_handle = h;
    }
    HANDLE release()
    {
        HANDLE h = m_handle;
        m_handle = INVALID_HANDLE_VALUE;
        return h;
    }

private:
    HANDLE m_handle = INVALID_HANDLE_VALUE;
};

// The process record of a started program; the thread handle is closed at
// once, the process handle lives with the record.
struct SProcess {
    PROCESS_INFORMATION info;
    SProcess() { ::ZeroMemory(&info, sizeof info); }
    ~SProcess()
    {
        if (info.hProcess != nullptr)
            ::CloseHandle(info.hProcess);
    }
    SProcess(const SProcess&) = delete;
    SProcess& operator=(const SProcess&) = delete;
};

// A pipe whose one end the program inherits; the other end, ours, must not
// be inherited, or the program (and every later child) would hold it too.
bool makePipe(CHandle& readEnd, CHandle& writeEnd, bool oursIsRead)
{
    SECURITY_ATTRIBUTES sa;
    sa.nLength = sizeof(SECURITY_ATTRIBUTES);
    sa.lpSecurityDescriptor = nullptr;
    sa.bInheritHandle = TRUE;
    HANDLE r = nullptr, w = nullptr;
    if (!::CreatePipe(&r, &w, &sa, 0))
        return false;
    readEnd.reset(r);
    writeEnd.reset(w);
    return ::SetHandleInformation(oursIsRead ? readEnd.get() : writeEnd.get(), HANDLE_FLAG_INHERIT, 0) != 0;
}

// A job that kills its processes when its last handle closes: ours, held
// until terminate, or closed by the system when the host ends in any way.
// Null where no job can be made; the program then runs outside one, as a
// host that is itself in a job without nesting forces.
HANDLE killOnCloseJob()
{
    HANDLE job = ::CreateJobObjectA(nullptr, nullptr);
    if (job == nullptr)
        return nullptr;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits;
    ::ZeroMemory(&limits, sizeof limits);
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!::SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
        ::CloseHandle(job);
        return nullptr;
    }
    return job;
}

} // namespace

struct SChildPlatform {
    std::unique_ptr<SProcess> process; // null until started, and after terminate
    CHandle job;                       // the program's job: it ends when this closes
    HWND window = nullptr;             // findTopWindow's cache
    CHandle input;                     // our end of the program's standard input
    CHandle output;                    // our end of its standard output and error
    // Paces the looks at the pipe: a timeout alone lasts at least a clock
    // tick, 15.6 ms unless some program raised the timer resolution. Made
    // at the first wait; where the system has no such timer, the steps are
    // timeouts.
    CHandle stepTimer;
    bool stepTimerTried = false;
};

SChildPlatform* create() { return new SChildPlatform; }

void destroy(SChildPlatform* p) { delete p; }

bool isStarted(const SChildPlatform& p) { return p.process != nullptr; }

bool isRunning(SChildPlatform& p)
{
    if (!p.process)
        return false;
    DWORD code = 0;
    CHandle opened;
    opened.reset(::OpenProcess(PROCESS_ALL_ACCESS, FALSE, p.process->info.dwProcessId));
    // The record keeps the process handle open, so the id cannot have been
    // given to another process meanwhile; the held handle answers when the
    // process may not be opened by id.
    HANDLE h = opened.valid() ? opened.get() : p.process->info.hProcess;
    if (!::GetExitCodeProcess(h, &code) || code != STILL_ACTIVE)
        return false;
    // A program may end with the code 259 itself: only a process that has
    // not ended is still active.
    return ::WaitForSingleObject(p.process->info.hProcess, 0) == WAIT_TIMEOUT;
}

bool terminate(SChildPlatform& p)
{
    p.window = nullptr;
    if (!p.process)
        return false;
    const bool killed = ::TerminateProcess(p.process->info.hProcess, 0) == 1;
    if (killed)
        ::WaitForSingleObject(p.process->info.hProcess, kTerminateSettleMilliseconds);
    p.process.reset();
    // Whatever the program started in its job goes with it.
    p.job.reset();
    p.input.reset();
    p.output.reset();
    return killed;
}

bool start(SChildPlatform& p, const std::string& program, const std::string& arguments,
           const std::string& environment)
{
    // The back ends start only a program that does not run; what is left of
    // an earlier one is cleaned up rather than leaked.
    if (p.process)
        terminate(p);

    CHandle outRead, outWrite, inRead, inWrite;
    if (!makePipe(outRead, outWrite, true) || !makePipe(inRead, inWrite, false))
        return false;
    // Our end of the input pipe does not wait: a write takes what fits and
    // returns. Where the mode cannot be set, writes wait as before.
    DWORD noWait = PIPE_READMODE_BYTE | PIPE_NOWAIT;
    ::SetNamedPipeHandleState(inWrite.get(), &noWait, nullptr, nullptr);

    STARTUPINFOA si;
    ::ZeroMemory(&si, sizeof si);
    si.cb = sizeof(STARTUPINFOA);
    si.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_HIDE;
    // Not used, as no flag refers to them.
    si.dwX = si.dwY = si.dwXSize = si.dwYSize = CW_USEDEFAULT;
    si.lpDesktop = nullptr;
    si.lpTitle = nullptr;
    si.hStdInput = inRead.get();
    si.hStdOutput = outWrite.get();
    si.hStdError = outWrite.get();

    // The program in quotes: unquoted, "C:\Program Files\x\sim.exe" would
    // start C:\Program.exe first where one exists. A text that brings its
    // own quotes is left as it is.
    const std::string first = !program.empty() && program[0] == '"' ? program : "\"" + program + "\"";
    // CreateProcessA may write into the command line: a copy of our own.
    const std::string line = first + " " + arguments;
    std::vector<char> commandLine(line.begin(), line.end());
    commandLine.push_back('\0');

    // The caller lays out the block (entries ended by NUL, then one more
    // NUL); two further NULs keep a block that lacks its end from running
    // into foreign memory.
    std::vector<char> block;
    if (!environment.empty()) {
        block.assign(environment.begin(), environment.end());
        block.push_back('\0');
        block.push_back('\0');
    }

    // Started suspended, so that it is in its job before it can start
    // anything of its own.
    std::unique_ptr<SProcess> process(new SProcess);
    const BOOL created = ::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED,
                                          block.empty() ? nullptr : block.data(), nullptr, &si,
                                          &process->info);
    p.window = nullptr;
    if (!created)
        return false;
    CHandle job;
    job.reset(killOnCloseJob());
    if (job.valid() && !::AssignProcessToJobObject(job.get(), process->info.hProcess))
        job.reset();
    ::ResumeThread(process->info.hThread);
    ::CloseHandle(process->info.hThread);
    process->info.hThread = nullptr;

    // The program's ends are the program's now: held here as well, the
    // output pipe would never report the program's end.
    inRead.reset();
    outWrite.reset();
    p.process = std::move(process);
    p.job.reset(job.release());
    p.input.reset(inWrite.release());
    p.output.reset(outRead.release());
    return true;
}

namespace {

// The first top-level window of the program's process, walked from the
// top of the desktop's window list; cached until the next start or
// terminate.
HWND findTopWindow(SChildPlatform& p)
{
    if (p.window != nullptr)
        return p.window;
    for (HWND w = ::GetTopWindow(nullptr); w != nullptr; w = ::GetWindow(w, GW_HWNDNEXT)) {
        DWORD pid = 0;
        ::GetWindowThreadProcessId(w, &pid);
        if (pid == p.process->info.dwProcessId) {
            p.window = w;
            return w;
        }
    }
    return nullptr;
}

void key(BYTE virtualKey, DWORD flags)
{
    ::keybd_event(virtualKey, static_cast<BYTE>(::MapVirtualKeyA(virtualKey, 0)), flags, 0);
}

} // namespace

bool interrupt(SChildPlatform& p, std::string& why)
{
    if (!p.process) {
        why = "the simulator does not run";
        return false;
    }
    HWND window = findTopWindow(p);
    if (window == nullptr) {
        why = "the simulator has no window that Ctrl+C could be typed into";
        return false;
    }
    // Bring the window forward, so that the keystrokes go to it.
    ::SendMessageA(window, WM_SYSCOMMAND, SC_HOTKEY, reinterpret_cast<LPARAM>(window));
    const BYTE control = 0x11;
    const BYTE c = static_cast<BYTE>(::VkKeyScanA('c') & 0xFF);
    key(control, KEYEVENTF_EXTENDEDKEY);
    key(c, 0);
    key(c, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP);
    key(control, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP);
    return true;
}

EWriteState write(SChildPlatform& p, const char* data, std::size_t size, std::size_t& written)
{
    written = 0;
    if (!p.input.valid())
        return WriteFailed;
    if (size == 0)
        return WriteTaken;
    // In the non-waiting mode a full pipe takes what fits, maybe nothing,
    // and WriteFile returns at once; in the waiting mode (when that mode
    // could not be set) this blocks as before. A program that has ended
    // makes it fail with a broken pipe.
    DWORD done = 0;
    if (!::WriteFile(p.input.get(), data, static_cast<DWORD>(size), &done, nullptr))
        return WriteFailed;
    written = done;
    return done > 0 ? WriteTaken : WriteFull;
}

namespace {

// Waits at most milliseconds, cut short by the end of the program or a
// window message (which the next round then dispatches). True when cut
// short.
bool waitForProgram(SChildPlatform& p, DWORD milliseconds)
{
    if (!p.process) {
        ::Sleep(milliseconds);
        return false;
    }
    HANDLE process = p.process->info.hProcess;
    return ::MsgWaitForMultipleObjects(1, &process, FALSE, milliseconds, QS_ALLINPUT) != WAIT_TIMEOUT;
}

// One step of a read's wait: as waitForProgram, for kPipeLookMilliseconds,
// paced by the step timer where there is one.
bool waitStep(SChildPlatform& p)
{
    if (!p.stepTimerTried) {
        p.stepTimerTried = true;
        p.stepTimer.reset(::CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                                   TIMER_ALL_ACCESS));
    }
    if (!p.process || !p.stepTimer.valid())
        return waitForProgram(p, kPipeLookMilliseconds);
    LARGE_INTEGER due;
    due.QuadPart = -static_cast<LONGLONG>(kPipeLookMilliseconds) * 10000; // relative, in 100 ns
    if (!::SetWaitableTimer(p.stepTimer.get(), &due, 0, nullptr, nullptr, FALSE))
        return waitForProgram(p, kPipeLookMilliseconds);
    HANDLE handles[2] = {p.process->info.hProcess, p.stepTimer.get()};
    // The timeout only guards against a timer that never fires.
    const DWORD r = ::MsgWaitForMultipleObjects(2, handles, FALSE, 10 * kPipeLookMilliseconds + 10, QS_ALLINPUT);
    return r == WAIT_OBJECT_0 || r == WAIT_OBJECT_0 + 2;
}

} // namespace

void waitWritable(SChildPlatform& p, int milliseconds)
{
    // A pipe cannot be waited on for room: the time passes, cut short by
    // the end of the program or a window message.
    waitForProgram(p, milliseconds < 0 ? 0 : static_cast<DWORD>(milliseconds));
}

EPipeState read(SChildPlatform& p, char* buffer, std::size_t size, std::size_t& got)
{
    got = 0;
    if (!p.output.valid())
        return PipeClosed;
    DWORD bytes = 0;
    // Fails with a broken pipe once the program (and whoever shares its
    // output) has ended and everything was read.
    if (!::PeekNamedPipe(p.output.get(), nullptr, 0, nullptr, &bytes, nullptr))
        return PipeClosed;
    if (bytes == 0 || size == 0)
        return PipeEmpty;
    // Never more than the pipe holds: ReadFile would wait for the rest.
    DWORD done = 0;
    if (!::ReadFile(p.output.get(), buffer, static_cast<DWORD>(bytes < size ? bytes : size), &done, nullptr) || done == 0)
        return PipeClosed;
    got = done;
    return PipeData;
}

void pumpWindowMessages(SChildPlatform&)
{
    // Only what is there now: a read must not block in the message loop
    // while output arrives, and a handler that posts again at once must
    // not keep the pipe from being looked at.
    MSG msg;
    for (int i = 0; i < kMessagesPerRound && ::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

bool waitReadable(SChildPlatform& p, int milliseconds)
{
    typedef std::chrono::steady_clock Clock;
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(milliseconds < 0 ? 0 : milliseconds);
    for (;;) {
        DWORD bytes = 0;
        if (!p.output.valid() || !::PeekNamedPipe(p.output.get(), nullptr, 0, nullptr, &bytes, nullptr) || bytes > 0)
            return true;
        if (Clock::now() >= until)
            return false;
        if (waitStep(p))
            return true;
    }
}

void awaitExit(SChildPlatform& p, int milliseconds)
{
    if (!p.process)
        return;
    ::WaitForSingleObject(p.process->info.hProcess, milliseconds < 0 ? 0 : static_cast<DWORD>(milliseconds));
}

char* allocateBlock(std::size_t size)
{
    return static_cast<char*>(::VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
}

void releaseBlock(char* block, std::size_t)
{
    if (block)
        ::VirtualFree(block, 0, MEM_RELEASE);
}

} // namespace childplatform
} // namespace NHdl
