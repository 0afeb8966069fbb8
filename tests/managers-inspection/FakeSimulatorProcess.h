/*
 * Stands in for a simulator back end: a test fills the answer tables, the managers query them, and
 * the test then reads back what was asked. Look-ups by scope, path or name note the key first and
 * search afterwards, so a query without an answer is recorded too. Apart from name resolution, a
 * key that is not in its table yields a default-constructed result.
 */
#pragma once
// A back end that answers from tables the test fills and records what it was
// asked. Operations the inspection managers never use keep the shared
// double's failure values.

#include "tests/support/FakeSimulatorProcess.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace NHdl {
namespace test {

class CFakeSimulatorProcess : public support::CFakeSimulatorProcess {
public:
    // Answers.
    std::string separator = ":";
    std::map<std::string, std::vector<std::string> > childScopes;
    std::map<std::string, SLibraryUnitInfo> declarations;
    std::map<std::string, SObjectValue> values;
    std::map<std::string, SObjectType> types;
    // Kept apart from values because a miss is answered differently: the caller gets the name back
    // instead of an empty result.
    std::map<std::string, SObjectValue> resolved;
    std::vector<SObject> currentScopeObjects;
    std::map<std::string, std::vector<SObject> > scopeObjects;
    std::vector<SBoolStrIntStr> callStack;
    SSourceLocation currentLocation;
    std::set<std::string> traceFiles;
    bool simulationLoaded = false;
    bool tracing = false;

    // What was asked, in order.
    std::vector<std::string> childScopeQueries;
    std::vector<std::string> declarationQueries;
    std::vector<std::string> valueQueries;
    std::vector<std::string> typeQueries;
    std::vector<std::string> resolveQueries;
    std::vector<std::string> scopeObjectQueries;
    // Grows in step with tracedFileBases, one entry in each per traceSignals call, so the same
    // index in both describes the same call.
    std::vector<std::vector<std::string> > tracedNames;
    std::vector<std::string> tracedFileBases;
    // These queries carry no argument worth recording, so a plain count is enough to tell one call
    // from several.
    int currentScopeObjectCalls = 0;
    int callStackCalls = 0;

    bool isSimulationLoaded() override { return simulationLoaded; }
    SSourceLocation getCurrentLocation() override { return currentLocation; }
    std::vector<SBoolStrIntStr> getCallStack() override
    {
        ++callStackCalls;
        return callStack;
    }
    std::vector<SObject> getCurrentScopeObjects() override
    {
        ++currentScopeObjectCalls;
        return currentScopeObjects;
    }
    std::vector<SObject> getScopeObjects(const std::string& scope) override
    {
        scopeObjectQueries.push_back(scope);
        return lookup(scopeObjects, scope);
    }
    std::vector<std::string> getChildScopes(const std::string& scope) override
    {
        childScopeQueries.push_back(scope);
        return lookup(childScopes, scope);
    }
    SObjectValue getObjectValue(std::string path) override
    {
        valueQueries.push_back(path);
        return lookup(values, path);
    }
    SObjectValue resolveObjectName(const std::string& name) override
    {
        resolveQueries.push_back(name);
        std::map<std::string, SObjectValue>::const_iterator it = resolved.find(name);
        if (it != resolved.end())
            return it->second;
        // As back end A: never resolved, the name comes back unchanged.
        SObjectValue unchanged;
        // With no entry for "clk" the result is a default SObjectValue whose text is "clk"; its
        // other fields keep their defaults.
        unchanged.text = name;
        return unchanged;
    }
    SObjectType getObjectType(std::string path) override
    {
        typeQueries.push_back(path);
        return lookup(types, path);
    }
    SLibraryUnitInfo getObjectDeclaration(const std::string& path) override
    {
        declarationQueries.push_back(path);
        return lookup(declarations, path);
    }
    const std::set<std::string>& traceSignals(const std::vector<std::string>& names,
                                              const std::string& fileBase) override
    {
        tracedNames.push_back(names);
        tracedFileBases.push_back(fileBase);
        // Hands out a reference to the member, not a copy, so it lives as long as this fake and
        // shows later changes to traceFiles.
        return traceFiles;
    }
    bool isTracing() override { return tracing; }
    std::string getPathSeparator() override { return separator; }

private:
    template <typename M>
    static typename M::mapped_type lookup(const M& table, const std::string& key)
    {
        // Uses find because operator[] would insert the missing key and cannot be called on a
        // const map. The result is returned by value, so a caller may keep it while the test
        // refills the table.
        typename M::const_iterator it = table.find(key);
        return it == table.end() ? typename M::mapped_type() : it->second;
    }
};

} // namespace test
} // namespace NHdl
