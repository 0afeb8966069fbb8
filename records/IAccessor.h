#pragma once
// The root's internal interface, handed to every manager. A manager asks it
// at the moment of use; nothing keeps a sibling.

#include <boost/shared_ptr.hpp>

namespace NHdl {

class IEventsManagerInternal;
class ICallStackManagerInternal;
class ILibrariesManagerInternal;
class IWaveformsManagerInternal;
class ISimulatorProcess;
class IBreakpointsManagerInternal;
class ICompilationManagerInternal;
class IWatchManagerInternal;
class ITrelOutput;
class ITrelLog;
class IHdlProject;

class IAccessor {
public:
    virtual IEventsManagerInternal* getEventsInternal() = 0;            // 0
    virtual ICallStackManagerInternal* getCallStackInternal() = 0;      // 1
    virtual ILibrariesManagerInternal* getLibrariesInternal() = 0;      // 2
    virtual IWaveformsManagerInternal* getWaveformsInternal() = 0;      // 3
    // The current back end, made on first demand; may be null.
    virtual ISimulatorProcess* getSimulatorProcess() = 0;               // 4
    virtual IBreakpointsManagerInternal* getBreakpointsInternal() = 0;  // 5
    virtual ICompilationManagerInternal* getCompilationInternal() = 0;  // 6
    virtual IWatchManagerInternal* getWatchInternal() = 0;              // 7
    virtual boost::shared_ptr<ITrelOutput> getOutput() = 0;             // 8
    virtual boost::shared_ptr<ITrelLog> getLog() = 0;                   // 9
    // Looked up by name on every call; null when no project is registered.
    virtual IHdlProject* getProject() = 0;                              // 10
protected:
    ~IAccessor() {}
};

} // namespace NHdl
