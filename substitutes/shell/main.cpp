// zebshell: the stand-in of the host's shell simulator (see
// ShellInterpreter.h). Versions come from ZEBSHELL_VERSION, or one by one
// from ZEBSHELL_SHELL_VERSION, ZEBSHELL_COMPILER_VERSION and
// ZEBSHELL_SIMULATOR_VERSION; the standard libraries are listed in
// std-libraries.ini next to the program.

#include "ShellInterpreter.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace {

std::atomic<bool>* g_interrupt = nullptr;

void onInterrupt(int)
{
    if (g_interrupt)
        g_interrupt->store(true);
}

std::string fromEnvironment(const char* name, const std::string& fallback)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : fallback;
}

} // namespace

int main()
{
    zebshell::SShellOptions options;
    const std::string all = fromEnvironment("ZEBSHELL_VERSION", options.shellVersion);
    options.shellVersion = fromEnvironment("ZEBSHELL_SHELL_VERSION", all);
    options.compilerVersion = fromEnvironment("ZEBSHELL_COMPILER_VERSION", all);
    options.simulatorVersion = fromEnvironment("ZEBSHELL_SIMULATOR_VERSION", all);
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    options.standardIni = (self.parent_path() / "std-libraries.ini").string();

    // A write to a reader that went away must not kill the shell mid-run.
    std::signal(SIGPIPE, SIG_IGN);
    std::ios::sync_with_stdio(false);
    zebshell::CShellInterpreter shell(std::cin, std::cout, options);
    g_interrupt = &shell.interruptFlag();
    std::signal(SIGINT, onInterrupt);
    const int code = shell.run();
    g_interrupt = nullptr;
    return code;
}
