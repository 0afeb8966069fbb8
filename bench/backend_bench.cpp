// The command exchange of the two back ends against the scripted peer,
// each beside a plain blocking pipe to the same peer with the same script
// in the same run: one round trip (a working-directory query while the
// program runs), a large reply (1, 16 and 64 MiB) through back end A, and
// the peak memory of reading a 64 MiB reply that the plug-in's command log
// writes to its transcript.

#include "BenchProcess.h"
#include "BenchRatios.h"

#include "backends/corvane/CorvaneFactory.h"
#include "backends/shell/ShellFactory.h"
#include "output/ITrelLog.h"
#include "output/ITrelOutput.h"
#include "output/TrelLog.h"
#include "records/IAccessor.h"
#include "process/ISimulatorProcess.h"
#include "process/SimulatorSettings.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

using namespace NHdl;
using bench::maxResidentKiB;
using bench::peakGrowthKiB;
using bench::reportPeak;
using bench::residentKiB;

// As std::size_t, products such as 64 * kMiB (67108864) are computed in the type the reply sizes
// are compared in.
const std::size_t kMiB = 1024 * 1024;

// Output window and command log that only count, so that the round trip
// and the throughput are those of the exchange alone.
class CCountingOutput : public ITrelOutput {
public:
    void write(int, const std::string&) override { ++count; }
    void writeGreen(int, const std::string&) override { ++count; }
    void writeBlue(int, const std::string&) override { ++count; }
    void writeError(int, const std::string&) override { ++count; }
    void clear(int) override {}
    void writeErrorOnce(int, const std::string&) override { ++count; }
    void rearmErrorOnce() override {}
    std::size_t count = 0;
};

class CCountingLog : public ITrelLog {
public:
    void logCommand(const std::string&) override { ++count; }
    void logReply(const std::string& reply) override { bytes += reply.size(); }
    void reopen() override {}
    void logUnasked(const std::string&) override {}
    std::size_t count = 0;
    std::size_t bytes = 0;
};

// What a back end sees of the plug-in here: an output and a log, and null for everything else.
// Both are shared pointers to the counting types, so a benchmark reads the same log object that
// the back end was given.
class CCountingAccessor : public IAccessor {
public:
    IEventsManagerInternal* getEventsInternal() override { return nullptr; }
    ICallStackManagerInternal* getCallStackInternal() override { return nullptr; }
    ILibrariesManagerInternal* getLibrariesInternal() override { return nullptr; }
    IWaveformsManagerInternal* getWaveformsInternal() override { return nullptr; }
    ISimulatorProcess* getSimulatorProcess() override { return nullptr; }
    IBreakpointsManagerInternal* getBreakpointsInternal() override { return nullptr; }
    ICompilationManagerInternal* getCompilationInternal() override { return nullptr; }
    IWatchManagerInternal* getWatchInternal() override { return nullptr; }
    boost::shared_ptr<ITrelOutput> getOutput() override { return output; }
    boost::shared_ptr<ITrelLog> getLog() override { return log; }
    IHdlProject* getProject() override { return nullptr; }
    boost::shared_ptr<CCountingOutput> output{new CCountingOutput};
    boost::shared_ptr<CCountingLog> log{new CCountingLog};
};

// The plug-in's own command log, writing its transcript into a scratch
// folder: the working directory the log asks the back end for is the one
// the back end was set up with, as the program is not running yet when the
// log is opened.
class CLoggingAccessor : public CCountingAccessor {
public:
    // Null until the benchmark sets process, which has to happen before realLog->reopen(), since
    // the log asks for its folder through this call. The pointer does not own the back end.
    ISimulatorProcess* getSimulatorProcess() override { return process; }
    boost::shared_ptr<ITrelLog> getLog() override { return realLog; }
    ISimulatorProcess* process = nullptr;
    boost::shared_ptr<CTrelLog> realLog{new CTrelLog(this)};
};

// The value picks the script, the factory in backEnd() and the text prompt() returns, so one
// measurement has to use the same value for all three.
enum class EDialect { corvane, shell };

