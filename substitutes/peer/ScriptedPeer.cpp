// scriptedpeer SCRIPT [TRANSCRIPT|- [WORD...]]: plays a simulator from a script (see
// README.md). Every byte read from standard input goes to the transcript at
// once, so a test sees exactly what the command writer sent.

#include "PeerScript.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <string>
#include <time.h>
#include <unistd.h>

namespace {

volatile sig_atomic_t g_interrupted = 0;
int g_wakeWrite = -1; // self-pipe: the handler wakes a poll() with it

void onInterrupt(int)
{
    int saved = errno;
    g_interrupted = 1;
    if (g_wakeWrite >= 0) {
        char c = 'i';
        ssize_t ignored = ::write(g_wakeWrite, &c, 1);
        (void)ignored;
    }
    errno = saved;
}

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

class CPeer {
public:
    CPeer(peer::SScript& script, int argc, char** argv, int transcript, int wakeRead)
        : script_(script), argc_(argc), argv_(argv), transcript_(transcript), wakeRead_(wakeRead) {}

    int run();

private:
    // Runs a block; false when it ended the peer (exit), with code_ set.
    bool runBlock(peer::SBlock& block, const std::string& command);
    bool flush();
    void drainWake();
    // Runs the interrupt block when a SIGINT is pending; false on exit.
    bool handleInterrupt();
    bool sleepMs(unsigned long long ms);
    bool waitInterrupt();

