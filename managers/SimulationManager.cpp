/*
 * Drives a simulation through its life: initialize starts it, the run and step calls advance it,
 * finish ends it, and close also exits the back end. Each call asks the accessor for the back end,
 * lets it do the work, then rewrites the shared time object before raising events, so that
 * listeners read the new time. Starting, running and stepping happen inside a CBreakOperationScope
 * that is given this object, whose canBreak and doBreak serve a break request. The design is held
 * from a successful start until a successful finish.
 */
#include "managers/SimulationManager.h"

#include "events/IEventsManager.h"
#include "host/HdlDesign.h"
#include "host/Logging.h"
#include "host/TrelUtils.h"
#include "managers/BreakOperationScope.h"
#include "managers/IBreakpointsManager.h"
#include "managers/IWaveformsManager.h"
#include "managers/SimulationTime.h"
#include "output/OutputConventions.h"
#include "records/IAccessor.h"
#include "process/ISimulatorProcess.h"

namespace NHdl {

// The time object is created once and never replaced, so a pointer from getTime stays current
// across refreshes and simulations.
CSimulationManager::CSimulationManager(IAccessor* accessor)
    : m_accessor(accessor), m_time(new CSimulationTime)
{
}

CSimulationManager::~CSimulationManager() {}

ISimulatorProcess* CSimulationManager::process()
{
    return m_accessor ? m_accessor->getSimulatorProcess() : nullptr;
}

IEventsManagerInternal* CSimulationManager::events()
{
    return m_accessor ? m_accessor->getEventsInternal() : nullptr;
}

void CSimulationManager::refreshTime()
{
    ISimulatorProcess* p = process();
    // With no back end a default record is assigned, so the last simulation's time does not
    // linger.
    m_time->assign(p ? p->getCurrentTime() : SCurrentTime());
}

void CSimulationManager::reportStop()
{
    writeStatus("Simulation stopped at time " + m_time->toString());
}

void CSimulationManager::writeStatus(const std::string& text)
{
    boost::shared_ptr<ITrelOutput> output = m_accessor ? m_accessor->getOutput() : boost::shared_ptr<ITrelOutput>();
    if (output)
        output->write(paneDialogue, text);
}

bool CSimulationManager::initialize(const boost::shared_ptr<IHdlDesign>& design)
{
    // Callers are meant to ask canInitialize first; a missing design, or one
    // without a top-level unit, is refused rather than read through.
    if (!design)
        return false;
    const boost::shared_ptr<IHdlDesignUnit> top = design->getTopLevelUnit();
    if (!top)
        return false;

    kvr::Logging::ClearFacility(kOutputFacility, false);

    SDesignTop record;
    record.library = top->getLibraryName();
    record.topLevel = top->getName();

    // The version check comes before the start, so a back end that fails it is never asked to load
    // the design.
    ISimulatorProcess* p = process();
    if (!p || !p->checkVersion())
        return false;

    CBreakOperationScope scope(m_accessor, this);
    // Fetched again instead of reusing the pointer from the version check, because the accessor
    // decides at each request which back end is current.
    p = process();
    if (!p || !p->startSimulation(record))
        return false;

    // Set only after the start succeeded; a failed attempt leaves the design held before
    // untouched. The accessor needs no test below, since a back end could only have come through
    // it.
    m_design = design;
    if (IBreakpointsManagerInternal* breakpoints = m_accessor->getBreakpointsInternal())
        breakpoints->applyBreakpoints();
    // Empty when no root is registered with the host.
    if (boost::shared_ptr<IWaveformsManager> waveforms = getWaveformsManager())
        waveforms->onSimulationStarted();
    refreshTime();
    if (IEventsManagerInternal* e = events())
        e->raiseSimulationStarted();
    writeStatus("Simulation initialized");
    return true;
}

bool CSimulationManager::canInitialize(const boost::shared_ptr<IHdlDesign>& design)
{
    // Tests only that there is a design; initialize can still refuse it for lack of a top-level
    // unit, a failed version check or a failed start.
    return static_cast<bool>(design);
}

boost::shared_ptr<IHdlDesign> CSimulationManager::getDesign() { return m_design; }

bool CSimulationManager::isInitialized()
{
    ISimulatorProcess* p = process();
    return p && p->isSimulationLoaded();
}

bool CSimulationManager::setWorkingDirectory(const std::string& directory)
{
    ISimulatorProcess* p = process();
    return p && p->setWorkingDirectory(directory);
}

bool CSimulationManager::finish()
{
    // Read before the stop, while the back end can still tell whether a design was loaded. It
    // decides only about the status line: a successful stop with nothing loaded still resets
    // breakpoints and raises the events.
    const bool wasLoaded = isInitialized();
    ISimulatorProcess* p = process();
    if (!p || !p->stopSimulation())
        return false;
    if (IBreakpointsManagerInternal* breakpoints = m_accessor->getBreakpointsInternal())
        breakpoints->resetBreakpoints();
    if (IEventsManagerInternal* e = events())
        e->raiseCurrentLineHidden();
    refreshTime();
    if (IEventsManagerInternal* e = events())
        e->raiseSimulationStopped();
    // Released after the stopped event, so a listener calling getDesign during that event still
    // gets the design that has just ended.
    m_design.reset();
    if (wasLoaded)
        writeStatus("Simulation finished");
    return true;
}

bool CSimulationManager::close()
{
    // The result is ignored on purpose of the next step: the back end is asked to exit even when
    // the stop was refused, and only the exit decides what is returned.
    finish();
    ISimulatorProcess* p = process();
    return p && p->exit();
}

bool CSimulationManager::run() { return runCommon(runAll, std::string()); }

bool CSimulationManager::runFor(const std::string& time) { return runCommon(runForTime, time); }

bool CSimulationManager::runCommon(ERun kind, const std::string& time)
{
    // The break operation is offered before the back end is asked for: a
    // back end made on first demand is then made inside the scope too.
    CBreakOperationScope scope(m_accessor, this);
    ISimulatorProcess* p = process();
    if (!p)
        return false;
    // The time text matters only for runForTime; run passes an empty one, which is not used.
    const bool result = kind == runAll ? p->run() : p->runFor(time);

    // Even a refused or broken run reports where the simulation now stands.
    refreshTime();
    p = process();
    const SSourceLocation location = p ? p->getStopLocation() : SSourceLocation();
    if (IEventsManagerInternal* e = events()) {
        // With a valid stop place the line event is raised; without one the line marker is hidden
        // and the current-time event is raised instead. The simulation-time event below follows in
        // both cases.
        if (location.valid) {
            e->raiseCurrectLineChanged(location);
        } else {
            e->raiseCurrentLineHidden();
            e->raiseCurrentTimeChanged();
        }
    }
    if (IEventsManagerInternal* e = events())
        e->raiseSimulationTimeChanged(m_time);
    reportStop();
    return result;
}

bool CSimulationManager::stepInto() { return stepCommon(stepIntoCall); }

bool CSimulationManager::stepOut() { return stepCommon(stepOutOfCall); }

bool CSimulationManager::stepOver() { return stepCommon(stepOverCall); }

// Unlike a run, a refused step returns before the time refresh and raises nothing. True needs both
// an accepted step and a valid current location afterwards.
bool CSimulationManager::stepCommon(EStep kind)
{
    CBreakOperationScope scope(m_accessor, this);
    ISimulatorProcess* p = process();
    if (!p)
        return false;
    bool stepped = false;
    switch (kind) {
    case stepIntoCall:
        stepped = p->stepInto();
        break;
    case stepOutOfCall:
        stepped = p->stepOut();
        break;
    case stepOverCall:
        stepped = p->stepOver();
        break;
    }
    if (!stepped)
        return false;

    // Comes before the events because m_time itself is handed to the listeners, which would
    // otherwise read the time from before the step.
    refreshTime();
    p = process();
    const SSourceLocation location = p ? p->getCurrentLocation() : SSourceLocation();
    if (!location.valid)
        return false;
    if (IEventsManagerInternal* e = events()) {
        e->raiseCurrectLineChanged(location);
        e->raiseSimulationTimeChanged(m_time);
    }
    return true;
}

boost::shared_ptr<ISimulationTime> CSimulationManager::getTime() { return m_time; }

std::string CSimulationManager::getPathSeparator()
{
    ISimulatorProcess* p = process();
    return p ? p->getPathSeparator() : std::string();
}

bool CSimulationManager::instanceExists(const std::string& path)
{
    ISimulatorProcess* p = process();
    return p && p->instanceExists(path);
}

std::string CSimulationManager::getTopInstanceName()
{
    ISimulatorProcess* p = process();
    return p ? p->getTopInstanceName() : std::string();
}

bool CSimulationManager::canBreak()
{
    ISimulatorProcess* p = process();
    // A break is possible only while a back end exists and reports itself busy.
    return p && p->isBusy(false);
}

void CSimulationManager::doBreak()
{
    ISimulatorProcess* p = process();
    if (!p)
        return;
    // Only the request: while the program runs no time can be read and no
    // place is known. The interrupted call, once the program has stopped,
    // reads both and raises the events and the stop report for itself.
    p->breakRun();
}

} // namespace NHdl
