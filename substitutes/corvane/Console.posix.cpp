/*
 * Moves raw bytes between standard input and output and the command loop, and turns SIGINT into a
 * flag for running work to poll. readLine takes a complete line from the object's buffer first and
 * calls read only when the buffer holds none. The signal handler and readLine share g_interrupt
 * and g_waiting, which belong to the process, not to one Console. The folder helpers fall back to
 * "." on failure.
 */
#include "substitutes/corvane/Console.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <limits.h>
#include <unistd.h>

namespace corvanesim {

namespace {

std::atomic<bool> g_interrupt{false};
// Read inside the signal handler, hence a volatile sig_atomic_t.
volatile std::sig_atomic_t g_waiting = 0;

void onInterrupt(int)
{
    if (!g_waiting)
        g_interrupt.store(true);
}

} // namespace

Console::Console()
{
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = onInterrupt;
    sigemptyset(&sa.sa_mask);
    // Restarts a read that SIGINT breaks into, so Ctrl+C at the prompt does not look like the end
    // of input.
    sa.sa_flags = SA_RESTART;
    sigaction(SIGINT, &sa, nullptr);
    // With SIGPIPE ignored, a closed reader makes write fail with an error instead of killing the
    // process.
    std::signal(SIGPIPE, SIG_IGN);
}

Console::~Console() { std::signal(SIGINT, SIG_DFL); }

bool Console::readLine(std::string& line)
{
    while (true) {
        const std::size_t nl = buffer_.find('\n');
        if (nl != std::string::npos) {
            line = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            // A Ctrl+C that came before this command does not stop it.
            g_interrupt.store(false);
            return true;
        }
        char chunk[4096];
        g_waiting = 1;
        const ssize_t n = ::read(0, chunk, sizeof chunk);
        g_waiting = 0;
        if (n < 0 && errno == EINTR)
            continue;
        // Text without a final newline is still delivered as a last line; the next call then
        // returns false.
        if (n <= 0) {
            if (buffer_.empty())
                return false;
            line = buffer_;
            buffer_.clear();
            return true;
        }
        buffer_.append(chunk, static_cast<std::size_t>(n));
    }
}

void Console::write(const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        // A pipe may take only part of the text, so the loop goes on from `done`.
        const ssize_t n = ::write(1, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += static_cast<std::size_t>(n);
    }
}

std::atomic<bool>& Console::interruptFlag() { return g_interrupt; }
void Console::clearInterrupt() { g_interrupt.store(false); }

std::string programDirectory()
{
    char buf[PATH_MAX + 1];
    // readlink adds no terminating zero, so the string is built from the length.
    const ssize_t n = ::readlink("/proc/self/exe", buf, PATH_MAX);
    if (n <= 0)
        return ".";
    std::string path(buf, static_cast<std::size_t>(n));
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::string currentDirectory()
{
    char buf[PATH_MAX + 1];
    if (!::getcwd(buf, sizeof buf))
        return ".";
    return buf;
}

bool changeDirectory(const std::string& dir, std::string* error)
{
    if (::chdir(dir.c_str()) == 0)
        return true;
    *error = std::strerror(errno);
    return false;
}

} // namespace corvanesim
