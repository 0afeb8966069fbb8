/*
 * Turns each raise call into an event object that waits in one first-in, first-out queue until the
 * host calls processEvents, which then walks the listeners of that event's kind. Registration
 * changes the listener lists and raising changes the queue; the two meet at delivery, so who hears
 * an event is settled then and not when it is raised. An event made here refers to a list inside
 * this manager and carries its own copies of the arguments. A raise therefore returns before any
 * listener has heard of it, and a listener may itself raise, register or unregister.
 */
#include "events/EventsManager.h"

#include "records/IAccessor.h"
#include "process/ISimulatorProcess.h"

#include <string>

namespace NHdl {

// The accessor is borrowed: it is stored here, not deleted, and must stay valid for every
// processEvents call that finds something queued. Null is accepted.
CEventsManager::CEventsManager(IAccessor* accessor) : m_accessor(accessor) {}

// Undelivered events go without being delivered; they hold references to
// the lists, so they go first.
CEventsManager::~CEventsManager() { m_queue.clear(); }

// The busy test is made once: events raised by the listeners during this
// call are delivered in it too, after those queued before them. No back end
// at all means nothing can be busy.
void CEventsManager::processEvents()
{
    // With nothing queued, neither the accessor nor the process is asked, so an idle call costs
    // one test.
    if (m_queue.empty())
        return;
    // Looked up on each call instead of being kept, so a process replaced between two calls is not
    // asked through an old pointer.
    ISimulatorProcess* process = m_accessor ? m_accessor->getSimulatorProcess() : nullptr;
    // Nothing is lost by returning here: the queue stays as it is, in order, for a later call.
    if (process && process->isBusy(false))
        return;
    // The queue is tested afresh each round, which lets late events in: with A and B queued and a
    // listener of A raising C, the order is A, B, C. A listener that answers every event by
    // raising another keeps this loop going.
    while (!m_queue.empty()) {
        // Moved out, not copied: the count is not touched twice per event.
        boost::shared_ptr<IEvent> event = std::move(m_queue.front());
        // Popped before delivery, so that a listener calling processEvents does not meet the same
        // event again. With A and B queued, such a call from a listener of A delivers B before the
        // remaining listeners of A are reached.
        m_queue.pop_front();
        // The local pointer keeps the event and its arguments alive while the listeners run. If
        // one of them throws, the rest miss this event, but those behind it stay queued for the
        // next call.
        event->deliver();
        // Cleans up the list of this event's kind alone. In a nested call made during a walk of
        // the same list it erases nothing, and the outer round does it after its own walk.
        event->purgeListeners();
    }
}

// Takes an event built elsewhere and shares its ownership; it waits its turn in the same queue as
// the raised ones.
void CEventsManager::postEvent(const boost::shared_ptr<IEvent>& event)
{
    // A null pointer is dropped now because processEvents calls through the pointer without
    // testing it.
    if (event)
        m_queue.push_back(event);
}

// Common body of the register operations. Adding a listener twice makes two entries, so it is
// called twice per event, and a single removal deactivates both. Removing one that was not added
// deactivates nothing.
template <typename I>
void CEventsManager::enroll(CListenerList<I>& listeners, I* listener, bool remove)
{
    // Removal also counts for events already queued, since the entry is inactive by the time they
    // are delivered.
    if (remove)
        listeners.remove(listener);
    else
        listeners.add(listener);
}

void CEventsManager::registerSimulatorChanged(IEventSimulatorChanged* listener, bool remove)
{
    enroll(m_simulatorChangedListeners, listener, remove);
}

// A listener enrolled while an event of this kind is still queued gets that event too.
void CEventsManager::registerCurrectLineChanged(IEventCurrectLineChanged* listener, bool remove)
{
    enroll(m_currectLineChangedListeners, listener, remove);
}

void CEventsManager::registerCurrentLineHidden(IEventCurrentLineHidden* listener, bool remove)
{
    enroll(m_currentLineHiddenListeners, listener, remove);
}

void CEventsManager::registerFileLineFocus(IEventFileLineFocus* listener, bool remove)
{
    enroll(m_fileLineFocusListeners, listener, remove);
}

void CEventsManager::registerFileLineFocusWithErrorMark(IEventFileLineFocusWithErrorMark* listener, bool remove)
{
    enroll(m_fileLineFocusWithErrorMarkListeners, listener, remove);
}

// Set, disabled and erased have separate lists, so an object that wants all three must be
// registered with each.
void CEventsManager::registerBreakpointSet(IEventBreakpointSet* listener, bool remove)
{
    enroll(m_breakpointSetListeners, listener, remove);
}

void CEventsManager::registerBreakpointDisabled(IEventBreakpointDisabled* listener, bool remove)
{
    enroll(m_breakpointDisabledListeners, listener, remove);
}

void CEventsManager::registerBreakpointErased(IEventBreakpointErased* listener, bool remove)
{
    enroll(m_breakpointErasedListeners, listener, remove);
}

// Registering again after a removal appends a new entry, so the listener moves to the end of the
// calling order.
void CEventsManager::registerSimulationStarted(IEventSimulationStarted* listener, bool remove)
{
    enroll(m_simulationStartedListeners, listener, remove);
}

void CEventsManager::registerSimulationStopped(IEventSimulationStopped* listener, bool remove)
{
    enroll(m_simulationStoppedListeners, listener, remove);
}

void CEventsManager::registerSimulationTimeChanged(IEventSimulationTimeChanged* listener, bool remove)
{
    enroll(m_simulationTimeChangedListeners, listener, remove);
}

void CEventsManager::registerHdlItemsCollectorContentsChanged(IHdlItemsCollectorContentsChanged* listener, bool remove)
{
    enroll(m_hdlItemsCollectorContentsChangedListeners, listener, remove);
}

void CEventsManager::registerFileCompiled(IEventFileCompiled* listener, bool remove)
{
    enroll(m_fileCompiledListeners, listener, remove);
}

void CEventsManager::registerLibrariesChanged(IEventLibrariesChanged* listener, bool remove)
{
    enroll(m_librariesChangedListeners, listener, remove);
}

void CEventsManager::registerBeforeFileCompilation(IEventBeforeFileCompilation* listener, bool remove)
{
    enroll(m_beforeFileCompilationListeners, listener, remove);
}

void CEventsManager::registerProjectChanged(IEventProjectChanged* listener, bool remove)
{
    enroll(m_projectChangedListeners, listener, remove);
}

void CEventsManager::registerCurrentTimeChanged(IEventCurrentTimeChanged* listener, bool remove)
{
    enroll(m_currentTimeChangedListeners, listener, remove);
}

void CEventsManager::registerAllSignalsTraced(IEventAllSignalsTraced* listener, bool remove)
{
    enroll(m_allSignalsTracedListeners, listener, remove);
}

void CEventsManager::registerDesignChanged(IEventDesignChanged* listener, bool remove)
{
    enroll(m_designChangedListeners, listener, remove);
}

void CEventsManager::registerDesignAdded(IEventDesignAdded* listener, bool remove)
{
    enroll(m_designAddedListeners, listener, remove);
}

void CEventsManager::registerDesignRemoved(IEventDesignRemoved* listener, bool remove)
{
    enroll(m_designRemovedListeners, listener, remove);
}

void CEventsManager::registerHdlSelectionChanged(IEventHdlSelectionChanged* listener, bool remove)
{
    enroll(m_hdlSelectionChangedListeners, listener, remove);
}

void CEventsManager::registerHdlPropertiesChanged(IEventHdlPropertiesChanged* listener, bool remove)
{
    enroll(m_hdlPropertiesChangedListeners, listener, remove);
}

void CEventsManager::registerCreateHdlDesign(IEventCreateHdlDesign* listener, bool remove)
{
    enroll(m_createHdlDesignListeners, listener, remove);
}

void CEventsManager::registerStructureSelectionChanged(IEventStructureSelectionChanged* listener, bool remove)
{
    enroll(m_structureSelectionChangedListeners, listener, remove);
}

void CEventsManager::registerDesignToplevelChanged(IEventDesignToplevelChanged* listener, bool remove)
{
    enroll(m_designToplevelChangedListeners, listener, remove);
}

void CEventsManager::registerHdlFileStateChanged(IEventHdlFileStateChanged* listener, bool remove)
{
    enroll(m_hdlFileStateChangedListeners, listener, remove);
}

// Names the event class and lets post build it from the list and the handler, as the other raise
// operations do. The event is queued even if nobody is enrolled yet.
void CEventsManager::raiseSimulatorChanged()
{
    post<CEvent0Arg<IEventSimulatorChanged>>(m_simulatorChangedListeners, &IEventSimulatorChanged::notify);
}

// The location's validity is the caller's business; listeners get its place.
void CEventsManager::raiseCurrectLineChanged(const SSourceLocation& location)
{
    // Just the file and line go into the event. The stored types are spelled out as std::string
    // and int, so the event owns its text and does not point into the caller's location.
    post<CEvent2Arg<IEventCurrectLineChanged, std::string, int>>(
        m_currectLineChangedListeners, &IEventCurrectLineChanged::notify, location.file, location.line);
}

// Shares the queue with the line changes, so a line shown and then hidden reaches the listeners in
// that order.
void CEventsManager::raiseCurrentLineHidden()
{
    post<CEvent0Arg<IEventCurrentLineHidden>>(
        m_currentLineHiddenListeners, &IEventCurrentLineHidden::notify);
}

// Neither argument is checked: an empty name or a line of 0 is delivered as given.
void CEventsManager::raiseFileLineFocus(const std::string& file, int line)
{
    post<CEvent2Arg<IEventFileLineFocus, std::string, int>>(
        m_fileLineFocusListeners, &IEventFileLineFocus::notify, file, line);
}

// Carries the same data as raiseFileLineFocus; the error mark is expressed by the interface that
// gets notified.
void CEventsManager::raiseFileLineFocusWithErrorMark(const std::string& file, int line)
{
    post<CEvent2Arg<IEventFileLineFocusWithErrorMark, std::string, int>>(
        m_fileLineFocusWithErrorMarkListeners, &IEventFileLineFocusWithErrorMark::notify, file, line);
}

// The strong reference keeps the breakpoint alive until delivery. A null pointer is not filtered
// out and would reach the listeners.
void CEventsManager::raiseBreakpointSet(const boost::shared_ptr<IBreakpoint>& breakpoint)
{
    post<CEvent1Arg<IEventBreakpointSet, boost::shared_ptr<IBreakpoint>>>(
        m_breakpointSetListeners, &IEventBreakpointSet::notify, breakpoint);
}

// Set followed by disabled queues two events for one object; nothing is merged, and listeners see
// the object's state as it is at delivery.
void CEventsManager::raiseBreakpointDisabled(const boost::shared_ptr<IBreakpoint>& breakpoint)
{
    post<CEvent1Arg<IEventBreakpointDisabled, boost::shared_ptr<IBreakpoint>>>(
        m_breakpointDisabledListeners, &IEventBreakpointDisabled::notify, breakpoint);
}

// The event may hold the last reference to the breakpoint, so a listener that needs it longer must
// copy the pointer.
void CEventsManager::raiseBreakpointErased(const boost::shared_ptr<IBreakpoint>& breakpoint)
{
    post<CEvent1Arg<IEventBreakpointErased, boost::shared_ptr<IBreakpoint>>>(
        m_breakpointErasedListeners, &IEventBreakpointErased::notify, breakpoint);
}

void CEventsManager::raiseSimulationStarted()
{
    post<CEvent0Arg<IEventSimulationStarted>>(
        m_simulationStartedListeners, &IEventSimulationStarted::notify);
}

void CEventsManager::raiseSimulationStopped()
{
    post<CEvent0Arg<IEventSimulationStopped>>(
        m_simulationStoppedListeners, &IEventSimulationStopped::notify);
}

// The time object is shared, not copied. If it changes before delivery, two queued events show the
// same, later time.
void CEventsManager::raiseSimulationTimeChanged(const boost::shared_ptr<ISimulationTime>& time)
{
    post<CEvent1Arg<IEventSimulationTimeChanged, boost::shared_ptr<ISimulationTime>>>(
        m_simulationTimeChangedListeners, &IEventSimulationTimeChanged::notify, time);
}

void CEventsManager::raiseHdlItemsCollectorContentsChanged(const boost::shared_ptr<IHdlItemsCollector>& collector)
{
    post<CEvent1Arg<IHdlItemsCollectorContentsChanged, boost::shared_ptr<IHdlItemsCollector>>>(
        m_hdlItemsCollectorContentsChangedListeners, &IHdlItemsCollectorContentsChanged::notify, collector);
}

void CEventsManager::raiseFileCompiled(const boost::shared_ptr<IHdlFile>& file)
{
    post<CEvent1Arg<IEventFileCompiled, boost::shared_ptr<IHdlFile>>>(
        m_fileCompiledListeners, &IEventFileCompiled::notify, file);
}

// Repeated raises are not combined: three of them mean three calls to each listener.
void CEventsManager::raiseLibrariesChanged()
{
    post<CEvent0Arg<IEventLibrariesChanged>>(m_librariesChangedListeners, &IEventLibrariesChanged::notify);
}

// Queued like the rest, so listeners learn of the compilation at the next delivery and not before
// this call returns.
void CEventsManager::raiseBeforeFileCompilation(const boost::shared_ptr<IHdlFile>& file)
{
    post<CEvent1Arg<IEventBeforeFileCompilation, boost::shared_ptr<IHdlFile>>>(
        m_beforeFileCompilationListeners, &IEventBeforeFileCompilation::notify, file);
}

void CEventsManager::raiseProjectChanged()
{
    post<CEvent0Arg<IEventProjectChanged>>(m_projectChangedListeners, &IEventProjectChanged::notify);
}

void CEventsManager::raiseCurrentTimeChanged()
{
    post<CEvent0Arg<IEventCurrentTimeChanged>>(
        m_currentTimeChangedListeners, &IEventCurrentTimeChanged::notify);
}

void CEventsManager::raiseAllSignalsTraced()
{
    post<CEvent0Arg<IEventAllSignalsTraced>>(m_allSignalsTracedListeners, &IEventAllSignalsTraced::notify);
}

void CEventsManager::raiseDesignChanged(const boost::shared_ptr<IHdlDesign>& design)
{
    post<CEvent1Arg<IEventDesignChanged, boost::shared_ptr<IHdlDesign>>>(
        m_designChangedListeners, &IEventDesignChanged::notify, design);
}

void CEventsManager::raiseDesignAdded(const boost::shared_ptr<IHdlDesign>& design)
{
    post<CEvent1Arg<IEventDesignAdded, boost::shared_ptr<IHdlDesign>>>(
        m_designAddedListeners, &IEventDesignAdded::notify, design);
}

// Keeps the removed design object alive until its listeners have been told.
void CEventsManager::raiseDesignRemoved(const boost::shared_ptr<IHdlDesign>& design)
{
    post<CEvent1Arg<IEventDesignRemoved, boost::shared_ptr<IHdlDesign>>>(
        m_designRemovedListeners, &IEventDesignRemoved::notify, design);
}

void CEventsManager::raiseDesignToplevelChanged(const boost::shared_ptr<IHdlDesign>& design)
{
    post<CEvent1Arg<IEventDesignToplevelChanged, boost::shared_ptr<IHdlDesign>>>(
        m_designToplevelChangedListeners, &IEventDesignToplevelChanged::notify, design);
}

void CEventsManager::raiseHdlSelectionChanged(const boost::shared_ptr<CHdlPropertiesProvider>& provider)
{
    post<CEvent1Arg<IEventHdlSelectionChanged, boost::shared_ptr<CHdlPropertiesProvider>>>(
        m_hdlSelectionChangedListeners, &IEventHdlSelectionChanged::notify, provider);
}

// The weak pointer does not keep the object alive. It may be gone by delivery, so a listener must
// lock the pointer and cope with an empty result.
void CEventsManager::raiseHdlPropertiesChanged(const boost::weak_ptr<IHdlPropertiesSupport>& support)
{
    post<CEvent1Arg<IEventHdlPropertiesChanged, boost::weak_ptr<IHdlPropertiesSupport>>>(
        m_hdlPropertiesChangedListeners, &IEventHdlPropertiesChanged::notify, support);
}

// Just the address is stored. Whatever it points to must stay valid until delivery, which a busy
// simulator can put off over several processEvents calls.
void CEventsManager::raiseCreateHdlDesign(void* data)
{
    post<CEvent1ArgBase<IEventCreateHdlDesign, void*>>(
        m_createHdlDesignListeners, &IEventCreateHdlDesign::notify, data);
}

// The event keeps its own copy: the caller's text may be a temporary.
void CEventsManager::raiseStructureSelectionChanged(const std::string& scope)
{
    // CEvent1Arg adds no behaviour to CEvent1ArgBase, so the plain base serves for a text.
    post<CEvent1ArgBase<IEventStructureSelectionChanged, std::string>>(
        m_structureSelectionChangedListeners, &IEventStructureSelectionChanged::notify, scope);
}

void CEventsManager::raiseHdlFileStateChanged(const boost::shared_ptr<IHdlFile>& file)
{
    post<CEvent1Arg<IEventHdlFileStateChanged, boost::shared_ptr<IHdlFile>>>(
        m_hdlFileStateChangedListeners, &IEventHdlFileStateChanged::notify, file);
}

} // namespace NHdl
