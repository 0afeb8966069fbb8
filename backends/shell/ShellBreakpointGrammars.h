#pragma once
// Reply grammars of setting and deleting breakpoints.

#include "process/SimulatorRecords.h"

#include <string>

namespace NHdl {

// The confirmation of "breakat <line> <file>"; the number, line and file
// are the ones the shell reports.
SBreakpointInfo parseShellBreakpointSet(const std::string& reply);

// Whether the reply to "delete <n>" confirms a removal.
bool parseShellBreakpointRemoved(const std::string& reply);

} // namespace NHdl
