#pragma once
// The system's own words for the error of the call that just failed
// (errno, or GetLastError on Windows), for messages that name the cause.

#include <string>

namespace NHdl {

std::string lastSystemErrorText();

} // namespace NHdl
