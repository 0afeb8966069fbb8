#include "apps/common/ChildPrograms.h"

#include <windows.h>

#include <tlhelp32.h>

#include <chrono>
#include <thread>
#include <vector>

namespace NHdl {

namespace {

ULONGLONG ticks(const FILETIME& time) { return (ULONGLONG(time.dwHighDateTime) << 32) | time.dwLowDateTime; }

// The running processes this one started. A process id names its parent
// even after the parent ended and its id went to another process: only
// those started after this process count.
std::vector<DWORD> runningChildren()
{
    std::vector<DWORD> found;
    FILETIME created, exited, kernel, user;
    if (!::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user))
        return found;
    const ULONGLONG selfStarted = ticks(created);
    const DWORD self = ::GetCurrentProcessId();
    const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return found;
    PROCESSENTRY32 entry;
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32First(snapshot, &entry); more; more = ::Process32Next(snapshot, &entry)) {
        if (entry.th32ParentProcessID != self || entry.th32ProcessID == self)
            continue;
        const HANDLE child = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, entry.th32ProcessID);
        if (!child)
            continue;
        if (::WaitForSingleObject(child, 0) == WAIT_TIMEOUT
            && ::GetProcessTimes(child, &created, &exited, &kernel, &user) && ticks(created) >= selfStarted)
            found.push_back(entry.th32ProcessID);
        ::CloseHandle(child);
    }
    ::CloseHandle(snapshot);
    return found;
}

void end(DWORD id)
{
    if (const HANDLE child = ::OpenProcess(PROCESS_TERMINATE, FALSE, id)) {
        ::TerminateProcess(child, 1);
        ::CloseHandle(child);
    }
}

} // namespace

bool CChildPrograms::anyRunning() { return !runningChildren().empty(); }

// A console program without a window of its own can be asked for nothing
// (Ctrl+C reaches only those sharing a console): each is ended at once,
// and the grace is the time allowed for them to be gone.
int CChildPrograms::endAll(int graceMilliseconds)
{
    const std::vector<DWORD> children = runningChildren();
    for (DWORD id : children)
        end(id);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(graceMilliseconds);
    while (!runningChildren().empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    for (DWORD id : runningChildren())
        end(id);
    return static_cast<int>(children.size());
}

} // namespace NHdl
