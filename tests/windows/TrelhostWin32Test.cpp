// trelhost.exe as a person runs it on Windows in batch: a script of
// commands on a copy of the example project, with each stand-in simulator,
// the plug-in loaded from trel.dll beside it.

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace NHdl {
namespace {

namespace fs = std::filesystem;

// examples/project and examples/hdl copied into a scratch folder, whose
// name every simulator's file-name set holds.
class CExampleCopy {
public:
    CExampleCopy()
    {
        std::error_code ec;
        fs::copy(fs::path(EXAMPLES) / "project", fs::path(m_root.file("project")), fs::copy_options::recursive);
        fs::copy(fs::path(EXAMPLES) / "hdl", fs::path(m_root.file("hdl")), fs::copy_options::recursive);
        fs::remove_all(fs::path(m_root.file("project/work")), ec);
    }

    std::string folder() const { return m_root.file("project"); }
    std::string write(const std::string& name, const std::string& text) const
    {
        m_root.write("project/" + name, text);
        return name;
    }
    std::string read(const std::string& name) const { return m_root.read("project/" + name); }

private:
    support::CScratchFolder m_root{"trelhostwin"};
};

struct SRun {
    bool ended = false;
    DWORD exitCode = 0;
    std::string output;  // standard output and standard error, merged
};

// trelhost.exe in the folder with the arguments, its output into a file;
// one still running after a generous limit is ended and reported so.
SRun runTrelhost(const std::string& folder, const std::vector<std::string>& args)
{
    SRun run;
    const std::string outputFile = folder + "/trelhost-output.txt";
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const HANDLE output = ::CreateFileA(outputFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                        CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    const HANDLE input = ::CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (output == INVALID_HANDLE_VALUE || input == INVALID_HANDLE_VALUE) {
        run.output = "cannot make the standard streams of trelhost";
        return run;
    }
    std::string line = std::string("\"") + TRELHOST_PROGRAM + "\"";
    for (const std::string& a : args)
        line += " \"" + a + "\"";
    std::vector<char> commandLine(line.begin(), line.end());
    commandLine.push_back('\0');
    STARTUPINFOA startup;
    ZeroMemory(&startup, sizeof startup);
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = output;
    startup.hStdError = output;
    PROCESS_INFORMATION process;
    const BOOL created = ::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                          folder.c_str(), &startup, &process);
    ::CloseHandle(input);
    ::CloseHandle(output);
    if (!created) {
        run.output = "cannot start " + line + ": error " + std::to_string(::GetLastError());
        return run;
    }
    if (::WaitForSingleObject(process.hProcess, 240 * 1000) == WAIT_OBJECT_0) {
        run.ended = true;
        ::GetExitCodeProcess(process.hProcess, &run.exitCode);
    } else {
        ::TerminateProcess(process.hProcess, 99);
        ::WaitForSingleObject(process.hProcess, 10 * 1000);
    }
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    std::ifstream in(outputFile, std::ios::binary);
    run.output += std::string(std::istreambuf_iterator<char>(in), {});
    // The lines as written on Windows end in CR LF.
    run.output.erase(std::remove(run.output.begin(), run.output.end(), '\r'), run.output.end());
    return run;
}

bool hasLine(const std::string& text, const std::string& pattern)
{
    const std::regex re(pattern);
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (std::regex_search(line, re))
            return true;
    }
    return false;
}

// The output from the echo of a command ("trel> run") up to the next one.
std::string outputOf(const std::string& text, const std::string& command)
{
    const std::size_t start = text.find("trel> " + command + "\n");
    if (start == std::string::npos)
        return std::string();
    const std::size_t end = text.find("trel> ", start + 6);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

void setVariable(const char* name, const std::string& value)
{
    // The process environment, which trelhost inherits.
    ASSERT_TRUE(::SetEnvironmentVariableA(name, value.c_str())) << name;
}

struct SSimulatorCase {
    const char* what;
    std::string choice;  // the script's first line
    const char* value;   // how `print` shows the counter at the breakpoint
};

TEST(TrelhostWin32, ABatchSessionCompilesLoadsStopsShowsAValueAndFinishes)
{
    setVariable("TREL_BUILD", TREL_BUILD_DIR);
    setVariable("NO_COLOR", "1");
    // Back end B finds zebshell.exe below QTA_HOME (the project's default,
    // the build's qta folder) for this platform.
    setVariable("QTA_PLATFORM", ZEBSHELL_QTA_PLATFORM);
    const SSimulatorCase cases[] = {
        {"the Corvane stand-in", std::string("simulator exe ") + CORVANE_SIM,
         "^/top/u1/value = 0000  : unsigned\\(3 downto 0\\)$"},
        {"the shell stand-in", "simulator kind 1", "^/top/u1/value = \"0000\"  : unsigned\\(3 downto 0\\)$"},
    };
    for (const SSimulatorCase& c : cases) {
        SCOPED_TRACE(c.what);
        CExampleCopy copy;
        const std::string script = copy.write("session.trel", c.choice + "\n"
                                                              "lib create work\n"
                                                              "compile\n"
                                                              "start\n"
                                                              "break counter.vhd:27\n"
                                                              "run\n"
                                                              "print /top/u1/value\n"
                                                              "finish\n");
        const SRun r = runTrelhost(copy.folder(), {"--project", "example.info", "--script", script});
        const std::string& out = r.output;
        ASSERT_TRUE(r.ended) << out;
        EXPECT_EQ(0u, r.exitCode) << out;
        EXPECT_FALSE(hasLine(out, "^error: ")) << out;
        EXPECT_TRUE(hasLine(outputOf(out, "compile"), "^5 files: 5 ok, 0 with errors$")) << out;
        // Places as Windows writes them, relative to the project's folder.
        EXPECT_TRUE(
            hasLine(outputOf(out, "break counter.vhd:27"), "» breakpoint set at \\.\\.\\\\hdl\\\\counter\\.vhd:27$"))
            << out;
        EXPECT_TRUE(hasLine(outputOf(out, "run"),
                            "» stopped at \\.\\.\\\\hdl\\\\counter\\.vhd:27( in [^,]+)?, time 15 ns \\+ 0$"))
            << out;
        EXPECT_TRUE(hasLine(outputOf(out, "run"), "^  -> \\*   27 \\|         next_value := increment\\(value\\);$"))
            << out;
        EXPECT_TRUE(hasLine(outputOf(out, "print /top/u1/value"), c.value)) << out;
        EXPECT_TRUE(hasLine(outputOf(out, "finish"), "» breakpoints kept for the next start: 1$")) << out;
        // Saved on leaving, over the old file: the breakpoint is in it,
        // written as on POSIX, and no temporary file is left beside it.
        const std::string saved = copy.read("example.info");
        EXPECT_NE(std::string::npos, saved.find("file ../hdl/counter.vhd\n        line 27\n")) << saved;
        for (const fs::directory_entry& e : fs::directory_iterator(copy.folder()))
            EXPECT_EQ(std::string::npos, e.path().filename().string().find(".tmp.")) << e.path();
    }
}

} // namespace
} // namespace NHdl
