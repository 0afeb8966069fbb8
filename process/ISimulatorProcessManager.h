#pragma once

#include "process/SimulatorSettings.h"

namespace NHdl {

class ISimulatorProcess;

class ISimulatorProcessManager {
public:
    virtual ~ISimulatorProcessManager() {}                        // 0
    virtual void applySettings(const SSimulatorSettings& settings) = 0; // 1
    virtual void resetOutput() = 0;                               // 2
    virtual void setMessagePumpSuspended(bool suspended) = 0;     // 3
    virtual bool isStartPermitted() = 0;                          // 4
};

class ISimulatorProcessManagerInternal {
public:
    // The current back end, made on first demand; null when none can be made.
    virtual ISimulatorProcess* getSimulatorProcess() = 0;         // 0
protected:
    ~ISimulatorProcessManagerInternal() {}
};

} // namespace NHdl
