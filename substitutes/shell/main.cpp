// zebshell: the stand-in of the host's shell simulator (see
// ShellInterpreter.h). Versions come from ZEBSHELL_VERSION, or one by one
// from ZEBSHELL_SHELL_VERSION, ZEBSHELL_COMPILER_VERSION and
// ZEBSHELL_SIMULATOR_VERSION; the standard libraries are listed in
// std-libraries.ini next to the program.

#include "ShellInterpreter.h"
#include "ShellPlatform.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace {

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
    options.standardIni = (std::filesystem::path(zebshell::programDirectory()) / "std-libraries.ini").string();

    std::ios::sync_with_stdio(false);
    zebshell::CShellInterpreter shell(std::cin, std::cout, options);
    zebshell::setUpProcess(shell.interruptFlag());
    return shell.run();
}
