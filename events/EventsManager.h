/*
 * Stands between the code that raises events and the host that registers listeners and decides
 * when they run. One class implements both interfaces, so both sides work on the same queue and
 * the same listener lists. A raise goes through post into the queue, and processEvents takes
 * events from its front and lets each one call its own list. Nothing here is locked, so raising,
 * registering and processing must not overlap on different threads. The manager shares ownership
 * of the queued events but owns neither the listeners nor the accessor.
 */
#pragma once

#include "events/EventClasses.h"
#include "events/IEventsManager.h"

#include <boost/shared_ptr.hpp>

#include <list>
#include <utility>

namespace NHdl {

// A forward declaration is enough because only a pointer is kept; the source file includes the
// full type in order to call it.
class IAccessor;

// Queues the events the managers raise and hands them to the host's
// listeners when the host asks and the simulator is not in the middle of a
// command.
class CEventsManager : public IEventsManager, public IEventsManagerInternal {
public:
    explicit CEventsManager(IAccessor* accessor);
    // Drops whatever is still queued. A host that wants those events heard must call processEvents
    // before this, while the simulator is idle.
    ~CEventsManager() override;
    // Queued events refer to the lists of the manager that made them. A copied queue would
    // therefore notify the original's listeners, or use freed lists once the original was gone.
    CEventsManager(const CEventsManager&) = delete;
    CEventsManager& operator=(const CEventsManager&) = delete;

    // Gives no sign when it returns early because the simulator is busy; queuedEvents shows what
    // is left. It may be called from inside a listener, and the nested call then works through the
    // rest of the queue.
    void processEvents() override;

    // In all the register operations, remove as false enrols the listener and as true takes it
    // out. Listeners of one kind are called in the order they were enrolled.
    void registerSimulatorChanged(IEventSimulatorChanged* listener, bool remove) override;
    void registerCurrectLineChanged(IEventCurrectLineChanged* listener, bool remove) override;
    void registerCurrentLineHidden(IEventCurrentLineHidden* listener, bool remove) override;
    void registerFileLineFocus(IEventFileLineFocus* listener, bool remove) override;
    void registerFileLineFocusWithErrorMark(IEventFileLineFocusWithErrorMark* listener, bool remove) override;
    void registerBreakpointSet(IEventBreakpointSet* listener, bool remove) override;
    void registerBreakpointDisabled(IEventBreakpointDisabled* listener, bool remove) override;
    void registerBreakpointErased(IEventBreakpointErased* listener, bool remove) override;
    void registerSimulationStarted(IEventSimulationStarted* listener, bool remove) override;
    void registerSimulationStopped(IEventSimulationStopped* listener, bool remove) override;
    void registerSimulationTimeChanged(IEventSimulationTimeChanged* listener, bool remove) override;
    void registerHdlItemsCollectorContentsChanged(IHdlItemsCollectorContentsChanged* listener, bool remove) override;
    void registerFileCompiled(IEventFileCompiled* listener, bool remove) override;
    void registerLibrariesChanged(IEventLibrariesChanged* listener, bool remove) override;
    void registerBeforeFileCompilation(IEventBeforeFileCompilation* listener, bool remove) override;
    void registerProjectChanged(IEventProjectChanged* listener, bool remove) override;
    void registerCurrentTimeChanged(IEventCurrentTimeChanged* listener, bool remove) override;
    void registerAllSignalsTraced(IEventAllSignalsTraced* listener, bool remove) override;
    void registerDesignChanged(IEventDesignChanged* listener, bool remove) override;
    void registerDesignAdded(IEventDesignAdded* listener, bool remove) override;
    void registerDesignRemoved(IEventDesignRemoved* listener, bool remove) override;
    void registerHdlSelectionChanged(IEventHdlSelectionChanged* listener, bool remove) override;
    void registerHdlPropertiesChanged(IEventHdlPropertiesChanged* listener, bool remove) override;
    void registerCreateHdlDesign(IEventCreateHdlDesign* listener, bool remove) override;
    void registerStructureSelectionChanged(IEventStructureSelectionChanged* listener, bool remove) override;
    void registerDesignToplevelChanged(IEventDesignToplevelChanged* listener, bool remove) override;
    void registerHdlFileStateChanged(IEventHdlFileStateChanged* listener, bool remove) override;

