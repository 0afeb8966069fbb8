// What the polling read costs against a plain blocking pipe: one command
// round trip, and a large reply, each through CChildProcess and through a
// bare pipe to the same scripted peer program.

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

class CScript {
public:
    CScript()
    {
        char pattern[] = "/tmp/trel-bench-XXXXXX";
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

// The same peer on two plain blocking pipes, read with read(2) only.
class CRawPeer {
public:
    CRawPeer()
    {
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0)
            throw std::runtime_error("no pipe");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::close(in[0]); ::close(in[1]); ::close(out[0]); ::close(out[1]);
            ::execl(SCRIPTED_PEER, SCRIPTED_PEER, script().path().c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        toPeer_ = in[1];
        fromPeer_ = out[0];
        readUntilPrompt();
    }
    ~CRawPeer()
    {
        ::close(toPeer_);
        ::close(fromPeer_);
        int status;
        ::waitpid(pid_, &status, 0);
    }

    void send(const std::string& text)
    {
        if (::write(toPeer_, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
            throw std::runtime_error("short write");
    }

    std::string readUntilPrompt()
    {
        std::string reply;
        char buffer[65536];
        while (reply.size() < 2 || reply.compare(reply.size() - 2, 2, "> ") != 0) {
            ssize_t n = ::read(fromPeer_, buffer, sizeof buffer);
            if (n <= 0)
                break;
            reply.append(buffer, static_cast<std::size_t>(n));
        }
        return reply;
    }

private:
    pid_t pid_ = -1;
    int toPeer_ = -1;
    int fromPeer_ = -1;
};

void startChild(NHdl::CChildProcess& child)
{
    if (!child.start(SCRIPTED_PEER, "\"" + script().path() + "\"", std::string()))
        throw std::runtime_error("peer did not start");
    child.readUntil("> ");
}

void BM_RoundTrip_ChildProcess(benchmark::State& state)
{
    NHdl::CChildProcess child("");
    startChild(child);
    for (auto _ : state) {
        child.write("ping\n");
        benchmark::DoNotOptimize(child.readUntil("> ").text);
    }
}
BENCHMARK(BM_RoundTrip_ChildProcess)->UseRealTime();

void BM_RoundTrip_RawPipe(benchmark::State& state)
{
    CRawPeer peer;
    for (auto _ : state) {
        peer.send("ping\n");
        benchmark::DoNotOptimize(peer.readUntilPrompt());
    }
}
BENCHMARK(BM_RoundTrip_RawPipe)->UseRealTime();

const char* bigCommand(int mebibytes)
{
    return mebibytes == 1 ? "big1\n" : mebibytes == 16 ? "big16\n" : "big64\n";
}

void BM_LargeReply_ChildProcess(benchmark::State& state)
{
    const int mib = static_cast<int>(state.range(0));
    NHdl::CChildProcess child("");
    startChild(child);
    std::size_t size = 0;
    for (auto _ : state) {
        child.write(bigCommand(mib));
        size = child.readUntil("> ").text.size();
    }
    if (size != static_cast<std::size_t>(mib) * 1024 * 1024 + 2)
        state.SkipWithError("reply of the wrong size");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * mib * 1024 * 1024);
}
BENCHMARK(BM_LargeReply_ChildProcess)->Arg(1)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LargeReply_RawPipe(benchmark::State& state)
{
    const int mib = static_cast<int>(state.range(0));
    CRawPeer peer;
    std::size_t size = 0;
    for (auto _ : state) {
        peer.send(bigCommand(mib));
        size = peer.readUntilPrompt().size();
    }
    if (size != static_cast<std::size_t>(mib) * 1024 * 1024 + 2)
        state.SkipWithError("reply of the wrong size");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * mib * 1024 * 1024);
}
BENCHMARK(BM_LargeReply_RawPipe)->Arg(1)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();

void rules(NHdl::bench::CRatioReporter& reporter)
{
    reporter.addRatio({"BM_RoundTrip_ChildProcess/real_time", "BM_RoundTrip_RawPipe/real_time", 1, 1, 2.0,
                       "round trip against the plain pipe (limit: twice)"});
    for (int mib : {1, 16, 64}) {
        const std::string size = std::to_string(mib);
        const double bytes = static_cast<double>(mib) * 1024 * 1024;
        reporter.addRatio({"BM_LargeReply_ChildProcess/" + size + "/real_time",
                           "BM_LargeReply_RawPipe/" + size + "/real_time", bytes, bytes, 2.0,
                           "time per byte against the plain pipe (limit: half its throughput)"});
    }
}

} // namespace

int main(int argc, char** argv) { return NHdl::bench::runWithRatios(argc, argv, rules); }
