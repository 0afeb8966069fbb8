#pragma once
// Reply grammars of running, stepping and reporting where the shell's
// simulation stands. Pure functions: reply text in, record out.

#include "process/SimulatorRecords.h"

#include <string>
#include <vector>

namespace NHdl {

// The stop report of "run" / "run <time>"; invalid without a breakpoint hit.
SSourceLocation parseShellRunStop(const std::string& reply);

// The first frame of a "where" reply, with its scope; valid when it matched.
SBoolStrIntStr parseShellLocation(const std::string& reply);

// Every frame at the start of a "where" reply, in reply order; the frames
// are not marked valid.
std::vector<SBoolStrIntStr> parseShellCallStack(const std::string& reply);

// The "currenttime" reply; the cycle goes into delta.
SCurrentTime parseShellCurrentTime(const std::string& reply);

} // namespace NHdl
