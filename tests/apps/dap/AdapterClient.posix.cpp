/*
 * Starts the adapter with fork and exec on two pipes and drives it with plain POSIX calls. The
 * private record holds the child's id and the parent's two pipe ends, with -1 for whatever is
 * already given up. Writing blocks until the bytes are taken, while reading polls with a time
 * limit. The waits for the exit and for unread output ask every 10 ms, and neither takes bytes
 * from the pipe. Whichever of waitForExit and the destructor sees the end first reaps the child.
 */
#include "AdapterClient.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace NHdl {
namespace test {

struct CAdapterClient::SPrivate {
    pid_t pid = -1;
    int to = -1;
    int from = -1;
};

CAdapterClient::CAdapterClient(const std::string& errorFile)
    : m_private(new SPrivate), m_reader(std::size_t(1) << 30)
{
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0)
        throw std::runtime_error("no pipe");
    // When the file cannot be opened, the child keeps the test's own standard error.
    const int err = ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("no process");
    // After dup2 the child closes all four originals. If it kept in[1], it would hold a writer of
    // its own input open and never see the end that closeInput() makes. If exec fails, _exit(127)
    // leaves without flushing stdio buffers copied from the test, and waitForExit() reports 127.
    if (pid == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        if (err >= 0)
            ::dup2(err, 2);
        ::close(in[0]);
        ::close(in[1]);
        ::close(out[0]);
        ::close(out[1]);
        ::execl(TREL_DAP_PROGRAM, TREL_DAP_PROGRAM, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    if (err >= 0)
        ::close(err);
    m_private->pid = pid;
    m_private->to = in[1];
    m_private->from = out[0];
    // A test writes into an adapter that may be gone.
    ::signal(SIGPIPE, SIG_IGN);
}

CAdapterClient::~CAdapterClient()
{
    closeInput();
    if (m_private->from >= 0)
        ::close(m_private->from);
    if (m_private->pid > 0) {
        int status = 0;
        if (::waitpid(m_private->pid, &status, WNOHANG) == 0) {
            ::kill(m_private->pid, SIGKILL);
            ::waitpid(m_private->pid, &status, 0);
        }
    }
}

long CAdapterClient::pid() const { return m_private->pid; }

bool CAdapterClient::write(const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A pipe may take fewer bytes than offered, so the loop goes on from `done`. After
        // closeInput() the descriptor is -1, and the call fails.
        const ssize_t n = ::write(m_private->to, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void CAdapterClient::closeInput()
{
    if (m_private->to >= 0)
        ::close(m_private->to);
    m_private->to = -1;
}

long CAdapterClient::readSome(char* buffer, std::size_t size, std::chrono::milliseconds wait)
{
    struct pollfd pfd = {m_private->from, POLLIN, 0};
    if (::poll(&pfd, 1, static_cast<int>(std::min<long long>(wait.count(), INT_MAX))) <= 0)
        return 0;
    const ssize_t n = ::read(m_private->from, buffer, size);
    // At the end of the output poll reports a hang-up and read gives 0, which becomes -1 here,
    // because 0 already means that nothing came in time.
    return n <= 0 ? -1 : static_cast<long>(n);
}

bool CAdapterClient::waitForExit(std::chrono::seconds deadline, int& code)
{
    // A parent learns of its child's end by asking; the deadline is only
    // a safety net.
    const auto end = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        int status = 0;
        if (::waitpid(m_private->pid, &status, WNOHANG) == m_private->pid) {
            // The child is reaped and its number may be reused, so the destructor must not signal
            // or wait for it.
            m_private->pid = -1;
            code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            return true;
        }
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

bool CAdapterClient::waitForUnread(std::size_t bytes, std::chrono::seconds deadline)
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        int unread = 0;
        if (::ioctl(m_private->from, FIONREAD, &unread) == 0 && unread >= 0 && static_cast<std::size_t>(unread) >= bytes)
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

bool CAdapterClient::breakMayNotReach() { return false; }

std::vector<long> CAdapterClient::sessionProcesses(const std::string& workdir) const
{
    std::vector<long> found;
    std::error_code ec;
    const std::string real = std::filesystem::canonical(workdir, ec).string();
    if (ec)
        return found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // A process that has ended but is not reaped yet has no folder.
        std::error_code gone;
        const std::string cwd = std::filesystem::read_symlink(entry.path() / "cwd", gone).string();
        // The slash keeps siblings out: for /tmp/w, the folder /tmp/w/sub matches but /tmp/w2 does
        // not.
        if (!gone && (cwd == real || cwd.compare(0, real.size() + 1, real + "/") == 0))
            found.push_back(std::atol(name.c_str()));
    }
    return found;
}

} // namespace test
} // namespace NHdl
