#pragma once
// A back end with scripted answers that logs the calls the managers make
// of it, in order, as one short text per call ("run", "setBreakpoint
// a.vhd:10"). The polls and the inspection operations are not logged.

#include "tests/support/FakeSimulatorProcess.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace NHdl {
namespace test {

class CFakeSimulatorProcess : public support::CFakeSimulatorProcess {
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

    // --- record (the calls themselves go to the shared double's log) ---
    int nextNumber = 1;

    bool startSimulation(const SDesignTop& design) override;
    bool isStartPermitted() override;
    bool isRunning() override;
    bool isSimulationLoaded() override;
    bool isBusy(bool reportIfBusy) override;
    bool exit() override;
    bool setWorkingDirectory(const std::string& directory) override;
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
    SBreakpointInfo setBreakpoint(const SFileLine& place) override;
    bool deleteBreakpoint(int number) override;
    SObjectValue resolveObjectName(const std::string& name) override;
    SSourceLocation getStopLocation() override;
    bool createLibrary(const std::string& library) override;
    bool deleteLibrary(const std::string& library) override;
    bool removeLibrary(const std::string& library) override;
    bool mapLibrary(const std::string& library, const std::string& directory) override;
    bool setCurrentLibrary(const std::string& library) override;
    std::string getCurrentLibrary() override;
    boost::shared_ptr<std::vector<SMapping> > getLibraryMappings() override;
    int compileFile(const boost::shared_ptr<IHdlFile>& file) override;
    bool checkVersion() override;
    std::string getPathSeparator() override;
    bool instanceExists(const std::string& path) override;
    std::string getTopInstanceName() override;

private:
    bool wait(bool result);
};

} // namespace test
} // namespace NHdl
