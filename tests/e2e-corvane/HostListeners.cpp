#include "HostListeners.h"

#include "events/IEventsManager.h"
#include "managers/IBreakpoint.h"
#include "managers/ISimulationTime.h"

#include <functional>

namespace NHdl {
namespace e2e {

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

std::string place(const std::string& file, int line) { return file + ":" + std::to_string(line); }

std::string breakpointText(const char* kind, BreakpointArg b)
{
    return std::string(kind) + " " + (b ? place(b->getFile(), b->getLine()) : std::string("(none)"));
}

} // namespace

struct CHostListeners::SListeners {
    CCall0<IEventSimulatorChanged> simulatorChanged;
    CCall0<IEventProjectChanged> projectChanged;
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

CHostListeners::CHostListeners(const boost::shared_ptr<IEventsManager>& events)
    : events_(events), listeners_(new SListeners)
{
    SListeners& l = *listeners_;
    l.simulatorChanged.f = [this]() { heard_.push_back("SimulatorChanged"); };
    l.projectChanged.f = [this]() { heard_.push_back("ProjectChanged"); };
    l.currectLineChanged.f = [this](const std::string& file, int line) {
        heard_.push_back("CurrectLineChanged " + place(file, line));
    };
    l.currentLineHidden.f = [this]() { heard_.push_back("CurrentLineHidden"); };
    l.breakpointSet.f = [this](BreakpointArg b) { heard_.push_back(breakpointText("BreakpointSet", b)); };
    l.breakpointDisabled.f = [this](BreakpointArg b) { heard_.push_back(breakpointText("BreakpointDisabled", b)); };
    l.breakpointErased.f = [this](BreakpointArg b) { heard_.push_back(breakpointText("BreakpointErased", b)); };
    l.simulationStarted.f = [this]() { heard_.push_back("SimulationStarted"); };
    l.simulationStopped.f = [this]() { heard_.push_back("SimulationStopped"); };
    l.simulationTimeChanged.f = [this](const boost::shared_ptr<ISimulationTime>& t) {
        heard_.push_back("SimulationTimeChanged " + (t ? t->toString() : std::string("(none)")));
    };
    l.currentTimeChanged.f = [this]() { heard_.push_back("CurrentTimeChanged"); };

    if (!events_)
        return;
    events_->registerSimulatorChanged(&l.simulatorChanged, false);
    events_->registerProjectChanged(&l.projectChanged, false);
    events_->registerCurrectLineChanged(&l.currectLineChanged, false);
    events_->registerCurrentLineHidden(&l.currentLineHidden, false);
    events_->registerBreakpointSet(&l.breakpointSet, false);
    events_->registerBreakpointDisabled(&l.breakpointDisabled, false);
    events_->registerBreakpointErased(&l.breakpointErased, false);
    events_->registerSimulationStarted(&l.simulationStarted, false);
    events_->registerSimulationStopped(&l.simulationStopped, false);
    events_->registerSimulationTimeChanged(&l.simulationTimeChanged, false);
    events_->registerCurrentTimeChanged(&l.currentTimeChanged, false);
}

// The root outlives the test: the listeners must leave its lists first.
CHostListeners::~CHostListeners()
{
    if (!events_)
        return;
    SListeners& l = *listeners_;
    events_->registerSimulatorChanged(&l.simulatorChanged, true);
    events_->registerProjectChanged(&l.projectChanged, true);
    events_->registerCurrectLineChanged(&l.currectLineChanged, true);
    events_->registerCurrentLineHidden(&l.currentLineHidden, true);
    events_->registerBreakpointSet(&l.breakpointSet, true);
    events_->registerBreakpointDisabled(&l.breakpointDisabled, true);
    events_->registerBreakpointErased(&l.breakpointErased, true);
    events_->registerSimulationStarted(&l.simulationStarted, true);
    events_->registerSimulationStopped(&l.simulationStopped, true);
    events_->registerSimulationTimeChanged(&l.simulationTimeChanged, true);
    events_->registerCurrentTimeChanged(&l.currentTimeChanged, true);
}

std::vector<std::string> CHostListeners::take()
{
    std::vector<std::string> out;
    out.swap(heard_);
    return out;
}

} // namespace e2e
} // namespace NHdl
