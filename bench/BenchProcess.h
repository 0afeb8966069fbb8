#pragma once
// What several benchmarks need around the scripted peer: its script in a
// scratch folder, the peer on a plain pipe as a baseline, and the peak memory of a piece of work measured in a
// child process of its own. POSIX only.

#include "BenchPipes.h"
#include "BenchRatios.h"
#include "process/ChildProcess.h"

#include <benchmark/benchmark.h>

#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>
#include <string>

namespace NHdl {
namespace bench {

// A script for the scripted peer, in a scratch folder of its own for as
// long as the object lives.
class CScratchScript {
public:
    explicit CScratchScript(const std::string& text)
    {
        char pattern[] = "/tmp/trel-bench-XXXXXX";
        if (!::mkdtemp(pattern))
            throw std::runtime_error("no scratch folder");
        folder_ = pattern;
        path_ = folder_ + "/script.txt";
        std::ofstream(path_) << text;
    }
    ~CScratchScript()
    {
        ::unlink(path_.c_str());
        ::rmdir(folder_.c_str());
    }
    CScratchScript(const CScratchScript&) = delete;
    CScratchScript& operator=(const CScratchScript&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string folder_;
    std::string path_;
};

// The scripted peer (SCRIPTED_PEER, which the benchmark defines) on two
// plain blocking pipes, read with read(2) only: the baseline of a reader.
// Polled, each read follows a poll(2) of at most 10 ms, as a reader that
// must turn the host's loop while it waits needs: the floor of such a
// reader.
class CRawPeer {
public:
    CRawPeer(const std::string& script, const std::string& prompt, bool polled = false)
        : prompt_(prompt), polled_(polled)
    {
        pid_ = startOnPipes(SCRIPTED_PEER, {script.c_str(), "-"}, toPeer_, fromPeer_);
        exchange("");
    }
    ~CRawPeer()
    {
        ::close(toPeer_);
        ::close(fromPeer_);
        int status;
        ::waitpid(pid_, &status, 0);
    }

    std::string exchange(const std::string& command)
    {
        if (!command.empty() && ::write(toPeer_, command.data(), command.size()) != static_cast<ssize_t>(command.size()))
            throw std::runtime_error("short write");
        std::string reply;
        char buffer[65536];
        while (reply.size() < prompt_.size() || reply.compare(reply.size() - prompt_.size(), prompt_.size(), prompt_) != 0) {
            if (polled_) {
                struct pollfd pfd = {fromPeer_, POLLIN, 0};
                if (::poll(&pfd, 1, 10) == 0)
                    continue;
            }
            const ssize_t n = ::read(fromPeer_, buffer, sizeof buffer);
            if (n <= 0)
                break;
            reply.append(buffer, static_cast<std::size_t>(n));
        }
        return reply;
    }

private:
    std::string prompt_;
    bool polled_ = false;
    pid_t pid_ = -1;
    int toPeer_ = -1;
    int fromPeer_ = -1;
};

// Starts the scripted peer on the script as the child's program and reads
// its first prompt.
inline void startPeer(CChildProcess& child, const std::string& script)
{
    if (!child.start(SCRIPTED_PEER, "\"" + script + "\"", std::string()))
        throw std::runtime_error("peer did not start");
    child.readUntil("> ");
}

inline long residentKiB()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

inline long maxResidentKiB()
{
    struct rusage usage;
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Runs `read` in a child process of its own, so that its peak resident
// size is its own, and returns what `read` returned: how far the peak rose
// above the resident size just before the read, in KiB, or -1.
template <typename Read>
long peakGrowthKiB(Read read)
{
    int result[2];
    if (::pipe(result) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(result[0]);
        long growth = -1;
        try {
            growth = read();
        } catch (...) {
        }
        ssize_t ignored = ::write(result[1], &growth, sizeof growth);
        (void)ignored;
        ::_exit(0);
    }
    ::close(result[1]);
    long growth = -1;
    if (::read(result[0], &growth, sizeof growth) != static_cast<ssize_t>(sizeof growth))
        growth = -1;
    ::close(result[0]);
    int status;
    ::waitpid(pid, &status, 0);
    return growth;
}

// A reply of that many MiB read against the plain pipe, time per byte: a
// large one held to 0.9 of the pipe's throughput, a small one, where the
// start of the read counts for more, to half of it.
inline SRatioRule replyThroughputRule(const std::string& run, const std::string& baseline, int mebibytes)
{
    const double bytes = static_cast<double>(mebibytes) * 1024 * 1024;
    const bool large = mebibytes >= 64;
    return SRatioRule{run, baseline, bytes, bytes, large ? 1 / 0.9 : 2.0,
                      large ? "time per byte against the plain pipe (limit: 0.9 of its throughput)"
                            : "time per byte against the plain pipe (limit: half its throughput)"};
}

// The peak as counters: in MiB, and over the reply size in MiB.
inline bool reportPeak(benchmark::State& state, long growthKiB, double replyMiB)
{
    if (growthKiB < 0) {
        state.SkipWithError("the measuring process failed");
        return false;
    }
    state.counters["peak_MiB"] = static_cast<double>(growthKiB) / 1024.0;
    state.counters["peak_per_reply"] = static_cast<double>(growthKiB) / 1024.0 / replyMiB;
    return true;
}

} // namespace bench
} // namespace NHdl
