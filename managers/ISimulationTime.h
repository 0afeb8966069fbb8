#pragma once

#include "process/SimulatorRecords.h"

#include <string>

namespace NHdl {

// The one current-time object, shared and updated in place.
class ISimulationTime {
public:
    virtual ~ISimulationTime() {}             // 0
    // value, a blank, unit, " + ", delta; empty when there is no value.
    virtual std::string toString() = 0;       // 1
    virtual std::string getValue() = 0;       // 2
    virtual std::string getUnit() = 0;        // 3
    virtual std::string getDelta() = 0;       // 4
};

class ISimulationTimeInternal {
public:
    virtual void assign(const SCurrentTime& time) = 0; // 0
protected:
    ~ISimulationTimeInternal() {}
};

} // namespace NHdl
