#include "apps/trelhost/Interrupt.h"

#include <atomic>

namespace NHdl {

namespace {

// Lock-free, so that a signal handler may touch them; atomic, as the
// Windows console calls its handler on a thread of its own.
std::atomic<int> g_presses(0);
std::atomic<int> g_endSignal(0);
std::atomic<int> g_endCount(0);

static_assert(ATOMIC_INT_LOCK_FREE == 2, "the handlers' counts must be lock-free");

} // namespace

void CInterrupt::notePress() { ++g_presses; }

void CInterrupt::noteEndRequest(int signal)
{
    int none = 0;
    g_endSignal.compare_exchange_strong(none, signal);
    ++g_endCount;
}

int CInterrupt::count() { return g_presses.load(); }

int CInterrupt::endRequested() { return g_endSignal.load(); }

int CInterrupt::endCount() { return g_endCount.load(); }

} // namespace NHdl
