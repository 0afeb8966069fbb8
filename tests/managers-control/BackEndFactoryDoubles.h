#pragma once
// The two back-end factories, replaced at link time in the simulator process
// manager's test program: each call makes a scripted fake and is recorded.

#include "FakeSimulatorProcess.h"

#include "process/SimulatorSettings.h"

#include <boost/weak_ptr.hpp>

#include <string>
#include <vector>

namespace NHdl {

class IAccessor;

namespace test {

struct SFactoryCall {
    std::string backEnd;  // "corvane" or "shell"
    IAccessor* accessor;
    SSimulatorSettings settings;
    CFakeSimulatorProcess* made;
    boost::weak_ptr<ISimulatorProcess> held;
};

struct SFactoryScript {
    std::vector<SFactoryCall> calls;
    // When set, the factories make nothing.
    bool fail = false;
    // Run with each new fake before it is handed out.
    std::function<void(CFakeSimulatorProcess&)> prepare;
};

SFactoryScript& factoryScript();

} // namespace test
} // namespace NHdl
