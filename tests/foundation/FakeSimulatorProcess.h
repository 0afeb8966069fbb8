/*
 * Answers the busy question from a flag the test sets, and records how often it was asked and with
 * which argument. The rest of the interface is filled with constant answers that touch no state,
 * so calls may come in any order. Most of these are false, empty or default-constructed, but
 * setWorkingDirectory and checkVersion answer true, compileFile returns 0 and getPathSeparator
 * gives a colon.
 */
#pragma once
// A back end that only answers isBusy, as the events manager needs; every
// other operation gives its failure value.

#include "process/ISimulatorProcess.h"

namespace foundation {

class CFakeSimulatorProcess : public NHdl::ISimulatorProcess {
public:
    bool busy = false;
    int busyQueries = 0;
    // Holds the argument of the latest isBusy call. It starts as true, so a false value proves
    // that a caller passed false; a true value means something only once busyQueries is above
    // zero.
    bool lastReportIfBusy = true;

    bool isBusy(bool reportIfBusy) override
    {
        // The call is recorded whatever the answer is, so a test can count queries made while the
        // process is idle as well.
        ++busyQueries;
        lastReportIfBusy = reportIfBusy;
        return busy;
    }

    bool startSimulation(const NHdl::SDesignTop&) override { return false; }
    bool isStartPermitted() override { return false; }
    bool isRunning() override { return false; }
    bool isSimulationLoaded() override { return false; }
    bool exit() override { return false; }
    bool setWorkingDirectory(const std::string&) override { return true; }
    std::string getWorkingDirectory() override { return std::string(); }
    bool stopSimulation() override { return false; }
    bool breakRun() override { return false; }
    bool run() override { return false; }
    bool runFor(const std::string&) override { return false; }
    NHdl::SCurrentTime getCurrentTime() override { return NHdl::SCurrentTime(); }
    bool stepInto() override { return false; }
    bool stepOut() override { return false; }
    bool stepOver() override { return false; }
    NHdl::SSourceLocation getCurrentLocation() override { return NHdl::SSourceLocation(); }
    std::vector<NHdl::SLibraryUnit> getLibraryUnits(const std::string&) override { return {}; }
    NHdl::SLibraryUnitInfo getLibraryUnitInfo(const std::string&, const std::string&, const std::string&) override
    {
        return NHdl::SLibraryUnitInfo();
    }
    std::vector<NHdl::SBoolStrIntStr> getCallStack() override { return {}; }
    NHdl::SBreakpointInfo setBreakpoint(const NHdl::SFileLine&) override { return NHdl::SBreakpointInfo(); }
    bool deleteBreakpoint(int) override { return false; }
    std::vector<NHdl::SObject> getCurrentScopeObjects() override { return {}; }
    std::vector<NHdl::SObject> getScopeObjects(const std::string&) override { return {}; }
    std::vector<std::string> getChildScopes(const std::string&) override { return {}; }
    NHdl::SObjectValue getObjectValue(std::string) override { return NHdl::SObjectValue(); }
    NHdl::SObjectValue resolveObjectName(const std::string&) override { return NHdl::SObjectValue(); }
    NHdl::SObjectType getObjectType(std::string) override { return NHdl::SObjectType(); }
    NHdl::SLibraryUnitInfo getObjectDeclaration(const std::string&) override { return NHdl::SLibraryUnitInfo(); }
    NHdl::SSourceLocation getStopLocation() override { return NHdl::SSourceLocation(); }
    bool createLibrary(const std::string&) override { return false; }
    bool deleteLibrary(const std::string&) override { return false; }
    bool removeLibrary(const std::string&) override { return false; }
    bool mapLibrary(const std::string&, const std::string&) override { return false; }
    bool setCurrentLibrary(const std::string&) override { return false; }
    std::string getCurrentLibrary() override { return std::string(); }
    boost::shared_ptr<std::vector<NHdl::SMapping> > getLibraryMappings() override
    {
        // A new empty vector for each call, never a null pointer: a caller can iterate over the
        // result without a check, and changes it makes do not show up in the next call.
        return boost::shared_ptr<std::vector<NHdl::SMapping> >(new std::vector<NHdl::SMapping>);
    }
    int compileFile(const boost::shared_ptr<NHdl::IHdlFile>&) override { return 0; }
    bool traceAllSignals() override { return false; }
    const std::set<std::string>& traceSignals(const std::vector<std::string>&, const std::string&) override
    {
        // The interface returns a reference, so the set must outlive the call. A local or
        // temporary set would leave the caller with a dangling reference.
        return files_;
    }
    bool isTracing() override { return false; }
    bool checkVersion() override { return true; }
    std::string getPathSeparator() override { return ":"; }
    bool instanceExists(const std::string&) override { return false; }
    std::string getTopInstanceName() override { return std::string(); }
    void setMessagePumpSuspended(bool) override {}

private:
    // Nothing fills this set, so traceSignals reports no files whatever it is given. References to
    // it stay valid as long as the fake lives.
    std::set<std::string> files_;
};

} // namespace foundation
