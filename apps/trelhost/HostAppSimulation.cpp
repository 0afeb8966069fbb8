// trelhost's commands that start, run, step and end a simulation, and
// those for breakpoints and the place the simulation stands at.

#include "apps/trelhost/HostApp.h"

#include "apps/trelhost/CommandLine.h"

#include "managers/IBreakpointsManager.h"
#include "managers/ICallStackManager.h"
#include "managers/ISimulationManager.h"
#include "managers/ISimulationTime.h"
#include "managers/IWaveformsManager.h"
#include "process/ISimulatorProcessManager.h"

#include "apps/common/TimeText.h"

#include <cstdio>
#include <cstdlib>
#include <tuple>

namespace NHdl {

namespace {

typedef std::vector<std::tuple<std::string, int, bool> > CBreakpointState;

CBreakpointState stateOf(const std::list<boost::shared_ptr<IBreakpoint> >& list)
{
    CBreakpointState state;
    for (const boost::shared_ptr<IBreakpoint>& b : list)
        state.push_back(std::make_tuple(b->getFile(), b->getLine(), b->isEnabled()));
    return state;
}

} // namespace

bool CHostApp::cmdStart(const Args& args)
{
    if (args.size() > 1)
        return usage("start");
    const std::string name = args.empty() ? std::string() : args[0];
    boost::shared_ptr<CHostDesign> design = session_.findDesign(name);
    if (!design) {
        if (session_.designs().empty())
            return fail("the project has no design to start");
        std::string known;
        for (const boost::shared_ptr<CHostDesign>& d : session_.designs())
            known += (known.empty() ? "" : ", ") + d->getName();
        return fail("no design '" + name + "' in the project (designs: " + known + ")");
    }
    const boost::shared_ptr<IHdlDesign> chosen = design;
    if (!simulation_->canInitialize(chosen))
        return fail("the design '" + design->getName() + "' cannot be started");
    forgetDesignNames();
    beginBusy(busyLoading, "loading " + design->getName());
    const bool ok = simulation_->initialize(chosen);
    endBusy();
    waveFiles_.clear();
    if (!ok)
        return fail("the design '" + design->getName() + "' did not start"
                    + (outputLines_ > 0 ? " (see the simulator's messages above)" : std::string()));
    // A load the simulator answered without a complaint may still have
    // loaded nothing: the design's top must be there.
    const boost::shared_ptr<IHdlDesignUnit> top = design->getTopLevelUnit();
    if (!simulation_->isInitialized() || (top && session_.kind() == 0 && simulation_->getTopInstanceName().empty()))
        return fail("the simulator did not load the design '" + design->getName() + "'");
    // Loaded: a breakpoint the simulator would not set (its reason is
    // shown) stays in the list for the next start and fails nothing.
    pluginErrors_ = 0;
    return true;
}

bool CHostApp::simulatorTime(const std::string& text, std::string& out)
{
    std::uint64_t femtoseconds = 0;
    std::string error;
    if (!CTimeText::parse(text, "ns", femtoseconds, error))
        return fail(error);
    // Back end A loads every design at 1 ns; the shell simulator counts in
    // femtoseconds and takes any whole number of a unit.
    const std::uint64_t resolution = session_.kind() == 0 ? CTimeText::unitFactor("ns") : 1;
    if (!CTimeText::forSimulator(femtoseconds, resolution, out, error))
        return fail(error);
    if (femtoseconds == 0)
        return fail("a run for 0 ns goes nowhere; give a time above 0");
    return true;
}

bool CHostApp::cmdRun(const Args& args)
{
    if (!ensureSimulation("run"))
        return false;
    const std::string given = CCommandLine::join(args, 0);
    std::string time;
    if (!given.empty() && !simulatorTime(given, time))
        return false;
    forgetDesignNames();
    // Pumping may have been left off by a query; a run must see Ctrl+C.
    processes_->setMessagePumpSuspended(false);
    beginBusy(busyRunning, time.empty() ? "running" : "running for " + time);
    const bool ok = time.empty() ? simulation_->run() : simulation_->runFor(time);
    endBusy();
    watchesAfter_ = true;
    if (!ok)
        return fail(time.empty() ? "the run did not complete" : "the run for " + time + " did not complete");
    return true;
}

bool CHostApp::cmdStep(const Args& args)
{
    if (args.size() > 1)
        return usage("step");
    const std::string how = args.empty() ? "into" : args[0];
    if (how != "into" && how != "over" && how != "out")
        return usage("step");
    if (!ensureSimulation("step"))
        return false;
    forgetDesignNames();
    processes_->setMessagePumpSuspended(false);
    beginBusy(busyStepping, "stepping " + how);
    const bool ok = how == "into" ? simulation_->stepInto() : how == "over" ? simulation_->stepOver()
                                                                               : simulation_->stepOut();
    endBusy();
    watchesAfter_ = true;
    if (!ok)
        return fail("the step " + how + " did not reach a source line");
    return true;
}

bool CHostApp::cmdNext(const Args& args)
{
    if (!args.empty())
        return usage("next");
    return cmdStep(Args{"over"});
}

bool CHostApp::cmdFinish(const Args& args)
{
    if (!args.empty())
        return usage("finish");
    // The plug-in ends "nothing" as success and announces an end; the user
    // asked to end a simulation that is not there.
    if (!simulation_->isInitialized() || !simulation_->finish())
        return fail("there is no simulation to end");
    waveFiles_.clear();
    forgetDesignNames();
    return true;
}

bool CHostApp::cmdClose(const Args& args)
{
    if (!args.empty())
        return usage("close");
    const bool ok = simulation_->close();
    waveFiles_.clear();
    forgetDesignNames();
    if (!ok)
        return fail("the simulator was not running");
    terminal_.out("simulator closed");
    return true;
}

bool CHostApp::parsePlace(const std::string& given, const std::string& lineText, SFileLine& place)
{
    std::string file = given;
    std::string number = lineText;
    if (number.empty()) {
        const std::size_t colon = given.rfind(':');
        if (colon == std::string::npos)
            return fail("a breakpoint is given as FILE:LINE, for example counter.vhd:24");
        file = given.substr(0, colon);
        number = given.substr(colon + 1);
    }
    if (number.empty() || number.size() > 7 || number.find_first_not_of("0123456789") != std::string::npos
        || std::atoi(number.c_str()) <= 0)
        return fail("'" + number + "' is no line number");
    const std::string path = session_.sourcePath(file);
    if (path.empty())
        return fail("no such source file: '" + file + "'");
    place.file = path;
    place.line = std::atoi(number.c_str());
    place.enabled = true;
    return true;
}

bool CHostApp::cmdBreak(const Args& args)
{
    if (args.empty() || (args.size() == 1 && args[0] == "list"))
        return listBreakpoints();
    std::string mode;
    std::size_t first = 0;
    if (args[0] == "enable" || args[0] == "disable") {
        mode = args[0];
        first = 1;
    }
    if (args.size() - first < 1 || args.size() - first > 2)
        return usage("break");
    SFileLine place;
    if (!parsePlace(args[first], args.size() - first == 2 ? args[first + 1] : std::string(), place))
        return false;

    const CBreakpointState before = stateOf(breakpoints_->getBreakpoints());
    if (mode.empty()) {
        breakpoints_->toggleBreakpoint(place);
    } else {
        // The plug-in toggles; the host asks only when the state differs.
        bool anyEnabled = false;
        bool any = false;
        for (const boost::shared_ptr<IBreakpoint>& b : breakpoints_->getBreakpoints()) {
            if (b->getLine() == place.line && session_.sourcePath(b->getFile()) == place.file) {
                any = true;
                anyEnabled = anyEnabled || b->isEnabled();
            }
        }
        const bool wantEnabled = mode == "enable";
        if (!any && wantEnabled)
            return fail("no breakpoint at " + where(place.file) + ":" + std::to_string(place.line)
                        + " (use 'break FILE:LINE' to set one)");
        if (any && anyEnabled == wantEnabled) {
            terminal_.out("the breakpoint at " + where(place.file) + ":" + std::to_string(place.line) + " is already "
                          + (wantEnabled ? "enabled" : "disabled"));
            return true;
        }
        breakpoints_->toggleBreakpointEnabled(place);
    }
    if (stateOf(breakpoints_->getBreakpoints()) == before)
        return fail("no breakpoint was set at " + where(place.file) + ":" + std::to_string(place.line)
                    + (simulation_->isInitialized() ? " (the simulator refused it, or its answer was not understood)"
                                                    : std::string()));
    return true;
}

bool CHostApp::listBreakpoints()
{
    const std::list<boost::shared_ptr<IBreakpoint> > list = breakpoints_->getBreakpoints();
    if (list.empty()) {
        terminal_.out("no breakpoints");
        return true;
    }
    int n = 0;
    for (const boost::shared_ptr<IBreakpoint>& b : list) {
        char number[16];
        std::snprintf(number, sizeof number, "%3d  ", ++n);
        terminal_.out(number + where(b->getFile()) + ":" + std::to_string(b->getLine())
                      + (b->isEnabled() ? "" : "  (disabled)"));
    }
    return true;
}

bool CHostApp::cmdStack(const Args& args)
{
    if (!args.empty())
        return usage("stack");
    if (!ensureSimulation("stack"))
        return false;
    const std::list<boost::shared_ptr<ICallStackItem> > frames = stack_->getCallStack();
    if (frames.empty()) {
        terminal_.out("the call stack is empty");
        return true;
    }
    int n = 0;
    for (const boost::shared_ptr<ICallStackItem>& f : frames) {
        char number[16];
        std::snprintf(number, sizeof number, "#%-3d ", n++);
        std::string scope = f->getScope();
        terminal_.out(number + scope + "  at " + where(f->getFile()) + ":" + std::to_string(f->getLine()));
    }
    return true;
}

bool CHostApp::cmdWhere(const Args& args)
{
    if (!args.empty())
        return usage("where");
    if (!ensureSimulation("where"))
        return false;
    std::string file;
    int line = 0;
    const std::string time = simulation_->getTime()->toString();
    // The place of the last stop, run or step; the call stack manager's
    // current location is only renewed by steps.
    if (!printer_->lastPlace(file, line) && !stack_->getCurrentLocation(file, line)) {
        terminal_.out("the simulation stands at no source line" + (time.empty() ? "" : ", time " + time));
        return true;
    }
    terminal_.out("at " + where(file) + ":" + std::to_string(line) + (time.empty() ? "" : ", time " + time));
    showSource(file, line, 3, 3);
    return true;
}

bool CHostApp::cmdTime(const Args& args)
{
    if (!args.empty())
        return usage("time");
    const boost::shared_ptr<ISimulationTime> time = simulation_->getTime();
    const std::string text = time ? time->toString() : std::string();
    if (text.empty()) {
        terminal_.out("no simulation time yet");
        return true;
    }
    terminal_.out("time " + text + "  (" + std::to_string(waveforms_->getCurrentTimeInNanoseconds()) + " ns)");
    return true;
}

} // namespace NHdl
