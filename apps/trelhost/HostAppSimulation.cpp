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

// File, line and enabled state of each breakpoint in list order. Comparing two of these with ==
// shows whether a request to the plug-in changed anything.
typedef std::vector<std::tuple<std::string, int, bool> > CBreakpointState;

// Copies the values out and does not keep the pointers. Were a breakpoint altered in place, two
// lists of pointers would show the new state on both sides and look equal.
CBreakpointState stateOf(const std::list<boost::shared_ptr<IBreakpoint> >& list)
{
    CBreakpointState state;
    for (const boost::shared_ptr<IBreakpoint>& b : list)
        state.push_back(std::make_tuple(b->getFile(), b->getLine(), b->isEnabled()));
    return state;
}

} // namespace

// Loads a design in steps that each can end the command: find it, ask whether it can be started,
// load it, then check that something is really there. Nothing of the old simulation is forgotten
// until the first two have passed, so a mistyped name leaves the state as it was.
bool CHostApp::cmdStart(const Args& args)
{
    if (args.size() > 1)
        return usage("start");
    const std::string name = args.empty() ? std::string() : args[0];
    boost::shared_ptr<CHostDesign> design = m_session.findDesign(name);
    if (!design) {
        // findDesign returned nothing for one of two reasons. A project without designs gets its
        // own message; otherwise the known names are listed so that the user can pick one.
        if (m_session.designs().empty())
            return fail("the project has no design to start");
        std::string known;
        for (const boost::shared_ptr<CHostDesign>& d : m_session.designs())
            known += (known.empty() ? "" : ", ") + d->getName();
        return fail("no design '" + name + "' in the project (designs: " + known + ")");
    }
    const boost::shared_ptr<IHdlDesign> chosen = design;
    if (!plugin().simulation->canInitialize(chosen))
        return fail("the design '" + design->getName() + "' cannot be started");
    forgetDesignNames();
    beginBusy(CSessionCore::wLoading, "loading " + design->getName());
    const bool ok = plugin().simulation->initialize(chosen);
    endBusy();
    // Emptied before ok is tested, so a load that fails does not leave entries from the simulation
    // before.
    m_waveFiles.clear();
    if (!ok)
        return fail("the design '" + design->getName() + "' did not start"
                    + (m_core.outcome().lines > 0 ? " (see the simulator's messages above)" : std::string()));
    // A load the simulator answered without a complaint may still have
    // loaded nothing: the design's top must be there.
    const boost::shared_ptr<IHdlDesignUnit> top = design->getTopLevelUnit();
    // The name of the top instance is required only for session kind 0 and only when the design
    // names a top-level unit. Other sessions have to pass isInitialized alone. The && keeps
    // getTopInstanceName from being asked in those cases.
    if (!plugin().simulation->isInitialized() || (top && m_session.kind() == 0 && plugin().simulation->getTopInstanceName().empty()))
        return fail("the simulator did not load the design '" + design->getName() + "'");
    // Loaded: a breakpoint the simulator would not set (its reason is
    // shown) stays in the list for the next start and fails nothing; the
    // rest of the command is a call of its own.
    m_core.beginCall();
    return true;
}

// Turns the user's time into text for the simulator by way of femtoseconds, the common unit of
// both conversions. Each failure is reported here, so callers simply return false. out counts only
// when the result is true: the test for zero comes last, after out may have been written.
bool CHostApp::simulatorTime(const std::string& text, std::string& out)
{
    std::uint64_t femtoseconds = 0;
    std::string error;
    if (!CTimeText::parse(text, "ns", femtoseconds, error))
        return fail(error);
    // Back end A loads every design at 1 ns; the shell simulator counts in
    // femtoseconds and takes any whole number of a unit.
    const std::uint64_t resolution = m_session.kind() == 0 ? CTimeText::unitFactor("ns") : 1;
    if (!CTimeText::forSimulator(femtoseconds, resolution, out, error))
        return fail(error);
    if (femtoseconds == 0)
        return fail("a run for 0 ns goes nowhere; give a time above 0");
    return true;
}

