#pragma once
// The user's source breakpoints: kept in the host project, set in the
// simulator while a simulation is loaded, every change announced by an
// event.

#include "managers/IBreakpointsManager.h"

#include <boost/shared_ptr.hpp>

#include <list>

namespace NHdl {

class IAccessor;
class IEventsManagerInternal;
class ISimulatorProcess;

class CBreakpointsManager : public IBreakpointsManager, public IBreakpointsManagerInternal {
public:
    typedef std::list<boost::shared_ptr<IBreakpoint> > BreakpointList;

    explicit CBreakpointsManager(IAccessor* accessor);

    BreakpointList getBreakpoints() override;
    void reserved1(void* unused) override;
    void reserved2(void* unused) override;
    void toggleBreakpoint(const SFileLine& place) override;
    void toggleBreakpointEnabled(const SFileLine& place) override;
    virtual ~CBreakpointsManager();

    void applyBreakpoints() override;
    void resetBreakpoints() override;
    void loadBreakpoints() override;

private:
    BreakpointList findBreakpoints(const SFileLine& place);
    void eraseBreakpoints(const BreakpointList& found);
    void enableBreakpoints(const BreakpointList& found);
    void disableBreakpoints(const BreakpointList& found);
    void storeBreakpoints();

    // The back end and its answers, asked afresh at each use; without a back
    // end there is no loaded simulation and every request is refused.
    bool isSimulationLoaded();
    SBreakpointInfo setInSimulator(const SFileLine& place);
    bool deleteInSimulator(int number);

    void raiseSet(const boost::shared_ptr<IBreakpoint>& breakpoint);
    void raiseDisabled(const boost::shared_ptr<IBreakpoint>& breakpoint);
    void raiseErased(const boost::shared_ptr<IBreakpoint>& breakpoint);

    IAccessor* m_accessor;
    BreakpointList m_breakpoints;
};

} // namespace NHdl
