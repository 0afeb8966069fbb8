// trelhost as a user runs it, through the plug-in, the real output window
// (the stand-in host's, which trelhost prints) and the real command log,
// on a simulator (the scripted peer as back end A's program) whose run
// prints a 200 MB flood of short lines: trelhost's peak memory beside its
// peak in the same session whose run prints one line. And a run of three
// seconds: how long its first line takes from the simulator's print to
// trelhost's output. POSIX only.

#include "BenchRatios.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
typedef std::chrono::steady_clock Clock;

const char* const kFirstLine = "# the run's first line";
// 64-byte lines: 3 125 000 of them are 200 MB.
const char* const kFloodLines = "3125000";
const char* const kFloodLine = "# 123456789abcdef0123456789abcdef0123456789abcdef0123456789abc\\r\\n";

enum class ERun { oneLine, flood, threeSeconds };

// A session in a scratch folder: the peer's script, the launcher back end A
// starts as its simulator, the project, and a FIFO the peer opens right
// after it has printed the run's first line.
class CSession {
public:
    explicit CSession(ERun run)
    {
        char pattern[] = "/tmp/trel-trelhost-bench-XXXXXX";
        if (!::mkdtemp(pattern))
            throw std::runtime_error("no scratch folder");
        m_folder = pattern;
        m_mark = m_folder + "/first-line";
        if (::mkfifo(m_mark.c_str(), 0600) != 0)
            throw std::runtime_error("no FIFO");
        std::string runBlock = "on run -all\n  echo\n  print " + std::string(kFirstLine) + "\\r\\n\n  touch " + m_mark + "\n";
        if (run == ERun::flood)
            runBlock += "  repeat " + std::string(kFloodLines) + " " + kFloodLine + "\n";
        if (run == ERun::threeSeconds)
            runBlock += "  pause 3000\n";
        runBlock += "  print # Stopped at /w/top.vhd line 12\\r\\n\nend\n";
        write("script",
              "prompt >\\x20\nstart\n  print # trelhost bench peer\\r\\n\nend\n" + runBlock
                  + "on echo $PathSeparator\n  echo\n  print # / \\r\\n\nend\n"
                    "on echo $Now $delta\n  echo\n  print # 100 ns 2\\r\\n\nend\n"
                    "on find instances {*}\n  echo\n  print # {/top (rtl)}\\r\\n\nend\n"
                    "default\n  echo\nend\n");
        write("simulator", "#!/bin/sh\nexec '" + std::string(SCRIPTED_PEER) + "' '" + m_folder + "/script' -\n");
        fs::permissions(m_folder + "/simulator", fs::perms::owner_all);
        write("bench.info", "project\n{\n    name bench\n}\nsimulator\n{\n    kind 0\n    executable \"" + m_folder
                                + "/simulator\"\n    workdir work\n}\ndesigns\n{\n    design\n    {\n        name top\n"
                                  "        library work\n        unit top\n    }\n}\n");
    }
    ~CSession()
    {
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }
    CSession(const CSession&) = delete;
    CSession& operator=(const CSession&) = delete;

    // Runs trelhost on the project: start, run, quit. False when it failed.
    bool runHost()
    {
        int out[2];
        if (::pipe(out) != 0)
            return false;
        const std::string project = m_folder + "/bench.info";
        const pid_t pid = ::fork();
        if (pid < 0)
            return false;
        if (pid == 0) {
            const int none = ::open("/dev/null", O_RDONLY);
            ::dup2(none, 0);
            ::dup2(out[1], 1);
            ::dup2(out[1], 2);
            ::close(out[0]);
            ::close(out[1]);
            ::setenv("NO_COLOR", "", 1);
            ::setenv("TRELHOST_HISTORY", "/dev/null", 1);
            ::execl(TRELHOST_PROGRAM, TRELHOST_PROGRAM, "--project", project.c_str(), "-c", "start", "-c", "run",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        // The peer opens the FIFO once its first line is out.
        std::atomic<bool> printed{false};
        Clock::time_point printedAt;
        std::thread mark([&]() {
            const int fd = ::open(m_mark.c_str(), O_RDONLY);
            printedAt = Clock::now();
            printed = true;
            if (fd >= 0)
                ::close(fd);
        });
        std::string window;
        bool shown = false;
        Clock::time_point shownAt;
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(out[0], buffer, sizeof buffer);
            if (n <= 0)
                break;
            if (shown)
                continue;
            window.append(buffer, static_cast<std::size_t>(n));
            if (window.find(kFirstLine) != std::string::npos) {
                shown = true;
                shownAt = Clock::now();
            } else if (window.size() > 4096) {
                window.erase(0, window.size() - 256);
            }
        }
        ::close(out[0]);
        int status = 0;
        struct rusage usage;
        const bool waited = ::wait4(pid, &status, 0, &usage) == pid;
        if (!printed) {
            // The peer never got there: free the thread.
            const int fd = ::open(m_mark.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
        mark.join();
        m_peakKiB = usage.ru_maxrss;
        m_firstLineMs = shown && printed ? std::chrono::duration<double, std::milli>(shownAt - printedAt).count() : -1;
        return waited && WIFEXITED(status) && WEXITSTATUS(status) == 0 && shown && printed;
    }

    long peakKiB() const { return m_peakKiB; }
    // From the peer's print to trelhost's output; a negative time is the
    // order in which two processes on one CPU happened to be told.
    double firstLineMs() const { return m_firstLineMs; }

private:
    void write(const std::string& name, const std::string& text) { std::ofstream(m_folder + "/" + name) << text; }

    std::string m_folder;
    std::string m_mark;
    long m_peakKiB = 0;
    double m_firstLineMs = -1;
};

// trelhost's peak during the flood and without it, in MiB, and their
// difference (held to 32 MiB: the output costs what must be kept).
void BM_TrelhostFloodPeak(benchmark::State& state)
{
    double baseline = 0;
    double flood = 0;
    for (auto _ : state) {
        CSession quiet(ERun::oneLine);
        CSession flooded(ERun::flood);
        if (!quiet.runHost() || !flooded.runHost()) {
            state.SkipWithError("a trelhost session failed");
            return;
        }
        baseline = static_cast<double>(quiet.peakKiB()) / 1024.0;
        flood = static_cast<double>(flooded.peakKiB()) / 1024.0;
    }
    state.counters["peak_MiB"] = flood;
    state.counters["baseline_peak_MiB"] = baseline;
    state.counters["over_baseline_MiB"] = flood - baseline;
}

// The first line of a three-second run, from the peer's print to trelhost's
// output, in milliseconds (held to 50).
void BM_TrelhostFirstLine(benchmark::State& state)
{
    double latency = 0;
    for (auto _ : state) {
        CSession session(ERun::threeSeconds);
        if (!session.runHost()) {
            state.SkipWithError("the trelhost session failed");
            return;
        }
        latency = session.firstLineMs();
    }
    state.counters["first_line_ms"] = latency < 0 ? 0 : latency;
}

void rules(NHdl::bench::CRatioReporter& reporter)
{
    reporter.addCounterLimit({"BM_TrelhostFloodPeak/iterations:1/real_time", "over_baseline_MiB", 32.0,
                              "trelhost's peak during a 200 MB run over its peak with a one-line run, MiB"});
    reporter.addCounterLimit({"BM_TrelhostFirstLine/iterations:1/real_time", "first_line_ms", 50.0,
                              "a run's first line from the simulator's print to trelhost's output, ms"});
}

} // namespace

BENCHMARK(BM_TrelhostFloodPeak)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TrelhostFirstLine)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) { return NHdl::bench::runWithRatios(argc, argv, rules); }
