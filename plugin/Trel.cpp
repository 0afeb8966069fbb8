/*
 * Builds the plug-in's managers, hands them out and takes them down again. Each manager receives
 * the root as an IAccessor and reaches its siblings through it when needed, so the root's members
 * are the one place where managers find each other. The host gets shared pointers to the public
 * interfaces, while the managers get raw pointers to the internal ones, cast from the same
 * objects. Creation and destruction run in opposite orders, and both are reported to the lifecycle
 * observer.
 */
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
    // Only the pointer is kept, and the deleter may run after the root is gone, so the text must
    // live as long as the library; string literals do.
    const char* name;
    void operator()(C* manager) const
    {
        // Reported before the delete, while the manager is still whole.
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
    // Managers may keep this raw pointer, as it does not keep the root alive; it is valid only
    // until the root ends.
    IAccessor* accessor = this;
    createManager<CSimulatorProcessManager>(m_simulatorProcessManager, accessor, "simulator process manager");
    createManager<CSimulationManager>(m_simulationManager, accessor, "simulation manager");
    createManager<CWatchManager>(m_watchManager, accessor, "watch manager");
    createManager<CCallStackManager>(m_callStackManager, accessor, "call stack manager");
    createManager<CBreakpointsManager>(m_breakpointsManager, accessor, "breakpoints manager");
    createManager<CEventsManager>(m_eventsManager, accessor, "events manager");
    createManager<CCompilationManager>(m_compilationManager, accessor, "compilation manager");
    createManager<CLibrariesManager>(m_librariesManager, accessor, "libraries manager");
    createManager<CWaveformsManager>(m_waveformsManager, accessor, "waveforms manager");
    createManager<CKickEventManager>(m_kickEventManager, accessor, "kick-event manager");
    // Output and log come last, so a manager's constructor gets empty pointers from getOutput()
    // and getLog().
    createManager<CTrelOutput>(m_output, accessor, "output");
    createManager<CTrelLog>(m_log, accessor, "command log");
}

// The reverse of creation. A manager the host still holds lives on; the
// rest are deleted here, each while the ones created before it still exist.
CTrel::~CTrel()
{
    // reset() empties the member before the manager is deleted, so during its own destructor a
    // manager is no longer found through the accessor. Log and output go first: the destructors of
    // the managers below must expect both to be empty.
    m_log.reset();
    m_output.reset();
    m_kickEventManager.reset();
    m_waveformsManager.reset();
    m_librariesManager.reset();
    m_compilationManager.reset();
    m_eventsManager.reset();
    m_breakpointsManager.reset();
    m_callStackManager.reset();
    m_watchManager.reset();
    m_simulationManager.reset();
    m_simulatorProcessManager.reset();
}

// Each getter returns a copy that shares ownership, so a copy still held by the host delays the
// manager's deletion beyond the reset in ~CTrel.
boost::shared_ptr<ISimulatorProcessManager> CTrel::getSimulatorProcessManager() { return m_simulatorProcessManager; }
boost::shared_ptr<ISimulationManager> CTrel::getSimulationManager() { return m_simulationManager; }
boost::shared_ptr<IWatchManager> CTrel::getWatchManager() { return m_watchManager; }
boost::shared_ptr<ICallStackManager> CTrel::getCallStackManager() { return m_callStackManager; }
boost::shared_ptr<IBreakpointsManager> CTrel::getBreakpointsManager() { return m_breakpointsManager; }
boost::shared_ptr<IEventsManager> CTrel::getEventsManager() { return m_eventsManager; }
boost::shared_ptr<ICompilationManager> CTrel::getCompilationManager() { return m_compilationManager; }
boost::shared_ptr<ILibrariesManager> CTrel::getLibrariesManager() { return m_librariesManager; }
boost::shared_ptr<IWaveformsManager> CTrel::getWaveformsManager() { return m_waveformsManager; }
boost::shared_ptr<IKickEventManager> CTrel::getKickEventManager() { return m_kickEventManager; }
bool CTrel::isAvailable() { return true; }

// The internal getters lend raw pointers without ownership; callers must allow for null while the
// root is being built or torn down.
IEventsManagerInternal* CTrel::getEventsInternal() { return internalOf<IEventsManagerInternal>(m_eventsManager); }
ICallStackManagerInternal* CTrel::getCallStackInternal() { return internalOf<ICallStackManagerInternal>(m_callStackManager); }
ILibrariesManagerInternal* CTrel::getLibrariesInternal() { return internalOf<ILibrariesManagerInternal>(m_librariesManager); }
IWaveformsManagerInternal* CTrel::getWaveformsInternal() { return internalOf<IWaveformsManagerInternal>(m_waveformsManager); }

ISimulatorProcess* CTrel::getSimulatorProcess()
{
    ISimulatorProcessManagerInternal* manager =
        internalOf<ISimulatorProcessManagerInternal>(m_simulatorProcessManager);
    // Null has two sources here: no process manager at the moment, or a manager that has no back
    // end to give.
    return manager ? manager->getSimulatorProcess() : nullptr;
}

IBreakpointsManagerInternal* CTrel::getBreakpointsInternal()
{
    return internalOf<IBreakpointsManagerInternal>(m_breakpointsManager);
}

ICompilationManagerInternal* CTrel::getCompilationInternal()
{
    return internalOf<ICompilationManagerInternal>(m_compilationManager);
}

IWatchManagerInternal* CTrel::getWatchInternal() { return internalOf<IWatchManagerInternal>(m_watchManager); }
boost::shared_ptr<ITrelOutput> CTrel::getOutput() { return m_output; }
boost::shared_ptr<ITrelLog> CTrel::getLog() { return m_log; }

// Looked up afresh every time: the host may close one project and open
// another at any moment, and the plug-in keeps no claim on it.
IHdlProject* CTrel::getProject()
{
    const std::string name("IHdlProject");
    ZebD::InterfaceFactory* factory = ZebD::InterfaceManager::instance().getFactory(name);
    // A missing factory and a factory that gives no object look the same to the caller: null.
    if (!factory)
        return nullptr;
    ZebD::Interface* object = factory->createInterface();
    // The object is given back at once, so the caller only borrows the pointer and should ask
    // again at the next use instead of storing it.
    if (object)
        factory->releaseInterface(object);
    // The host registers only projects under this name.
    return static_cast<IHdlProject*>(object);
}

} // namespace NHdl
