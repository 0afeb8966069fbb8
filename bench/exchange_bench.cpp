// How the host fares while the simulator floods its output: the longest
// gap between two host work items during a 200 MB reply (cut at a lowered
// limit of 1 MiB, and kept whole), beside the longest gap while the
// simulator is silent (where the host is served every poll interval); and the peak memory of a 200 MB reply (kept whole:
// it is below the reply limit) and of a 600 MB one (cut at the limit),
// beside a plain pipe read into a string.

#include "BenchRatios.h"

#include "host/MessageLoop.h"
#include "process/ChildProcess.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

typedef std::chrono::steady_clock Clock;

const std::size_t kMiB = 1024 * 1024;
// 64-byte lines: 3 125 000 of them are 200 MB, 9 375 000 are 600 MB.
const char* const kScript =
    "on flood200\n  repeat 3125000 0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcde\\n\nend\n"
    "on flood600\n  repeat 9375000 0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcde\\n\nend\n"
    "on silent\n  pause 500\n  print done\\n\nend\n";

class CScript {
public:
    CScript()
    {
        char pattern[] = "/tmp/trel-bench-flood-XXXXXX";
        if (!::mkdtemp(pattern))
            throw std::runtime_error("no scratch folder");
        folder_ = pattern;
        path_ = folder_ + "/script.txt";
        std::ofstream(path_) << kScript;
    }
    ~CScript()
    {
        ::unlink(path_.c_str());
        ::rmdir(folder_.c_str());
    }
    const std::string& path() const { return path_; }

private:
    std::string folder_;
    std::string path_;
};

const CScript& script()
{
    static CScript s;
    return s;
}

void startChild(NHdl::CChildProcess& child)
{
    if (!child.start(SCRIPTED_PEER, "\"" + script().path() + "\"", std::string()))
        throw std::runtime_error("peer did not start");
    child.readUntil("> ");
}

// A host work item that comes back every round and keeps the longest time
// between two of its runs.
class CGapMeter {
public:
    CGapMeter() { post(); }
    ~CGapMeter() { kvr::MessageLoop::clear(); }
    double longestMilliseconds() const { return longest_.count() * 1000.0; }
    int served() const { return served_; }

private:
    void post()
    {
        kvr::MessageLoop::post([this]() {
            const Clock::time_point now = Clock::now();
            if (served_ > 0)
                longest_ = std::max(longest_, std::chrono::duration<double>(now - last_));
            last_ = now;
            ++served_;
            post();
        });
    }
    Clock::time_point last_;
    std::chrono::duration<double> longest_{0};
    int served_ = 0;
};

// The longest gap while one command is answered.
double longestGap(NHdl::CChildProcess& child, const char* command, std::size_t& size, int& served)
{
    CGapMeter meter;
    child.write(command);
    size = child.readUntil("> ").text.size();
    served += meter.served();
    return meter.longestMilliseconds();
}

// range(0): the reply limit in MiB during the flood, 0 for the real one
// (which keeps the 200 MB whole).
void BM_HostGap(benchmark::State& state)
{
    const std::size_t limit = static_cast<std::size_t>(state.range(0)) * kMiB;
    NHdl::CChildProcess child("");
    startChild(child);
    // The baseline: the same host work while the simulator says nothing.
    int silentServed = 0;
    std::size_t silentSize = 0;
    const double silent = longestGap(child, "silent\n", silentSize, silentServed);
    NHdl::CChildProcess::setReplyLimit(limit);
    double flood = 0;
    int served = 0;
    std::size_t size = 0;
    for (auto _ : state)
        flood = std::max(flood, longestGap(child, "flood200\n", size, served));
    NHdl::CChildProcess::setReplyLimit(0);
    if (size < std::min<std::size_t>(limit ? limit - 1 : 200u * 1000 * 1000, 200u * 1000 * 1000))
        state.SkipWithError("the flood did not come");
    state.counters["flood_gap_ms"] = flood;
    state.counters["silent_gap_ms"] = silent;
    state.counters["gap_over_silent"] = silent > 0 ? flood / silent : 0;
    state.counters["served_per_flood"] = static_cast<double>(served) / static_cast<double>(state.iterations());
}

long residentKiB()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

