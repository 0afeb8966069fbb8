#pragma once
/// @file
/// IWaveformsManager: signals recorded into VCD files, and the time in ns.

#include <set>
#include <string>
#include <vector>

namespace NHdl {

/// One signal of the project's list of recorded signals. Fixed when it was
/// read. Threads: the host's main thread only.
class IWaveformsItem {
public:
    /// Released by its shared pointer.
    virtual ~IWaveformsItem() {}
    /// The signal's name, as the project stores it.
    virtual std::string getName() = 0;
};

/// Records signals into value-change-dump (VCD) files through the current
/// simulator, and gives the simulation time as a number. Threads: the
/// host's main thread only; traceSignals() waits for the simulator, with
/// the host's message loop turning.
class IWaveformsManager {
public:
    /// Owned by the root; released with it.
    virtual ~IWaveformsManager() {}
    /// Called by the plug-in when a simulation has started; does nothing
    /// more today.
    virtual void onSimulationStarted() = 0;
    /// Records the signals @p names into waveform files named after
    /// @p fileBase.
    /// @return the simulator's set of waveform files being written, valid
    ///         until the next call; empty when nothing could be recorded.
    virtual const std::set<std::string>& traceSignals(const std::vector<std::string>& names,
                                                      const std::string& fileBase) = 0;
    /// Whether a design is loaded. @return false also with no simulator.
    virtual bool isSimulationLoaded() = 0;
    /// Whether any signal is being recorded. @return false also with no
    ///         simulator.
    virtual bool isTracing() = 0;
    /// The simulation time as a whole number of nanoseconds: the time's
    /// digits (its "," and "." left out) times the unit (ns, us, ms, s).
    /// @return 0 with no time, and for any other unit (ps, fs); the
    ///         largest (or smallest) int when the time does not fit one.
    virtual int getCurrentTimeInNanoseconds() = 0;
};

/// @cond TREL_INTERNAL
/// Inside the plug-in: the host project changed, the list is read again.
class IWaveformsManagerInternal {
public:
    virtual void loadWaveforms() = 0;
protected:
    ~IWaveformsManagerInternal() {}
};
/// @endcond

} // namespace NHdl
