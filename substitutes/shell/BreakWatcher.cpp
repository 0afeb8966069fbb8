#include "BreakWatcher.h"

#include <chrono>

namespace zebshell {

CBreakWatcher::CBreakWatcher(CBreakEvent& event, std::atomic<bool>& flag)
    : event_(event), flag_(flag), thread_(&CBreakWatcher::watch, this)
{
}

CBreakWatcher::~CBreakWatcher()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void CBreakWatcher::arm()
{
    // A break that is already there stops the run before its first step,
    // not a millisecond of simulation later.
    if (event_.isSignalled()) {
        event_.reset();
        flag_.store(true);
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        armed_ = true;
    }
    wake_.notify_all();
}

// The thread tests armed_ and the event under this mutex, so once this returns it leaves event and
// flag alone until the next arm().
void CBreakWatcher::disarm()
{
    std::lock_guard<std::mutex> lock(mutex_);
    armed_ = false;
}

void CBreakWatcher::watch()
{
    std::unique_lock<std::mutex> lock(mutex_);
    while (!quit_) {
        if (!armed_) {
            wake_.wait(lock, [this] { return armed_ || quit_; });
            continue;
        }
        if (event_.isSignalled()) {
            event_.reset();
            flag_.store(true);
        }
        wake_.wait_for(lock, std::chrono::milliseconds(1), [this] { return quit_; });
    }
}

} // namespace zebshell
