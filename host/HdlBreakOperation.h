#pragma once
/// @file
/// IHdlBreakOperation: how the host's break command reaches a blocking call.
// The caller registers one of these with the host project for the duration
// of the call.

namespace NHdl {

/// How the host's break command reaches whoever runs a blocking simulator
/// call. The plug-in's simulation manager implements it and registers it
/// with the host project (IHdlBreakOperationRegistry) while a load, run or
/// step waits for the simulator. The host calls it on its main thread from
/// its message handling during that wait, which the plug-in keeps turning.
class IHdlBreakOperation {
public:
    /// Owned by its implementer; the host never deletes it.
    virtual ~IHdlBreakOperation() {}
    /// Whether a break would reach anything now.
    /// @return true while the simulator is busy with a command; false
    ///         otherwise, and then the host need not offer the break.
    virtual bool canBreak() = 0;
    /// Interrupts the running command, then announces the simulation time
    /// (IEventSimulationTimeChanged) and writes where the simulation
    /// stopped. A break that reaches nothing is not reported as an error;
    /// the interrupted call then returns with its own report.
    virtual void doBreak() = 0;
};

} // namespace NHdl
