#pragma once
// Reply grammars of scopes, objects, values, types and declarations.

#include "plugin/Records.h"
#include "process/SimulatorRecords.h"

#include <string>
#include <vector>

namespace NHdl {

// The names of a "showscopes" reply; empty unless the whole reply is a
// list of names, and empty when the shell answers "Noobject" or "unknown".
std::vector<std::string> parseShellScopeList(const std::string& reply);

// The object lines at the start of a "showobjects" reply, in reply order.
std::vector<SObject> parseShellObjectList(const std::string& reply);

// The "value" reply; valid when a value text is left.
SObjectValue parseShellValue(const std::string& reply);

// The "showtype" reply: kind word and type text.
SObjectType parseShellObjectType(const std::string& reply);

// The "showdeclaration" reply; unit and secondaryUnit stay empty.
SLibraryUnitInfo parseShellObjectDeclaration(const std::string& reply);

} // namespace NHdl
