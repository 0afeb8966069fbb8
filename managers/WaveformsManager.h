#pragma once
// Waveform recording requests passed to the back end, the traced-signal list
// of the host project, and the simulation time as a count of nanoseconds.

#include "managers/IWaveformsManager.h"

#include <boost/shared_ptr.hpp>

#include <set>
#include <string>
#include <vector>

namespace NHdl {

class IAccessor;
class ISimulatorProcess;

class CWaveformsManager : public IWaveformsManager, public IWaveformsManagerInternal {
public:
    typedef std::vector<boost::shared_ptr<IWaveformsItem> > ItemList;

    explicit CWaveformsManager(IAccessor* accessor);
    ~CWaveformsManager() override;

    void onSimulationStarted() override;
    const std::set<std::string>& traceSignals(const std::vector<std::string>& names,
                                              const std::string& fileBase) override;
    bool isSimulationLoaded() override;
    bool isTracing() override;
    int getCurrentTimeInNanoseconds() override;

    void loadWaveforms() override;

    // The traced-signal list as last loaded from the project.
    ItemList getItems() const;

private:
    ISimulatorProcess* backEnd();

    IAccessor* m_accessor;
    ItemList m_items;
    // What traceSignals hands back when there is no back end to record.
    const std::set<std::string> m_noFiles;
};

// A time value and unit as the simulator prints them, in nanoseconds,
// rounded to the nearest with halves away from zero: "." is the decimal
// point and "," a digit-group mark ("1.5" "us" gives 1500, "1,250" "ps"
// gives 1); fs, ps, ns, us, ms and s (also "sec") convert, any other unit
// gives 0, and a result past the int range saturates.
int timeToNanoseconds(const std::string& value, const std::string& unit);

} // namespace NHdl
