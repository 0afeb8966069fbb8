/*
 * Starts the adapter with CreateProcess on two anonymous pipes and drives it through Win32
 * handles. The private record owns the process handles and the parent's pipe ends, and a null pipe
 * handle means closed. Such pipes offer no timed read, so reading and waiting for unread output
 * peek at the pipe in a loop, while the exit is waited for on the process handle. That handle
 * stays open until the destructor, so the process id remains usable for finding descendants after
 * the adapter has ended.
 */
#include "AdapterClient.h"

#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <thread>

namespace NHdl {
namespace test {

struct CAdapterClient::SPrivate {
    PROCESS_INFORMATION process = {};
    HANDLE to = nullptr;
    HANDLE from = nullptr;
};

CAdapterClient::CAdapterClient(const std::string& errorFile)
    : m_private(new SPrivate), m_reader(std::size_t(1) << 30)
{
    // TRUE makes the handles created with it inheritable, which the child's three standard handles
    // need. The parent's two pipe ends lose the flag again below; a copy of the input's write end
    // in the child would keep it from ever seeing the end of its input.
    SECURITY_ATTRIBUTES inherit = {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE childIn = nullptr;
    HANDLE childOut = nullptr;
    // The output pipe holds 64 KiB, as a POSIX pipe does.
    if (!::CreatePipe(&childIn, &m_private->to, &inherit, 0)
        || !::CreatePipe(&m_private->from, &childOut, &inherit, 64 * 1024))
        throw std::runtime_error("no pipe");
    // Our ends stay ours.
    ::SetHandleInformation(m_private->to, HANDLE_FLAG_INHERIT, 0);
    ::SetHandleInformation(m_private->from, HANDLE_FLAG_INHERIT, 0);
    // Sharing for reading lets a test open the file while the adapter still writes to it. Failure
    // is INVALID_HANDLE_VALUE here, not null, and standard error then joins the output pipe.
    HANDLE err = ::CreateFileA(errorFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = childIn;
    startup.hStdOutput = childOut;
    startup.hStdError = err != INVALID_HANDLE_VALUE ? err : childOut;
    // With no separate program name given, Windows takes the program from this line, and the
    // quotes keep a path with spaces in one piece.
    std::string command = std::string("\"") + TREL_DAP_PROGRAM + "\"";
    // The parent closes its copies of the child's ends right after this, whether the start worked
    // or not. With childOut still open here, peeking would not fail once the adapter is gone, and
    // readSome() would never report the end.
    const BOOL started = ::CreateProcessA(nullptr, &command[0], nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                          nullptr, &startup, &m_private->process);
    ::CloseHandle(childIn);
    ::CloseHandle(childOut);
    if (err != INVALID_HANDLE_VALUE)
        ::CloseHandle(err);
    if (!started)
        throw std::runtime_error("trel-dap did not start");
}

CAdapterClient::~CAdapterClient()
{
    closeInput();
    if (m_private->from)
        ::CloseHandle(m_private->from);
    if (m_private->process.hProcess) {
        // A wait of 0 ms only asks whether the process still runs, so one that has ended is not
        // terminated.
        if (::WaitForSingleObject(m_private->process.hProcess, 0) == WAIT_TIMEOUT)
            ::TerminateProcess(m_private->process.hProcess, 1);
        ::CloseHandle(m_private->process.hProcess);
        ::CloseHandle(m_private->process.hThread);
    }
}

long CAdapterClient::pid() const { return static_cast<long>(m_private->process.dwProcessId); }

bool CAdapterClient::write(const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD n = 0;
        // Each call takes at most 64 KiB, which also keeps the size within a DWORD: 150000 bytes
        // go as 65536, 65536 and 18928.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 0x10000));
        if (!m_private->to || !::WriteFile(m_private->to, bytes.data() + done, chunk, &n, nullptr) || n == 0)
            return false;
        done += n;
    }
    return true;
}

void CAdapterClient::closeInput()
{
    if (m_private->to)
        ::CloseHandle(m_private->to);
    m_private->to = nullptr;
}

long CAdapterClient::readSome(char* buffer, std::size_t size, std::chrono::milliseconds wait)
{
    // An anonymous pipe cannot be waited on: it is looked at every
    // millisecond until bytes are there, it ends, or the wait is over.
    const auto end = std::chrono::steady_clock::now() + wait;
    for (;;) {
        DWORD available = 0;
        if (!::PeekNamedPipe(m_private->from, nullptr, 0, nullptr, &available, nullptr))
            return -1;
        if (available > 0) {
            DWORD n = 0;
            // Asking for no more than what is available keeps ReadFile from blocking past the
            // wait: with 10 bytes there and room for 4096, it asks for 10.
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(std::min<std::size_t>(available, size), 0x10000));
            if (!::ReadFile(m_private->from, buffer, chunk, &n, nullptr) || n == 0)
                return -1;
            return static_cast<long>(n);
        }
        // The time is checked after the peek, so even a wait of 0 picks up bytes that are already
        // there.
        if (std::chrono::steady_clock::now() >= end)
            return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool CAdapterClient::waitForExit(std::chrono::seconds deadline, int& code)
{
    const DWORD ms = static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(deadline).count());
    if (::WaitForSingleObject(m_private->process.hProcess, ms) != WAIT_OBJECT_0)
        return false;
    DWORD exit = 0;
    ::GetExitCodeProcess(m_private->process.hProcess, &exit);
    // A code with the top bit set, such as 0xC0000005 after an access violation, comes out
    // negative.
    code = static_cast<int>(exit);
    return true;
}

bool CAdapterClient::waitForUnread(std::size_t bytes, std::chrono::seconds deadline)
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        DWORD available = 0;
        if (::PeekNamedPipe(m_private->from, nullptr, 0, nullptr, &available, nullptr) && available >= bytes)
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

bool CAdapterClient::breakMayNotReach() { return true; }

std::vector<long> CAdapterClient::sessionProcesses(const std::string&) const
{
    // Windows keeps the id of a process's parent after the parent ended:
    // the adapter's descendants that still run.
    std::vector<long> found;
    HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return found;
    std::vector<std::pair<DWORD, DWORD> > all;
    PROCESSENTRY32 entry = {};
    // Process32First fails unless the size is filled in beforehand.
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32First(snapshot, &entry); more; more = ::Process32Next(snapshot, &entry))
        all.emplace_back(entry.th32ProcessID, entry.th32ParentProcessID);
    ::CloseHandle(snapshot);
    std::set<DWORD> family = {m_private->process.dwProcessId};
    // The snapshot may list a child before its parent, so passes repeat until one adds nothing.
    // With adapter 10 and the pairs (30, parent 20) and (20, parent 10), the first pass adds 20,
    // the second 30, and the third ends the loop. The check that p.first is new prevents
    // duplicates and endless passes. The adapter itself is in `family` but not in `found`.
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& p : all) {
            if (family.count(p.second) && !family.count(p.first)) {
                family.insert(p.first);
                found.push_back(static_cast<long>(p.first));
                grew = true;
            }
        }
    }
    return found;
}

} // namespace test
} // namespace NHdl
