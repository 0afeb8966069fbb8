#include "apps/dap/DapPlatform.h"

#include <cerrno>
#include <csignal>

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

bool write(const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace DapPlatform
} // namespace NHdl