// A folder with a script, and the launchers each back end starts.
class CPeerFolder {
public:
    // Writes the script and both launchers whatever the dialect; only the script's text depends on
    // it. A fillerMiB of 0 leaves the directory line as the whole answer to pwd, which is what the
    // round trips use.
    CPeerFolder(EDialect dialect, std::size_t fillerMiB)
    {
        // mkdtemp replaces the six X's in place, so it needs a writable string and not the path's
        // own text.
        std::string pattern = (std::filesystem::temp_directory_path() / "trel-bench.XXXXXX").string();
        if (!::mkdtemp(&pattern[0]))
            throw std::runtime_error("no scratch folder");
        folder_ = pattern.c_str();
        const bool corvane = dialect == EDialect::corvane;
        // The prompt's trailing space is written as the escape \x20. prompt() holds the same
        // prompts with a plain space, so the two have to change together.
        std::string script = corvane ? "prompt >\\x20\n" : "prompt shl>\\x20\n";
        script += "start\n  print bench peer\\n\nend\n";
        // 16-byte lines after the directory make a reply of that many MiB.
        const std::string filler =
            fillerMiB ? "  repeat " + std::to_string(fillerMiB * kMiB / 16) + " 0123456789abcde\\n\n" : "";
        // The corvane script has echo steps and puts "# " before what it prints, while the shell
        // script prints the directory bare. The benchmarks expect plain /work/sim from either back
        // end.
        if (corvane) {
            script += "on echo $PathSeparator\n  echo\n  print # / \\n\nend\n";
            // The filler stands before end and so belongs to the same reply as the directory. For
            // 1 MiB it is 1048576 / 16 = 65536 lines, each of 15 characters and a newline.
            script += "on pwd\n  echo\n  print # /work/sim\\n\n" + filler + "end\n";
            // Commands without an entry of their own are left to default, so the script need not
            // list whatever else a back end sends.
            script += "default\n  echo\nend\n";
        } else {
            script += "on pwd\n  print /work/sim\\n\n" + filler + "end\n";
            script += "default\nend\n";
        }
        script_ = folder_ + "/script";
        std::ofstream(script_) << script;
        // exec replaces the shell with the peer, so the process the back end started is the peer
        // itself and no shell stays between them. The launcher does not pass on its own arguments,
        // so the options a back end adds do not reach the peer.
        const std::string launcher = "#!/bin/sh\nexec '" SCRIPTED_PEER "' '" + script_ + "' -\n";
        executable_ = folder_ + "/trel";
        // The temporary stream closes at the end of the statement, so the launcher is complete and
        // no longer open for writing when a back end runs it.
        std::ofstream(executable_) << launcher;
        ::chmod(executable_.c_str(), 0755);
        // This path has to agree with the environment set in backEnd(): qta is the folder given as
        // QTA_HOME, and linux the value of QTA_PLATFORM.
        const std::string bin = folder_ + "/qta/jw/linux/bin";
        std::filesystem::create_directories(bin);
        std::ofstream(bin + "/zebshell.exe") << launcher;
        ::chmod((bin + "/zebshell.exe").c_str(), 0755);
    }
    ~CPeerFolder()
    {
        // The overload with an error code reports failure without throwing, which a destructor
        // must not do.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    const std::string& script() const { return script_; }

    const std::string& path() const { return folder_; }

    // Only builds the back end; startedBackEnd() shows the first request that starts the program.
    // The default working directory is the one the script answers with. The accessor is passed as
    // a plain pointer, so callers declare it before the process and it is destroyed after it. For
    // the shell dialect the environment of the whole benchmark process is changed, and the last
    // folder used wins.
    boost::shared_ptr<ISimulatorProcess> backEnd(EDialect dialect, IAccessor* accessor,
                                                 const std::string& workingDirectory = "/work/sim") const
    {
        SSimulatorSettings settings;
        settings.workingDirectory = workingDirectory;
        if (dialect == EDialect::corvane) {
            settings.executablePath = executable_;
            return createCorvaneProcess(accessor, settings);
        }
        ::setenv("QTA_HOME", (folder_ + "/qta").c_str(), 1);
        ::setenv("QTA_PLATFORM", "linux", 1);
        settings.kind = 1;
        return createShellProcess(accessor, settings);
    }

private:
    std::string folder_;
    std::string script_;
    std::string executable_;
};

using bench::CRawPeer;

// The raw peer reads up to this text, so it has to equal the prompt line written by CPeerFolder.
const char* prompt(EDialect dialect) { return dialect == EDialect::corvane ? "> " : "shl> "; }

// One folder per dialect and reply size, made once.
const CPeerFolder& folder(EDialect dialect, std::size_t fillerMiB)
{
    // The map holds pointers, so a reference handed out stays valid when later sizes are added.
    // The folders last until the program ends, when their destructors remove them.
    static std::map<std::pair<int, std::size_t>, std::unique_ptr<CPeerFolder> > folders;
    std::unique_ptr<CPeerFolder>& f = folders[std::make_pair(static_cast<int>(dialect), fillerMiB)];
    if (!f)
        f.reset(new CPeerFolder(dialect, fillerMiB));
    return *f;
}

// Started through a listing, the way a host's first request starts it.
boost::shared_ptr<ISimulatorProcess> startedBackEnd(EDialect dialect, std::size_t fillerMiB, IAccessor* accessor)
{
    boost::shared_ptr<ISimulatorProcess> process = folder(dialect, fillerMiB).backEnd(dialect, accessor);
    // The first request starts the program, so the cost of starting falls here, before the timed
    // loop. Without the check below, a program that failed to start would be timed as if it
    // answered.
    process->getLibraryMappings();
    if (!process->isRunning())
        throw std::runtime_error("back end did not start its program");
    return process;
}

// The directory is checked once, after the loop, so the check adds nothing to the measured time. A
// run marked with an error is left out by the reporter, and its ratio line is then missing from
// the table.
void BM_RoundTrip_BackEnd(benchmark::State& state, EDialect dialect)
{
    CCountingAccessor accessor;
    boost::shared_ptr<ISimulatorProcess> process = startedBackEnd(dialect, 0, &accessor);
    std::string directory;
    for (auto _ : state) {
        directory = process->getWorkingDirectory();
        benchmark::DoNotOptimize(directory);
    }
    if (directory != "/work/sim")
        state.SkipWithError(("wrong directory: " + directory).c_str());
}

// Sends the pwd command that the script answers with the directory, with no parsing, logging or
// output window in between.
void BM_RoundTrip_RawPipe(benchmark::State& state, EDialect dialect)
{
    CRawPeer peer(folder(dialect, 0).script(), prompt(dialect));
    for (auto _ : state)
        benchmark::DoNotOptimize(peer.exchange("pwd\n"));
}

// Shows what the back end adds when the reply is large: the caller gets only the directory, while
// the filler still has to be read and passed to the log.
void BM_LargeReply_BackEnd(benchmark::State& state)
{
    const std::size_t mib = static_cast<std::size_t>(state.range(0));
    CCountingAccessor accessor;
    boost::shared_ptr<ISimulatorProcess> process = startedBackEnd(EDialect::corvane, mib, &accessor);
    std::string directory;
    for (auto _ : state) {
        // Starting at zero each time makes the check below speak of the last reply alone; a sum
        // over iterations could hide a short one.
        accessor.log->bytes = 0;
        directory = process->getWorkingDirectory();
    }
    // A lower bound, because the directory line comes on top of the filler.
    if (directory != "/work/sim" || accessor.log->bytes < mib * kMiB)
        state.SkipWithError("the reply did not come whole");
    // Counts the filler only, as the raw pipe benchmark does, so the two throughputs rest on the
    // same number of bytes.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * mib * kMiB));
}

// The best plain reader: one buffer grown by realloc.
void BM_LargeReply_GrowingPipe(benchmark::State& state)
{
    const std::size_t mib = static_cast<std::size_t>(state.range(0));
    CRawPeer peer(folder(EDialect::corvane, mib).script(), prompt(EDialect::corvane));
    std::size_t size = 0;
    for (auto _ : state)
        size = peer.exchangeGrowing("pwd\n");
    if (size < mib * kMiB)
        state.SkipWithError("the reply did not come whole");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * mib * kMiB));
}

