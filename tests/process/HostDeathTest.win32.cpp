// The simulator never outlives its host, on Windows: a host of our own
// waits for an endless run of a simulator that ignores Ctrl+C, and is
// killed. The simulator lived in the host's job, which ends it when the
// last handle to the job closes: the host's, at its end. So does one that
// a wrapper started: a batch file, which the command interpreter runs and
// which waits for the simulator.

#include "tests/support/ScriptedPeer.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// One line of a program's output, read through its pipe; empty at its end.
std::string readLine(HANDLE pipe)
{
    std::string line;
    char c;
    DWORD got = 0;
    while (::ReadFile(pipe, &c, 1, &got, nullptr) && got == 1 && c != '\n') {
        if (c != '\r')
            line += c;
    }
    return line;
}

TEST(HostDeath, NoSimulatorIsLeftWhenTheHostIsKilledDuringAnEndlessRun)
{
    NHdl::support::CScriptedPeer files;
    const std::string script = files.script("start\n  printpid\nend\non run\n  print running\\n\n  waitint\nend\n"
                                            "interrupt ignore\n");
    std::string peer = SCRIPTED_PEER;
    if (!peer.empty() && peer[0] == '/')
        peer = "Z:" + peer;
    for (char& c : peer)
        c = c == '/' ? '\\' : c;
    const std::string wrapper = files.folder().write("wrapper.bat", "@\"" + peer + "\" %*\r\n");
    const struct Case {
        const char* name;
        std::string program;
    } cases[] = {{"the simulator itself", SCRIPTED_PEER}, {"a batch file that starts it", wrapper}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SECURITY_ATTRIBUTES sa;
        sa.nLength = sizeof sa;
        sa.lpSecurityDescriptor = nullptr;
        sa.bInheritHandle = TRUE;
        HANDLE outRead = nullptr, outWrite = nullptr;
        ASSERT_TRUE(::CreatePipe(&outRead, &outWrite, &sa, 0));
        ::SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOA si;
        ::ZeroMemory(&si, sizeof si);
        si.cb = sizeof si;
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
        si.hStdOutput = outWrite;
        si.hStdError = outWrite;
        std::string commandLine = std::string("\"") + CHILD_HOST + "\" \"" + c.program + "\" \"";
        for (char ch : script)
            commandLine += ch == '"' ? std::string("\\\"") : std::string(1, ch);
        commandLine += "\"";
        std::vector<char> line(commandLine.begin(), commandLine.end());
        line.push_back('\0');
        PROCESS_INFORMATION host;
        ASSERT_TRUE(::CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &host));
        ::CloseHandle(outWrite);
        ::CloseHandle(host.hThread);

        // The peer's process id (after whatever the wrapper printed), then
        // the host's word that it waits.
        std::string pidLine;
        DWORD simulatorId = 0;
        while (simulatorId == 0 && !(pidLine = readLine(outRead)).empty() && pidLine != "waiting")
            simulatorId = static_cast<DWORD>(std::strtoul(pidLine.c_str(), nullptr, 10));
        HANDLE simulator = simulatorId ? ::OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, simulatorId) : nullptr;
        std::string waiting = pidLine == "waiting" ? pidLine : std::string();
        while (waiting.empty() && !(pidLine = readLine(outRead)).empty())
            waiting = pidLine == "waiting" ? pidLine : std::string();
        ::TerminateProcess(host.hProcess, 9);
        ::WaitForSingleObject(host.hProcess, 5000);
        ::CloseHandle(host.hProcess);
        ::CloseHandle(outRead);
        ASSERT_NE(nullptr, simulator) << "the host said: " << pidLine;
        EXPECT_EQ("waiting", waiting);
        // The simulator is gone at once; the limit is a safety net only.
        const DWORD ended = ::WaitForSingleObject(simulator, 30000);
        if (ended != WAIT_OBJECT_0)
            ::TerminateProcess(simulator, 9);
        ::CloseHandle(simulator);
        EXPECT_EQ(WAIT_OBJECT_0, ended) << "the simulator outlived its host";
    }
}

} // namespace
