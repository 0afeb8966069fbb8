#pragma once
// One host session: a fresh workspace, a host project of simulator kind 0
// registered as "IHdlProject" (the stand-in simulator, the workspace as
// working directory), the root fetched as "ITrel" from the interface
// manager, and the host's listeners. The root lives as long as the test
// program, so each session points it at its own project first, as a host
// does on opening one: new simulator settings, then the project change.

#include "CorvaneWorkspace.h"
#include "HostListeners.h"

#include "plugin/ITrel.h"
#include "plugin/ITrelFactory.h"
#include "records/SimulatorRecords.h"
#include "process/SimulatorSettings.h"
#include "apps/common/HostProject.h"

#include <boost/shared_ptr.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace NHdl {
namespace test {

class CorvaneThroughTrel : public ::testing::Test {
protected:
    CorvaneThroughTrel();
    ~CorvaneThroughTrel() override;

    // Kind 0, the stand-in simulator, the given working directory.
    static SSimulatorSettings settingsFor(const std::string& workingDirectory);

    // The library "work" made and the four good example sources compiled
    // into it, in their order. Fails the test when one does not compile.
    void compileExamples();
    // Compiled and loaded: the design of top in work, started.
    void startTop();
    boost::shared_ptr<CHostDesign> topDesign() const;

    // The example source `name` (its copy) at the line holding `statement`.
    SFileLine place(const std::string& name, const std::string& statement, bool enabled = true) const;

    // Delivers what is queued and returns what the listeners heard since
    // the last call.
    std::vector<std::string> deliver();

public:
    // The lines of the host's "HDL Simulation" facility.
    static std::vector<std::string> simulationOutput();
    // Those of them that begin with "Simulation ".
    static std::vector<std::string> statusLines();

protected:

    // The text of the newest command log of the workspace.
    std::string commandLog() const;

    CCorvaneWorkspace workspace;
    CRegisteredHostProject host;
    boost::shared_ptr<ITrelFactory> factory;
    ITrel* trel = nullptr;
    std::unique_ptr<CHostListeners> listeners;
};

// One breakpoint record as text, "<file>:<line> on|off", for comparing
// stores and lists in one go.
std::string recordText(const SFileLine& record);
std::vector<std::string> storedBreakpoints(CHostProject& project);

} // namespace test
} // namespace NHdl
