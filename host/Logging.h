#pragma once
// The host's logging service: named output-window facilities. The stand-in
// keeps every message in memory, readable by tests, and passes each one to
// an optional sink as it arrives.

#include <functional>
#include <string>
#include <vector>

namespace kvr {
namespace Logging {

void CustomMsg(const std::string& message, const std::string& facility);
void ClearFacility(const std::string& facility, bool flag);

// Stand-in extras, not used by the plug-in.
std::vector<std::string> messages(const std::string& facility);
// Counts every ClearFacility call on the facility, for tests.
int clearCount(const std::string& facility);
void resetAll();
typedef std::function<void(const std::string& facility, const std::string& message)> Sink;
void setSink(Sink sink);

} // namespace Logging
} // namespace kvr
