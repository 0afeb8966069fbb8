/*
 * Hands items from one thread to another in order of arrival, under one mutex.
 */
#include "apps/dap/DapQueue.h"

namespace NHdl {

void CDapQueue::push(SDapIncoming item)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_items.push_back(std::move(item));
    }
    m_arrived.notify_one();
}

bool CDapQueue::pop(SDapIncoming& out, std::chrono::milliseconds wait)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The predicate also covers spurious wake-ups and items pushed before the wait.
    if (!m_arrived.wait_for(lock, wait, [this]() { return !m_items.empty(); }))
        return false;
    out = std::move(m_items.front());
    m_items.pop_front();
    return true;
}

} // namespace NHdl
