/*
 * Turns simulation events into lines of text that a test can compare. The constructor sets
 * callbacks that append to m_heard, then attaches the listeners to the events manager. Lines
 * gather there until take() empties the list; without a manager nothing is attached.
 */
#include "HostListeners.h"

#include "managers/IBreakpoint.h"
#include "managers/ISimulationTime.h"

namespace NHdl {
namespace test {

namespace {

std::string place(const std::string& file, int line) { return file + ":" + std::to_string(line); }

std::string breakpointText(const char* kind, support::BreakpointArg b)
{
    // A null breakpoint still leaves a line, such as "BreakpointSet (none)".
    return std::string(kind) + " " + (b ? place(b->getFile(), b->getLine()) : std::string("(none)"));
}

} // namespace

// The root outlives the test: the listeners leave its lists when they go.
CHostListeners::CHostListeners(const boost::shared_ptr<IEventsManager>& events) : m_events(events)
{
    using support::BreakpointArg;
    support::CSimulationListeners& l = m_listeners;
    // The callbacks capture this, so the object must stay where it was built; hence no copying.
    l.simulatorChanged.f = [this]() { m_heard.push_back("SimulatorChanged"); };
    l.projectChanged.f = [this]() { m_heard.push_back("ProjectChanged"); };
    l.currectLineChanged.f = [this](const std::string& file, int line) {
        m_heard.push_back("CurrectLineChanged " + place(file, line));
    };
    l.currentLineHidden.f = [this]() { m_heard.push_back("CurrentLineHidden"); };
    l.breakpointSet.f = [this](BreakpointArg b) { m_heard.push_back(breakpointText("BreakpointSet", b)); };
    l.breakpointDisabled.f = [this](BreakpointArg b) { m_heard.push_back(breakpointText("BreakpointDisabled", b)); };
    l.breakpointErased.f = [this](BreakpointArg b) { m_heard.push_back(breakpointText("BreakpointErased", b)); };
    l.simulationStarted.f = [this]() { m_heard.push_back("SimulationStarted"); };
    l.simulationStopped.f = [this]() { m_heard.push_back("SimulationStopped"); };
    l.simulationTimeChanged.f = [this](support::SimulationTimeArg t) {
        m_heard.push_back("SimulationTimeChanged " + (t ? t->toString() : std::string("(none)")));
    };
    l.currentTimeChanged.f = [this]() { m_heard.push_back("CurrentTimeChanged"); };
    // Attached only after the callbacks above are set, so an early event is not lost.
    if (m_events)
        l.attach(*m_events);
}

std::vector<std::string> CHostListeners::take()
{
    std::vector<std::string> out;
    // Swapping with an empty vector also clears m_heard, so a second call with no event between
    // returns nothing.
    out.swap(m_heard);
    return out;
}

} // namespace test
} // namespace NHdl
