/*
 * Binds the POSIX signals to CInterrupt's counters, so that nothing but counting happens inside a
 * handler.
 */
#include "apps/trelhost/Interrupt.h"

#include <csignal>
#include <cstring>

namespace NHdl {

namespace {

extern "C" void onInterrupt(int) { CInterrupt::notePress(); }

extern "C" void onEnd(int signal) { CInterrupt::noteEndRequest(signal); }

void handle(int signal, void (*handler)(int))
{
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART, so a waiting read ends with EINTR; no SA_RESETHAND, so the handler stays for
    // the next signal.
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

} // namespace NHdl
