// How the host fares while the simulator floods its output: the longest
// gap between two host work items during a 200 MB reply (cut at a lowered
// limit of 1 MiB, and kept whole), beside the longest gap while the
// simulator is silent (where the host is served every poll interval); and the peak memory of a 200 MB reply (kept whole:
// it is below the reply limit) and of a 600 MB one (cut at the limit),
// beside the best plain reader of a pipe.

#include "BenchProcess.h"
#include "BenchRatios.h"

#include "host/MessageLoop.h"
#include "process/ChildProcess.h"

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

const NHdl::bench::CScratchScript& script()
{
    static NHdl::bench::CScratchScript s(kScript);
    return s;
}

void startChild(NHdl::CChildProcess& child) { NHdl::bench::startPeer(child, script().path()); }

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
    NHdl::CChildProcess child;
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

using NHdl::bench::maxResidentKiB;
using NHdl::bench::peakGrowthKiB;
using NHdl::bench::residentKiB;

// The growth of the peak while `read` runs, in KiB; -1 when it failed.
template <typename Read>
long peakOf(Read read)
{
    return peakGrowthKiB([&]() -> long {
        const long before = residentKiB();
        return read() ? maxResidentKiB() - before : -1;
    });
}

void reportPeak(benchmark::State& state, long growthKiB, double replyMiB)
{
    if (NHdl::bench::reportPeak(state, growthKiB, replyMiB))
        state.counters["peak_per_limit"] =
            static_cast<double>(growthKiB) / 1024.0 / (static_cast<double>(NHdl::CChildProcess::kReplyLimit) / kMiB);
}

void BM_FloodPeak_ChildProcess(benchmark::State& state)
{
    const int megabytes = static_cast<int>(state.range(0));
    long growth = -1;
    for (auto _ : state) {
        growth = peakOf([&]() {
            NHdl::CChildProcess child;
            startChild(child);
            child.write(megabytes == 200 ? "flood200\n" : "flood600\n");
            const NHdl::SReply reply = child.readUntil("> ");
            return megabytes == 200 ? reply.end == NHdl::EReplyEnd::prompt : reply.end == NHdl::EReplyEnd::cut;
        });
    }
    reportPeak(state, growth, megabytes * 1e6 / kMiB);
}

// The same bytes from the same peer read by the best plain reader: one
// buffer grown by realloc, up to the prompt.
void BM_FloodPeak_GrowingPipe(benchmark::State& state)
{
    long growth = -1;
    for (auto _ : state) {
        growth = peakOf([&]() {
            NHdl::bench::CRawPeer peer(script().path(), "> ");
            return peer.exchangeGrowing("flood200\n") >= 200u * 1000 * 1000;
        });
    }
    reportPeak(state, growth, 200e6 / kMiB);
}

void rules(NHdl::bench::CRatioReporter& reporter)
{
    reporter.addCounterLimit({"BM_HostGap/1/iterations:3/real_time", "gap_over_silent", 3.0,
                              "longest gap between host work items, 200 MB flood (kept: 1 MiB) against silence"});
    reporter.addCounterLimit({"BM_HostGap/0/iterations:3/real_time", "gap_over_silent", 3.0,
                              "the same, the 200 MB kept whole (gathered in blocks, never copied while it grows)"});
    NHdl::bench::addPeakRules(reporter, "BM_FloodPeak_ChildProcess/200/iterations:1/real_time",
                              "BM_FloodPeak_GrowingPipe/iterations:1/real_time",
                              "peak memory of the 200 MB kept whole");
    reporter.addCounterLimit({"BM_FloodPeak_ChildProcess/600/iterations:1/real_time", "peak_per_limit", 1.25,
                              "peak memory over the reply limit, 600 MB cut at it (limit: 1.25 times)"});
}

} // namespace

BENCHMARK(BM_HostGap)->Arg(1)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FloodPeak_ChildProcess)->Arg(200)->Arg(600)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FloodPeak_GrowingPipe)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) { return NHdl::bench::runWithRatios(argc, argv, rules); }
