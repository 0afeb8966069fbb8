#pragma once
// Starts, runs, steps, breaks and ends a simulation. The back end does the
// work; this manager keeps the time object, the events, the breakpoints and
// the status lines in step after each call.

#include "host/HdlBreakOperation.h"
#include "managers/ISimulationManager.h"

#include <boost/shared_ptr.hpp>

#include <string>

namespace NHdl {

class CSimulationTime;
class IAccessor;
class IEventsManagerInternal;
class ISimulatorProcess;

class CSimulationManager : public ISimulationManager, public IHdlBreakOperation {
public:
    explicit CSimulationManager(IAccessor* accessor);
    ~CSimulationManager() override;

    bool initialize(const boost::shared_ptr<IHdlDesign>& design) override;
    bool canInitialize(const boost::shared_ptr<IHdlDesign>& design) override;
    boost::shared_ptr<IHdlDesign> getDesign() override;
    bool isInitialized() override;
    bool setWorkingDirectory(const std::string& directory) override;
    bool finish() override;
    bool close() override;
    bool run() override;
    bool runFor(const std::string& time) override;
    bool stepInto() override;
    bool stepOut() override;
    bool stepOver() override;
    boost::shared_ptr<ISimulationTime> getTime() override;
    std::string getPathSeparator() override;
    bool instanceExists(const std::string& path) override;
    std::string getTopInstanceName() override;

    bool canBreak() override;
    void doBreak() override;

private:
    enum ERun { runAll, runForTime };
    enum EStep { stepIntoCall, stepOutOfCall, stepOverCall };

    bool runCommon(ERun kind, const std::string& time);
    bool stepCommon(EStep kind);

    // Asked afresh at every use: a back-end switch takes effect at once.
    ISimulatorProcess* process();
    IEventsManagerInternal* events();
    void refreshTime();
    void reportStop();
    void writeStatus(const std::string& text);

    IAccessor* m_accessor;
    boost::shared_ptr<CSimulationTime> m_time;
    boost::shared_ptr<IHdlDesign> m_design;
};

} // namespace NHdl
