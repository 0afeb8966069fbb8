// Back end B: child scopes, the objects of a scope, values, types and
// declarations, and the resolution of short names. Names use ":".

#include "backends/shell/ShellCommandText.h"
#include "backends/shell/ShellParsers.h"
#include "backends/shell/ShellProcess.h"
#include "host/TrelUtils.h"

namespace NHdl {

namespace {

// "top:u1:p1" becomes "top:u1"; a scope without ":" becomes empty.
std::string enclosingScope(const std::string& scope)
{
    // The result is always shorter than the argument, which is what ends the outward walks in
    // getCurrentScopeObjects and resolveObjectName. A scope whose only ":" is its first character
    // becomes empty too.
    const std::size_t cut = scope.rfind(':');
    return cut == std::string::npos ? std::string() : scope.substr(0, cut);
}

} // namespace

// True means only that "where" was sent. Whether the reply was recognised as a location is not
// passed on, so callers must cope with an empty scope after a true result.
bool CShellProcess::currentScope(std::string& scope)
{
    scope.clear();
    if (!sendCommand("where", false))
        return false;
    scope = shell::parseLocation(readReply(false)).scope;
    return true;
}

std::vector<std::string> CShellProcess::getChildScopes(const std::string& scope)
{
    std::string reply;
    // An empty scope goes out as the bare command with no argument, without passing through
    // bareWord.
    if (!queryTrimmed("showscopes " + (scope.empty() ? scope : shell::bareWord(scope)), reply))
        return std::vector<std::string>();
    const std::vector<std::string> scopes = shell::parseScopeList(reply);
    // "Noobject" is a scope without children; any other answer that lists
    // none ("unknown scope") refused the request.
    if (scopes.empty() && !reply.empty() && reply.compare(0, 8, "Noobject") != 0)
        writeRefusal(reply);
    return scopes;
}

std::vector<SObject> CShellProcess::getScopeObjects(const std::string& scope)
{
    // Unlike getChildScopes, an empty scope is answered here with an empty list and the shell is
    // not asked.
    if (scope.empty())
        return std::vector<SObject>();
    std::string reply;
    if (!queryTrimmed("showobjects " + shell::bareWord(scope), reply))
        return std::vector<SObject>();
    const std::vector<SObject> objects = shell::parseObjectList(reply);
    // An empty answer counts as a scope without objects and stays silent; text that yields no
    // object is shown as a refusal.
    if (objects.empty() && !reply.empty())
        writeRefusal(reply);
    return objects;
}

std::vector<SObject> CShellProcess::getCurrentScopeObjects()
{
    std::string scope;
    if (!currentScope(scope))
        return std::vector<SObject>();
    // Walks outward until a scope lists something: from "top:u1:p1" it asks for that, then
    // "top:u1", then "top". A scope that lists nothing, or whose command could not be sent, is
    // passed over without a message.
    while (!scope.empty()) {
        if (sendCommand("showobjects " + shell::bareWord(scope), false)) {
            const std::vector<SObject> objects = shell::parseObjectList(readReply(false));
            if (!objects.empty())
                return objects;
        }
        scope = enclosingScope(scope);
    }
    return std::vector<SObject>();
}

SObjectValue CShellProcess::getObjectValue(std::string path)
{
    std::string reply;
    if (!queryTrimmed("value " + shell::bareWord(path), reply))
        return SObjectValue();
    return shell::parseValue(reply);
}

SObjectValue CShellProcess::resolveObjectName(const std::string& name)
{
    SObjectValue result;
    result.text = name;
    result.valid = true;
    // An empty name or one starting with ":" is handed back unchanged as valid. The same happens
    // below when "where" cannot be sent, so valid does not prove that the shell knows the object.
    if (name.empty() || name[0] == ':')
        return result;
    std::string scope;
    if (!currentScope(scope))
        return result;
    // From here only a match makes the result valid; without one, text still holds the name as it
    // was given.
    result.valid = false;
    while (!scope.empty()) {
        if (sendCommand("showobjects " + shell::bareWord(scope), false)) {
            for (const SObject& object : shell::parseObjectList(readReply(false))) {
                // The innermost scope is asked first and the first match in reply order wins, so
                // an object in "top:u1" hides one of the same short name in "top".
                if (endsWithNoCase(object.name, name, ":")) {
                    result.valid = true;
                    result.text = object.name;
                    return result;
                }
            }
        }
        scope = enclosingScope(scope);
    }
    return result;
}

SObjectType CShellProcess::getObjectType(std::string path)
{
    if (!sendCommand("showtype " + shell::bareWord(path), false))
        return SObjectType();
    return shell::parseObjectType(readReply(false));
}

SLibraryUnitInfo CShellProcess::getObjectDeclaration(const std::string& path)
{
    // A command that could not be sent is parsed as an empty reply, so both cases give the caller
    // the same record.
    const std::string reply = sendCommand("showdeclaration " + shell::bareWord(path), false) ? readReply(false) : std::string();
    return shell::parseObjectDeclaration(reply);
}

} // namespace NHdl
