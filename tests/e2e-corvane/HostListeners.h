#pragma once
// The host's listeners of the simulation events, registered with the root's
// events manager for their own lifetime. Every delivery is kept as one line
// of text, in the order heard.

#include <boost/shared_ptr.hpp>

#include <memory>
#include <string>
#include <vector>

namespace NHdl {

class IEventsManager;

namespace e2e {

class CHostListeners {
public:
    explicit CHostListeners(const boost::shared_ptr<IEventsManager>& events);
    ~CHostListeners();
    CHostListeners(const CHostListeners&) = delete;
    CHostListeners& operator=(const CHostListeners&) = delete;

    // "SimulatorChanged", "ProjectChanged", "SimulationStarted",
    // "SimulationStopped", "CurrentLineHidden", "CurrentTimeChanged",
    // "CurrectLineChanged <file>:<line>", "BreakpointSet <file>:<line>"
    // (also Disabled, Erased), "SimulationTimeChanged <time as printed
    // when heard>".
    const std::vector<std::string>& heard() const { return heard_; }
    // What was heard since the last call.
    std::vector<std::string> take();

private:
    struct SListeners;
    boost::shared_ptr<IEventsManager> events_;
    std::vector<std::string> heard_;
    std::unique_ptr<SListeners> listeners_;
};

} // namespace e2e
} // namespace NHdl
