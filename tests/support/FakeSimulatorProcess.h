/*
 * Turns each operation into a text made of its name and arguments, passes that to note() and
 * answers with a default value. The helpers refuse, empty and invalid do both steps for bool,
 * string and other results; compileFile, traceSignals and setMessagePumpSuspended call note()
 * directly. The text format is a contract with the tests: note() takes the part before the first
 * blank as the operation to look up in quiet, and count() matches from the start of the text.
 */
#pragma once
// A back end that refuses everything as a real one refuses while it does
// not run: false, empty or invalid, and nothing is traced. Every call that
// reaches it is logged as one short text ("runFor 10 ns", "setBreakpoint
// a.vhd:10"). A test derives from it, overrides what it scripts and, if it
// wants those calls in the log too, notes them itself.

#include "host/HdlFile.h"
#include "process/ISimulatorProcess.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace NHdl {
namespace support {

// The public fields are the test's controls and can be changed at any time. Adding a name to quiet
// affects later calls only, and calls keeps growing until the test clears it.
class CFakeSimulatorProcess : public ISimulatorProcess {
public:
    // What was asked, in order.
    std::vector<std::string> calls;
    // Told of every call as it is logged.
    std::function<void(const std::string&)> onCall;
    // Operations left out of the log: polls a test does not check.
    std::set<std::string> quiet;

    // How many logged calls start with prefix.
    int count(const std::string& prefix) const
    {
        // Only the start of a call is compared, so the prefix run also counts runFor 10 ns, and an
        // empty prefix counts the whole log. Calls held back by quiet are not in it.
        int n = 0;
        for (const std::string& call : calls)
            n += call.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
        return n;
    }

