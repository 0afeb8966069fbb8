#pragma once

#include "managers/IBreakpoint.h"
#include "process/SimulatorRecords.h"

#include <boost/shared_ptr.hpp>

#include <list>

namespace NHdl {

class IBreakpointsManager {
public:
    virtual std::list<boost::shared_ptr<IBreakpoint> > getBreakpoints() = 0; // 0
    virtual void reserved1(void* unused) = 0;                                // 1: no effect
    virtual void reserved2(void* unused) = 0;                                // 2: no effect
    virtual void toggleBreakpoint(const SFileLine& place) = 0;               // 3
    virtual void toggleBreakpointEnabled(const SFileLine& place) = 0;        // 4
protected:
    ~IBreakpointsManager() {}
};

class IBreakpointsManagerInternal {
public:
    virtual void applyBreakpoints() = 0;  // 0: a simulation has just started
    virtual void resetBreakpoints() = 0;  // 1: the simulation has just stopped
    virtual void loadBreakpoints() = 0;   // 2: the host project changed
protected:
    ~IBreakpointsManagerInternal() {}
};

} // namespace NHdl
