#pragma once
// trel-dap as an editor runs it, for the program's tests: a child process
// on two pipes, standard error into a file. The test writes what it likes
// (whole messages or any bytes), reads messages with a deadline, and may
// stop reading or close only the adapter's input. The platform's pipes and
// process live in a private record of each platform's file.

#include "apps/dap/DapFraming.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace NHdl {
namespace test {

class CAdapterClient {
public:
    // Starts TREL_DAP_PROGRAM with standard error going to `errorFile`.
    explicit CAdapterClient(const std::string& errorFile);
    // Kills the program if it is still there.
    ~CAdapterClient();
    CAdapterClient(const CAdapterClient&) = delete;
    CAdapterClient& operator=(const CAdapterClient&) = delete;

    long pid() const;

    // Bytes as they are; false when the adapter's input is gone.
    bool write(const std::string& bytes);
    // A request with the next sequence number; the number.
    long long request(const std::string& command, const nlohmann::json& arguments = nlohmann::json::object());
    void closeInput();

    // Reads messages until one satisfies `wanted` (true) or the deadline
    // or the end of the output comes (false). Every message read is kept
    // and looked at again by the next call.
    bool readUntil(const std::function<bool(const nlohmann::json&)>& wanted,
                   std::chrono::seconds deadline = std::chrono::seconds(60));
    bool responseTo(long long seq, std::chrono::seconds deadline = std::chrono::seconds(60));
    const std::vector<nlohmann::json>& messages() const { return m_messages; }
    // What was on the output that was no DAP message.
    const std::vector<std::string>& garbage() const { return m_garbage; }

    // Waits for the program's end; false when it is still there at the
    // deadline. Its exit code goes to `code` (-1 when a signal ended it).
    bool waitForExit(std::chrono::seconds deadline, int& code);
    // Waits, reading nothing, until at least `bytes` of the adapter's
    // output wait in the pipe; false at the deadline.
    bool waitForUnread(std::size_t bytes, std::chrono::seconds deadline);
    // Whether a break may fail to reach the Corvane stand-in here: on
    // Windows Ctrl+C is typed into the program's window, which a console
    // started hidden has only on a desktop.
    static bool breakMayNotReach();

    // The processes the session started that still run: those working in
    // `workdir` (where the simulator runs), or, where the system does not
    // say, those the adapter started.
    std::vector<long> sessionProcesses(const std::string& workdir) const;

private:
    struct SPrivate;
    // Up to `size` bytes of the adapter's output, waiting at most `wait`;
    // 0 when none came, -1 at its end.
    long readSome(char* buffer, std::size_t size, std::chrono::milliseconds wait);

    std::unique_ptr<SPrivate> m_private;
    long long m_seq = 0;
    bool m_outputEnded = false;
    CDapFrameReader m_reader;
    std::vector<nlohmann::json> m_messages;
    std::vector<std::string> m_garbage;
};

} // namespace test
} // namespace NHdl
