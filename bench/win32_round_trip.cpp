// Round trips through the Win32 child-process layer beside a plain Win32
// pipe to the same peer, for Windows (here run under Wine). Google
// Benchmark has no Windows build in Debian, so this program times on its
// own: each path makes a number of round trips per repetition, the
// repetitions of all paths take turns, and each figure is the median of
// its repetitions, per round trip.
//
//   win32_round_trip [ROUND_TRIPS [REPETITIONS]]     (defaults 200 and 9)
//
// Two replies: one the peer prints at once, and one it prints 2 ms after
// the command, when a first look at the pipe has found nothing.

#include "process/ChildProcess.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
typedef std::chrono::steady_clock Clock;

const char* const kScript = "on ping\n  print pong\\n\nend\n"
                            "on late\n  pause 2\n  print pong\\n\nend\n";
const std::string kPrompt = "> ";

bool endsWithPrompt(const std::string& text)
{
    // The size test comes first because the subtraction is unsigned and would wrap for a text
    // shorter than the prompt. For "pong\n> " (7 characters) the comparison covers the last two,
    // from index 5.
    return text.size() >= kPrompt.size() && text.compare(text.size() - kPrompt.size(), kPrompt.size(), kPrompt) == 0;
}

// The peer on two anonymous pipes, read with a ReadFile that waits: the
// baseline of a reader.
class CPlainPipePeer {
public:
    explicit CPlainPipePeer(const std::string& arguments)
    {
        // TRUE makes all four pipe ends inheritable. The parent's two ends are taken out again
        // below: a peer that inherited the write end of its own input would never see that input
        // close.
        SECURITY_ATTRIBUTES sa = {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        HANDLE inRead = nullptr, outWrite = nullptr;
        if (!::CreatePipe(&inRead, &toPeer_, &sa, 0) || !::CreatePipe(&fromPeer_, &outWrite, &sa, 0))
            throw std::runtime_error("no pipe");
        ::SetHandleInformation(toPeer_, HANDLE_FLAG_INHERIT, 0);
        ::SetHandleInformation(fromPeer_, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOA si;
        ::ZeroMemory(&si, sizeof si);
        si.cb = sizeof si;
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdInput = inRead;
        si.hStdOutput = outWrite;
        si.hStdError = outWrite;
        std::string line = "\"" SCRIPTED_PEER "\" " + arguments;
        // CreateProcessA takes a non-const, null-terminated command line, hence the copy with its
        // own terminator.
        std::vector<char> commandLine(line.begin(), line.end());
        commandLine.push_back('\0');
        // Handle inheritance must be on for the three standard handles to reach the peer. The
        // result is kept until the parent's copies of the peer's ends are closed, which happens on
        // success and failure alike; with outWrite still open here, a read would not end when the
        // peer does.
        const BOOL created = ::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                                              nullptr, nullptr, &si, &process_);
        ::CloseHandle(inRead);
        ::CloseHandle(outWrite);
        if (!created)
            throw std::runtime_error("the peer did not start");
        ::CloseHandle(process_.hThread);
        // An empty command writes nothing and only reads up to the first prompt, so start-up
        // output does not end up in the first reply.
        exchange("");
    }
    // Closing the write end first gives the peer its end of input; the wait for its exit is
    // bounded at two seconds.
    ~CPlainPipePeer()
    {
        ::CloseHandle(toPeer_);
        ::WaitForSingleObject(process_.hProcess, 2000);
        ::CloseHandle(fromPeer_);
        ::CloseHandle(process_.hProcess);
    }
    CPlainPipePeer(const CPlainPipePeer&) = delete;
    CPlainPipePeer& operator=(const CPlainPipePeer&) = delete;

    std::string exchange(const std::string& command)
    {
        DWORD done = 0;
        if (!command.empty()
            && (!::WriteFile(toPeer_, command.data(), static_cast<DWORD>(command.size()), &done, nullptr)
                || done != command.size()))
            throw std::runtime_error("short write");
        std::string reply;
        char buffer[65536];
        // A reply may arrive in pieces, such as "pong\n" and then "> ", so reading goes on until
        // the collected text ends with the prompt. This relies on one command being outstanding at
        // a time.
        while (!endsWithPrompt(reply)) {
            DWORD got = 0;
            if (!::ReadFile(fromPeer_, buffer, sizeof buffer, &got, nullptr) || got == 0)
                throw std::runtime_error("the peer ended");
            reply.append(buffer, got);
        }
        return reply;
    }

private:
    HANDLE toPeer_ = nullptr;
    HANDLE fromPeer_ = nullptr;
    PROCESS_INFORMATION process_;
};

struct SPath {
    std::string name;
    std::function<std::string()> roundTrip;
    std::vector<double> microseconds; // per round trip, one entry per repetition
};

// Takes a copy, so sorting leaves the caller's order alone. Nine values give the one at index 4,
// four give the mean of those at 1 and 2. The list must not be empty.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    // atoi gives 0 for text that is no number; the floor of 1 keeps the division per round trip
    // and the medians defined.
    const int roundTrips = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    const int repetitions = argc > 2 ? std::max(1, std::atoi(argv[2])) : 9;

