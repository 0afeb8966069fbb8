/*
 * Turns the manager's events into short texts that a test can compare as a list. Each handler
 * appends one line to the shared list in the order of delivery; take() first delivers what is
 * pending, then hands over the lines gathered since the last take() and starts afresh.
 */
#include "TestDoubles.h"

#include "events/EventsManager.h"

namespace NHdl {
namespace test {

CEventLog::CEventLog()
    : m_events(new CEventsManager(&m_accessor))
{
    using support::BreakpointArg;
    support::CSimulationListeners& l = m_listeners;
    l.simulatorChanged.f = [this]() { m_heard.push_back("SimulatorChanged"); };
    l.currectLineChanged.f = [this](const std::string& file, int line) {
        m_heard.push_back("CurrectLineChanged " + file + ":" + std::to_string(line));
    };
    l.currentLineHidden.f = [this]() { m_heard.push_back("CurrentLineHidden"); };
    l.breakpointSet.f = [this](BreakpointArg b) { breakpoint("BreakpointSet", b); };
    l.breakpointDisabled.f = [this](BreakpointArg b) { breakpoint("BreakpointDisabled", b); };
    l.breakpointErased.f = [this](BreakpointArg b) { breakpoint("BreakpointErased", b); };
    l.simulationStarted.f = [this]() { m_heard.push_back("SimulationStarted"); };
    l.simulationStopped.f = [this]() { m_heard.push_back("SimulationStopped"); };
    // The time itself stays in lastTime, which take() does not clear; a null time is logged as
    // "(none)".
    l.simulationTimeChanged.f = [this](support::SimulationTimeArg t) {
        lastTime = t;
        m_heard.push_back("SimulationTimeChanged " + (t ? t->toString() : std::string("(none)")));
    };
    l.currentTimeChanged.f = [this]() { m_heard.push_back("CurrentTimeChanged"); };

    l.attach(*m_events);
}

CEventLog::~CEventLog()
{
    // Detached while the manager still exists, since the listeners were attached to it.
    m_listeners.detach();
    delete m_events;
}

IEventsManagerInternal* CEventLog::internal() { return m_events; }

IEventsManager& CEventLog::manager() { return *m_events; }

void CEventLog::deliver() { m_events->processEvents(); }

std::vector<std::string> CEventLog::take()
{
    deliver();
    std::vector<std::string> result;
    result.swap(m_heard);
    // Goes with the lines: a test that needs the breakpoint objects calls deliver() and reads them
    // before take().
    breakpoints.clear();
    return result;
}

void CEventLog::breakpoint(const char* what, const boost::shared_ptr<IBreakpoint>& b)
{
    // The text fixes the state at delivery, such as "BreakpointSet a.vhd:10 on"; the kept pointer
    // shows later changes too. b must not be null.
    breakpoints.push_back(b);
    m_heard.push_back(std::string(what) + " " + b->getFile() + ":" + std::to_string(b->getLine()) +
                      (b->isEnabled() ? " on" : " off"));
}

} // namespace test
} // namespace NHdl
