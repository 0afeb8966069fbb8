#pragma once

#include <set>
#include <string>
#include <vector>

namespace NHdl {

class IWaveformsItem {
public:
    virtual ~IWaveformsItem() {}           // 0
    virtual std::string getName() = 0;     // 1
};

class IWaveformsManager {
public:
    virtual ~IWaveformsManager() {}                                                   // 0
    virtual void onSimulationStarted() = 0;                                           // 1
    virtual const std::set<std::string>& traceSignals(const std::vector<std::string>& names,
                                                      const std::string& fileBase) = 0; // 2
    virtual bool isSimulationLoaded() = 0;                                            // 3
    virtual bool isTracing() = 0;                                                     // 4
    virtual int getCurrentTimeInNanoseconds() = 0;                                    // 5
};

class IWaveformsManagerInternal {
public:
    virtual void loadWaveforms() = 0;   // 0
protected:
    ~IWaveformsManagerInternal() {}
};

} // namespace NHdl
