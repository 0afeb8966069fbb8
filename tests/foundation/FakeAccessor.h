/*
 * A test sets the public fields, and the getters return them as they stand at the moment of the
 * call, so a field may change between calls. Managers that have no field here come back as null.
 * Asking for the simulator process or the project also raises a counter.
 */
#pragma once
// An accessor that hands out whatever the test put into it.

#include "plugin/IAccessor.h"

#include <boost/shared_ptr.hpp>

namespace foundation {

class CFakeAccessor : public NHdl::IAccessor {
public:
    // These raw pointers are not owned: nothing here deletes them, so the test keeps their targets
    // alive.
    NHdl::IEventsManagerInternal* events = nullptr;
    NHdl::ISimulatorProcess* process = nullptr;
    NHdl::IHdlProject* project = nullptr;
    boost::shared_ptr<NHdl::ITrelOutput> output;
    boost::shared_ptr<NHdl::ITrelLog> log;
    // Counts calls, including those that return null.
    int processQueries = 0;
    int projectQueries = 0;

    NHdl::IEventsManagerInternal* getEventsInternal() override { return events; }
    NHdl::ICallStackManagerInternal* getCallStackInternal() override { return nullptr; }
    NHdl::ILibrariesManagerInternal* getLibrariesInternal() override { return nullptr; }
    NHdl::IWaveformsManagerInternal* getWaveformsInternal() override { return nullptr; }
    NHdl::ISimulatorProcess* getSimulatorProcess() override
    {
        ++processQueries;
        return process;
    }
    NHdl::IBreakpointsManagerInternal* getBreakpointsInternal() override { return nullptr; }
    NHdl::ICompilationManagerInternal* getCompilationInternal() override { return nullptr; }
    NHdl::IWatchManagerInternal* getWatchInternal() override { return nullptr; }
    boost::shared_ptr<NHdl::ITrelOutput> getOutput() override { return output; }
    boost::shared_ptr<NHdl::ITrelLog> getLog() override { return log; }
    NHdl::IHdlProject* getProject() override
    {
        ++projectQueries;
        return project;
    }
};

} // namespace foundation
