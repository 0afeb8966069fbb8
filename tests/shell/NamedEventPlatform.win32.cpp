#include "NamedEventPlatform.h"

#include <windows.h>

namespace NHdl {
namespace test {

// A backslash would select a kernel namespace.
SNamedEventRules namedEventRules() { return {false, false, {"", "a/b", "Global\\x"}}; }

long namedEventProcessId() { return static_cast<long>(::GetCurrentProcessId()); }

} // namespace test
} // namespace NHdl