// Adds up the regular files directly in the folder, without going into subfolders. A folder that
// does not exist gives an empty listing and so 0, which the caller reports as a reply that did not
// arrive.
std::uintmax_t transcriptBytes(const std::string& logFolder)
{
    std::uintmax_t bytes = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(logFolder, error))
        bytes += entry.is_regular_file(error) ? entry.file_size(error) : 0;
    return bytes;
}

// With the plug-in's own command log, which writes the reply to its
// transcript as a host's would.
void BM_PeakMemory_BackEnd(benchmark::State& state)
{
    const std::size_t mib = 64;
    const CPeerFolder& peer = folder(EDialect::corvane, mib); // made here, not in the measuring process
    // A real folder, so that the log has somewhere to write. The peer still answers /work/sim, so
    // the checks below compare with that and not with this path.
    const std::string workingDirectory = peer.path() + "/sim";
    long growth = -1;
    std::uintmax_t logged = 0;
    for (auto _ : state) {
        // The lambda gives the growth in KiB, or -1 when the program did not start or the
        // directory was wrong.
        growth = peakGrowthKiB([&]() -> long {
            CLoggingAccessor accessor;
            boost::shared_ptr<ISimulatorProcess> process = peer.backEnd(EDialect::corvane, &accessor, workingDirectory);
            // The order matters: the log finds its folder through process, and it has to be opened
            // before the first request starts the program, while the back end still gives the
            // directory it was set up with.
            accessor.process = process.get();
            accessor.realLog->reopen();
            process->getLibraryMappings();
            if (!process->isRunning())
                return -1;
            // Two replies, the peak of both: after the first the allocator
            // is as a session's earlier replies leave it, and memory it kept
            // from the first would add to the second.
            const long before = residentKiB();
            std::string directory = process->getWorkingDirectory();
            // The second reply is asked for only if the first was right, so a failure in either
            // one ends in -1.
            if (directory == "/work/sim")
                directory = process->getWorkingDirectory();
            const long peak = maxResidentKiB();
            return directory == "/work/sim" ? peak - before : -1;
        });
        // Counted from the files, because what the lambda holds stays in the measuring process. It
        // is done before the folder is removed, so that each iteration starts with an empty
        // transcript.
        logged = transcriptBytes(workingDirectory + "/log");
        std::error_code ignored;
        std::filesystem::remove_all(workingDirectory, ignored);
    }
    if (logged < mib * kMiB)
        state.SkipWithError("the reply did not reach the transcript");
    reportPeak(state, growth, mib);
}

