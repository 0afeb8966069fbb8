#pragma once
// The host's side of the events: listener adapters that hand each
// delivery to a function, and one listener of each simulation event,
// registered with an events manager as long as it is attached. Only the
// listeners a test gave a function are registered.

#include "events/IEventsManager.h"

#include <boost/shared_ptr.hpp>

#include <functional>
#include <string>

namespace NHdl {

class IBreakpoint;
class ISimulationTime;

namespace support {

template <typename I>
struct TNotify : I {
    std::function<void()> f;
    void notify() override { f(); }
};

template <typename I, typename A>
struct TNotifyWith : I {
    std::function<void(A)> f;
    void notify(A a) override { f(a); }
};

template <typename I>
struct TNotifyAtPlace : I {
    std::function<void(const std::string&, int)> f;
    void notify(const std::string& file, int line) override { f(file, line); }
};

typedef const boost::shared_ptr<IBreakpoint>& BreakpointArg;
typedef const boost::shared_ptr<ISimulationTime>& SimulationTimeArg;

class CSimulationListeners {
public:
    CSimulationListeners() = default;
    ~CSimulationListeners() { detach(); }
    CSimulationListeners(const CSimulationListeners&) = delete;
    CSimulationListeners& operator=(const CSimulationListeners&) = delete;

    TNotify<IEventSimulatorChanged> simulatorChanged;
    TNotify<IEventProjectChanged> projectChanged;
    TNotifyAtPlace<IEventCurrectLineChanged> currectLineChanged;
    TNotify<IEventCurrentLineHidden> currentLineHidden;
    TNotifyWith<IEventBreakpointSet, BreakpointArg> breakpointSet;
    TNotifyWith<IEventBreakpointDisabled, BreakpointArg> breakpointDisabled;
    TNotifyWith<IEventBreakpointErased, BreakpointArg> breakpointErased;
    TNotify<IEventSimulationStarted> simulationStarted;
    TNotify<IEventSimulationStopped> simulationStopped;
    TNotifyWith<IEventSimulationTimeChanged, SimulationTimeArg> simulationTimeChanged;
    TNotify<IEventCurrentTimeChanged> currentTimeChanged;

    // The manager must outlive the attachment; detach (or the destructor)
    // takes the listeners off its lists again.
    void attach(IEventsManager& events)
    {
        detach();
        m_events = &events;
        each(false);
    }
    void detach()
    {
        if (m_events)
            each(true);
        m_events = nullptr;
    }

private:
    void each(bool remove)
    {
        IEventsManager& e = *m_events;
        if (simulatorChanged.f) e.registerSimulatorChanged(&simulatorChanged, remove);
        if (projectChanged.f) e.registerProjectChanged(&projectChanged, remove);
        if (currectLineChanged.f) e.registerCurrectLineChanged(&currectLineChanged, remove);
        if (currentLineHidden.f) e.registerCurrentLineHidden(&currentLineHidden, remove);
        if (breakpointSet.f) e.registerBreakpointSet(&breakpointSet, remove);
        if (breakpointDisabled.f) e.registerBreakpointDisabled(&breakpointDisabled, remove);
        if (breakpointErased.f) e.registerBreakpointErased(&breakpointErased, remove);
        if (simulationStarted.f) e.registerSimulationStarted(&simulationStarted, remove);
        if (simulationStopped.f) e.registerSimulationStopped(&simulationStopped, remove);
        if (simulationTimeChanged.f) e.registerSimulationTimeChanged(&simulationTimeChanged, remove);
        if (currentTimeChanged.f) e.registerCurrentTimeChanged(&currentTimeChanged, remove);
    }

    IEventsManager* m_events = nullptr;
};

} // namespace support
} // namespace NHdl
