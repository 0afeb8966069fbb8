#include "host/MessageLoop.h"

#include <deque>
#include <utility>
#include <vector>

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

struct SIdleWork {
    int id;
    WorkItem work;
};

// Never destroyed: a plug-in held by a static of the host removes its
// work when it goes, which may be after the statics here are gone.
std::vector<SIdleWork>& idleWork()
{
    static std::vector<SIdleWork>* const all = new std::vector<SIdleWork>;
    return *all;
}

int& lastIdleWorkId()
{
    static int id = 0;
    return id;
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

int addIdleWork(WorkItem work)
{
    const int id = ++lastIdleWorkId();
    idleWork().push_back(SIdleWork{id, std::move(work)});
    return id;
}

void removeIdleWork(int id)
{
    std::vector<SIdleWork>& all = idleWork();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].id == id) {
            all.erase(all.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

// Copies run, so that a hook may replace itself. Idle work that is
// removed by the work before it (its owner gone) does not run; work added
// meanwhile waits for the next round.
void runIdle()
{
    WorkItem hook = idleHook();
    if (hook)
        hook();
    std::vector<int> ids;
    for (const SIdleWork& item : idleWork())
        ids.push_back(item.id);
    for (int id : ids) {
        WorkItem work;
        for (const SIdleWork& item : idleWork()) {
            if (item.id == id)
                work = item.work;
        }
        if (work)
            work();
    }
}

void clear() { queue().clear(); }

} // namespace MessageLoop
} // namespace kvr
