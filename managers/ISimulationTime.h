#pragma once
/// @file
/// ISimulationTime: the current simulation time.

#include "records/SimulatorRecords.h"

#include <string>

namespace NHdl {

/// The simulation's current time: one object, shared by the simulation
/// manager and everyone it handed it to, updated in place after every run,
/// step, load, stop and break. The texts are the simulator's, never
/// converted. Threads: the host's main thread only.
class ISimulationTime {
public:
    /// Released by its shared pointer.
    virtual ~ISimulationTime() {}
    /// The time as "value unit + delta", such as "100 ns + 2".
    /// @return empty while there is no value (no reading yet, or the last
    ///         one could not be read).
    virtual std::string toString() = 0;
    /// The number, such as "100". @return empty while there is no value.
    virtual std::string getValue() = 0;
    /// The unit, such as "ns". @return empty while there is no value.
    virtual std::string getUnit() = 0;
    /// The delta cycle, such as "2". @return empty while there is no value.
    virtual std::string getDelta() = 0;
};

/// @cond TREL_INTERNAL
/// Inside the plug-in: a new reading.
class ISimulationTimeInternal {
public:
    virtual void assign(const SCurrentTime& time) = 0;
protected:
    ~ISimulationTimeInternal() {}
};
/// @endcond

} // namespace NHdl
