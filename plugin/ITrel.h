#pragma once
// The root interface the host fetches by the name "ITrel".

#include "host/InterfaceManager.h"

#include <boost/shared_ptr.hpp>

#include <string>

namespace NHdl {

class ISimulatorProcessManager;
class ISimulationManager;
class IWatchManager;
class ICallStackManager;
class IBreakpointsManager;
class IEventsManager;
class ICompilationManager;
class ILibrariesManager;
class IWaveformsManager;
class IKickEventManager;

class ITrel : public ZebD::Interface {
public:
    // slot 0 getInfo, slot 1 destructor: those of ZebD::Interface.
    virtual boost::shared_ptr<ISimulatorProcessManager> getSimulatorProcessManager() = 0; // 2
    virtual boost::shared_ptr<ISimulationManager> getSimulationManager() = 0;             // 3
    virtual boost::shared_ptr<IWatchManager> getWatchManager() = 0;                       // 4
    virtual boost::shared_ptr<ICallStackManager> getCallStackManager() = 0;               // 5
    virtual boost::shared_ptr<IBreakpointsManager> getBreakpointsManager() = 0;           // 6
    virtual boost::shared_ptr<IEventsManager> getEventsManager() = 0;                     // 7
    virtual boost::shared_ptr<ICompilationManager> getCompilationManager() = 0;           // 8
    virtual boost::shared_ptr<ILibrariesManager> getLibrariesManager() = 0;               // 9
    virtual boost::shared_ptr<IWaveformsManager> getWaveformsManager() = 0;               // 10
    virtual boost::shared_ptr<IKickEventManager> getKickEventManager() = 0;               // 11
    virtual bool isAvailable() = 0;                                                       // 12
};

} // namespace NHdl
