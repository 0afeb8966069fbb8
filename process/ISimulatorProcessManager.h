#pragma once
/// @file
/// ISimulatorProcessManager: which simulator back end is used.

#include "process/SimulatorSettings.h"

namespace NHdl {

class ISimulatorProcess;

/// Owns the current simulator back end. The back end is made from the
/// host project's settings when first needed, and replaced when the host
/// applies new settings. Threads: the host's main thread only.
class ISimulatorProcessManager {
public:
    /// Releases the back end, which ends a running simulator program.
    virtual ~ISimulatorProcessManager() {}
    /// The host's simulator settings changed: clears the "HDL Simulation"
    /// output, ends the current simulator program, makes a new back end of
    /// @p settings (for an unknown kind the old one stays, its program
    /// ended), starts a new command log in its working folder, forgets the
    /// known library mappings and queues IEventSimulatorChanged. This is
    /// also how a simulator that failed to start gets another attempt.
    virtual void applySettings(const SSimulatorSettings& settings) = 0;
    /// Clears the simulator traffic in the output window, and lets the
    /// next error that is told only once be told again.
    virtual void resetOutput() = 0;
    /// With @p suspended, the back end stops turning the host's message
    /// loop while it waits for the simulator; false turns it again. Nothing
    /// happens while there is no back end.
    virtual void setMessagePumpSuspended(bool suspended) = 0;
    /// Whether the simulator program may still be started.
    /// @return false when there is no back end (no project, or a simulator
    ///         kind the plug-in does not know) or its start failed before.
    virtual bool isStartPermitted() = 0;
};

/// @cond TREL_INTERNAL
/// Inside the plug-in: how the managers reach the current back end.
class ISimulatorProcessManagerInternal {
public:
    // The current back end, made on first demand; null when none can be made.
    virtual ISimulatorProcess* getSimulatorProcess() = 0;
protected:
    ~ISimulatorProcessManagerInternal() {}
};
/// @endcond

} // namespace NHdl
