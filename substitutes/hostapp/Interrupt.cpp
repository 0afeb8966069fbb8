#include "substitutes/hostapp/Interrupt.h"

#include <csignal>
#include <cstring>

namespace NHdl {

namespace {

volatile std::sig_atomic_t g_presses = 0;
volatile std::sig_atomic_t g_endSignal = 0;

extern "C" void onInterrupt(int)
{
    g_presses = g_presses + 1;
}

extern "C" void onEnd(int signal)
{
    g_endSignal = signal;
}

void handle(int signal, void (*handler)(int))
{
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(signal, &action, nullptr);
}

} // namespace

void CInterrupt::install()
{
    handle(SIGINT, onInterrupt);
    if (g_endSignal == 0) {
        handle(SIGTERM, onEnd);
        handle(SIGHUP, onEnd);
    }
}

void CInterrupt::restoreDefault() { handle(SIGINT, SIG_DFL); }

int CInterrupt::count() { return static_cast<int>(g_presses); }

int CInterrupt::endRequested() { return static_cast<int>(g_endSignal); }

void CInterrupt::restoreEndDefault()
{
    handle(SIGTERM, SIG_DFL);
    handle(SIGHUP, SIG_DFL);
}

} // namespace NHdl
