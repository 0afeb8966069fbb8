#pragma once
/// @file
/// IEvent: one queued event.

namespace NHdl {

/// One queued event. The plug-in makes and delivers them; a host only sees
/// their effect: the calls of its listeners from
/// IEventsManager::processEvents(). Threads: the host's main thread only.
class IEvent {
public:
    /// Released when delivered, or with the events manager.
    virtual ~IEvent() {}
    /// Calls every listener of the event's kind registered at that moment,
    /// with the event's arguments.
    virtual void deliver() = 0;
    /// Drops the listeners unregistered meanwhile from the kind's list.
    virtual void purgeListeners() = 0;
};

} // namespace NHdl
