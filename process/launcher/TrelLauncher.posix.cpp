// trel-launcher FILE ARGV0 [ARGV...]: the parent of the simulator program,
// so that nothing the simulator starts outlives the host, however the host
// ends (SIGKILL included) and however the simulator was installed (a
// wrapper script that does not exec, helpers of its own).
//
// The child-process layer starts it in a session of its own with the
// simulator's pipes on 0, 1 and 2, a status pipe on 3 (an errno when the
// simulator could not be executed; nothing, then its end, when it could)
// and the read end of a lifeline on 4, whose write end only the host
// holds. The launcher
// - marks itself as the reaper of its descendants, so that what the
//   simulator leaves behind becomes its child;
// - starts FILE with the arguments in its own group, so that the host's
//   interrupt (SIGINT to the group) reaches the simulator as before; the
//   launcher itself ignores it;
// - ends the whole tree with SIGKILL when the lifeline ends (the host is
//   gone), when it is told to (SIGTERM: the host's terminate) or when the
//   simulator has ended, and exits with the simulator's status.

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

#include <string>
#include <vector>

namespace {

const int kStatusFd = 3;
const int kLifelineFd = 4;
// Rounds of looking for and killing descendants: each round kills all it
// finds, so a tree that forks while it dies is gone in a few.
const int kKillRounds = 100;

volatile std::sig_atomic_t g_childEnded = 0;
volatile std::sig_atomic_t g_told = 0;

void onChild(int) { g_childEnded = 1; }
void onTold(int) { g_told = 1; }

// The parent of a process, from /proc/<pid>/stat ("pid (comm) state ppid
// ..."; comm may hold blanks and parentheses: the last ')' ends it). 0
// when it cannot be read.
pid_t parentOf(pid_t pid)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char text[512];
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0)
        return 0;
    text[n] = '\0';
    const char* close = std::strrchr(text, ')');
    if (!close)
        return 0;
    char state = 0;
    int ppid = 0;
    if (std::sscanf(close + 1, " %c %d", &state, &ppid) != 2)
        return 0;
    return static_cast<pid_t>(ppid);
}

// The children of a process as /proc/<pid>/task/<tid>/children lists them
// (one list per thread); false when the system has no such lists.
bool childrenOf(pid_t pid, std::vector<pid_t>& children)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = ::opendir(tasks.c_str());
    if (!dir)
        return false;
    bool listed = false;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9')
            continue;
        const std::string file = tasks + "/" + entry->d_name + "/children";
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        listed = true;
        std::string text;
        char buffer[4096];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<std::size_t>(n));
        ::close(fd);
        const char* at = text.c_str();
        for (char* end = nullptr;; at = end) {
            const long child = std::strtol(at, &end, 10);
            if (end == at)
                break;
            children.push_back(static_cast<pid_t>(child));
        }
    }
    ::closedir(dir);
    return listed;
}

// Every process below this one, as the whole process table shows it.
std::vector<pid_t> descendantsFromTable()
{
    std::vector<std::pair<pid_t, pid_t> > all; // pid, parent
    if (DIR* dir = ::opendir("/proc")) {
        while (const dirent* entry = ::readdir(dir)) {
            char* end = nullptr;
            const long pid = std::strtol(entry->d_name, &end, 10);
            if (pid > 0 && end && *end == '\0')
                all.push_back({static_cast<pid_t>(pid), parentOf(static_cast<pid_t>(pid))});
        }
        ::closedir(dir);
    }
    std::vector<pid_t> below;
    std::vector<pid_t> parents(1, ::getpid());
    while (!parents.empty()) {
        const pid_t parent = parents.back();
        parents.pop_back();
        for (const auto& process : all) {
            if (process.second == parent) {
                below.push_back(process.first);
                parents.push_back(process.first);
            }
        }
    }
    return below;
}

// Every process below this one now: walked down the children lists, which
// reads only the tree itself, or found in the whole table where the system
// keeps no such lists.
std::vector<pid_t> descendants()
{
    std::vector<pid_t> below;
    if (!childrenOf(::getpid(), below))
        return descendantsFromTable();
    for (std::size_t i = 0; i < below.size(); ++i)
        childrenOf(below[i], below);
    return below;
}

