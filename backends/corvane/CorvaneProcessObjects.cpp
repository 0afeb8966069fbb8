// Back end A: the objects of a scope, the hierarchy below it, values,
// descriptions and the call stack. Nothing here starts the program.

#include "backends/corvane/CorvaneProcess.h"

#include "backends/corvane/CorvaneCommandText.h"
#include "backends/corvane/CorvaneParsers.h"
#include "host/TrelUtils.h"

namespace NHdl {

std::vector<SObject> CCorvaneProcess::getCurrentScopeObjects()
{
    std::string reply;
    if (!query("Show", reply))
        return std::vector<SObject>();
    const std::vector<SObject> objects = corvane::parseObjectList(reply);
    if (!objects.empty())
        return objects;
    // A scope of its own without objects (a subprogram, say): the enclosing
    // one has what the user wants to see.
    if (!query("Show ..", reply))
        return std::vector<SObject>();
    return corvane::parseObjectList(reply);
}

std::vector<SObject> CCorvaneProcess::getScopeObjects(const std::string& scope)
{
    // An empty list would stand for an unknown scope too: the program's
    // reason is written.
    const corvane::CConsoleCommand command = corvane::CConsoleCommand("Show ").braced(scope, " ");
    std::string reply;
    if (!composed(command) || !queryAccepted(command.text(), reply))
        return std::vector<SObject>();
    return prependObjectsWithHierarchy(scope, corvane::parseObjectList(reply), getPathSeparator());
}

std::vector<std::string> CCorvaneProcess::getChildScopes(const std::string& scope)
{
    const corvane::CConsoleCommand pattern = scope.empty()
        ? corvane::CConsoleCommand("{*}")
        : corvane::CConsoleCommand("").braced(scope, m_pathSeparator + "*");
    std::string reply;
    if (!composed(pattern) || !queryAccepted("find instances " + pattern.text(), reply))
        return std::vector<std::string>();
    std::vector<std::string> scopes = corvane::parseInstanceList(reply);
    // A refusal of the blocks (its reason is written) leaves the instances
    // found: the scope has them whatever became of its blocks.
    if (!queryAccepted("find blocks " + pattern.text(), reply))
        return scopes;
    const std::vector<std::string> blocks = corvane::parseInstanceList(reply);
    scopes.insert(scopes.end(), blocks.begin(), blocks.end());
    return scopes;
}

// Pumping stays off afterwards; whoever wants it back turns it on.
bool CCorvaneProcess::instanceExists(const std::string& path)
{
    m_transport.child().setMessagePumpSuspended(true);
    const corvane::CConsoleCommand command = corvane::CConsoleCommand("find instances ").braced(path, " ");
    std::string reply;
    if (!composed(command) || !query(command.text(), reply))
        return false;
    return !corvane::parseInstanceList(reply).empty();
}

SObjectValue CCorvaneProcess::getObjectValue(std::string path)
{
    const corvane::CConsoleCommand command = corvane::CConsoleCommand("examine ").braced(path, " ");
    std::string reply;
    if (!composed(command) || !query(command.text(), reply))
        return SObjectValue();
    return corvane::parseValue(reply);
}

SObjectValue CCorvaneProcess::resolveObjectName(const std::string& name)
{
    SObjectValue unresolved;
    unresolved.text = name;
    return unresolved;
}

SObjectType CCorvaneProcess::getObjectType(std::string path)
{
    const corvane::CConsoleCommand command = corvane::CConsoleCommand("describe ").braced(path, " ");
    std::string reply;
    if (!composed(command) || !query(command.text(), reply))
        return SObjectType();
    return corvane::parseDescription(reply);
}

SLibraryUnitInfo CCorvaneProcess::getObjectDeclaration(const std::string&) { return SLibraryUnitInfo(); }

std::vector<SBoolStrIntStr> CCorvaneProcess::getCallStack()
{
    std::string reply;
    if (!query("tb", reply))
        return std::vector<SBoolStrIntStr>();
    return corvane::parseCallStack(reply);
}

} // namespace NHdl
