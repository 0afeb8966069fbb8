#pragma once
// Reply grammars of the shell's libraries and design units.

#include "plugin/Records.h"
#include "process/SimulatorRecords.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace NHdl {

// The mapping and warning lines at the start of a "showlibraries" reply,
// as the shell printed them (the "WORK" alias line still among them).
std::vector<SMapping> parseShellMappingLines(const std::string& reply);

// Marks the standard libraries and the one the last "WORK" alias names,
// and drops that alias entry.
void resolveShellWorkAlias(std::vector<SMapping>& mappings);

// parseShellMappingLines, then resolveShellWorkAlias.
boost::shared_ptr<std::vector<SMapping> > parseShellLibraryMappings(const std::string& reply);

// The unit lines at the start of a "yast" reply.
std::vector<SLibraryUnit> parseShellLibraryUnits(const std::string& reply);

// The "unitinfo" reply: file and line; unit and secondaryUnit are copied
// from the arguments.
SLibraryUnitInfo parseShellUnitInfo(const std::string& reply, const std::string& unit,
                                    const std::string& secondaryUnit);

} // namespace NHdl
