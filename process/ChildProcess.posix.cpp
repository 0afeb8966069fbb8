// The POSIX half of the child process: fork and exec with two pipes, the
// program in a session (and so a process group) of its own, reaped as soon
// as it is seen to have ended.
//
// Nothing the program starts may outlive the host, however the host ends
// (SIGKILL included) and whatever the program is (a wrapper script that
// does not exec, a simulator with helpers of its own). So the program runs
// below our launcher, trel-launcher (process/launcher), which is its
// parent, the reaper of all its descendants, and ends the whole tree when
// the host is gone (the end of a lifeline pipe only the host holds) or
// asks it to (SIGTERM). Where no launcher is found, the program is started
// directly and killed by the system when the host ends (Linux), which
// reaches the program itself only.
//
// How the program is stopped: terminate tells the launcher (SIGTERM) and
// waits for it, sends SIGKILL to the process group (the program and
// whatever stayed in the group; without a launcher this is all), waits so
// that no zombie is left, and closes the pipes. The destructor does the
// same. sendInterrupt is SIGINT to the group: the launcher ignores it, the
// program gets it as before.

#include "process/ChildProcessPlatform.h"
#include "process/CommandLine.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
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

// The launcher's descriptors: the status pipe and the lifeline.
const int kLauncherStatusFd = 3;
const int kLauncherLifelineFd = 4;
// How long terminate waits for the launcher to end the program's tree
// before it kills what it can reach itself: the launcher needs a look at
// the process table and a kill per process, far less than this.
const int kLauncherEndMilliseconds = 2000;

// The launcher: TREL_LAUNCHER when it names one (the build's tests, an
// installation moved elsewhere), otherwise trel-launcher beside the
// library or program that holds this code. Empty when there is none.
std::string findLauncher()
{
    const char* given = std::getenv("TREL_LAUNCHER");
    if (given && *given)
        return isExecutableFile(given) ? std::string(given) : std::string();
    Dl_info info;
    if (::dladdr(reinterpret_cast<void*>(&findLauncher), &info) == 0 || !info.dli_fname)
        return std::string();
    const std::string self = info.dli_fname;
    const std::string::size_type slash = self.rfind('/');
    const std::string launcher = (slash == std::string::npos ? std::string(".") : self.substr(0, slash)) + "/trel-launcher";
    return isExecutableFile(launcher) ? launcher : std::string();
}

const std::string& launcher()
{
    static const std::string path = findLauncher();
    return path;
}

// Puts the two descriptors on the numbers they are to have; both go above
// every low number first, so that neither overwrites the other on the way.
bool moveTo(int first, int firstNumber, int second, int secondNumber)
{
    const int high1 = ::fcntl(first, F_DUPFD_CLOEXEC, 10);
    const int high2 = ::fcntl(second, F_DUPFD_CLOEXEC, 10);
    return high1 >= 0 && high2 >= 0 && ::dup2(high1, firstNumber) == firstNumber
           && ::dup2(high2, secondNumber) == secondNumber;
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
    pid_t pid = -1;       // -1: not started (or terminated); the launcher's when there is one
    bool reaped = false;  // the program has ended and was waited for
    bool launched = false; // the program runs below the launcher
    CFd input;            // where write writes: the program's standard input
    CFd output;           // where reads come from: its standard output and error
    CFd lifeline;         // held while the program runs below the launcher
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
    if (p.launched && isRunning(p)) {
        // The launcher ends the whole tree, what left the group too.
        ::kill(p.pid, SIGTERM);
        // It is done in a moment: short looks first, longer ones later.
        long pause = 50000L; // ns
        for (long waited = 0; waited < kLauncherEndMilliseconds * 1000000L && isRunning(p); waited += pause) {
            const struct timespec step = {0, pause};
            ::nanosleep(&step, nullptr);
            pause = std::min(pause * 2, 10000000L);
        }
    }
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
    p.lifeline.reset();
    p.pid = -1;
    p.reaped = false;
    p.launched = false;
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
    // Below the launcher: it runs the file with the program's arguments.
    const std::string& below = launcher();
    if (!below.empty() && !file.empty()) {
        args.insert(args.begin(), file);
        args.insert(args.begin(), below);
    }
    const std::string& executed = below.empty() || file.empty() ? file : below;
    std::vector<std::string> envTexts;
    if (!environment.empty())
        envTexts = environmentEntries(environment);
    std::vector<char*> argv = pointers(args);
    std::vector<char*> envp = pointers(envTexts);
    char** env = environment.empty() ? environ : envp.data();

    CFd inRead, inWrite, outRead, outWrite, statusRead, statusWrite, lifelineRead, lifelineWrite;
    if (!makePipe(inRead, inWrite) || !makePipe(outRead, outWrite) || !makePipe(statusRead, statusWrite))
        return false;
    const bool launched = executed == below && !below.empty();
    if (launched && !makePipe(lifelineRead, lifelineWrite))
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
        // The launcher writes an errno to the status pipe itself when the
        // program cannot be run; the copies it gets keep no close-on-exec.
        int status = statusWrite.get();
        if (launched) {
            if (!moveTo(statusWrite.get(), kLauncherStatusFd, lifelineRead.get(), kLauncherLifelineFd)) {
                int e = errno;
                ssize_t ignored = ::write(statusWrite.get(), &e, sizeof e);
                (void)ignored;
                ::_exit(127);
            }
            status = kLauncherStatusFd;
        }
        if (!executed.empty())
            ::execve(executed.c_str(), argv.data(), env);
        int e = executed.empty() ? ENOENT : errno;
        ssize_t ignored = ::write(status, &e, sizeof e);
        (void)ignored;
        ::_exit(127);
    }

    // Parent: the program's ends belong to the program now. Holding them
    // would keep the output pipe from ever ending.
    inRead.reset();
    outWrite.reset();
    statusWrite.reset();
    lifelineRead.reset();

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
    p.launched = launched;
    p.input.reset(inWrite.release());
    p.output.reset(outRead.release());
    p.lifeline.reset(lifelineWrite.release());
    return true;
}

bool interrupt(SChildPlatform& p, std::string& why)
{
    if (p.pid <= 0 || !isRunning(p)) {
        why = "the simulator does not run";
        return false;
    }
    if (::kill(-p.pid, SIGINT) == 0)
        return true;
    why = std::string("the interrupt could not be sent: ") + std::strerror(errno);
    return false;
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
