#pragma once
/// @file
/// kvr::MessageLoop: the host's message loop as the plug-in turns it.
// A stand-in for the host's window-message loop and its idle processing.
// Host code posts work items; whoever waits on the host's thread (the
// child-process layer during a read) dispatches them and then runs the
// idle hook. This is how host code re-enters the plug-in during a wait.

#include <functional>

namespace kvr {
/// The host's window-message loop and its idle processing, as the plug-in
/// keeps them turning while it waits for the simulator: host work posted
/// here runs during the wait, on the main thread, and may call the plug-in
/// again (a break, a query). Main thread only.
namespace MessageLoop {

/// One piece of host work.
typedef std::function<void()> WorkItem;

/// Queues @p item to run at the next dispatch.
void post(WorkItem item);
/// Runs the items pending now, in order (items they post wait for the next
/// call); an item that throws leaves the rest of its round queued.
/// @return how many ran.
int dispatchPending();
/// Whether any item is queued.
bool hasPending();
/// Sets the host's idle processing, run after each dispatch round; an
/// empty hook runs nothing.
void setIdleHook(WorkItem hook);
/// Adds idle work of the plug-in's own, run by the host's idle processing
/// after the host's hook, in the order added: what the plug-in looks at
/// while the user does nothing (output the simulator printed unasked).
/// @return the number removeIdleWork() takes.
int addIdleWork(WorkItem work);
/// Removes the idle work added under @p id; an unknown id changes nothing.
void removeIdleWork(int id);
/// Runs the idle processing once: the host's hook, then the idle work.
void runIdle();
/// Drops every queued item unrun.
void clear();

} // namespace MessageLoop
} // namespace kvr