    // The way in for events not built by post. If such an event refers to a listener list, that
    // list must live until the event has been delivered or dropped.
    void postEvent(const boost::shared_ptr<IEvent>& event) override;
    // The raise operations just queue, so they may be called while the simulator is busy or from
    // inside a listener. Events of different kinds keep the order in which they were raised.
    void raiseSimulatorChanged() override;
    void raiseCurrectLineChanged(const SSourceLocation& location) override;
    void raiseCurrentLineHidden() override;
    void raiseFileLineFocus(const std::string& file, int line) override;
    void raiseFileLineFocusWithErrorMark(const std::string& file, int line) override;
    void raiseBreakpointSet(const boost::shared_ptr<IBreakpoint>& breakpoint) override;
    void raiseBreakpointDisabled(const boost::shared_ptr<IBreakpoint>& breakpoint) override;
    void raiseBreakpointErased(const boost::shared_ptr<IBreakpoint>& breakpoint) override;
    void raiseSimulationStarted() override;
    void raiseSimulationStopped() override;
    void raiseSimulationTimeChanged(const boost::shared_ptr<ISimulationTime>& time) override;
    void raiseHdlItemsCollectorContentsChanged(const boost::shared_ptr<IHdlItemsCollector>& collector) override;
    void raiseFileCompiled(const boost::shared_ptr<IHdlFile>& file) override;
    void raiseLibrariesChanged() override;
    void raiseBeforeFileCompilation(const boost::shared_ptr<IHdlFile>& file) override;
    void raiseProjectChanged() override;
    void raiseCurrentTimeChanged() override;
    void raiseAllSignalsTraced() override;
    void raiseDesignChanged(const boost::shared_ptr<IHdlDesign>& design) override;
    void raiseDesignAdded(const boost::shared_ptr<IHdlDesign>& design) override;
    void raiseDesignRemoved(const boost::shared_ptr<IHdlDesign>& design) override;
    void raiseDesignToplevelChanged(const boost::shared_ptr<IHdlDesign>& design) override;
    void raiseHdlSelectionChanged(const boost::shared_ptr<CHdlPropertiesProvider>& provider) override;
    void raiseHdlPropertiesChanged(const boost::weak_ptr<IHdlPropertiesSupport>& support) override;
    void raiseCreateHdlDesign(void* data) override;
    void raiseStructureSelectionChanged(const std::string& scope) override;
    void raiseHdlFileStateChanged(const boost::shared_ptr<IHdlFile>& file) override;

    // How many events wait for delivery.
    std::size_t queuedEvents() const { return m_queue.size(); }

private:
    // Static because it works on the list it is given and needs nothing else of the manager. The
    // body stands in the source file, so it can be used only there.
    template <typename I>
    static void enroll(CListenerList<I>& listeners, I* listener, bool remove);
    // What postEvent does for an event made here, moved into the queue so
    // that its count is not touched. Not boost::make_shared: it returns
    // through an aliasing copy, a locked increment and decrement per event
    // (nearly a quarter of a raise and delivery), and with the event and
    // its count in one block a million queued events come out slower.
    template <typename E, typename... A>
    void post(A&&... arguments)
    {
        // The pointer is built from an E*, so the count knows to delete an E. If the count cannot
        // be allocated, the shared_ptr constructor deletes the event before it throws. The list is
        // forwarded as a reference and reaches the event as the manager's own list, while the
        // event's constructor copies the values.
        m_queue.push_back(boost::shared_ptr<IEvent>(new E(std::forward<A>(arguments)...)));
    }

    // Not owned and possibly null; processEvents is its one reader.
    IAccessor* m_accessor;
    // The oldest event is at the front. Members are destroyed in reverse order, so this queue
    // would outlast the lists declared below it; that is why the destructor clears it by hand.
    std::list<boost::shared_ptr<IEvent> > m_queue;
    // One list per event kind, in the order of the raise operations.
    CListenerList<IEventSimulatorChanged> m_simulatorChangedListeners;
    CListenerList<IEventCurrectLineChanged> m_currectLineChangedListeners;
    CListenerList<IEventCurrentLineHidden> m_currentLineHiddenListeners;
    CListenerList<IEventFileLineFocus> m_fileLineFocusListeners;
    CListenerList<IEventFileLineFocusWithErrorMark> m_fileLineFocusWithErrorMarkListeners;
    CListenerList<IEventBreakpointSet> m_breakpointSetListeners;
    CListenerList<IEventBreakpointDisabled> m_breakpointDisabledListeners;
    CListenerList<IEventBreakpointErased> m_breakpointErasedListeners;
    CListenerList<IEventSimulationStarted> m_simulationStartedListeners;
    CListenerList<IEventSimulationStopped> m_simulationStoppedListeners;
    CListenerList<IEventSimulationTimeChanged> m_simulationTimeChangedListeners;
    CListenerList<IHdlItemsCollectorContentsChanged> m_hdlItemsCollectorContentsChangedListeners;
    CListenerList<IEventFileCompiled> m_fileCompiledListeners;
    CListenerList<IEventLibrariesChanged> m_librariesChangedListeners;
    CListenerList<IEventBeforeFileCompilation> m_beforeFileCompilationListeners;
    CListenerList<IEventProjectChanged> m_projectChangedListeners;
    CListenerList<IEventCurrentTimeChanged> m_currentTimeChangedListeners;
    CListenerList<IEventAllSignalsTraced> m_allSignalsTracedListeners;
    // The four design kinds have handlers of the same signature. Their distinct interface types
    // still keep them apart: a list paired with another kind's event class does not compile in
    // post.
    CListenerList<IEventDesignChanged> m_designChangedListeners;
    CListenerList<IEventDesignAdded> m_designAddedListeners;
    CListenerList<IEventDesignRemoved> m_designRemovedListeners;
    CListenerList<IEventDesignToplevelChanged> m_designToplevelChangedListeners;
    CListenerList<IEventHdlSelectionChanged> m_hdlSelectionChangedListeners;
    CListenerList<IEventHdlPropertiesChanged> m_hdlPropertiesChangedListeners;
    CListenerList<IEventCreateHdlDesign> m_createHdlDesignListeners;
    CListenerList<IEventStructureSelectionChanged> m_structureSelectionChangedListeners;
    // A new event kind needs a listener interface, a list here, and a register and a raise
    // operation that use that list.
    CListenerList<IEventHdlFileStateChanged> m_hdlFileStateChangedListeners;
};

} // namespace NHdl
