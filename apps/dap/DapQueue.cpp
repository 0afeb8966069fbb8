#include "apps/dap/DapQueue.h"

namespace NHdl {

void CDapQueue::push(SDapIncoming item)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        items_.push_back(std::move(item));
    }
    arrived_.notify_one();
}

bool CDapQueue::pop(SDapIncoming& out, std::chrono::milliseconds wait)
{
    std::unique_lock<std::mutex> lock(mutex_);
    if (!arrived_.wait_for(lock, wait, [this]() { return !items_.empty(); }))
        return false;
    out = std::move(items_.front());
    items_.pop_front();
    return true;
}

} // namespace NHdl
