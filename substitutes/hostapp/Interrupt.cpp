#include "substitutes/hostapp/Interrupt.h"

#include <csignal>
#include <cstring>

namespace NHdl {

namespace {

volatile std::sig_atomic_t g_presses = 0;

extern "C" void onInterrupt(int)
{
    g_presses = g_presses + 1;
}

} // namespace

void CInterrupt::install()
{
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(SIGINT, &action, nullptr);
}

void CInterrupt::restoreDefault()
{
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
}

int CInterrupt::count() { return static_cast<int>(g_presses); }

} // namespace NHdl
