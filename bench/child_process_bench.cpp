// What the polling read costs against a plain blocking pipe: one command
// round trip, and a large reply, each through CChildProcess and through a
// bare pipe to the same scripted peer program.

#include "BenchProcess.h"
#include "BenchRatios.h"

#include "process/ChildProcess.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The peer's script: a short answer and replies of 1, 16 and 64 MiB made
// of 16-byte lines.
const char* const kScript =
    "on ping\n  print pong\\n\nend\n"
    "on big1\n  repeat 65536 0123456789abcde\\n\nend\n"
    "on big16\n  repeat 1048576 0123456789abcde\\n\nend\n"
    "on big64\n  repeat 4194304 0123456789abcde\\n\nend\n";

const NHdl::bench::CScratchScript& script()
{
    // Made at the first call and kept until the program ends, so every benchmark starts its peer
    // from the same script path.
    static NHdl::bench::CScratchScript s(kScript);
    return s;
}

using NHdl::bench::CRawPeer;

void startChild(NHdl::CChildProcess& child) { NHdl::bench::startPeer(child, script().path()); }

void BM_RoundTrip_ChildProcess(benchmark::State& state)
{
    NHdl::CChildProcess child;
    // Started ahead of the loop, so that launching the peer stays out of the timed passes.
    startChild(child);
    for (auto _ : state) {
        child.write("ping\n");
        // Reading up to the prompt finishes the exchange; a pass that stopped earlier would leave
        // bytes for the next one to take as its own answer.
        benchmark::DoNotOptimize(child.readUntil("> ").text);
    }
}
// Wall time, because much of a round trip passes in the peer process while this one waits, and its
// own CPU time would miss that.
BENCHMARK(BM_RoundTrip_ChildProcess)->UseRealTime();

void BM_RoundTrip_RawPipe(benchmark::State& state)
{
    CRawPeer peer(script().path(), "> ");
    for (auto _ : state)
        benchmark::DoNotOptimize(peer.exchange("ping\n"));
}
BENCHMARK(BM_RoundTrip_RawPipe)->UseRealTime();

void BM_RoundTrip_PolledPipe(benchmark::State& state)
{
    // The third argument is the only difference from BM_RoundTrip_RawPipe, so the ratio of the two
    // shows the cost of the poll alone.
    CRawPeer peer(script().path(), "> ", true);
    for (auto _ : state)
        benchmark::DoNotOptimize(peer.exchange("ping\n"));
}
BENCHMARK(BM_RoundTrip_PolledPipe)->UseRealTime();

const char* bigCommand(int mebibytes)
{
    // Anything but 1 or 16 asks for 64 MiB: a new Arg needs its own branch here and its own block
    // in kScript, or the size check after the loop fails.
    return mebibytes == 1 ? "big1\n" : mebibytes == 16 ? "big16\n" : "big64\n";
}

void BM_LargeReply_ChildProcess(benchmark::State& state)
{
    const int mib = static_cast<int>(state.range(0));
    NHdl::CChildProcess child;
    startChild(child);
    std::size_t size = 0;
    for (auto _ : state) {
        child.write(bigCommand(mib));
        size = child.readUntil("> ").text.size();
    }
    // The 2 is the prompt, which is counted with the reply: for 1 MiB, 65536 lines of 16 bytes and
    // "> " make 1048578. Only the last pass is checked, as each one overwrites size.
    if (size != static_cast<std::size_t>(mib) * 1024 * 1024 + 2)
        state.SkipWithError("reply of the wrong size");
    // Multiplied in 64 bits, since 32 passes of 64 MiB already reach 2^31, too much for an int.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * mib * 1024 * 1024);
}
BENCHMARK(BM_LargeReply_ChildProcess)->Arg(1)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();

// The best plain reader: one buffer grown by realloc.
void BM_LargeReply_GrowingPipe(benchmark::State& state)
{
    const int mib = static_cast<int>(state.range(0));
    CRawPeer peer(script().path(), "> ");
    std::size_t size = 0;
    for (auto _ : state)
        size = peer.exchangeGrowing(bigCommand(mib));
    if (size != static_cast<std::size_t>(mib) * 1024 * 1024 + 2)
        state.SkipWithError("reply of the wrong size");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * mib * 1024 * 1024);
}
BENCHMARK(BM_LargeReply_GrowingPipe)->Arg(1)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();

void rules(NHdl::bench::CRatioReporter& reporter)
{
    reporter.addRatio({"BM_RoundTrip_ChildProcess/real_time", "BM_RoundTrip_RawPipe/real_time", 1, 1, 1.4,
                       "round trip against the plain pipe (limit: 1.4 times)"});
    reporter.addRatio({"BM_RoundTrip_PolledPipe/real_time", "BM_RoundTrip_RawPipe/real_time", 1, 1, 1.4,
                       "the floor: the plain pipe read after a poll of at most 10 ms"});
    // These sizes must match the Arg lists above, because the rules find their benchmarks by name,
    // such as BM_LargeReply_ChildProcess/16/real_time.
    for (int mib : {1, 16, 64}) {
        const std::string size = std::to_string(mib);
        reporter.addRatio(NHdl::bench::replyThroughputRule("BM_LargeReply_ChildProcess/" + size + "/real_time",
                                                           "BM_LargeReply_GrowingPipe/" + size + "/real_time", mib));
    }
}

} // namespace

int main(int argc, char** argv) { return NHdl::bench::runWithRatios(argc, argv, rules); }