    const fs::path folder = fs::temp_directory_path() / ("trel-win-bench-" + std::to_string(::GetCurrentProcessId()));
    fs::create_directories(folder);
    const fs::path scriptPath = folder / "script.txt";
    // Binary mode keeps Windows from turning each \n of the script into \r\n.
    std::ofstream(scriptPath, std::ios::binary) << kScript;
    const std::string arguments = "\"" + scriptPath.string() + "\" -";

    int status = 0;
    try {
        // Both peers live inside the try block, so they are gone before the folder with their
        // script is removed.
        NHdl::CChildProcess child;
        if (!child.start(SCRIPTED_PEER, arguments, std::string()) || !endsWithPrompt(child.readUntil(kPrompt).text))
            throw std::runtime_error("the peer did not start through CChildProcess");
        CPlainPipePeer plain(arguments);
        // The inner lambda holds a reference to the child, which must outlive the paths; declaring
        // it earlier ensures that.
        auto layer = [&child](const char* command) {
            return [&child, command]() {
                child.write(command);
                return child.readUntil(kPrompt).text + kPrompt;
            };
        };
        auto pipe = [&plain](const char* command) { return [&plain, command]() { return plain.exchange(command); }; };
        // Order matters: the report takes entries in pairs, the layer first and its plain pipe
        // baseline second.
        std::vector<SPath> paths = {
            {"at once, CChildProcess", layer("ping\n"), {}},
            {"at once, plain pipe", pipe("ping\n"), {}},
            {"after 2 ms, CChildProcess", layer("late\n"), {}},
            {"after 2 ms, plain pipe", pipe("late\n"), {}},
        };
        // One untimed trip per path proves that the peer answers before anything is measured.
        for (SPath& path : paths) {
            if (path.roundTrip().find("pong") == std::string::npos)
                throw std::runtime_error(path.name + ": no answer");
        }
        // Taking turns within a repetition spreads a slow spell of the machine over all paths
        // instead of charging it to one.
        for (int r = 0; r < repetitions; ++r) {
            for (SPath& path : paths) {
                const Clock::time_point start = Clock::now();
                for (int i = 0; i < roundTrips; ++i)
                    path.roundTrip();
                const std::chrono::duration<double, std::micro> spent = Clock::now() - start;
                // 200 trips in 500 ms are stored as 2500 us.
                path.microseconds.push_back(spent.count() / roundTrips);
            }
        }
        std::printf("%d round trips per repetition, medians of %d repetitions\n\n", roundTrips, repetitions);
        std::printf("%-28s %14s %14s %10s %8s\n", "path", "us/round trip", "plain pipe", "added us", "ratio");
        // Medians of 30 and 20 us print as 10 us added and a ratio of 1.50.
        for (std::size_t i = 0; i + 1 < paths.size(); i += 2) {
            const double layerTime = median(paths[i].microseconds);
            const double pipeTime = median(paths[i + 1].microseconds);
            std::printf("%-28s %14.1f %14.1f %10.1f %8.2f\n", paths[i].name.c_str(), layerTime, pipeTime,
                        layerTime - pipeTime, layerTime / pipeTime);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "win32_round_trip: %s\n", e.what());
        status = 1;
    }
    // The error_code overload does not throw on a failed removal, so the exit status still tells
    // how the measurement went.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return status;
}
