#include "plugin/Trel.h"

#include "events/EventsManager.h"
#include "events/KickEventManager.h"
#include "managers/CallStackManager.h"
#include "managers/WatchManager.h"
#include "managers/WaveformsManager.h"
#include "managers/BreakpointsManager.h"
#include "managers/CompilationManager.h"
#include "managers/LibrariesManager.h"
#include "managers/SimulationManager.h"
#include "process/SimulatorProcessManager.h"
#include "events/IEventsManager.h"
#include "events/IKickEventManager.h"
#include "host/HdlProject.h"
#include "host/InterfaceManager.h"
#include "managers/IBreakpointsManager.h"
#include "managers/ICallStackManager.h"
#include "managers/ICompilationManager.h"
#include "managers/ILibrariesManager.h"
#include "managers/ISimulationManager.h"
#include "managers/IWatchManager.h"
#include "managers/IWaveformsManager.h"
#include "output/ITrelLog.h"
#include "output/ITrelOutput.h"
#include "output/TrelLog.h"
#include "output/TrelOutput.h"
#include "plugin/ManagerLifecycle.h"
#include "process/ISimulatorProcess.h"
#include "process/ISimulatorProcessManager.h"

#include <string>

namespace NHdl {

namespace {

// Deletes a manager as its concrete class (several manager interfaces have
// no virtual destructor) and says so first.
template <typename C>
struct SManagerDeleter {
    const char* name;
    void operator()(C* manager) const
    {
        reportManagerDestroying(name);
        delete manager;
    }
};

template <typename C, typename I>
void createManager(boost::shared_ptr<I>& member, IAccessor* accessor, const char* name)
{
    member = boost::shared_ptr<I>(new C(accessor), SManagerDeleter<C>{name});
    reportManagerCreated(name);
}

template <typename Internal, typename I>
Internal* internalOf(const boost::shared_ptr<I>& manager)
{
    return dynamic_cast<Internal*>(manager.get());
}

} // namespace

// One line per manager, in the order of the members: a manager may rely on
// the ones above it only, the getters of the others still return null.
CTrel::CTrel()
{
    IAccessor* accessor = this;
    createManager<CSimulatorProcessManager>(simulatorProcessManager_, accessor, "simulator process manager");
    createManager<CSimulationManager>(simulationManager_, accessor, "simulation manager");
    createManager<CWatchManager>(watchManager_, accessor, "watch manager");
    createManager<CCallStackManager>(callStackManager_, accessor, "call stack manager");
    createManager<CBreakpointsManager>(breakpointsManager_, accessor, "breakpoints manager");
    createManager<CEventsManager>(eventsManager_, accessor, "events manager");
    createManager<CCompilationManager>(compilationManager_, accessor, "compilation manager");
    createManager<CLibrariesManager>(librariesManager_, accessor, "libraries manager");
    createManager<CWaveformsManager>(waveformsManager_, accessor, "waveforms manager");
    createManager<CKickEventManager>(kickEventManager_, accessor, "kick-event manager");
    createManager<CTrelOutput>(output_, accessor, "output");
    createManager<CTrelLog>(log_, accessor, "command log");
}

// The reverse of creation. A manager the host still holds lives on; the
// rest are deleted here, each while the ones created before it still exist.
CTrel::~CTrel()
{
    log_.reset();
    output_.reset();
    kickEventManager_.reset();
    waveformsManager_.reset();
    librariesManager_.reset();
    compilationManager_.reset();
    eventsManager_.reset();
    breakpointsManager_.reset();
    callStackManager_.reset();
    watchManager_.reset();
    simulationManager_.reset();
    simulatorProcessManager_.reset();
}

boost::shared_ptr<ISimulatorProcessManager> CTrel::getSimulatorProcessManager() { return simulatorProcessManager_; }
boost::shared_ptr<ISimulationManager> CTrel::getSimulationManager() { return simulationManager_; }
boost::shared_ptr<IWatchManager> CTrel::getWatchManager() { return watchManager_; }
boost::shared_ptr<ICallStackManager> CTrel::getCallStackManager() { return callStackManager_; }
boost::shared_ptr<IBreakpointsManager> CTrel::getBreakpointsManager() { return breakpointsManager_; }
boost::shared_ptr<IEventsManager> CTrel::getEventsManager() { return eventsManager_; }
boost::shared_ptr<ICompilationManager> CTrel::getCompilationManager() { return compilationManager_; }
boost::shared_ptr<ILibrariesManager> CTrel::getLibrariesManager() { return librariesManager_; }
boost::shared_ptr<IWaveformsManager> CTrel::getWaveformsManager() { return waveformsManager_; }
boost::shared_ptr<IKickEventManager> CTrel::getKickEventManager() { return kickEventManager_; }
bool CTrel::isAvailable() { return true; }

IEventsManagerInternal* CTrel::getEventsInternal() { return internalOf<IEventsManagerInternal>(eventsManager_); }
ICallStackManagerInternal* CTrel::getCallStackInternal() { return internalOf<ICallStackManagerInternal>(callStackManager_); }
ILibrariesManagerInternal* CTrel::getLibrariesInternal() { return internalOf<ILibrariesManagerInternal>(librariesManager_); }
IWaveformsManagerInternal* CTrel::getWaveformsInternal() { return internalOf<IWaveformsManagerInternal>(waveformsManager_); }

ISimulatorProcess* CTrel::getSimulatorProcess()
{
    ISimulatorProcessManagerInternal* manager =
        internalOf<ISimulatorProcessManagerInternal>(simulatorProcessManager_);
    return manager ? manager->getSimulatorProcess() : nullptr;
}

IBreakpointsManagerInternal* CTrel::getBreakpointsInternal()
{
    return internalOf<IBreakpointsManagerInternal>(breakpointsManager_);
}

ICompilationManagerInternal* CTrel::getCompilationInternal()
{
    return internalOf<ICompilationManagerInternal>(compilationManager_);
}

IWatchManagerInternal* CTrel::getWatchInternal() { return internalOf<IWatchManagerInternal>(watchManager_); }
boost::shared_ptr<ITrelOutput> CTrel::getOutput() { return output_; }
boost::shared_ptr<ITrelLog> CTrel::getLog() { return log_; }

// Looked up afresh every time: the host may close one project and open
// another at any moment, and the plug-in keeps no claim on it.
IHdlProject* CTrel::getProject()
{
    const std::string name("IHdlProject");
    ZebD::InterfaceFactory* factory = ZebD::InterfaceManager::instance().getFactory(name);
    if (!factory)
        return nullptr;
    ZebD::Interface* object = factory->createInterface();
    if (object)
        factory->releaseInterface(object);
    // The host registers only projects under this name.
    return static_cast<IHdlProject*>(object);
}

} // namespace NHdl
