#pragma once
// What the break event's platform object does with its name, for the
// named-event tests.

#include <string>
#include <vector>

namespace NHdl {
namespace test {

struct SNamedEventRules {
    // The owner's close takes the name away even while others hold the
    // event (a POSIX semaphore is unlinked); else the name lives as long
    // as any handle (a Win32 event).
    bool ownerTakesTheName;
    // The name outlives its handles and can be removed apart from them.
    bool namesCanBeRemoved;
    // Names the platform refuses besides "" and "a/b".
    std::vector<std::string> badNames;
};

SNamedEventRules namedEventRules();
long namedEventProcessId();

} // namespace test
} // namespace NHdl
