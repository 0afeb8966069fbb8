#include "ShellPlatform.h"

#include <csignal>
#include <filesystem>

namespace zebshell {

namespace {

std::atomic<bool>* g_interrupt = nullptr;

void onInterrupt(int)
{
    if (g_interrupt)
        g_interrupt->store(true);
}

} // namespace

std::string programDirectory()
{
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return self.parent_path().string();
}

void setUpProcess(std::atomic<bool>& interrupt)
{
    // A write to a reader that went away must not kill the shell mid-run.
    std::signal(SIGPIPE, SIG_IGN);
    g_interrupt = &interrupt;
    std::signal(SIGINT, onInterrupt);
}

} // namespace zebshell
