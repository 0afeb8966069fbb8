#pragma once
/// @file
/// IEventsManager: the host's listeners and the delivery of queued events.

#include "events/EventListeners.h"
#include "events/IEvent.h"
#include "records/SimulatorRecords.h"

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <string>

namespace NHdl {

/// Where the host registers its listeners, one listener interface per kind
/// of event (see EventListeners.h), and has the queued events delivered.
/// The plug-in never calls a listener while it works: every event is
/// queued, and processEvents() delivers the queue in the order the events
/// were raised.
///
/// Each register operation adds the listener @p l (@p remove false) or
/// removes it (@p remove true). A listener added twice is called twice;
/// removing it once removes both. The manager never owns a listener: the
/// host removes one before it goes. Adding or removing during a delivery
/// is safe: a listener added is called for the event being delivered, one
/// removed is not.
///
/// Threads: the host's main thread only.
class IEventsManager {
public:
    /// Owned by the root; queued events are dropped undelivered with it.
    virtual ~IEventsManager() {}
    /// Delivers the queued events, in order, with events raised by the
    /// listeners meanwhile delivered after them in the same call. Does
    /// nothing while the simulator is busy with a command (the host may be
    /// inside one of the plug-in's waits): the events then stay queued for
    /// a later call. An exception a listener throws passes out; the events
    /// after the one being delivered stay queued.
    virtual void processEvents() = 0;
    /// Adds or removes a listener of IEventSimulatorChanged.
    virtual void registerSimulatorChanged(IEventSimulatorChanged* l, bool remove) = 0;
    /// Adds or removes a listener of IEventCurrectLineChanged.
    virtual void registerCurrectLineChanged(IEventCurrectLineChanged* l, bool remove) = 0;
    /// Adds or removes a listener of IEventCurrentLineHidden.
    virtual void registerCurrentLineHidden(IEventCurrentLineHidden* l, bool remove) = 0;
    /// Adds or removes a listener of IEventFileLineFocus.
    virtual void registerFileLineFocus(IEventFileLineFocus* l, bool remove) = 0;
    /// Adds or removes a listener of IEventFileLineFocusWithErrorMark.
    virtual void registerFileLineFocusWithErrorMark(IEventFileLineFocusWithErrorMark* l, bool remove) = 0;
    /// Adds or removes a listener of IEventBreakpointSet.
    virtual void registerBreakpointSet(IEventBreakpointSet* l, bool remove) = 0;
    /// Adds or removes a listener of IEventBreakpointDisabled.
    virtual void registerBreakpointDisabled(IEventBreakpointDisabled* l, bool remove) = 0;
    /// Adds or removes a listener of IEventBreakpointErased.
    virtual void registerBreakpointErased(IEventBreakpointErased* l, bool remove) = 0;
    /// Adds or removes a listener of IEventSimulationStarted.
    virtual void registerSimulationStarted(IEventSimulationStarted* l, bool remove) = 0;
    /// Adds or removes a listener of IEventSimulationStopped.
    virtual void registerSimulationStopped(IEventSimulationStopped* l, bool remove) = 0;
    /// Adds or removes a listener of IEventSimulationTimeChanged.
    virtual void registerSimulationTimeChanged(IEventSimulationTimeChanged* l, bool remove) = 0;
    /// Adds or removes a listener of IHdlItemsCollectorContentsChanged.
    virtual void registerHdlItemsCollectorContentsChanged(IHdlItemsCollectorContentsChanged* l, bool remove) = 0;
    /// Adds or removes a listener of IEventFileCompiled.
    virtual void registerFileCompiled(IEventFileCompiled* l, bool remove) = 0;
    /// Adds or removes a listener of IEventLibrariesChanged.
    virtual void registerLibrariesChanged(IEventLibrariesChanged* l, bool remove) = 0;
    /// Adds or removes a listener of IEventBeforeFileCompilation.
    virtual void registerBeforeFileCompilation(IEventBeforeFileCompilation* l, bool remove) = 0;
    /// Adds or removes a listener of IEventProjectChanged.
    virtual void registerProjectChanged(IEventProjectChanged* l, bool remove) = 0;
    /// Adds or removes a listener of IEventCurrentTimeChanged.
    virtual void registerCurrentTimeChanged(IEventCurrentTimeChanged* l, bool remove) = 0;
    /// Adds or removes a listener of IEventAllSignalsTraced.
    virtual void registerAllSignalsTraced(IEventAllSignalsTraced* l, bool remove) = 0;
    /// Adds or removes a listener of IEventDesignChanged.
    virtual void registerDesignChanged(IEventDesignChanged* l, bool remove) = 0;
    /// Adds or removes a listener of IEventDesignAdded.
    virtual void registerDesignAdded(IEventDesignAdded* l, bool remove) = 0;
    /// Adds or removes a listener of IEventDesignRemoved.
    virtual void registerDesignRemoved(IEventDesignRemoved* l, bool remove) = 0;
    /// Adds or removes a listener of IEventHdlSelectionChanged.
    virtual void registerHdlSelectionChanged(IEventHdlSelectionChanged* l, bool remove) = 0;
    /// Adds or removes a listener of IEventHdlPropertiesChanged.
    virtual void registerHdlPropertiesChanged(IEventHdlPropertiesChanged* l, bool remove) = 0;
    /// Adds or removes a listener of IEventCreateHdlDesign.
    virtual void registerCreateHdlDesign(IEventCreateHdlDesign* l, bool remove) = 0;
    /// Adds or removes a listener of IEventStructureSelectionChanged.
    virtual void registerStructureSelectionChanged(IEventStructureSelectionChanged* l, bool remove) = 0;
    /// Adds or removes a listener of IEventDesignToplevelChanged.
    virtual void registerDesignToplevelChanged(IEventDesignToplevelChanged* l, bool remove) = 0;
    /// Adds or removes a listener of IEventHdlFileStateChanged.
    virtual void registerHdlFileStateChanged(IEventHdlFileStateChanged* l, bool remove) = 0;
};

/// @cond TREL_INTERNAL
// For the managers. Raising only queues; processEvents delivers.
class IEventsManagerInternal {
public:
    virtual void postEvent(const boost::shared_ptr<IEvent>& event) = 0;
    virtual void raiseSimulatorChanged() = 0;
    virtual void raiseCurrectLineChanged(const SSourceLocation& location) = 0;
    virtual void raiseCurrentLineHidden() = 0;
    virtual void raiseFileLineFocus(const std::string& file, int line) = 0;
    virtual void raiseFileLineFocusWithErrorMark(const std::string& file, int line) = 0;
    virtual void raiseBreakpointSet(const boost::shared_ptr<IBreakpoint>& breakpoint) = 0;
    virtual void raiseBreakpointDisabled(const boost::shared_ptr<IBreakpoint>& breakpoint) = 0;
    virtual void raiseBreakpointErased(const boost::shared_ptr<IBreakpoint>& breakpoint) = 0;
    virtual void raiseSimulationStarted() = 0;
    virtual void raiseSimulationStopped() = 0;
    virtual void raiseSimulationTimeChanged(const boost::shared_ptr<ISimulationTime>& time) = 0;
    virtual void raiseHdlItemsCollectorContentsChanged(const boost::shared_ptr<IHdlItemsCollector>& collector) = 0;
    virtual void raiseFileCompiled(const boost::shared_ptr<IHdlFile>& file) = 0;
    virtual void raiseLibrariesChanged() = 0;
    virtual void raiseBeforeFileCompilation(const boost::shared_ptr<IHdlFile>& file) = 0;
    virtual void raiseProjectChanged() = 0;
    virtual void raiseCurrentTimeChanged() = 0;
    virtual void raiseAllSignalsTraced() = 0;
    virtual void raiseDesignChanged(const boost::shared_ptr<IHdlDesign>& design) = 0;
    virtual void raiseDesignAdded(const boost::shared_ptr<IHdlDesign>& design) = 0;
    virtual void raiseDesignRemoved(const boost::shared_ptr<IHdlDesign>& design) = 0;
    virtual void raiseDesignToplevelChanged(const boost::shared_ptr<IHdlDesign>& design) = 0;
    virtual void raiseHdlSelectionChanged(const boost::shared_ptr<CHdlPropertiesProvider>& provider) = 0;
    virtual void raiseHdlPropertiesChanged(const boost::weak_ptr<IHdlPropertiesSupport>& support) = 0;
    virtual void raiseCreateHdlDesign(void* data) = 0;
    virtual void raiseStructureSelectionChanged(const std::string& scope) = 0;
    virtual void raiseHdlFileStateChanged(const boost::shared_ptr<IHdlFile>& file) = 0;
protected:
    ~IEventsManagerInternal() {}
};
/// @endcond

} // namespace NHdl
