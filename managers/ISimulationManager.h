#pragma once
/// @file
/// ISimulationManager: start, run, step, break and end a simulation.

#include "host/HdlDesign.h"
#include "managers/ISimulationTime.h"

#include <boost/shared_ptr.hpp>

#include <string>

namespace NHdl {

/// Starts, runs, steps and ends a simulation with the current simulator,
/// and keeps the rest of the plug-in and the host in step after each call:
/// it reads the simulation time into the shared time object, queues the
/// simulation events (delivered by IEventsManager::processEvents()), sets
/// or resets the kept breakpoints, and writes "Simulation initialized",
/// "Simulation stopped at time ..." and "Simulation finished" to the output
/// window.
///
/// No operation checks the state first: the simulator's answer decides.
/// Failure values are false, or an empty text, when there is no simulator,
/// it is busy with another command, or it refuses.
///
/// Threads: the host's main thread only. initialize(), run(), runFor() and
/// the steps wait for the simulator with the host's message loop turning;
/// during the wait the manager is registered with the host project as its
/// IHdlBreakOperation, so the host's break command reaches the simulator.
class ISimulationManager {
public:
    /// Starts a simulation of @p design: loads its top-level unit, sets the
    /// kept breakpoints in the simulator and queues IEventSimulationStarted.
    /// A running simulation is replaced. @return false, with the design
    ///         kept before unchanged, when the design or its top-level unit
    ///         is missing, the simulator's tools cannot be checked, or the
    ///         simulator cannot load it.
    virtual bool initialize(const boost::shared_ptr<IHdlDesign>& design) = 0;
    /// Whether initialize() could be tried with @p design. @return false
    ///         only for an empty pointer.
    virtual bool canInitialize(const boost::shared_ptr<IHdlDesign>& design) = 0;
    /// The design being simulated. @return empty before the first
    ///         successful initialize() and after finish().
    virtual boost::shared_ptr<IHdlDesign> getDesign() = 0;
    /// Whether a design is loaded in the simulator. @return false also when
    ///         there is no simulator.
    virtual bool isInitialized() = 0;
    /// The folder the simulator works in from its next start.
    /// @return false only when there is no simulator.
    virtual bool setWorkingDirectory(const std::string& directory) = 0;
    /// Ends the simulation: the breakpoints are announced again without the
    /// simulator's numbers, IEventCurrentLineHidden and
    /// IEventSimulationStopped are queued, the design is forgotten and
    /// "Simulation finished" is written when a design was loaded.
    /// @return false, with nothing changed, when the simulator did not end
    ///         it.
    virtual bool finish() = 0;
    /// finish(), then ends the simulator program. @return false when the
    ///         program could not be ended (whatever finish() gave).
    virtual bool close() = 0;
    /// Runs until the simulation stops by itself: at its end, at a
    /// breakpoint, or by the host's break. Then queues
    /// IEventCurrectLineChanged with the stop's file and line, or
    /// IEventCurrentLineHidden and IEventCurrentTimeChanged when it stopped
    /// at no source line, then IEventSimulationTimeChanged, and writes the
    /// time. @return false when the command could not be sent; the time is
    ///         read and announced all the same.
    virtual bool run() = 0;
    /// As run(), for @p time, a text the simulator reads ("100 ns").
    virtual bool runFor(const std::string& time) = 0;
    /// One step into subprograms, then queues IEventCurrectLineChanged and
    /// IEventSimulationTimeChanged. @return false when the step could not
    ///         be sent (nothing is announced), or when the simulator names
    ///         no source line after it (the time object is updated, nothing
    ///         is announced).
    virtual bool stepInto() = 0;
    /// Steps out of the current subprogram; as stepInto().
    virtual bool stepOut() = 0;
    /// One step over subprogram calls; as stepInto().
    virtual bool stepOver() = 0;
    /// The simulation time: always the same object, updated in place after
    /// every run, step, load, stop and break. @return never empty.
    virtual boost::shared_ptr<ISimulationTime> getTime() = 0;
    /// The separator of the simulator's hierarchical names, such as ":".
    /// @return empty when there is no simulator.
    virtual std::string getPathSeparator() = 0;
    /// Whether the loaded design has an instance @p path. @return false
    ///         also when there is no simulator or it cannot tell.
    virtual bool instanceExists(const std::string& path) = 0;
    /// The name of the loaded design's root instance. @return empty when
    ///         not known.
    virtual std::string getTopInstanceName() = 0;
protected:
    /// Owned by the root; never deleted through this interface.
    ~ISimulationManager() {}
};

} // namespace NHdl
