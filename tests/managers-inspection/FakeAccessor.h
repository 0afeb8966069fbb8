#pragma once
// The root's accessor as a test wires it: each piece is whatever the test
// put there, null by default.

#include "plugin/IAccessor.h"

#include <boost/shared_ptr.hpp>

namespace NHdl {
namespace test {

class CFakeAccessor : public IAccessor {
public:
    IEventsManagerInternal* events = nullptr;
    IWaveformsManagerInternal* waveforms = nullptr;
    ISimulatorProcess* process = nullptr;
    IBreakpointsManagerInternal* breakpoints = nullptr;
    IWatchManagerInternal* watches = nullptr;
    boost::shared_ptr<ITrelLog> log;
    IHdlProject* project = nullptr;

    IEventsManagerInternal* getEventsInternal() override { return events; }
    ICallStackManagerInternal* getCallStackInternal() override { return nullptr; }
    ILibrariesManagerInternal* getLibrariesInternal() override { return nullptr; }
    IWaveformsManagerInternal* getWaveformsInternal() override { return waveforms; }
    ISimulatorProcess* getSimulatorProcess() override { return process; }
    IBreakpointsManagerInternal* getBreakpointsInternal() override { return breakpoints; }
    ICompilationManagerInternal* getCompilationInternal() override { return nullptr; }
    IWatchManagerInternal* getWatchInternal() override { return watches; }
    boost::shared_ptr<ITrelOutput> getOutput() override { return boost::shared_ptr<ITrelOutput>(); }
    boost::shared_ptr<ITrelLog> getLog() override { return log; }
    IHdlProject* getProject() override { return project; }
};

} // namespace test
} // namespace NHdl
