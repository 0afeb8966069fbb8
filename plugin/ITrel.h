#pragma once
/// @file
/// ITrel: the root interface, and the namespace of the plug-in.

#include "host/InterfaceManager.h"

#include <boost/shared_ptr.hpp>

#include <string>

/// Everything of the plug-in, and the host interfaces it uses.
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

/// The root of the plug-in, fetched by the name "ITrel" from the host's
/// interface manager (see ITrelFactory). It owns the managers and hands
/// each out as a shared pointer; every getter returns the same manager on
/// every call and creates nothing. A manager the host keeps past the root's
/// end must no longer be called. Its getInfo() gives an empty text.
///
/// The order of the virtual operations is part of the binary interface the
/// host was built against: never reorder, remove or insert; the same holds
/// for every interface of these headers.
///
/// Threads: the host's main thread only, as for everything the root hands
/// out.
class ITrel : public ZebD::Interface {
public:
    // getInfo and the destructor come first: those of ZebD::Interface.
    /// The simulator process manager: which simulator is used, with which
    /// settings. @return the manager; never empty while the root lives.
    virtual boost::shared_ptr<ISimulatorProcessManager> getSimulatorProcessManager() = 0;
    /// The simulation manager: start, run, step, break and end a simulation.
    /// @return the manager; never empty while the root lives.
    virtual boost::shared_ptr<ISimulationManager> getSimulationManager() = 0;
    /// The watch manager: watches, objects, values and the design hierarchy.
    /// @return the manager; never empty while the root lives.
    virtual boost::shared_ptr<IWatchManager> getWatchManager() = 0;
    /// The call stack manager: the frames where the simulation stands.
    /// @return the manager; never empty while the root lives.
    virtual boost::shared_ptr<ICallStackManager> getCallStackManager() = 0;
    /// The breakpoints manager: the source-line breakpoints.
    /// @return the manager; never empty while the root lives.
    virtual boost::shared_ptr<IBreakpointsManager> getBreakpointsManager() = 0;
    /// The events manager: where the host registers its listeners and has
    /// queued events delivered. @return the manager; never empty while the
    /// root lives.
    virtual boost::shared_ptr<IEventsManager> getEventsManager() = 0;
    /// The compilation manager: compiles one HDL file.
    /// @return the manager; never empty while the root lives.
    virtual boost::shared_ptr<ICompilationManager> getCompilationManager() = 0;
    /// The libraries manager: the simulator's libraries and design units.
    /// @return the manager; never empty while the root lives.
    virtual boost::shared_ptr<ILibrariesManager> getLibrariesManager() = 0;
    /// The waveforms manager: records signals into VCD files.
    /// @return the manager; never empty while the root lives.
    virtual boost::shared_ptr<IWaveformsManager> getWaveformsManager() = 0;
    /// The kick-event manager: through it the host announces its own
    /// happenings as events. @return the manager; never empty while the
    /// root lives.
    virtual boost::shared_ptr<IKickEventManager> getKickEventManager() = 0;
    /// Whether the plug-in is usable. @return always true.
    virtual bool isAvailable() = 0;
};

} // namespace NHdl
