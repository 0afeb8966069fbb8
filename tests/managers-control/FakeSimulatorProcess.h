#pragma once
// A back end with scripted answers that logs every call it receives, in
// order, as one short text per call ("run", "setBreakpoint a.vhd:10").

#include "process/ISimulatorProcess.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace NHdl {
namespace test {

class CFakeSimulatorProcess : public ISimulatorProcess {
public:
    CFakeSimulatorProcess();
    ~CFakeSimulatorProcess() override;

    // --- script ---
    bool loaded = false;
    bool busy = false;
    bool running = true;
    bool startPermitted = true;
    bool versionOk = true;
    bool startResult = true;
    bool stopResult = true;
    bool exitResult = true;
    bool runResult = true;
    bool stepResult = true;
    bool breakResult = true;
    SCurrentTime time;
    SSourceLocation stopLocation;
    SSourceLocation currentLocation;
    // Where the simulator puts a requested breakpoint; by default it
    // accepts the place as given and numbers breakpoints 1, 2, ...
    std::function<SBreakpointInfo(const SFileLine&)> placeBreakpoint;
    std::set<int> refusedDeletes;
    // Run inside run, runFor, the steps and startSimulation, while the call
    // "waits" for the simulator (busy is true meanwhile).
    std::function<void()> whileWaiting;
    // Thrown from run when set: a back end that fails by exception.
    bool throwFromRun = false;

    std::vector<SLibraryUnit> units;
    boost::shared_ptr<std::vector<SMapping> > mappings;
    std::string currentLibrary;
    bool libraryResult = true;
    int compileResult = 1;
    SLibraryUnitInfo unitInfo;
    std::string pathSeparator = ":";
    std::string topInstance;
    bool instanceFound = false;

    // --- record ---
    std::vector<std::string> calls;
    // Told of every call as it is recorded.
    std::function<void(const std::string&)> onCall;
    int nextNumber = 1;
    // Counts calls whose text starts with prefix.
    int count(const std::string& prefix) const;

    bool startSimulation(const SDesignTop& design) override;
    bool isStartPermitted() override;
    bool isRunning() override;
    bool isSimulationLoaded() override;
    bool isBusy(bool reportIfBusy) override;
    bool exit() override;
    bool setWorkingDirectory(const std::string& directory) override;
    std::string getWorkingDirectory() override;
    bool stopSimulation() override;
    bool breakRun() override;
    bool run() override;
    bool runFor(const std::string& time) override;
    SCurrentTime getCurrentTime() override;
    bool stepInto() override;
    bool stepOut() override;
    bool stepOver() override;
    SSourceLocation getCurrentLocation() override;
    std::vector<SLibraryUnit> getLibraryUnits(const std::string& library) override;
    SLibraryUnitInfo getLibraryUnitInfo(const std::string& unit, const std::string& secondaryUnit,
                                        const std::string& library) override;
    std::vector<SBoolStrIntStr> getCallStack() override;
    SBreakpointInfo setBreakpoint(const SFileLine& place) override;
    bool deleteBreakpoint(int number) override;
    std::vector<SObject> getCurrentScopeObjects() override;
    std::vector<SObject> getScopeObjects(const std::string& scope) override;
    std::vector<std::string> getChildScopes(const std::string& scope) override;
    SObjectValue getObjectValue(std::string path) override;
    SObjectValue resolveObjectName(const std::string& name) override;
    SObjectType getObjectType(std::string path) override;
    SLibraryUnitInfo getObjectDeclaration(const std::string& path) override;
    SSourceLocation getStopLocation() override;
    bool createLibrary(const std::string& library) override;
    bool deleteLibrary(const std::string& library) override;
    bool removeLibrary(const std::string& library) override;
    bool mapLibrary(const std::string& library, const std::string& directory) override;
    bool setCurrentLibrary(const std::string& library) override;
    std::string getCurrentLibrary() override;
    boost::shared_ptr<std::vector<SMapping> > getLibraryMappings() override;
    int compileFile(const boost::shared_ptr<IHdlFile>& file) override;
    bool traceAllSignals() override;
    const std::set<std::string>& traceSignals(const std::vector<std::string>& names,
                                              const std::string& fileBase) override;
    bool isTracing() override;
    bool checkVersion() override;
    std::string getPathSeparator() override;
    bool instanceExists(const std::string& path) override;
    std::string getTopInstanceName() override;
    void setMessagePumpSuspended(bool suspended) override;

private:
    bool wait(bool result);
    void note(const std::string& call);
    std::set<std::string> m_traceFiles;
};

} // namespace test
} // namespace NHdl
