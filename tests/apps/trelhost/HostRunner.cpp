/*
 * Runs trelhost as a child process for the tests and collects what it prints. runHost feeds it
 * through pipes and returns when it is done, while CPtyHost gives it a terminal and lets a test
 * talk with it step by step. Both start the program through execHost and turn its wait status into
 * a result through fillResult. In a terminal session expect moves a mark through the growing
 * transcript, so texts have to be awaited in the order they appear, and wait comes last because it
 * collects the process.
 */
#include "HostRunner.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace NHdl {
namespace test {

namespace {

// The limit for a whole runHost call; the terminal functions take theirs as an argument.
const int kLimitSeconds = 120;

// In the child: the environment, the folder, then trelhost itself.
[[noreturn]] void execHost(const std::vector<std::string>& args, const CEnvironment& environment,
                           const std::string& folder)
{
    // An empty value means the variable is removed, not set to nothing: environment() clears
    // NO_COLOR this way. This happens after the fork, so the test program's own environment stays
    // as it was.
    for (const auto& entry : environment) {
        if (entry.second.empty())
            ::unsetenv(entry.first.c_str());
        else
            ::setenv(entry.first.c_str(), entry.second.c_str(), 1);
    }
    // _Exit leaves without running exit handlers or flushing buffers copied from the test program.
    // A test sees 126 for a folder that cannot be entered and 127 for a program that cannot be
    // started.
    if (!folder.empty() && ::chdir(folder.c_str()) != 0)
        std::_Exit(126);
    std::vector<char*> argv;
    std::string program = TRELHOST_PROGRAM;
    argv.push_back(&program[0]);
    // execv wants writable strings, so the arguments are copied. The pointers are taken once the
    // copies are complete, as a vector that grew later could move them.
    std::vector<std::string> copies(args);
    for (std::string& a : copies)
        argv.push_back(&a[0]);
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    std::_Exit(127);
}

// A child ended by a signal gets no exit code here, so callers look at exited before exitCode.
void fillResult(int status, SRunResult& result)
{
    if (WIFEXITED(status)) {
        result.exited = true;
        result.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
}

} // namespace

// The terminal trelhost is given is the tests' own, whatever the caller's
// TERM says (a CI job often has "dumb" or none, which turns off the status
// line and the colours the terminal tests look at).
CEnvironment environment()
{
    return CEnvironment{
        {"TREL_BUILD", TREL_BUILD_DIR}, {"NO_COLOR", ""}, {"TRELHOST_HISTORY", "/dev/null"}, {"TERM", "xterm"}};
}

CExampleCopy::CExampleCopy() : m_root("trelhosttest")
{
    namespace fs = std::filesystem;
    // The two folders stay side by side because the project reaches its sources as ../hdl.
    const fs::path root = m_root.path();
    fs::copy(fs::path(TREL_SOURCE_DIR) / "examples/project", root / "project", fs::copy_options::recursive);
    fs::copy(fs::path(TREL_SOURCE_DIR) / "examples/hdl", root / "hdl", fs::copy_options::recursive);
    // A work folder left in the examples by an earlier run would bring its library along. The
    // error code makes a missing one no failure.
    std::error_code ec;
    fs::remove_all(root / "project/work", ec);
}

// Counts lines, not matches: a line that matches twice counts once, and a last line without a
// newline counts too.
int countLines(const std::string& text, const std::regex& pattern)
{
    int n = 0;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (std::regex_search(line, pattern))
            ++n;
    }
    return n;
}

bool hasLine(const std::string& text, const std::string& pattern) { return countLines(text, std::regex(pattern)) > 0; }

std::string outputOf(const std::string& text, const std::string& command, std::size_t from)
{
    const std::size_t start = text.find("trel> " + command + "\n", from);
    if (start == std::string::npos)
        return std::string();
    // The search starts 6 characters on, the length of the prompt, or it would find the prompt it
    // began with. Without a next prompt the rest of the text is returned.
    const std::size_t end = text.find("trel> ", start + 6);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::vector<int> processesWorkingIn(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::vector<int> found;
    std::error_code ec;
    // Processes come and go during the scan, so both the step and the link reading use error
    // codes: a process that has just ended, or whose folder may not be read, is passed over.
    for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::error_code linkError;
        const fs::path cwd = fs::read_symlink(it->path() / "cwd", linkError);
        if (!linkError && cwd.string().compare(0, folder.size(), folder) == 0)
            found.push_back(std::atoi(name.c_str()));
    }
    return found;
}

bool processesGoneFrom(const std::string& folder, int limitSeconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
    while (!processesWorkingIn(folder).empty()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        ::usleep(10000);
    }
    return true;
}

SRunResult runScript(const CExampleCopy& copy, const std::string& script, const std::vector<std::string>& extra)
{
    std::vector<std::string> args = {"--project", "example.info", "--script", copy.write("test.trel", script)};
    args.insert(args.end(), extra.begin(), extra.end());
    return runHost(args, "", environment(), copy.folder());
}

SRunResult runHost(const std::vector<std::string>& args, const std::string& input, const CEnvironment& environment,
                   const std::string& folder)
{
    SRunResult result;
    // Output and errors share one pipe, which keeps their order. The parent closes its copies of
    // the child's ends; with out[1] still open here, the read below would never see the end.
    int in[2];
    int out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0)
        return result;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(in[0], STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(out[1], STDERR_FILENO);
        ::close(in[0]);
        ::close(in[1]);
        ::close(out[0]);
        ::close(out[1]);
        execHost(args, environment, folder);
    }
    ::close(in[0]);
    ::close(out[1]);
    // The input is small; the program reads it while it runs.
    std::size_t written = 0;
    ::signal(SIGPIPE, SIG_IGN);
    // With SIGPIPE ignored, a child that ends without reading its input makes write fail and the
    // loop stop, instead of ending the test program.
    while (written < input.size()) {
        const ssize_t n = ::write(in[1], input.data() + written, input.size() - written);
        if (n <= 0)
            break;
        written += static_cast<std::size_t>(n);
    }
    ::close(in[1]);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kLimitSeconds);
    char buffer[4096];
    for (;;) {
        pollfd p{out[0], POLLIN, 0};
        // The short wait lets the deadline be checked even when the child prints nothing.
        const int ready = ::poll(&p, 1, 200);
        if (ready > 0) {
            const ssize_t n = ::read(out[0], buffer, sizeof buffer);
            // Zero comes once every process holding the pipe has closed it.
            if (n <= 0)
                break;
            result.output.append(buffer, static_cast<std::size_t>(n));
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            break;
        }
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    fillResult(status, result);
    return result;
}