    peer::SScript& script_;
    int argc_;
    char** argv_;
    int transcript_;
    int wakeRead_;
    std::string pending_;
    int code_ = 0;
    bool inInterrupt_ = false;
    int interruptsTaken_ = 0; // SIGINTs handled so far
};

bool CPeer::flush()
{
    bool ok = writeAll(STDOUT_FILENO, pending_.data(), pending_.size());
    pending_.clear();
    return ok;
}

void CPeer::drainWake()
{
    char buffer[64];
    while (::read(wakeRead_, buffer, sizeof buffer) > 0) {
    }
}

bool CPeer::handleInterrupt()
{
    if (!g_interrupted || inInterrupt_)
        return true;
    g_interrupted = 0;
    drainWake();
    if (script_.interruptMode == peer::SScript::InterruptActions && !inInterrupt_)
        ++interruptsTaken_;
    if (script_.interruptMode != peer::SScript::InterruptActions)
        return true;
    inInterrupt_ = true;
    bool goOn = runBlock(script_.interrupt, std::string());
    inInterrupt_ = false;
    return goOn;
}

bool CPeer::sleepMs(unsigned long long ms)
{
    struct timespec left;
    left.tv_sec = static_cast<time_t>(ms / 1000);
    left.tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
    return true;
}

bool CPeer::waitInterrupt()
{
    for (;;) {
        if (g_interrupted && !inInterrupt_)
            return handleInterrupt();
        struct pollfd p = {wakeRead_, POLLIN, 0};
        ::poll(&p, 1, -1);
    }
}

bool CPeer::runBlock(peer::SBlock& block, const std::string& command)
{
    // A SIGINT taken while this block ran already satisfies its waitint:
    // the interrupt may come before the block reaches it.
    const int takenBefore = interruptsTaken_;
    for (const peer::SAction& action : block.actions) {
        switch (action.kind) {
        case peer::SAction::Print:
            pending_ += action.text;
            break;
        case peer::SAction::Echo:
            pending_ += command;
            pending_ += '\n';
            break;
        case peer::SAction::Repeat: {
            if (action.text.empty())
                break;
            const size_t piece = 1u << 20;
            unsigned long long left = action.count;
            while (left > 0) {
                pending_ += action.text;
                --left;
                if (pending_.size() >= piece && !flush())
                    return true; // reader gone: nothing more to say
            }
            break;
        }
        case peer::SAction::Pause:
            flush();
            sleepMs(action.count);
            break;
        case peer::SAction::PrintErr:
            flush();
            writeAll(STDERR_FILENO, action.text.data(), action.text.size());
            break;
        case peer::SAction::PrintEnv: {
            const char* value = std::getenv(action.text.c_str());
            pending_ += value ? value : "<unset>";
            pending_ += '\n';
            break;
        }
        case peer::SAction::PrintArgs:
            for (int i = 0; i < argc_; ++i) {
                pending_ += '[';
                pending_ += argv_[i];
                pending_ += "]\n";
            }
            break;
        case peer::SAction::WaitInt:
            flush();
            if (interruptsTaken_ == takenBefore && !waitInterrupt())
                return false;
            break;
        case peer::SAction::Exit:
            flush();
            code_ = static_cast<int>(action.count);
            return false;
        }
        if (!handleInterrupt())
            return false;
    }
    if (block.prompt)
        pending_ += script_.prompt;
    flush();
    return true;
}

int CPeer::run()
{
    if (script_.hasStart) {
        if (!runBlock(script_.start, std::string()))
            return code_;
    } else {
        pending_ = script_.prompt;
        flush();
    }

    std::string line;
    char buffer[65536];
    for (;;) {
        if (!handleInterrupt())
            return code_;
        struct pollfd p[2] = {{STDIN_FILENO, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        if (::poll(p, 2, -1) < 0 && errno != EINTR)
            return 1;
        if (!(p[0].revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return 1;
        }
        if (n == 0)
            return 0;
        if (transcript_ >= 0)
            writeAll(transcript_, buffer, static_cast<size_t>(n));
        line.append(buffer, static_cast<size_t>(n));
        std::string::size_type end;
        while ((end = line.find('\n')) != std::string::npos) {
            std::string command = line.substr(0, end);
            line.erase(0, end + 1);
            peer::SBlock* chosen = nullptr;
            peer::SBlock* fallback = nullptr;
            for (peer::SBlock& block : script_.replies) {
                if (block.once && block.used)
                    continue;
                if (block.kind == peer::SBlock::Default) {
                    if (!fallback)
                        fallback = &block;
                    continue;
                }
                bool hit = block.kind == peer::SBlock::Exact
                               ? block.pattern == command
                               : std::regex_match(command, block.regex);
                if (hit) {
                    chosen = &block;
                    break;
                }
            }
            if (!chosen)
                chosen = fallback;
            if (!chosen) {
                pending_ = script_.prompt;
                flush();
                continue;
            }
            chosen->used = true;
            if (!runBlock(*chosen, command))
                return code_;
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "scriptedpeer: usage: scriptedpeer SCRIPT [TRANSCRIPT|- [WORD...]]\n");
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "scriptedpeer: cannot read %s\n", argv[1]);
        return 2;
    }
    std::ostringstream text;
    text << file.rdbuf();
    peer::SScript script;
    std::string error;
    if (!peer::parseScript(text.str(), script, error)) {
        std::fprintf(stderr, "scriptedpeer: %s\n", error.c_str());
        return 2;
    }

    int transcript = -1;
    if (argc >= 3 && std::strcmp(argv[2], "-") != 0) {
        transcript = ::open(argv[2], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (transcript < 0) {
            std::fprintf(stderr, "scriptedpeer: cannot write %s\n", argv[2]);
            return 2;
        }
    }

    int wake[2];
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0)
        return 2;
    g_wakeWrite = wake[1];

    // The reader may vanish in the middle of a reply; that ends the peer
    // quietly instead of by SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    if (script.interruptMode == peer::SScript::InterruptIgnore) {
        std::signal(SIGINT, SIG_IGN);
    } else if (script.interruptMode == peer::SScript::InterruptActions) {
        struct sigaction sa;
        std::memset(&sa, 0, sizeof sa);
        sa.sa_handler = onInterrupt;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = 0; // no SA_RESTART: a blocked poll or sleep returns
        sigaction(SIGINT, &sa, nullptr);
    } else {
        std::signal(SIGINT, SIG_DFL);
    }

    CPeer peerProgram(script, argc, argv, transcript, wake[0]);
    int code = peerProgram.run();
    if (transcript >= 0)
        ::close(transcript);
    return code;
}
