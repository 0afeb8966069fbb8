#pragma once
// The root: creates, owns and connects the twelve managers. The host sees
// its ITrel part; every manager sees its IAccessor part.

#include "records/IAccessor.h"
#include "plugin/ITrel.h"
#include "plugin/ITrelCreator.h"

#include <boost/shared_ptr.hpp>

namespace NHdl {

class CTrel : public ITrel, public IAccessor, public ITrelCreator {
public:
    CTrel();
    ~CTrel() override;
    CTrel(const CTrel&) = delete;
    CTrel& operator=(const CTrel&) = delete;

    // ITrel: copies of the root's own pointers; nothing is created here.
    boost::shared_ptr<ISimulatorProcessManager> getSimulatorProcessManager() override;
    boost::shared_ptr<ISimulationManager> getSimulationManager() override;
    boost::shared_ptr<IWatchManager> getWatchManager() override;
    boost::shared_ptr<ICallStackManager> getCallStackManager() override;
    boost::shared_ptr<IBreakpointsManager> getBreakpointsManager() override;
    boost::shared_ptr<IEventsManager> getEventsManager() override;
    boost::shared_ptr<ICompilationManager> getCompilationManager() override;
    boost::shared_ptr<ILibrariesManager> getLibrariesManager() override;
    boost::shared_ptr<IWaveformsManager> getWaveformsManager() override;
    boost::shared_ptr<IKickEventManager> getKickEventManager() override;
    bool isAvailable() override;

    // IAccessor: null for a manager that does not exist (yet, or any more).
    IEventsManagerInternal* getEventsInternal() override;
    ICallStackManagerInternal* getCallStackInternal() override;
    ILibrariesManagerInternal* getLibrariesInternal() override;
    IWaveformsManagerInternal* getWaveformsInternal() override;
    ISimulatorProcess* getSimulatorProcess() override;
    IBreakpointsManagerInternal* getBreakpointsInternal() override;
    ICompilationManagerInternal* getCompilationInternal() override;
    IWatchManagerInternal* getWatchInternal() override;
    boost::shared_ptr<ITrelOutput> getOutput() override;
    boost::shared_ptr<ITrelLog> getLog() override;
    IHdlProject* getProject() override;

private:
    // Declaration order is the order of creation; the destructor releases
    // them the other way round.
    boost::shared_ptr<ISimulatorProcessManager> m_simulatorProcessManager;
    boost::shared_ptr<ISimulationManager> m_simulationManager;
    boost::shared_ptr<IWatchManager> m_watchManager;
    boost::shared_ptr<ICallStackManager> m_callStackManager;
    boost::shared_ptr<IBreakpointsManager> m_breakpointsManager;
    boost::shared_ptr<IEventsManager> m_eventsManager;
    boost::shared_ptr<ICompilationManager> m_compilationManager;
    boost::shared_ptr<ILibrariesManager> m_librariesManager;
    boost::shared_ptr<IWaveformsManager> m_waveformsManager;
    boost::shared_ptr<IKickEventManager> m_kickEventManager;
    boost::shared_ptr<ITrelOutput> m_output;
    boost::shared_ptr<ITrelLog> m_log;
};

} // namespace NHdl