// A run without an argument leaves time empty, and that selects run() over runFor() further down.
// The time is checked before anything is touched, so a mistyped one leaves the simulation and the
// cached names alone.
bool CHostApp::cmdRun(const Args& args)
{
    if (!ensureSimulation("run"))
        return false;
    // The words are joined into one text again, so a time may be typed with its unit as a separate
    // word.
    const std::string given = CCommandLine::join(args, 0);
    std::string time;
    if (!given.empty() && !simulatorTime(given, time))
        return false;
    forgetDesignNames();
    // Pumping may have been left off by a query; a run must see Ctrl+C.
    plugin().processes->setMessagePumpSuspended(false);
    beginBusy(CSessionCore::wRunning, time.empty() ? "running" : "running for " + time);
    const bool ok = time.empty() ? plugin().simulation->run() : plugin().simulation->runFor(time);
    endBusy();
    // Set before ok is tested: a run that did not complete may still have moved the simulation and
    // changed the watched values.
    m_watchesAfter = true;
    if (!ok)
        return fail(time.empty() ? "the run did not complete" : "the run for " + time + " did not complete");
    return true;
}

// Steps into by default. The word is checked before the simulation is needed, so a wrong one gives
// the usage text even with nothing loaded. After that check only three values are left, which is
// why the last branch of the nested choice below can stand for "out" without a test.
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
    plugin().processes->setMessagePumpSuspended(false);
    beginBusy(CSessionCore::wStepping, "stepping " + how);
    const bool ok = how == "into" ? plugin().simulation->stepInto() : how == "over" ? plugin().simulation->stepOver()
                                                                               : plugin().simulation->stepOut();
    endBusy();
    m_watchesAfter = true;
    if (!ok)
        return fail("the step " + how + " did not reach a source line");
    return true;
}

// Hands over to cmdStep with "over", so the check for a simulation, the busy state and the failure
// message are the same as for 'step over'.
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
    if (!plugin().simulation->isInitialized() || !plugin().simulation->finish())
        return fail("there is no simulation to end");
    // Reached only after finish succeeded; a refused request leaves both lists in place.
    m_waveFiles.clear();
    forgetDesignNames();
    return true;
}

// Ends the simulator itself and so needs no loaded simulation, unlike cmdFinish. The lists are
// cleared even when close returns false, because the message for that case says the simulator was
// not running, and then no names can still apply.
bool CHostApp::cmdClose(const Args& args)
{
    if (!args.empty())
        return usage("close");
    const bool ok = plugin().simulation->close();
    m_waveFiles.clear();
    forgetDesignNames();
    if (!ok)
        return fail("the simulator was not running");
    m_terminal.out("simulator closed");
    return true;
}

// Takes a place as one word, FILE:LINE, or as two, FILE and LINE. place is filled only after all
// checks have passed, so it is unchanged on failure. The file is stored in the form sourcePath
// returns, which cmdBreak relies on when it compares.
bool CHostApp::parsePlace(const std::string& given, const std::string& lineText, SFileLine& place)
{
    std::string file = given;
    std::string number = lineText;
    if (number.empty()) {
        // Searched from the right, because a path may hold a colon of its own: "C:/src/a.vhd:24"
        // splits into "C:/src/a.vhd" and "24". With a separate line argument the file name is not
        // split at all.
        const std::size_t colon = given.rfind(':');
        if (colon == std::string::npos)
            return fail("a breakpoint is given as FILE:LINE, for example counter.vhd:24");
        file = given.substr(0, colon);
        number = given.substr(colon + 1);
    }
    if (number.empty() || number.size() > 7 || number.find_first_not_of("0123456789") != std::string::npos
        || std::atoi(number.c_str()) <= 0)
        return fail("'" + number + "' is no line number");
    const std::string path = m_session.sourcePath(file);
    if (path.empty())
        return fail("no such source file: '" + file + "'");
    place.file = path;
    place.line = std::atoi(number.c_str());
    place.enabled = true;
    return true;
}

