/*
 * Counts interrupt and ending signals in three flags that the handlers write and the accessors
 * read. Nothing else happens inside a handler; acting on a count is left to whoever polls it.
 */
#include "substitutes/hostapp/Interrupt.h"

#include <csignal>
#include <cstring>

namespace NHdl {

namespace {

volatile std::sig_atomic_t g_presses = 0;
volatile std::sig_atomic_t g_endSignal = 0;
volatile std::sig_atomic_t g_endCount = 0;

extern "C" void onInterrupt(int)
{
    g_presses = g_presses + 1;
}

extern "C" void onEnd(int signal)
{
    // The first ending signal is kept: SIGHUP followed by SIGTERM still reports SIGHUP, with a
    // count of 2.
    if (g_endSignal == 0)
        g_endSignal = signal;
    g_endCount = g_endCount + 1;
}

void handle(int signal, void (*handler)(int))
{
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // Without SA_RESTART, a blocked read returns with EINTR.
    action.sa_flags = 0;
    sigaction(signal, &action, nullptr);
}

} // namespace

void CInterrupt::install()
{
    handle(SIGINT, onInterrupt);
    handle(SIGTERM, onEnd);
    handle(SIGHUP, onEnd);
}

int CInterrupt::count() { return static_cast<int>(g_presses); }

int CInterrupt::endRequested() { return static_cast<int>(g_endSignal); }

int CInterrupt::endCount() { return static_cast<int>(g_endCount); }

} // namespace NHdl
