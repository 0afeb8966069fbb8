#pragma once
/// @file
/// IBreakpoint: one source-line breakpoint.

#include "records/SimulatorRecords.h"

#include <string>

namespace NHdl {

/// One source-line breakpoint of the breakpoints manager's list, as the
/// host sees it and the breakpoint events carry it. The manager changes it
/// in place; a pointer the host keeps shows the latest state, also after
/// the breakpoint left the list. Threads: the host's main thread only.
class IBreakpoint {
public:
    /// The source line, counted from 1.
    virtual int getLine() = 0;
    /// The source file: as the host gave it, or as the simulator named it
    /// when the breakpoint was set during a simulation.
    virtual std::string getFile() = 0;
    /// Whether the breakpoint is to stop the simulation.
    virtual bool isEnabled() = 0;
protected:
    /// Owned by shared pointers; never deleted through this interface.
    ~IBreakpoint() {}
};

/// @cond TREL_INTERNAL
/// Inside the plug-in: what the breakpoints manager changes.
class IBreakpointInternal {
public:
    virtual void setLine(int line) = 0;
    virtual void setFile(const std::string& file) = 0;
    virtual void setEnabled(bool enabled) = 0;
    // The simulator's number for it; -1 while it is not set there.
    virtual int getNumber() = 0;
    virtual void setNumber(int number) = 0;
    // line, file and the enabled flag the breakpoint was created with.
    virtual SFileLine getFileLine() = 0;
protected:
    ~IBreakpointInternal() {}
};
/// @endcond

} // namespace NHdl