// Without a leading word the command toggles, so giving the same place twice sets a breakpoint and
// takes it away again. 'enable' and 'disable' shift the place one argument to the right, which
// first keeps track of.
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
    // The subtraction is unsigned but cannot wrap: first is 1 only when args[0] exists. 'break
    // enable' alone gives 0 and gets the usage text.
    if (args.size() - first < 1 || args.size() - first > 2)
        return usage("break");
    SFileLine place;
    if (!parsePlace(args[first], args.size() - first == 2 ? args[first + 1] : std::string(), place))
        return false;

    // The toggle calls below give no result that is used here, so success is judged by comparing
    // the list before and after.
    const CBreakpointState before = stateOf(plugin().breakpoints->getBreakpoints());
    if (mode.empty()) {
        plugin().breakpoints->toggleBreakpoint(place);
    } else {
        // The plug-in toggles; the host asks only when the state differs.
        bool anyEnabled = false;
        // More than one breakpoint may match the same place. any records that there is one at all,
        // and a single enabled one is enough for the place to count as enabled.
        bool any = false;
        for (const boost::shared_ptr<IBreakpoint>& b : plugin().breakpoints->getBreakpoints()) {
            // The stored file name goes through sourcePath as the typed one did, so two spellings
            // of one file still match.
            if (b->getLine() == place.line && m_session.sourcePath(b->getFile()) == place.file) {
                any = true;
                anyEnabled = anyEnabled || b->isEnabled();
            }
        }
        const bool wantEnabled = mode == "enable";
        if (!any && wantEnabled)
            return fail("no breakpoint at " + where(place.file) + ":" + std::to_string(place.line)
                        + " (use 'break FILE:LINE' to set one)");
        // Returning here matters because the call below flips the state: 'break enable' on an
        // enabled breakpoint would switch it off. Finding the wanted state already in place is a
        // success.
        if (any && anyEnabled == wantEnabled) {
            m_terminal.out("the breakpoint at " + where(place.file) + ":" + std::to_string(place.line) + " is already "
                          + (wantEnabled ? "enabled" : "disabled"));
            return true;
        }
        plugin().breakpoints->toggleBreakpointEnabled(place);
    }
    if (stateOf(plugin().breakpoints->getBreakpoints()) == before)
        return fail("no breakpoint was set at " + where(place.file) + ":" + std::to_string(place.line)
                    + (plugin().simulation->isInitialized() ? " (the simulator refused it, or its answer was not understood)"
                                                    : std::string()));
    return true;
}

// The numbers are for reading only. Unlike the watch commands, 'break' takes a file and a line and
// not a number from this list.
bool CHostApp::listBreakpoints()
{
    const std::list<boost::shared_ptr<IBreakpoint> > list = plugin().breakpoints->getBreakpoints();
    if (list.empty()) {
        m_terminal.out("no breakpoints");
        return true;
    }
    int n = 0;
    for (const boost::shared_ptr<IBreakpoint>& b : list) {
        char number[16];
        std::snprintf(number, sizeof number, "%3d  ", ++n);
        m_terminal.out(number + where(b->getFile()) + ":" + std::to_string(b->getLine())
                      + (b->isEnabled() ? "" : "  (disabled)"));
    }
    return true;
}

// Shows the frames in the order the call stack manager gives them, numbered from 0. An empty stack
// is reported as such and is not a failure.
bool CHostApp::cmdStack(const Args& args)
{
    if (!args.empty())
        return usage("stack");
    if (!ensureSimulation("stack"))
        return false;
    const std::list<boost::shared_ptr<ICallStackItem> > frames = plugin().stack->getCallStack();
    if (frames.empty()) {
        m_terminal.out("the call stack is empty");
        return true;
    }
    int n = 0;
    for (const boost::shared_ptr<ICallStackItem>& f : frames) {
        char number[16];
        // Left-justified in three places after the '#', so the scopes line up for frames 0 to 999.
        std::snprintf(number, sizeof number, "#%-3d ", n++);
        std::string scope = f->getScope();
        m_terminal.out(number + scope + "  at " + where(f->getFile()) + ":" + std::to_string(f->getLine()));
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
    const std::string time = plugin().simulation->getTime()->toString();
    // The place of the last stop, run or step; the call stack manager's
    // current location is only renewed by steps.
    if (!m_printer->lastPlace(file, line) && !plugin().stack->getCurrentLocation(file, line)) {
        // Standing at no source line is a valid state, so the command succeeds and shows no
        // source. The time is added only when there is one.
        m_terminal.out("the simulation stands at no source line" + (time.empty() ? "" : ", time " + time));
        return true;
    }
    m_terminal.out("at " + where(file) + ":" + std::to_string(line) + (time.empty() ? "" : ", time " + time));
    showSource(file, line, 3, 3);
    return true;
}

// Does not ask for a simulation first. A missing time object and an empty text are treated alike
// and give "no simulation time yet" with a true result, so the command can be used before anything
// is loaded.
bool CHostApp::cmdTime(const Args& args)
{
    if (!args.empty())
        return usage("time");
    const boost::shared_ptr<ISimulationTime> time = plugin().simulation->getTime();
    const std::string text = time ? time->toString() : std::string();
    if (text.empty()) {
        m_terminal.out("no simulation time yet");
        return true;
    }
    // The two figures have different sources: the text comes from the simulation manager and the
    // nanoseconds from the waveforms manager.
    m_terminal.out("time " + text + "  (" + std::to_string(plugin().waveforms->getCurrentTimeInNanoseconds()) + " ns)");
    return true;
}

} // namespace NHdl
