// The POSIX half of the child process: fork and exec with two pipes, the
// program in a session (and so a process group) of its own, reaped as soon
// as it is seen to have ended, and killed when the host ends (on Linux).
//
// How the program is stopped: terminate sends SIGKILL to its process group
// (the program and whatever it started that stayed in the group), waits for
// the program so that no zombie is left, and closes both pipes. The
// destructor does the same. sendInterrupt is SIGINT to the group.

#include "process/ChildProcessPlatform.h"
#include "process/CommandLine.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace NHdl {
namespace childplatform {

namespace {

// A descriptor that closes itself.
class CFd {
public:
    CFd() = default;
    ~CFd() { reset(); }
    CFd(const CFd&) = delete;
    CFd& operator=(const CFd&) = delete;
    int get() const { return m_fd; }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    int release()
    {
        int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd = -1;
};

// Both ends close on exec, so that no other child inherits them; the
// program's own ends are moved onto 0, 1 and 2 after the fork.
bool makePipe(CFd& readEnd, CFd& writeEnd)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return false;
    readEnd.reset(fds[0]);
    writeEnd.reset(fds[1]);
    return true;
}

bool isExecutableFile(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

bool endsWithExe(const std::string& name)
{
    if (name.size() < 4)
        return false;
    std::string tail = name.substr(name.size() - 4);
    for (char& c : tail)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return tail == ".exe";
}

// The file exec should run. A name without a slash is looked up in PATH
// (the plug-in's own, as the Windows start does); a name ending in ".exe"
// that names nothing is tried without it, as the back ends give Windows
// program names. Empty when nothing fits; exec then fails and start says so.
std::string resolveProgram(const std::string& name)
{
    std::vector<std::string> names(1, name);
    if (endsWithExe(name))
        names.push_back(name.substr(0, name.size() - 4));
    for (const std::string& candidate : names) {
        if (candidate.empty())
            continue;
        if (candidate.find('/') != std::string::npos) {
            if (isExecutableFile(candidate))
                return candidate;
            continue;
        }
        const char* path = std::getenv("PATH");
        std::string dirs = path ? path : "/usr/bin:/bin";
        std::string::size_type start = 0;
        for (;;) {
            std::string::size_type end = dirs.find(':', start);
            std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
            std::string full = (dir.empty() ? std::string(".") : dir) + "/" + candidate;
            if (isExecutableFile(full))
                return full;
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
    }
    return std::string();
}

// The program must not outlive the host, however the host ends (SIGKILL
// included). Linux sends the signal when the thread that forked ends: the
// host's user-interface thread, which lives as long as the host. The host
// may have ended between the fork and this call, so it is looked at again.
// False when the host is gone already.
bool dieWithParent(pid_t parent)
{
#if defined(__linux__)
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
    return ::getppid() == parent;
}

std::vector<char*> pointers(std::vector<std::string>& texts)
{
    std::vector<char*> out;
    for (std::string& t : texts)
        out.push_back(&t[0]);
    out.push_back(nullptr);
    return out;
}

} // namespace

struct SChildPlatform {
    pid_t pid = -1;       // -1: not started (or terminated)
    bool reaped = false;  // the program has ended and was waited for
    CFd input;            // where write writes: the program's standard input
    CFd output;           // where reads come from: its standard output and error
};

SChildPlatform* create() { return new SChildPlatform; }

void destroy(SChildPlatform* p) { delete p; }

bool isStarted(const SChildPlatform& p) { return p.pid > 0; }

bool isRunning(SChildPlatform& p)
{
    if (p.pid <= 0 || p.reaped)
        return false;
    int status = 0;
    pid_t r;
    do {
        r = ::waitpid(p.pid, &status, WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r == 0)
        return true;
    // Ended (r == pid), or no longer ours to wait for (ECHILD: the host
    // reaps children itself): either way it does not run.
    p.reaped = true;
    return false;
}

bool terminate(SChildPlatform& p)
{
    if (p.pid <= 0)
        return false;
    bool killed = true;
    if (isRunning(p)) {
        if (::kill(-p.pid, SIGKILL) != 0 && ::kill(p.pid, SIGKILL) != 0)
            killed = errno == ESRCH;
        int status = 0;
        while (::waitpid(p.pid, &status, 0) < 0 && errno == EINTR) {
        }
        p.reaped = true;
    } else {
        // The program ended by itself; whatever it left in its group goes too.
        ::kill(-p.pid, SIGKILL);
    }
    p.input.reset();
    p.output.reset();
    p.pid = -1;
    p.reaped = false;
    return killed;
}

bool start(SChildPlatform& p, const std::string& program, const std::string& arguments,
           const std::string& environment)
{
    // The back ends start only a program that does not run; whatever is
    // left of an earlier one is cleaned up rather than leaked.
    if (p.pid > 0)
        terminate(p);

    std::vector<std::string> args = commandLineArgv(program, arguments);
    if (args.empty())
        return false;
    const std::string file = resolveProgram(args[0]);
    std::vector<std::string> envTexts;
    if (!environment.empty())
        envTexts = environmentEntries(environment);
    std::vector<char*> argv = pointers(args);
    std::vector<char*> envp = pointers(envTexts);
    char** env = environment.empty() ? environ : envp.data();

    CFd inRead, inWrite, outRead, outWrite, statusRead, statusWrite;
    if (!makePipe(inRead, inWrite) || !makePipe(outRead, outWrite) || !makePipe(statusRead, statusWrite))
        return false;
    // Only our ends: a write must never block the host, and a read takes
    // what is there.
    if (::fcntl(inWrite.get(), F_SETFL, ::fcntl(inWrite.get(), F_GETFL) | O_NONBLOCK) != 0
        || ::fcntl(outRead.get(), F_SETFL, ::fcntl(outRead.get(), F_GETFL) | O_NONBLOCK) != 0)
        return false;

    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        // Child: only async-signal-safe calls from here on.
        ::setsid(); // own session and group: no terminal, and kill(-pid) reaches all of it
        if (!dieWithParent(parent))
            ::_exit(127);
        struct sigaction dfl;
        std::memset(&dfl, 0, sizeof dfl);
        dfl.sa_handler = SIG_DFL;
        ::sigaction(SIGPIPE, &dfl, nullptr);
        ::sigaction(SIGINT, &dfl, nullptr);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        if (::dup2(inRead.get(), 0) < 0 || ::dup2(outWrite.get(), 1) < 0 || ::dup2(outWrite.get(), 2) < 0) {
            int e = errno;
            ssize_t ignored = ::write(statusWrite.get(), &e, sizeof e);
            (void)ignored;
            ::_exit(127);
        }
        if (!file.empty())
            ::execve(file.c_str(), argv.data(), env);
        int e = file.empty() ? ENOENT : errno;
        ssize_t ignored = ::write(statusWrite.get(), &e, sizeof e);
        (void)ignored;
        ::_exit(127);
    }

    // Parent: the program's ends belong to the program now. Holding them
    // would keep the output pipe from ever ending.
    inRead.reset();
    outWrite.reset();
    statusWrite.reset();

    // The status pipe closes on a successful exec; an errno arrives when
    // exec failed. Reading it also means setsid has happened.
    int code = 0;
    ssize_t n;
    do {
        n = ::read(statusRead.get(), &code, sizeof code);
    } while (n < 0 && errno == EINTR);
    if (n > 0) {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        return false;
    }

    p.pid = pid;
    p.reaped = false;
    p.input.reset(inWrite.release());
    p.output.reset(outRead.release());
    return true;
}

bool interrupt(SChildPlatform& p)
{
    if (p.pid <= 0 || !isRunning(p))
        return false;
    return ::kill(-p.pid, SIGINT) == 0;
}

EWriteState write(SChildPlatform& p, const char* data, std::size_t size, std::size_t& written)
{
    written = 0;
    if (p.input.get() < 0)
        return WriteFailed;
    if (size == 0)
        return WriteTaken;
    // A program that has died leaves a pipe without reader; the write must
    // then fail with EPIPE, not end the host by SIGPIPE. The signal is held
    // back for this thread during the write and a SIGPIPE it raised is taken
    // off again, so the host's own signal settings stay untouched. Only a
    // host that holds SIGPIPE back itself can have one pending already,
    // which must then stay.
    sigset_t pipeSet, old;
    sigemptyset(&pipeSet);
    sigaddset(&pipeSet, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipeSet, &old);
    bool wasPending = false;
    if (sigismember(&old, SIGPIPE) == 1) {
        sigset_t pending;
        sigemptyset(&pending);
        ::sigpending(&pending);
        wasPending = sigismember(&pending, SIGPIPE) == 1;
    }

    // Our end does not block: a full pipe says EAGAIN and the caller waits
    // for room while the host goes on.
    EWriteState state = WriteTaken;
    bool brokenPipe = false;
    for (;;) {
        const ssize_t n = ::write(p.input.get(), data, size);
        if (n > 0) {
            written = static_cast<std::size_t>(n);
            break;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            state = WriteFull;
            break;
        }
        brokenPipe = n < 0 && errno == EPIPE;
        state = WriteFailed;
        break;
    }

    if (brokenPipe && !wasPending) {
        const struct timespec zero = {0, 0};
        while (::sigtimedwait(&pipeSet, nullptr, &zero) < 0 && errno == EINTR) {
        }
    }
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    return state;
}

void waitWritable(SChildPlatform& p, int milliseconds)
{
    if (p.input.get() < 0)
        return;
    struct pollfd pfd = {p.input.get(), POLLOUT, 0};
    ::poll(&pfd, 1, milliseconds);
}

EPipeState read(SChildPlatform& p, char* buffer, std::size_t size, std::size_t& got)
{
    got = 0;
    if (p.output.get() < 0)
        return PipeClosed;
    // Our end does not block: an empty pipe says EAGAIN, an ended one 0.
    ssize_t n;
    do {
        n = ::read(p.output.get(), buffer, size);
    } while (n < 0 && errno == EINTR);
    if (n > 0) {
        got = static_cast<std::size_t>(n);
        return PipeData;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return PipeEmpty;
    return PipeClosed;
}

// There are no window messages here; the host's loop is reached through
// kvr::MessageLoop alone.
void pumpWindowMessages(SChildPlatform&) {}

bool waitReadable(SChildPlatform& p, int milliseconds)
{
    if (p.output.get() < 0)
        return true;
    struct pollfd pfd = {p.output.get(), POLLIN, 0};
    return ::poll(&pfd, 1, milliseconds) != 0;
}

void awaitExit(SChildPlatform& p, int milliseconds)
{
    for (int waited = 0; waited < milliseconds && isRunning(p); ++waited) {
        const struct timespec oneMs = {0, 1000000L};
        ::nanosleep(&oneMs, nullptr);
    }
}

char* allocateBlock(std::size_t size)
{
    void* block = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return block == MAP_FAILED ? nullptr : static_cast<char*>(block);
}

void releaseBlock(char* block, std::size_t size)
{
    if (block)
        ::munmap(block, size);
}

} // namespace childplatform
} // namespace NHdl
