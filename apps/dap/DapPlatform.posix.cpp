#include "apps/dap/DapPlatform.h"

#include <cerrno>
#include <climits>
#include <csignal>

#include <poll.h>
#include <unistd.h>

namespace NHdl {
namespace DapPlatform {

void prepare()
{
    // A client that went away must not kill the adapter before it has
    // ended its simulator: a write then fails instead.
    std::signal(SIGPIPE, SIG_IGN);
}

long read(char* buffer, std::size_t size)
{
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, buffer, size);
        if (n < 0 && errno == EINTR)
            continue;
        return static_cast<long>(n);
    }
}

// The descriptor's own mode is left alone (the client may share it): a
// pipe that says it has room takes PIPE_BUF bytes at once.
long writeSome(const char* data, std::size_t size)
{
    struct pollfd pfd = {STDOUT_FILENO, POLLOUT, 0};
    int ready;
    while ((ready = ::poll(&pfd, 1, 0)) < 0 && errno == EINTR) {
    }
    if (ready < 0 || (pfd.revents & (POLLERR | POLLNVAL)))
        return -1;
    if (!(pfd.revents & POLLOUT))
        return (pfd.revents & POLLHUP) ? -1 : 0;
    const std::size_t chunk = size < PIPE_BUF ? size : PIPE_BUF;
    for (;;) {
        const ssize_t n = ::write(STDOUT_FILENO, data, chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return 0;
        return n < 0 ? -1 : static_cast<long>(n);
    }
}

void waitForRoom(int milliseconds)
{
    struct pollfd pfd = {STDOUT_FILENO, POLLOUT, 0};
    ::poll(&pfd, 1, milliseconds);
}

} // namespace DapPlatform
} // namespace NHdl
