#pragma once
/// @file
/// IBreakpointsManager: the source-line breakpoints.

#include "managers/IBreakpoint.h"
#include "records/SimulatorRecords.h"

#include <boost/shared_ptr.hpp>

#include <list>

namespace NHdl {

/// The list of source-line breakpoints, kept in step with the simulator
/// while a simulation is loaded and stored in the host project after every
/// change. Breakpoints are found by line and file, the file compared by the
/// host's path rules. Each change is announced, once the host calls
/// IEventsManager::processEvents(), as IEventBreakpointSet,
/// IEventBreakpointDisabled or IEventBreakpointErased; a change the
/// simulator refuses leaves the breakpoint as it was and announces nothing.
///
/// Threads: the host's main thread only. The toggles may wait for the
/// simulator, with the host's message loop turning.
class IBreakpointsManager {
public:
    /// The breakpoints, in the order they were made. @return a copy of the
    ///         list; empty when there are none.
    virtual std::list<boost::shared_ptr<IBreakpoint> > getBreakpoints() = 0;
    /// Holds the place of a host operation; does nothing.
    virtual void reserved1(void* unused) = 0;
    /// Holds the place of a host operation; does nothing.
    virtual void reserved2(void* unused) = 0;
    /// No breakpoint at @p place: makes one (set in the simulator when a
    /// simulation is loaded; the simulator's file and line are kept then).
    /// An enabled breakpoint there: erases every breakpoint at the place.
    /// Only disabled ones: enables them.
    virtual void toggleBreakpoint(const SFileLine& place) = 0;
    /// No breakpoint at @p place: makes a disabled one. An enabled
    /// breakpoint there: disables the enabled ones. Only disabled ones:
    /// enables them.
    virtual void toggleBreakpointEnabled(const SFileLine& place) = 0;
protected:
    /// Owned by the root; never deleted through this interface.
    ~IBreakpointsManager() {}
};

/// @cond TREL_INTERNAL
/// Inside the plug-in: what the simulation manager and the project reload
/// call.
class IBreakpointsManagerInternal {
public:
    virtual void applyBreakpoints() = 0;  // a simulation has just started
    virtual void resetBreakpoints() = 0;  // the simulation has just stopped
    virtual void loadBreakpoints() = 0;   // the host project changed
protected:
    ~IBreakpointsManagerInternal() {}
};
/// @endcond

} // namespace NHdl