long maxResidentKiB()
{
    struct rusage usage;
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Runs `read` in a child process of its own, so that its peak resident
// size is its own, and returns how far the peak rose above the resident
// size just before the read, in KiB; -1 when it failed.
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
            const long before = residentKiB();
            if (read())
                growth = maxResidentKiB() - before;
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

void reportPeak(benchmark::State& state, long growthKiB, double replyMiB)
{
    if (growthKiB < 0) {
        state.SkipWithError("the measuring process failed");
        return;
    }
    state.counters["peak_MiB"] = static_cast<double>(growthKiB) / 1024.0;
    state.counters["peak_per_reply"] = static_cast<double>(growthKiB) / 1024.0 / replyMiB;
    state.counters["peak_per_limit"] =
        static_cast<double>(growthKiB) / 1024.0 / (static_cast<double>(NHdl::CChildProcess::kReplyLimit) / kMiB);
}

void BM_FloodPeak_ChildProcess(benchmark::State& state)
{
    const int megabytes = static_cast<int>(state.range(0));
    long growth = -1;
    for (auto _ : state) {
        growth = peakGrowthKiB([&]() {
            NHdl::CChildProcess child("");
            startChild(child);
            child.write(megabytes == 200 ? "flood200\n" : "flood600\n");
            const NHdl::SReply reply = child.readUntil("> ");
            return megabytes == 200 ? reply.end == NHdl::EReplyEnd::prompt : reply.end == NHdl::EReplyEnd::cut;
        });
    }
    reportPeak(state, growth, megabytes * 1e6 / kMiB);
}

// The same bytes from the same peer through a plain blocking pipe into one
// string, up to the prompt.
void BM_FloodPeak_RawPipe(benchmark::State& state)
{
    long growth = -1;
    for (auto _ : state) {
        growth = peakGrowthKiB([&]() {
            int in[2], out[2];
            if (::pipe(in) != 0 || ::pipe(out) != 0)
                return false;
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::dup2(in[0], 0);
                ::dup2(out[1], 1);
                ::close(in[0]); ::close(in[1]); ::close(out[0]); ::close(out[1]);
                ::execl(SCRIPTED_PEER, SCRIPTED_PEER, script().path().c_str(), static_cast<char*>(nullptr));
                ::_exit(127);
            }
            ::close(in[0]);
            ::close(out[1]);
            auto readUntilPrompt = [&]() {
                std::string reply;
                char buffer[65536];
                while (reply.size() < 2 || reply.compare(reply.size() - 2, 2, "> ") != 0) {
                    const ssize_t n = ::read(out[0], buffer, sizeof buffer);
                    if (n <= 0)
                        break;
                    reply.append(buffer, static_cast<std::size_t>(n));
                }
                return reply;
            };
            readUntilPrompt();
            const std::string command = "flood200\n";
            bool ok = ::write(in[1], command.data(), command.size()) == static_cast<ssize_t>(command.size());
            ok = ok && readUntilPrompt().size() >= 200u * 1000 * 1000;
            ::close(in[1]);
            ::close(out[0]);
            int status;
            ::waitpid(pid, &status, 0);
            return ok;
        });
    }
    reportPeak(state, growth, 200e6 / kMiB);
}

void rules(NHdl::bench::CRatioReporter& reporter)
{
    reporter.addCounterLimit({"BM_HostGap/1/iterations:3/real_time", "gap_over_silent", 3.0,
                              "longest gap between host work items, 200 MB flood (kept: 1 MiB) against silence"});
    reporter.addCounterLimit({"BM_HostGap/0/iterations:3/real_time", "gap_over_silent", 20.0,
                              "the same, the 200 MB kept whole: its growth copies the reply text"});
    reporter.addCounterLimit({"BM_FloodPeak_ChildProcess/200/iterations:1/real_time", "peak_per_reply", 3.0,
                              "peak memory over the reply size, 200 MB kept whole (limit: three times)"});
    reporter.addCounterLimit({"BM_FloodPeak_RawPipe/iterations:1/real_time", "peak_per_reply", 3.0,
                              "the plain pipe, for comparison"});
    reporter.addCounterLimit({"BM_FloodPeak_ChildProcess/600/iterations:1/real_time", "peak_per_limit", 2.0,
                              "peak memory over the reply limit, 600 MB cut at it (limit: twice)"});
}

} // namespace

BENCHMARK(BM_HostGap)->Arg(1)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FloodPeak_ChildProcess)->Arg(200)->Arg(600)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FloodPeak_RawPipe)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) { return NHdl::bench::runWithRatios(argc, argv, rules); }
