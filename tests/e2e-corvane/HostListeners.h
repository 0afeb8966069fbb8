#pragma once
// The host's listeners of the simulation events, registered with the root's
// events manager for their own lifetime. Every delivery is kept as one line
// of text, in the order heard.

#include "tests/support/SimulationListeners.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace NHdl {

namespace test {

class CHostListeners {
public:
    explicit CHostListeners(const boost::shared_ptr<IEventsManager>& events);
    CHostListeners(const CHostListeners&) = delete;
    CHostListeners& operator=(const CHostListeners&) = delete;

    // "SimulatorChanged", "ProjectChanged", "SimulationStarted",
    // "SimulationStopped", "CurrentLineHidden", "CurrentTimeChanged",
    // "CurrectLineChanged <file>:<line>", "BreakpointSet <file>:<line>"
    // (also Disabled, Erased), "SimulationTimeChanged <time as printed
    // when heard>".
    const std::vector<std::string>& heard() const { return m_heard; }
    // What was heard since the last call.
    std::vector<std::string> take();

private:
    boost::shared_ptr<IEventsManager> m_events;
    std::vector<std::string> m_heard;
    // Last: it leaves the manager's lists before the rest goes.
    support::CSimulationListeners m_listeners;
};

} // namespace test
} // namespace NHdl
