#pragma once
// Turns the break event into the simulator's interrupt flag. While armed
// (a run or a step executes) a thread looks at the event every millisecond;
// seeing it signalled, it resets it and raises the flag, which stops the
// run at its next statement. A break given before the run began is seen at
// once, since arming does not reset the event.

#include "BreakEvent.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace zebshell {

class CBreakWatcher {
public:
    CBreakWatcher(CBreakEvent& event, std::atomic<bool>& flag);
    ~CBreakWatcher();

    void arm();
    void disarm();

private:
    void watch();

    CBreakEvent& event_;
    std::atomic<bool>& flag_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool armed_ = false;
    bool quit_ = false;
    std::thread thread_;
};

} // namespace zebshell
