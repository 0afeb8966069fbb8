#pragma once
// The time of "run for a time" as both simulators take it. It goes into
// the command line as it is, so it must be a time and nothing more.

#include <string>

namespace NHdl {

// Digits, optionally a full stop and more digits, then optionally blanks
// and a unit: fs, ps, ns, us, ms or sec, in any case ("20 ns", "1.5us",
// "100").
bool isRunTimeText(const std::string& text);

// The error line for a time text that is refused.
std::string runTimeRefusal(const std::string& text);

} // namespace NHdl
