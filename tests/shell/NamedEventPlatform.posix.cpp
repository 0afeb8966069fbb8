/*
 * Supplies the named-event tests with POSIX expectations.
 */
#include "NamedEventPlatform.h"

#include <unistd.h>

namespace NHdl {
namespace test {

// Positional: ownerTakesTheName, namesCanBeRemoved, badNames; reordering the fields would swap
// meanings.
SNamedEventRules namedEventRules() { return {true, true, {"", "a/b"}}; }

long namedEventProcessId() { return static_cast<long>(::getpid()); }

} // namespace test
} // namespace NHdl
