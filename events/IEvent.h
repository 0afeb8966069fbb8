#pragma once

namespace NHdl {

// One queued event: delivered to its kind's listeners, then the kind's
// listener list drops the entries removed meanwhile.
class IEvent {
public:
    virtual ~IEvent() {}
    virtual void deliver() = 0;
    virtual void purgeListeners() = 0;
};

} // namespace NHdl
