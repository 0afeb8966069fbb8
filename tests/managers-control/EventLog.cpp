#include "TestDoubles.h"

#include "events/EventsManager.h"

#include <functional>

namespace NHdl {
namespace test {

namespace {

template <typename I>
struct CCall0 : I {
    std::function<void()> f;
    void notify() override { f(); }
};

template <typename I, typename A>
struct CCall1 : I {
    std::function<void(A)> f;
    void notify(A a) override { f(a); }
};

template <typename I>
struct CCall2 : I {
    std::function<void(const std::string&, int)> f;
    void notify(const std::string& file, int line) override { f(file, line); }
};

typedef const boost::shared_ptr<IBreakpoint>& BreakpointArg;

} // namespace

struct CEventLog::SListeners {
    CCall0<IEventSimulatorChanged> simulatorChanged;
    CCall2<IEventCurrectLineChanged> currectLineChanged;
    CCall0<IEventCurrentLineHidden> currentLineHidden;
    CCall1<IEventBreakpointSet, BreakpointArg> breakpointSet;
    CCall1<IEventBreakpointDisabled, BreakpointArg> breakpointDisabled;
    CCall1<IEventBreakpointErased, BreakpointArg> breakpointErased;
    CCall0<IEventSimulationStarted> simulationStarted;
    CCall0<IEventSimulationStopped> simulationStopped;
    CCall1<IEventSimulationTimeChanged, const boost::shared_ptr<ISimulationTime>&> simulationTimeChanged;
    CCall0<IEventCurrentTimeChanged> currentTimeChanged;
};

CEventLog::CEventLog()
    : m_events(new CEventsManager(&m_accessor)), m_listeners(new SListeners)
{
    SListeners& l = *m_listeners;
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
    l.simulationTimeChanged.f = [this](const boost::shared_ptr<ISimulationTime>& t) {
        lastTime = t;
        m_heard.push_back("SimulationTimeChanged " + (t ? t->toString() : std::string("(none)")));
    };
    l.currentTimeChanged.f = [this]() { m_heard.push_back("CurrentTimeChanged"); };

    m_events->registerSimulatorChanged(&l.simulatorChanged, false);
    m_events->registerCurrectLineChanged(&l.currectLineChanged, false);
    m_events->registerCurrentLineHidden(&l.currentLineHidden, false);
    m_events->registerBreakpointSet(&l.breakpointSet, false);
    m_events->registerBreakpointDisabled(&l.breakpointDisabled, false);
    m_events->registerBreakpointErased(&l.breakpointErased, false);
    m_events->registerSimulationStarted(&l.simulationStarted, false);
    m_events->registerSimulationStopped(&l.simulationStopped, false);
    m_events->registerSimulationTimeChanged(&l.simulationTimeChanged, false);
    m_events->registerCurrentTimeChanged(&l.currentTimeChanged, false);
}

CEventLog::~CEventLog()
{
    delete m_events;
    delete m_listeners;
}

IEventsManagerInternal* CEventLog::internal() { return m_events; }

IEventsManager& CEventLog::manager() { return *m_events; }

void CEventLog::deliver() { m_events->processEvents(); }

std::vector<std::string> CEventLog::take()
{
    deliver();
    std::vector<std::string> result;
    result.swap(m_heard);
    breakpoints.clear();
    return result;
}

void CEventLog::breakpoint(const char* what, const boost::shared_ptr<IBreakpoint>& b)
{
    breakpoints.push_back(b);
    m_heard.push_back(std::string(what) + " " + b->getFile() + ":" + std::to_string(b->getLine()) +
                      (b->isEnabled() ? " on" : " off"));
}

} // namespace test
} // namespace NHdl
