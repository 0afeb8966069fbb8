#pragma once
// The root: creates, owns and connects the twelve managers. The host sees
// its ITrel part; every manager sees its IAccessor part.

#include "plugin/IAccessor.h"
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
    boost::shared_ptr<ISimulatorProcessManager> simulatorProcessManager_;
    boost::shared_ptr<ISimulationManager> simulationManager_;
    boost::shared_ptr<IWatchManager> watchManager_;
    boost::shared_ptr<ICallStackManager> callStackManager_;
    boost::shared_ptr<IBreakpointsManager> breakpointsManager_;
    boost::shared_ptr<IEventsManager> eventsManager_;
    boost::shared_ptr<ICompilationManager> compilationManager_;
    boost::shared_ptr<ILibrariesManager> librariesManager_;
    boost::shared_ptr<IWaveformsManager> waveformsManager_;
    boost::shared_ptr<IKickEventManager> kickEventManager_;
    boost::shared_ptr<ITrelOutput> output_;
    boost::shared_ptr<ITrelLog> log_;
};

} // namespace NHdl
