#pragma once
// Stand-in for the host's window-message loop and its idle processing.
// Host code posts work items; whoever waits on the host's thread (the
// child-process layer during a read) dispatches them and then runs the
// idle hook. This is how host code re-enters the plug-in during a wait.

#include <functional>

namespace kvr {
namespace MessageLoop {

typedef std::function<void()> WorkItem;

void post(WorkItem item);
// Runs the items pending now (items they post wait for the next call) and
// returns how many ran.
int dispatchPending();
bool hasPending();
// Called after each dispatch round, as the host's idle processing.
void setIdleHook(WorkItem hook);
void runIdle();
void clear();

} // namespace MessageLoop
} // namespace kvr
