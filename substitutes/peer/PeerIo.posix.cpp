// The scripted peer on POSIX: SIGINT sets a flag and wakes a self-pipe
// that every wait polls along with what it waits for.

#include "PeerIo.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

namespace peer {
namespace io {

namespace {

// Shared by the signal handler and the normal flow, hence the volatile sig_atomic_t. This flag is
// the truth about a pending interrupt; the pipe only ends a poll.
volatile sig_atomic_t g_interrupted = 0;
int g_wakeRead = -1;
int g_wakeWrite = -1; // self-pipe: the handler wakes a poll() with it
int g_transcript = -1;

void onInterrupt(int)
{
    // write() may change errno, and the handler can run between a failed call and the code that
    // reads its errno.
    int saved = errno;
    g_interrupted = 1;
    if (g_wakeWrite >= 0) {
        char c = 'i';
        ssize_t ignored = ::write(g_wakeWrite, &c, 1);
        (void)ignored;
    }
    errno = saved;
}

// One write() may take only part of the bytes, so it goes on from where the last one stopped until
// all are out.
bool writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

void drainWake()
{
    char buffer[64];
    // Ends when the pipe is empty, because its read end is non-blocking; with a blocking one this
    // would hang.
    while (::read(g_wakeRead, buffer, sizeof buffer) > 0) {
    }
}

} // namespace

bool setUp(SScript::EInterrupt mode)
{
    int wake[2];
    // Non-blocking also for the handler: a full pipe must not stop it. The pipe has to exist
    // before the handler is installed below.
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    g_wakeRead = wake[0];
    g_wakeWrite = wake[1];

    // The reader may vanish in the middle of a reply; that ends the peer
    // quietly instead of by SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    if (mode == SScript::InterruptIgnore) {
        std::signal(SIGINT, SIG_IGN);
    } else if (mode == SScript::InterruptActions) {
        struct sigaction sa;
        std::memset(&sa, 0, sizeof sa);
        sa.sa_handler = onInterrupt;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = 0; // no SA_RESTART: a blocked poll or sleep returns
        sigaction(SIGINT, &sa, nullptr);
    } else {
        // Set explicitly, since an ignored SIGINT is inherited across exec.
        std::signal(SIGINT, SIG_DFL);
    }
    return true;
}

bool openTranscript(const char* path)
{
    g_transcript = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    return g_transcript >= 0;
}

void writeTranscript(const char* data, std::size_t size)
{
    if (g_transcript >= 0)
        writeAll(g_transcript, data, size);
}

void closeTranscript()
{
    if (g_transcript >= 0)
        ::close(g_transcript);
    g_transcript = -1;
}

bool writeOut(const char* data, std::size_t size) { return writeAll(STDOUT_FILENO, data, size); }

bool writeErr(const char* data, std::size_t size) { return writeAll(STDERR_FILENO, data, size); }

bool interruptPending() { return g_interrupted != 0; }

void takeInterrupt()
{
    // Flag first, then the pipe. In the other order a SIGINT arriving between the two would have
    // its flag wiped and be lost.
    g_interrupted = 0;
    drainWake();
}

void waitInterrupt()
{
    // A signal between this test and the poll leaves a byte in the pipe, so the poll returns at
    // once.
    while (!g_interrupted) {
        struct pollfd p = {g_wakeRead, POLLIN, 0};
        ::poll(&p, 1, -1);
    }
}

EInput readInput(char* buffer, std::size_t size, std::size_t& got)
{
    got = 0;
    for (;;) {
        if (g_interrupted)
            return InputInterrupt;
        struct pollfd p[2] = {{STDIN_FILENO, POLLIN, 0}, {g_wakeRead, POLLIN, 0}};
        if (::poll(p, 2, -1) < 0 && errno != EINTR)
            return InputError;
        // After EINTR revents is still 0, so the loop returns to the flag. A hang-up goes on to
        // read(), which delivers leftover bytes before reporting the end.
        if (!(p[0].revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        ssize_t n = ::read(STDIN_FILENO, buffer, size);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return InputError;
        }
        if (n == 0)
            return InputEnd;
        got = static_cast<std::size_t>(n);
        return InputData;
    }
}

void sleepMs(unsigned long long ms)
{
    struct timespec left;
    left.tv_sec = static_cast<time_t>(ms / 1000);
    left.tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
    // nanosleep stores the unslept time in left, so an interrupt does not shorten the pause. 1500
    // ms starts as 1 s and 500000000 ns.
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

unsigned long processId() { return static_cast<unsigned long>(::getpid()); }

} // namespace io
} // namespace peer