// Reaps what has ended; the simulator's status is kept when it is among
// them.
void reap(pid_t simulator, int& status, bool& ended)
{
    for (;;) {
        int s = 0;
        const pid_t pid = ::waitpid(-1, &s, WNOHANG);
        if (pid <= 0)
            return;
        if (pid == simulator) {
            status = s;
            ended = true;
        }
    }
}

// Kills every descendant until none is left (the killed ones that were
// someone else's children come here as orphans and are reaped).
void endTree(pid_t simulator, int& status, bool& ended)
{
    for (int round = 0; round < kKillRounds; ++round) {
        const std::vector<pid_t> below = descendants();
        if (below.empty())
            break;
        for (pid_t pid : below)
            ::kill(pid, SIGKILL);
        // The killed are reaped by their parents or, as orphans, by us:
        // each that ends here says so by SIGCHLD (held back, so none is
        // missed between the look and the wait).
        for (int waits = 0; waits < 100; ++waits) {
            reap(simulator, status, ended);
            if (descendants().empty())
                break;
            sigset_t child;
            sigemptyset(&child);
            sigaddset(&child, SIGCHLD);
            const struct timespec tenMs = {0, 10000000L};
            ::sigtimedwait(&child, nullptr, &tenMs);
        }
    }
    reap(simulator, status, ended);
}

[[noreturn]] void exitAs(int status)
{
    if (WIFSIGNALED(status)) {
        // Ended by a signal: so does the launcher, so that the host sees it.
        ::signal(WTERMSIG(status), SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::raise(WTERMSIG(status));
    }
    ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
}

void setHandler(int signal, void (*handler)(int))
{
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        static const char usage[] = "usage: trel-launcher FILE ARGV0 [ARGV...]\n";
        ssize_t ignored = ::write(2, usage, sizeof usage - 1);
        (void)ignored;
        return 2;
    }
#if defined(__linux__)
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    // The host's death is told by a signal too, should the lifeline be
    // held by someone else a moment longer.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
#endif

    sigset_t watched, old;
    sigemptyset(&watched);
    sigaddset(&watched, SIGCHLD);
    sigaddset(&watched, SIGTERM);
    sigaddset(&watched, SIGHUP);
    ::sigprocmask(SIG_BLOCK, &watched, &old);
    setHandler(SIGCHLD, onChild);
    setHandler(SIGTERM, onTold);
    setHandler(SIGHUP, onTold);
    setHandler(SIGINT, SIG_IGN);
    // A host that is gone must not end the launcher by a write to it.
    setHandler(SIGPIPE, SIG_IGN);

    const pid_t simulator = ::fork();
    if (simulator < 0) {
        const int e = errno;
        ssize_t ignored = ::write(kStatusFd, &e, sizeof e);
        (void)ignored;
        return 127;
    }
    if (simulator == 0) {
        ::close(kLifelineFd);
        ::fcntl(kStatusFd, F_SETFD, FD_CLOEXEC);
        setHandler(SIGCHLD, SIG_DFL);
        setHandler(SIGTERM, SIG_DFL);
        setHandler(SIGHUP, SIG_DFL);
        setHandler(SIGINT, SIG_DFL);
        setHandler(SIGPIPE, SIG_DFL);
        ::sigprocmask(SIG_SETMASK, &old, nullptr);
        ::execv(argv[1], argv + 2);
        const int e = errno;
        ssize_t ignored = ::write(kStatusFd, &e, sizeof e);
        (void)ignored;
        ::_exit(127);
    }
    // The pipes are the simulator's: a copy held here would keep the
    // output open after it ended.
    ::close(kStatusFd);
    const int none = ::open("/dev/null", O_RDWR);
    if (none >= 0) {
        ::dup2(none, 0);
        ::dup2(none, 1);
        ::dup2(none, 2);
        if (none > 2)
            ::close(none);
    }

    int status = 0;
    bool ended = false;
    sigset_t waiting;
    sigemptyset(&waiting);
    for (;;) {
        struct pollfd lifeline = {kLifelineFd, POLLIN, 0};
        const int ready = ::ppoll(&lifeline, 1, nullptr, &waiting);
        if (ready > 0 && (lifeline.revents & (POLLHUP | POLLERR | POLLIN | POLLNVAL)))
            g_told = 1;
        if (g_childEnded) {
            g_childEnded = 0;
            reap(simulator, status, ended);
        }
        if (ended || g_told)
            break;
    }
    endTree(simulator, status, ended);
    if (!ended)
        ::_exit(1);
    exitAs(status);
}
