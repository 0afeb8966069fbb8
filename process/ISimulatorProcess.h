#pragma once
// The one contract through which the managers drive a simulator. Every
// command-sending operation refuses (false, empty or invalid, nothing sent)
// while a reply is awaited or the program does not run.

#include "process/SimulatorRecords.h"

#include <boost/shared_ptr.hpp>

#include <set>
#include <string>
#include <vector>

namespace NHdl {

class IHdlFile;

class ISimulatorProcess {
public:
    virtual ~ISimulatorProcess() {}                                                   // 0
    virtual bool startSimulation(const SDesignTop& design) = 0;                       // 1
    virtual bool isStartPermitted() = 0;                                              // 2
    virtual bool isRunning() = 0;                                                     // 3
    virtual bool isSimulationLoaded() = 0;                                            // 4
    virtual bool isBusy(bool reportIfBusy) = 0;                                       // 5
    virtual bool exit() = 0;                                                          // 6
    virtual bool setWorkingDirectory(const std::string& directory) = 0;               // 7
    virtual std::string getWorkingDirectory() = 0;                                    // 8
    virtual bool stopSimulation() = 0;                                                // 9
    virtual bool breakRun() = 0;                                                      // 10
    virtual bool run() = 0;                                                           // 11
    virtual bool runFor(const std::string& time) = 0;                                 // 12
    virtual SCurrentTime getCurrentTime() = 0;                                        // 13
    virtual bool stepInto() = 0;                                                      // 14
    virtual bool stepOut() = 0;                                                       // 15
    virtual bool stepOver() = 0;                                                      // 16
    virtual SSourceLocation getCurrentLocation() = 0;                                 // 17
    virtual std::vector<SLibraryUnit> getLibraryUnits(const std::string& library) = 0; // 18
    virtual SLibraryUnitInfo getLibraryUnitInfo(const std::string& unit,
                                                const std::string& secondaryUnit,
                                                const std::string& library) = 0;      // 19
    virtual std::vector<SBoolStrIntStr> getCallStack() = 0;                           // 20
    virtual SBreakpointInfo setBreakpoint(const SFileLine& place) = 0;                // 21
    virtual bool deleteBreakpoint(int number) = 0;                                    // 22
    virtual std::vector<SObject> getCurrentScopeObjects() = 0;                        // 23
    virtual std::vector<SObject> getScopeObjects(const std::string& scope) = 0;       // 24
    virtual std::vector<std::string> getChildScopes(const std::string& scope) = 0;    // 25
    virtual SObjectValue getObjectValue(std::string path) = 0;                        // 26
    virtual SObjectValue resolveObjectName(const std::string& name) = 0;              // 27
    virtual SObjectType getObjectType(std::string path) = 0;                          // 28
    virtual SLibraryUnitInfo getObjectDeclaration(const std::string& path) = 0;       // 29
    virtual SSourceLocation getStopLocation() = 0;                                    // 30
    virtual bool createLibrary(const std::string& library) = 0;                       // 31
    virtual bool deleteLibrary(const std::string& library) = 0;                       // 32
    virtual bool removeLibrary(const std::string& library) = 0;                       // 33
    virtual bool mapLibrary(const std::string& library, const std::string& directory) = 0; // 34
    virtual bool setCurrentLibrary(const std::string& library) = 0;                   // 35
    virtual std::string getCurrentLibrary() = 0;                                      // 36
    virtual boost::shared_ptr<std::vector<SMapping> > getLibraryMappings() = 0;       // 37
    // 0 not compiled, 1 compiled without errors, 3 compiled with errors.
    virtual int compileFile(const boost::shared_ptr<IHdlFile>& file) = 0;             // 38
    virtual bool traceAllSignals() = 0;                                               // 39
    virtual const std::set<std::string>& traceSignals(const std::vector<std::string>& names,
                                                      const std::string& fileBase) = 0; // 40
    virtual bool isTracing() = 0;                                                     // 41
    virtual bool checkVersion() = 0;                                                  // 42
    virtual std::string getPathSeparator() = 0;                                       // 43
    virtual bool instanceExists(const std::string& path) = 0;                         // 44
    virtual std::string getTopInstanceName() = 0;                                     // 45
    virtual void setMessagePumpSuspended(bool suspended) = 0;                         // 46
};

} // namespace NHdl
