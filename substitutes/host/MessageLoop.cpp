#include "host/MessageLoop.h"

#include <deque>

namespace kvr {
namespace MessageLoop {

namespace {

std::deque<WorkItem>& queue()
{
    static std::deque<WorkItem> items;
    return items;
}

WorkItem& idleHook()
{
    static WorkItem hook;
    return hook;
}

} // namespace

void post(WorkItem item) { queue().push_back(item); }

int dispatchPending()
{
    // Only what is pending now: an item that posts again must not keep
    // this round going for ever.
    std::deque<WorkItem> round;
    round.swap(queue());
    // An item that throws must not take the rest of its round with it:
    // they go back to the front of the queue, before anything posted since.
    struct SRestore {
        std::deque<WorkItem>& rest;
        ~SRestore() { queue().insert(queue().begin(), rest.begin(), rest.end()); }
    } restore{round};
    int count = 0;
    while (!round.empty()) {
        WorkItem item = round.front();
        round.pop_front();
        ++count;
        if (item)
            item();
    }
    return count;
}

bool hasPending() { return !queue().empty(); }

void setIdleHook(WorkItem hook) { idleHook() = hook; }

// A copy runs, so that a hook may replace itself.
void runIdle()
{
    WorkItem hook = idleHook();
    if (hook)
        hook();
}

void clear() { queue().clear(); }

} // namespace MessageLoop
} // namespace kvr
