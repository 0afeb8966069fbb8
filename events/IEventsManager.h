#pragma once

#include "events/EventListeners.h"
#include "events/IEvent.h"
#include "process/SimulatorRecords.h"

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <string>

namespace NHdl {

// For the host. Each register operation adds the listener (false) or
// removes it (true).
class IEventsManager {
public:
    virtual ~IEventsManager() {}                                                                   // 0
    virtual void processEvents() = 0;                                                              // 1
    virtual void registerSimulatorChanged(IEventSimulatorChanged* l, bool remove) = 0;             // 2
    virtual void registerCurrectLineChanged(IEventCurrectLineChanged* l, bool remove) = 0;         // 3
    virtual void registerCurrentLineHidden(IEventCurrentLineHidden* l, bool remove) = 0;           // 4
    virtual void registerFileLineFocus(IEventFileLineFocus* l, bool remove) = 0;                   // 5
    virtual void registerFileLineFocusWithErrorMark(IEventFileLineFocusWithErrorMark* l, bool remove) = 0; // 6
    virtual void registerBreakpointSet(IEventBreakpointSet* l, bool remove) = 0;                   // 7
    virtual void registerBreakpointDisabled(IEventBreakpointDisabled* l, bool remove) = 0;         // 8
    virtual void registerBreakpointErased(IEventBreakpointErased* l, bool remove) = 0;             // 9
    virtual void registerSimulationStarted(IEventSimulationStarted* l, bool remove) = 0;           // 10
    virtual void registerSimulationStopped(IEventSimulationStopped* l, bool remove) = 0;           // 11
    virtual void registerSimulationTimeChanged(IEventSimulationTimeChanged* l, bool remove) = 0;   // 12
    virtual void registerHdlItemsCollectorContentsChanged(IHdlItemsCollectorContentsChanged* l, bool remove) = 0; // 13
    virtual void registerFileCompiled(IEventFileCompiled* l, bool remove) = 0;                     // 14
    virtual void registerLibrariesChanged(IEventLibrariesChanged* l, bool remove) = 0;             // 15
    virtual void registerBeforeFileCompilation(IEventBeforeFileCompilation* l, bool remove) = 0;   // 16
    virtual void registerProjectChanged(IEventProjectChanged* l, bool remove) = 0;                 // 17
    virtual void registerCurrentTimeChanged(IEventCurrentTimeChanged* l, bool remove) = 0;         // 18
    virtual void registerAllSignalsTraced(IEventAllSignalsTraced* l, bool remove) = 0;             // 19
    virtual void registerDesignChanged(IEventDesignChanged* l, bool remove) = 0;                   // 20
    virtual void registerDesignAdded(IEventDesignAdded* l, bool remove) = 0;                       // 21
    virtual void registerDesignRemoved(IEventDesignRemoved* l, bool remove) = 0;                   // 22
    virtual void registerHdlSelectionChanged(IEventHdlSelectionChanged* l, bool remove) = 0;       // 23
    virtual void registerHdlPropertiesChanged(IEventHdlPropertiesChanged* l, bool remove) = 0;     // 24
    virtual void registerCreateHdlDesign(IEventCreateHdlDesign* l, bool remove) = 0;               // 25
    virtual void registerStructureSelectionChanged(IEventStructureSelectionChanged* l, bool remove) = 0; // 26
    virtual void registerDesignToplevelChanged(IEventDesignToplevelChanged* l, bool remove) = 0;   // 27
    virtual void registerHdlFileStateChanged(IEventHdlFileStateChanged* l, bool remove) = 0;       // 28
};

// For the managers. Raising only queues; processEvents delivers.
class IEventsManagerInternal {
public:
    virtual void postEvent(const boost::shared_ptr<IEvent>& event) = 0;                            // 0
    virtual void raiseSimulatorChanged() = 0;                                                      // 1
    virtual void raiseCurrectLineChanged(const SSourceLocation& location) = 0;                     // 2
    virtual void raiseCurrentLineHidden() = 0;                                                     // 3
    virtual void raiseFileLineFocus(const std::string& file, int line) = 0;                        // 4
    virtual void raiseFileLineFocusWithErrorMark(const std::string& file, int line) = 0;           // 5
    virtual void raiseBreakpointSet(const boost::shared_ptr<IBreakpoint>& breakpoint) = 0;         // 6
    virtual void raiseBreakpointDisabled(const boost::shared_ptr<IBreakpoint>& breakpoint) = 0;    // 7
    virtual void raiseBreakpointErased(const boost::shared_ptr<IBreakpoint>& breakpoint) = 0;      // 8
    virtual void raiseSimulationStarted() = 0;                                                     // 9
    virtual void raiseSimulationStopped() = 0;                                                     // 10
    virtual void raiseSimulationTimeChanged(const boost::shared_ptr<ISimulationTime>& time) = 0;   // 11
    virtual void raiseHdlItemsCollectorContentsChanged(const boost::shared_ptr<IHdlItemsCollector>& collector) = 0; // 12
    virtual void raiseFileCompiled(const boost::shared_ptr<IHdlFile>& file) = 0;                   // 13
    virtual void raiseLibrariesChanged() = 0;                                                      // 14
    virtual void raiseBeforeFileCompilation(const boost::shared_ptr<IHdlFile>& file) = 0;          // 15
    virtual void raiseProjectChanged() = 0;                                                        // 16
    virtual void raiseCurrentTimeChanged() = 0;                                                    // 17
    virtual void raiseAllSignalsTraced() = 0;                                                      // 18
    virtual void raiseDesignChanged(const boost::shared_ptr<IHdlDesign>& design) = 0;              // 19
    virtual void raiseDesignAdded(const boost::shared_ptr<IHdlDesign>& design) = 0;                // 20
    virtual void raiseDesignRemoved(const boost::shared_ptr<IHdlDesign>& design) = 0;              // 21
    virtual void raiseDesignToplevelChanged(const boost::shared_ptr<IHdlDesign>& design) = 0;      // 22
    virtual void raiseHdlSelectionChanged(const boost::shared_ptr<CHdlPropertiesProvider>& provider) = 0; // 23
    virtual void raiseHdlPropertiesChanged(const boost::weak_ptr<IHdlPropertiesSupport>& support) = 0;   // 24
    virtual void raiseCreateHdlDesign(void* data) = 0;                                             // 25
    virtual void raiseStructureSelectionChanged(const std::string& scope) = 0;                     // 26
    virtual void raiseHdlFileStateChanged(const boost::shared_ptr<IHdlFile>& file) = 0;            // 27
protected:
    ~IEventsManagerInternal() {}
};

} // namespace NHdl
