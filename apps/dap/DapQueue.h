#pragma once
// What the reader thread has read and the main thread has not taken yet.
// The reader thread only reads and pushes; everything else, the plug-in
// above all, stays on the main thread.

#include "apps/dap/DapFraming.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace NHdl {

class CDapQueue {
public:
    void push(SDapIncoming item);
    // Waits up to `wait` for an item; false when none came.
    bool pop(SDapIncoming& out, std::chrono::milliseconds wait);
    bool tryPop(SDapIncoming& out) { return pop(out, std::chrono::milliseconds(0)); }

private:
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::deque<SDapIncoming> m_items;
};

} // namespace NHdl