// The best plain reader, two replies as above.
void BM_PeakMemory_GrowingPipe(benchmark::State& state)
{
    const std::size_t mib = 64;
    folder(EDialect::corvane, mib);
    long growth = -1;
    for (auto _ : state) {
        growth = peakGrowthKiB([&]() -> long {
            CRawPeer peer(folder(EDialect::corvane, mib).script(), prompt(EDialect::corvane));
            const long before = residentKiB();
            std::size_t size = peer.exchangeGrowing("pwd\n");
            if (size >= mib * kMiB)
                size = peer.exchangeGrowing("pwd\n");
            const long peak = maxResidentKiB();
            return size >= mib * kMiB ? peak - before : -1;
        });
    }
    reportPeak(state, growth, mib);
}

void rules(bench::CRatioReporter& reporter)
{
    for (const char* dialect : {"corvane", "shell"}) {
        reporter.addRatio({std::string("BM_RoundTrip_BackEnd/") + dialect + "/real_time",
                           std::string("BM_RoundTrip_RawPipe/") + dialect + "/real_time", 1, 1, 1.4,
                           "round trip against the plain pipe (limit: 1.4 times)"});
    }
    for (int mib : {1, 16, 64}) {
        const std::string size = std::to_string(mib);
        reporter.addRatio(bench::replyThroughputRule("BM_LargeReply_BackEnd/" + size + "/real_time",
                                                     "BM_LargeReply_GrowingPipe/" + size + "/real_time", mib));
    }
    bench::addPeakRules(reporter, "BM_PeakMemory_BackEnd/iterations:1/real_time",
                        "BM_PeakMemory_GrowingPipe/iterations:1/real_time",
                        "peak memory of two replies, with the plug-in's command log");
}

} // namespace

BENCHMARK_CAPTURE(BM_RoundTrip_BackEnd, corvane, EDialect::corvane)->UseRealTime();
BENCHMARK_CAPTURE(BM_RoundTrip_RawPipe, corvane, EDialect::corvane)->UseRealTime();
BENCHMARK_CAPTURE(BM_RoundTrip_BackEnd, shell, EDialect::shell)->UseRealTime();
BENCHMARK_CAPTURE(BM_RoundTrip_RawPipe, shell, EDialect::shell)->UseRealTime();
BENCHMARK(BM_LargeReply_BackEnd)->Arg(1)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LargeReply_GrowingPipe)->Arg(1)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PeakMemory_BackEnd)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PeakMemory_GrowingPipe)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) { return NHdl::bench::runWithRatios(argc, argv, rules); }