CPtyHost::CPtyHost(const std::vector<std::string>& args, const CEnvironment& environment, const std::string& folder)
{
    // A fixed size keeps the layout from depending on the terminal the tests are started in.
    struct winsize size;
    std::memset(&size, 0, sizeof size);
    size.ws_col = 100;
    size.ws_row = 40;
    const pid_t pid = ::forkpty(&master_, nullptr, nullptr, &size);
    if (pid == 0)
        execHost(args, environment, folder);
    pid_ = pid;
}

CPtyHost::~CPtyHost()
{
    // Only a session that wait has not collected is still running here; wait sets pid_ to -1 so
    // that a number the system may have given to another process is not signalled.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    if (master_ >= 0)
        ::close(master_);
}

void CPtyHost::send(const std::string& text)
{
    if (master_ >= 0) {
        const ssize_t n = ::write(master_, text.data(), text.size());
        (void)n;
    }
}

void CPtyHost::signal(int number)
{
    if (pid_ > 0)
        ::kill(pid_, number);
}

bool CPtyHost::readSome(int milliseconds)
{
    pollfd p{master_, POLLIN, 0};
    const int ready = ::poll(&p, 1, milliseconds);
    // No output within the time is no failure: false means that the terminal has closed or poll
    // failed.
    if (ready <= 0)
        return ready == 0;
    char buffer[4096];
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0)
        return false;  // the program closed the terminal
    transcript_.append(buffer, static_cast<std::size_t>(n));
    return true;
}

// The awaited texts have to come in the order given, each after the one before. Ending at the
// prompt means the next command is sent only when trelhost is ready for it.
bool CPtyHost::command(const std::string& line, const std::vector<std::string>& awaited)
{
    send(line + "\n");
    for (const std::string& text : awaited)
        if (!expect(text))
            return false;
    return expect("trel> ");
}

bool CPtyHost::expect(const std::string& text, int limitSeconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
    for (;;) {
        // Searching from the mark each time finds a text that arrived in two reads. A failed wait
        // leaves the mark alone, so the same text can be awaited again.
        const std::size_t at = transcript_.find(text, mark_);
        if (at != std::string::npos) {
            mark_ = at + text.size();
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline || !readSome(100))
            return false;
    }
}

SRunResult CPtyHost::wait(int limitSeconds)
{
    SRunResult result;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
    int status = 0;
    for (;;) {
        // Reading goes on while waiting, since a child that fills the terminal's buffer would
        // block and never end.
        readSome(50);
        const pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_)
            break;
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            break;
        }
    }
    pid_ = -1;
    fillResult(status, result);
    result.output = transcript_;
    return result;
}

} // namespace test
} // namespace NHdl
