#pragma once
// The root's accessor as a test wires it: each getter hands out whatever
// the test put there, null by default, and the back end and project
// look-ups are counted (the root answers both afresh on every call).

#include "Recorders.h"

#include "records/IAccessor.h"

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

namespace NHdl {
namespace support {

// Output and Log name what the test reads back from output and log.
template <class Output = ITrelOutput, class Log = ITrelLog>
class TFakeAccessor : public IAccessor {
public:
    IEventsManagerInternal* events = nullptr;
    ICallStackManagerInternal* callStack = nullptr;
    ILibrariesManagerInternal* libraries = nullptr;
    IWaveformsManagerInternal* waveforms = nullptr;
    ISimulatorProcess* process = nullptr;
    IBreakpointsManagerInternal* breakpoints = nullptr;
    ICompilationManagerInternal* compilation = nullptr;
    IWatchManagerInternal* watches = nullptr;
    boost::shared_ptr<Output> output;
    boost::shared_ptr<Log> log;
    IHdlProject* project = nullptr;
    int processQueries = 0;
    int projectQueries = 0;

    IEventsManagerInternal* getEventsInternal() override { return events; }
    ICallStackManagerInternal* getCallStackInternal() override { return callStack; }
    ILibrariesManagerInternal* getLibrariesInternal() override { return libraries; }
    IWaveformsManagerInternal* getWaveformsInternal() override { return waveforms; }
    ISimulatorProcess* getSimulatorProcess() override
    {
        ++processQueries;
        return process;
    }
    IBreakpointsManagerInternal* getBreakpointsInternal() override { return breakpoints; }
    ICompilationManagerInternal* getCompilationInternal() override { return compilation; }
    IWatchManagerInternal* getWatchInternal() override { return watches; }
    boost::shared_ptr<ITrelOutput> getOutput() override { return output; }
    boost::shared_ptr<ITrelLog> getLog() override { return log; }
    IHdlProject* getProject() override
    {
        ++projectQueries;
        return project;
    }
};

using CFakeAccessor = TFakeAccessor<>;

// What a back end needs on its own: an output and a log that record, no
// managers, no project.
template <class Output = CRecordingOutput, class Log = CRecordingLog>
class TRecordingAccessor : public TFakeAccessor<Output, Log> {
public:
    TRecordingAccessor()
    {
        this->output = boost::make_shared<Output>();
        this->log = boost::make_shared<Log>();
    }
};

using CRecordingAccessor = TRecordingAccessor<>;

} // namespace support
} // namespace NHdl
