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

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>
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
        m_folder = pattern;
        m_path = m_folder + "/script.txt";
        std::ofstream(m_path) << text;
    }
    ~CScratchScript()
    {
        ::unlink(m_path.c_str());
        ::rmdir(m_folder.c_str());
    }
    CScratchScript(const CScratchScript&) = delete;
    CScratchScript& operator=(const CScratchScript&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_folder;
    std::string m_path;
};

// The scripted peer (SCRIPTED_PEER, which the benchmark defines) on two
// plain blocking pipes, read with read(2) only: the baselines of a reader.
// Polled, each read follows a poll(2) of at most 10 ms, as a reader that
// must turn the host's loop while it waits needs: the floor of such a
// reader.
class CRawPeer {
public:
    CRawPeer(const std::string& script, const std::string& prompt, bool polled = false)
        : m_prompt(prompt), m_polled(polled)
    {
        m_pid = startOnPipes(SCRIPTED_PEER, {script.c_str(), "-"}, m_toPeer, m_fromPeer);
        exchange("");
    }
    ~CRawPeer()
    {
        ::close(m_toPeer);
        ::close(m_fromPeer);
        int status;
        ::waitpid(m_pid, &status, 0);
    }
    CRawPeer(const CRawPeer&) = delete;
    CRawPeer& operator=(const CRawPeer&) = delete;

    // A short reply, gathered into a text.
    std::string exchange(const std::string& command)
    {
        send(command);
        std::string reply;
        char buffer[65536];
        while (!endsWithPrompt(reply.data(), reply.size())) {
            if (m_polled) {
                struct pollfd pfd = {m_fromPeer, POLLIN, 0};
                if (::poll(&pfd, 1, 10) == 0)
                    continue;
            }
            const ssize_t n = ::read(m_fromPeer, buffer, sizeof buffer);
            if (n <= 0)
                break;
            reply.append(buffer, static_cast<std::size_t>(n));
        }
        return reply;
    }

    // The best plain reader of a large reply: every read goes straight into
    // one buffer, which realloc doubles when it is full (past glibc's mmap
    // threshold it moves the pages, mremap, and copies nothing). Returns the
    // reply's size; the buffer goes at the end, as a reply handed on would.
    std::size_t exchangeGrowing(const std::string& command)
    {
        send(command);
        char* reply = nullptr;
        std::size_t size = 0;
        std::size_t capacity = 0;
        const std::size_t chunk = 65536;
        while (!endsWithPrompt(reply, size)) {
            if (capacity - size < chunk) {
                capacity = capacity ? 2 * capacity : 2 * chunk;
                char* grown = static_cast<char*>(std::realloc(reply, capacity));
                if (!grown) {
                    std::free(reply);
                    throw std::bad_alloc();
                }
                reply = grown;
            }
            const ssize_t n = ::read(m_fromPeer, reply + size, capacity - size);
            if (n <= 0)
                break;
            size += static_cast<std::size_t>(n);
        }
        std::free(reply);
        return size;
    }

private:
    void send(const std::string& command)
    {
        if (!command.empty() &&
            ::write(m_toPeer, command.data(), command.size()) != static_cast<ssize_t>(command.size()))
            throw std::runtime_error("short write");
    }

    bool endsWithPrompt(const char* reply, std::size_t size) const
    {
        return size >= m_prompt.size() && std::memcmp(reply + size - m_prompt.size(), m_prompt.data(), m_prompt.size()) == 0;
    }

    std::string m_prompt;
    bool m_polled = false;
    pid_t m_pid = -1;
    int m_toPeer = -1;
    int m_fromPeer = -1;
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

// A reply of that many MiB against the best plain reader, time per byte:
// a large one held to 1.1 times the plain reader's, a small one, where the
// start of the read counts for more, to twice it.
inline SRatioRule replyThroughputRule(const std::string& run, const std::string& baseline, int mebibytes)
{
    const double bytes = static_cast<double>(mebibytes) * 1024 * 1024;
    const bool large = mebibytes >= 64;
    return SRatioRule{run, baseline, bytes, bytes, large ? 1.1 : 2.0,
                      large ? "time per byte against the plain reader, one buffer grown by realloc (limit: 1.1 times)"
                            : "time per byte against the plain reader (limit: twice its)"};
}

// A peak held to 1.1 times the best plain reader's of the same bytes, and
// both peaks over the reply size for comparison.
inline void addPeakRules(CRatioReporter& reporter, const std::string& run, const std::string& plainReader,
                         const std::string& meaning)
{
    reporter.addCounterLimit({run, "peak_MiB", 1.1, meaning + ", against the plain reader", plainReader});
    reporter.addCounterLimit({run, "peak_per_reply", 0, "the same over the reply size"});
    reporter.addCounterLimit({plainReader, "peak_per_reply", 0, "the plain reader's over the reply size"});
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