    bool startSimulation(const SDesignTop& design) override
    {
        return refuse("startSimulation " + design.library + "." + design.topLevel);
    }
    bool isStartPermitted() override { return refuse("isStartPermitted"); }
    bool isRunning() override { return refuse("isRunning"); }
    bool isSimulationLoaded() override { return refuse("isSimulationLoaded"); }
    // The flag becomes the second word, so the name isBusy in quiet silences both forms, while
    // count() can still tell isBusy report from isBusy quiet.
    bool isBusy(bool reportIfBusy) override { return refuse(reportIfBusy ? "isBusy report" : "isBusy quiet"); }
    bool exit() override { return refuse("exit"); }
    bool setWorkingDirectory(const std::string& directory) override
    {
        return refuse("setWorkingDirectory " + directory);
    }
    std::string getWorkingDirectory() override { return empty("getWorkingDirectory"); }
    bool stopSimulation() override { return refuse("stopSimulation"); }
    bool breakRun() override { return refuse("breakRun"); }
    bool run() override { return refuse("run"); }
    bool runFor(const std::string& time) override { return refuse("runFor " + time); }
    SCurrentTime getCurrentTime() override { return invalid<SCurrentTime>("getCurrentTime"); }
    bool stepInto() override { return refuse("stepInto"); }
    bool stepOut() override { return refuse("stepOut"); }
    bool stepOver() override { return refuse("stepOver"); }
    SSourceLocation getCurrentLocation() override { return invalid<SSourceLocation>("getCurrentLocation"); }
    std::vector<SLibraryUnit> getLibraryUnits(const std::string& library) override
    {
        return invalid<std::vector<SLibraryUnit> >("getLibraryUnits " + library);
    }
    SLibraryUnitInfo getLibraryUnitInfo(const std::string& unit, const std::string& secondaryUnit,
                                        const std::string& library) override
    {
        // An empty secondaryUnit still leaves its blank, so unit top in library work is logged
        // with two blanks between top and work. An expected text has to contain both.
        return invalid<SLibraryUnitInfo>("getLibraryUnitInfo " + unit + " " + secondaryUnit + " " + library);
    }
    std::vector<SBoolStrIntStr> getCallStack() override { return invalid<std::vector<SBoolStrIntStr> >("getCallStack"); }
    SBreakpointInfo setBreakpoint(const SFileLine& place) override
    {
        return invalid<SBreakpointInfo>("setBreakpoint " + place.file + ":" + std::to_string(place.line));
    }
    bool deleteBreakpoint(int number) override { return refuse("deleteBreakpoint " + std::to_string(number)); }
    std::vector<SObject> getCurrentScopeObjects() override
    {
        return invalid<std::vector<SObject> >("getCurrentScopeObjects");
    }
    std::vector<SObject> getScopeObjects(const std::string& scope) override
    {
        return invalid<std::vector<SObject> >("getScopeObjects " + scope);
    }
    std::vector<std::string> getChildScopes(const std::string& scope) override
    {
        return invalid<std::vector<std::string> >("getChildScopes " + scope);
    }
    SObjectValue getObjectValue(std::string path) override { return invalid<SObjectValue>("getObjectValue " + path); }
    SObjectValue resolveObjectName(const std::string& name) override
    {
        return invalid<SObjectValue>("resolveObjectName " + name);
    }
    SObjectType getObjectType(std::string path) override { return invalid<SObjectType>("getObjectType " + path); }
    SLibraryUnitInfo getObjectDeclaration(const std::string& path) override
    {
        return invalid<SLibraryUnitInfo>("getObjectDeclaration " + path);
    }
    SSourceLocation getStopLocation() override { return invalid<SSourceLocation>("getStopLocation"); }
    bool createLibrary(const std::string& library) override { return refuse("createLibrary " + library); }
    bool deleteLibrary(const std::string& library) override { return refuse("deleteLibrary " + library); }
    bool removeLibrary(const std::string& library) override { return refuse("removeLibrary " + library); }
    bool mapLibrary(const std::string& library, const std::string& directory) override
    {
        return refuse("mapLibrary " + library + " " + directory);
    }
    bool setCurrentLibrary(const std::string& library) override { return refuse("setCurrentLibrary " + library); }
    std::string getCurrentLibrary() override { return empty("getCurrentLibrary"); }
    // No listing at all, not an empty one.
    boost::shared_ptr<std::vector<SMapping> > getLibraryMappings() override
    {
        return invalid<boost::shared_ptr<std::vector<SMapping> > >("getLibraryMappings");
    }
    // 0: not compiled.
    int compileFile(const boost::shared_ptr<IHdlFile>& file) override
    {
        // A null file is logged as compileFile (none) instead of being dereferenced.
        note("compileFile " + (file ? file->getPath().string() : std::string("(none)")));
        return 0;
    }
    bool traceAllSignals() override { return refuse("traceAllSignals"); }
    // The result is a reference, so it has to name a set that outlives the call. That is why the
    // member m_noFiles is returned here rather than the temporary that invalid() would give.
    const std::set<std::string>& traceSignals(const std::vector<std::string>& names,
                                              const std::string& fileBase) override
    {
        // The names follow the file base in the order given: base dump with top:clk and top:rst is
        // logged as traceSignals dump top:clk top:rst.
        std::string call = "traceSignals " + fileBase;
        for (const std::string& name : names)
            call += " " + name;
        note(call);
        return m_noFiles;
    }
    bool isTracing() override { return refuse("isTracing"); }
    bool checkVersion() override { return refuse("checkVersion"); }
    std::string getPathSeparator() override { return empty("getPathSeparator"); }
    bool instanceExists(const std::string& path) override { return refuse("instanceExists " + path); }
    std::string getTopInstanceName() override { return empty("getTopInstanceName"); }
    void setMessagePumpSuspended(bool suspended) override
    {
        // There is no result to give, so the log is the one place where the requested state shows.
        note(suspended ? "setMessagePumpSuspended true" : "setMessagePumpSuspended false");
    }

    // Logs one call unless its operation is quiet.
    void note(const std::string& call)
    {
        // For runFor 10 ns the name looked up is runFor. A call without a blank, such as run, is
        // looked up whole, because substr takes the full text when find gives npos; quieting run
        // therefore leaves runFor logged. A quiet call ends here, so onCall is not told of it
        // either.
        if (quiet.count(call.substr(0, call.find(' '))) != 0)
            return;
        // The call is stored before onCall runs, so the callback finds it at the end of calls and
        // count() includes it. onCall may be unset, and calling an empty std::function would
        // throw, hence the test.
        calls.push_back(call);
        if (onCall)
            onCall(call);
    }

protected:
    // The call is noted before the answer is given, so onCall has finished by the time the caller
    // sees false. The callback can change the test's state but not this answer.
    bool refuse(const std::string& call)
    {
        note(call);
        return false;
    }
    std::string empty(const std::string& call)
    {
        note(call);
        return std::string();
    }
    // T has to be named at the call, since it does not appear in the parameters, and it must be
    // default constructible. T() gives an empty list for a vector and a null pointer for
    // boost::shared_ptr, so callers of getLibraryMappings get no list to read.
    template <typename T>
    T invalid(const std::string& call)
    {
        note(call);
        return T();
    }

private:
    std::set<std::string> m_noFiles; // stays empty
};

} // namespace support
} // namespace NHdl
