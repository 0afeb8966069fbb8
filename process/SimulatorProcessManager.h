#pragma once
// Owns the current simulator back end: made from the host project's
// settings on first demand, replaced when the host applies new settings.

#include "process/ISimulatorProcessManager.h"
#include "process/SimulatorSettings.h"

#include <boost/shared_ptr.hpp>

namespace NHdl {

class IAccessor;
class ISimulatorProcess;

class CSimulatorProcessManager : public ISimulatorProcessManager, public ISimulatorProcessManagerInternal {
public:
    explicit CSimulatorProcessManager(IAccessor* accessor);
    ~CSimulatorProcessManager() override;

    // Refused with one error line while the current back end waits for
    // its simulator (host code run inside that wait): replacing it would
    // free the object the wait runs in.
    void applySettings(const SSimulatorSettings& settings) override;
    void resetOutput() override;
    void setMessagePumpSuspended(bool suspended) override;
    bool isStartPermitted() override;

    ISimulatorProcess* getSimulatorProcess() override;

private:
    // False when the host project (or a part of it) is not there to ask.
    bool readSettings(SSimulatorSettings& settings);
    // Back end A for kind 0, back end B for kind 1, none for any other kind.
    boost::shared_ptr<ISimulatorProcess> createBackEnd(const SSimulatorSettings& settings);
    void makeCurrent(const boost::shared_ptr<ISimulatorProcess>& backEnd);

    IAccessor* m_accessor;
    boost::shared_ptr<ISimulatorProcess> m_backEnd;
    ISimulatorProcess* m_current;
};

} // namespace NHdl
