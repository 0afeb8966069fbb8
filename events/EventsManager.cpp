#include "events/EventsManager.h"

#include "plugin/IAccessor.h"
#include "process/ISimulatorProcess.h"

#include <string>

namespace NHdl {

CEventsManager::CEventsManager(IAccessor* accessor) : accessor_(accessor) {}

// Undelivered events go without being delivered; they hold references to
// the lists, so they go first.
CEventsManager::~CEventsManager() { queue_.clear(); }

// The busy test is made once: events raised by the listeners during this
// call are delivered in it too, after those queued before them. No back end
// at all means nothing can be busy.
void CEventsManager::processEvents()
{
    if (queue_.empty())
        return;
    ISimulatorProcess* process = accessor_ ? accessor_->getSimulatorProcess() : nullptr;
    if (process && process->isBusy(false))
        return;
    while (!queue_.empty()) {
        // Moved out, not copied: the count is not touched twice per event.
        boost::shared_ptr<IEvent> event = std::move(queue_.front());
        queue_.pop_front();
        event->deliver();
        event->purgeListeners();
    }
}

void CEventsManager::postEvent(const boost::shared_ptr<IEvent>& event)
{
    if (event)
        queue_.push_back(event);
}

template <typename I>
void CEventsManager::enroll(CListenerList<I>& listeners, I* listener, bool remove)
{
    if (remove)
        listeners.remove(listener);
    else
        listeners.add(listener);
}

void CEventsManager::registerSimulatorChanged(IEventSimulatorChanged* listener, bool remove)
{
    enroll(simulatorChangedListeners_, listener, remove);
}

void CEventsManager::registerCurrectLineChanged(IEventCurrectLineChanged* listener, bool remove)
{
    enroll(currectLineChangedListeners_, listener, remove);
}

void CEventsManager::registerCurrentLineHidden(IEventCurrentLineHidden* listener, bool remove)
{
    enroll(currentLineHiddenListeners_, listener, remove);
}

void CEventsManager::registerFileLineFocus(IEventFileLineFocus* listener, bool remove)
{
    enroll(fileLineFocusListeners_, listener, remove);
}

void CEventsManager::registerFileLineFocusWithErrorMark(IEventFileLineFocusWithErrorMark* listener, bool remove)
{
    enroll(fileLineFocusWithErrorMarkListeners_, listener, remove);
}

void CEventsManager::registerBreakpointSet(IEventBreakpointSet* listener, bool remove)
{
    enroll(breakpointSetListeners_, listener, remove);
}

void CEventsManager::registerBreakpointDisabled(IEventBreakpointDisabled* listener, bool remove)
{
    enroll(breakpointDisabledListeners_, listener, remove);
}

void CEventsManager::registerBreakpointErased(IEventBreakpointErased* listener, bool remove)
{
    enroll(breakpointErasedListeners_, listener, remove);
}

void CEventsManager::registerSimulationStarted(IEventSimulationStarted* listener, bool remove)
{
    enroll(simulationStartedListeners_, listener, remove);
}

void CEventsManager::registerSimulationStopped(IEventSimulationStopped* listener, bool remove)
{
    enroll(simulationStoppedListeners_, listener, remove);
}

void CEventsManager::registerSimulationTimeChanged(IEventSimulationTimeChanged* listener, bool remove)
{
    enroll(simulationTimeChangedListeners_, listener, remove);
}

void CEventsManager::registerHdlItemsCollectorContentsChanged(IHdlItemsCollectorContentsChanged* listener, bool remove)
{
    enroll(hdlItemsCollectorContentsChangedListeners_, listener, remove);
}

void CEventsManager::registerFileCompiled(IEventFileCompiled* listener, bool remove)
{
    enroll(fileCompiledListeners_, listener, remove);
}

void CEventsManager::registerLibrariesChanged(IEventLibrariesChanged* listener, bool remove)
{
    enroll(librariesChangedListeners_, listener, remove);
}

void CEventsManager::registerBeforeFileCompilation(IEventBeforeFileCompilation* listener, bool remove)
{
    enroll(beforeFileCompilationListeners_, listener, remove);
}

void CEventsManager::registerProjectChanged(IEventProjectChanged* listener, bool remove)
{
    enroll(projectChangedListeners_, listener, remove);
}

void CEventsManager::registerCurrentTimeChanged(IEventCurrentTimeChanged* listener, bool remove)
{
    enroll(currentTimeChangedListeners_, listener, remove);
}

void CEventsManager::registerAllSignalsTraced(IEventAllSignalsTraced* listener, bool remove)
{
    enroll(allSignalsTracedListeners_, listener, remove);
}

void CEventsManager::registerDesignChanged(IEventDesignChanged* listener, bool remove)
{
    enroll(designChangedListeners_, listener, remove);
}

void CEventsManager::registerDesignAdded(IEventDesignAdded* listener, bool remove)
{
    enroll(designAddedListeners_, listener, remove);
}

void CEventsManager::registerDesignRemoved(IEventDesignRemoved* listener, bool remove)
{
    enroll(designRemovedListeners_, listener, remove);
}

void CEventsManager::registerHdlSelectionChanged(IEventHdlSelectionChanged* listener, bool remove)
{
    enroll(hdlSelectionChangedListeners_, listener, remove);
}

void CEventsManager::registerHdlPropertiesChanged(IEventHdlPropertiesChanged* listener, bool remove)
{
    enroll(hdlPropertiesChangedListeners_, listener, remove);
}

void CEventsManager::registerCreateHdlDesign(IEventCreateHdlDesign* listener, bool remove)
{
    enroll(createHdlDesignListeners_, listener, remove);
}

void CEventsManager::registerStructureSelectionChanged(IEventStructureSelectionChanged* listener, bool remove)
{
    enroll(structureSelectionChangedListeners_, listener, remove);
}

void CEventsManager::registerDesignToplevelChanged(IEventDesignToplevelChanged* listener, bool remove)
{
    enroll(designToplevelChangedListeners_, listener, remove);
}

void CEventsManager::registerHdlFileStateChanged(IEventHdlFileStateChanged* listener, bool remove)
{
    enroll(hdlFileStateChangedListeners_, listener, remove);
}

void CEventsManager::raiseSimulatorChanged()
{
    post<CEvent0Arg<IEventSimulatorChanged>>(simulatorChangedListeners_, &IEventSimulatorChanged::notify);
}

// The location's validity is the caller's business; listeners get its place.
void CEventsManager::raiseCurrectLineChanged(const SSourceLocation& location)
{
    post<CEvent2Arg<IEventCurrectLineChanged, std::string, int>>(
        currectLineChangedListeners_, &IEventCurrectLineChanged::notify, location.file, location.line);
}

void CEventsManager::raiseCurrentLineHidden()
{
    post<CEvent0Arg<IEventCurrentLineHidden>>(
        currentLineHiddenListeners_, &IEventCurrentLineHidden::notify);
}

void CEventsManager::raiseFileLineFocus(const std::string& file, int line)
{
    post<CEvent2Arg<IEventFileLineFocus, std::string, int>>(
        fileLineFocusListeners_, &IEventFileLineFocus::notify, file, line);
}

void CEventsManager::raiseFileLineFocusWithErrorMark(const std::string& file, int line)
{
    post<CEvent2Arg<IEventFileLineFocusWithErrorMark, std::string, int>>(
        fileLineFocusWithErrorMarkListeners_, &IEventFileLineFocusWithErrorMark::notify, file, line);
}

void CEventsManager::raiseBreakpointSet(const boost::shared_ptr<IBreakpoint>& breakpoint)
{
    post<CEvent1Arg<IEventBreakpointSet, boost::shared_ptr<IBreakpoint>>>(
        breakpointSetListeners_, &IEventBreakpointSet::notify, breakpoint);
}

void CEventsManager::raiseBreakpointDisabled(const boost::shared_ptr<IBreakpoint>& breakpoint)
{
    post<CEvent1Arg<IEventBreakpointDisabled, boost::shared_ptr<IBreakpoint>>>(
        breakpointDisabledListeners_, &IEventBreakpointDisabled::notify, breakpoint);
}

void CEventsManager::raiseBreakpointErased(const boost::shared_ptr<IBreakpoint>& breakpoint)
{
    post<CEvent1Arg<IEventBreakpointErased, boost::shared_ptr<IBreakpoint>>>(
        breakpointErasedListeners_, &IEventBreakpointErased::notify, breakpoint);
}

void CEventsManager::raiseSimulationStarted()
{
    post<CEvent0Arg<IEventSimulationStarted>>(
        simulationStartedListeners_, &IEventSimulationStarted::notify);
}

void CEventsManager::raiseSimulationStopped()
{
    post<CEvent0Arg<IEventSimulationStopped>>(
        simulationStoppedListeners_, &IEventSimulationStopped::notify);
}

void CEventsManager::raiseSimulationTimeChanged(const boost::shared_ptr<ISimulationTime>& time)
{
    post<CEvent1Arg<IEventSimulationTimeChanged, boost::shared_ptr<ISimulationTime>>>(
        simulationTimeChangedListeners_, &IEventSimulationTimeChanged::notify, time);
}

void CEventsManager::raiseHdlItemsCollectorContentsChanged(const boost::shared_ptr<IHdlItemsCollector>& collector)
{
    post<CEvent1Arg<IHdlItemsCollectorContentsChanged, boost::shared_ptr<IHdlItemsCollector>>>(
        hdlItemsCollectorContentsChangedListeners_, &IHdlItemsCollectorContentsChanged::notify, collector);
}

void CEventsManager::raiseFileCompiled(const boost::shared_ptr<IHdlFile>& file)
{
    post<CEvent1Arg<IEventFileCompiled, boost::shared_ptr<IHdlFile>>>(
        fileCompiledListeners_, &IEventFileCompiled::notify, file);
}

void CEventsManager::raiseLibrariesChanged()
{
    post<CEvent0Arg<IEventLibrariesChanged>>(librariesChangedListeners_, &IEventLibrariesChanged::notify);
}

void CEventsManager::raiseBeforeFileCompilation(const boost::shared_ptr<IHdlFile>& file)
{
    post<CEvent1Arg<IEventBeforeFileCompilation, boost::shared_ptr<IHdlFile>>>(
        beforeFileCompilationListeners_, &IEventBeforeFileCompilation::notify, file);
}

void CEventsManager::raiseProjectChanged()
{
    post<CEvent0Arg<IEventProjectChanged>>(projectChangedListeners_, &IEventProjectChanged::notify);
}

void CEventsManager::raiseCurrentTimeChanged()
{
    post<CEvent0Arg<IEventCurrentTimeChanged>>(
        currentTimeChangedListeners_, &IEventCurrentTimeChanged::notify);
}

void CEventsManager::raiseAllSignalsTraced()
{
    post<CEvent0Arg<IEventAllSignalsTraced>>(allSignalsTracedListeners_, &IEventAllSignalsTraced::notify);
}

void CEventsManager::raiseDesignChanged(const boost::shared_ptr<IHdlDesign>& design)
{
    post<CEvent1Arg<IEventDesignChanged, boost::shared_ptr<IHdlDesign>>>(
        designChangedListeners_, &IEventDesignChanged::notify, design);
}

void CEventsManager::raiseDesignAdded(const boost::shared_ptr<IHdlDesign>& design)
{
    post<CEvent1Arg<IEventDesignAdded, boost::shared_ptr<IHdlDesign>>>(
        designAddedListeners_, &IEventDesignAdded::notify, design);
}

void CEventsManager::raiseDesignRemoved(const boost::shared_ptr<IHdlDesign>& design)
{
    post<CEvent1Arg<IEventDesignRemoved, boost::shared_ptr<IHdlDesign>>>(
        designRemovedListeners_, &IEventDesignRemoved::notify, design);
}

void CEventsManager::raiseDesignToplevelChanged(const boost::shared_ptr<IHdlDesign>& design)
{
    post<CEvent1Arg<IEventDesignToplevelChanged, boost::shared_ptr<IHdlDesign>>>(
        designToplevelChangedListeners_, &IEventDesignToplevelChanged::notify, design);
}

void CEventsManager::raiseHdlSelectionChanged(const boost::shared_ptr<CHdlPropertiesProvider>& provider)
{
    post<CEvent1Arg<IEventHdlSelectionChanged, boost::shared_ptr<CHdlPropertiesProvider>>>(
        hdlSelectionChangedListeners_, &IEventHdlSelectionChanged::notify, provider);
}

void CEventsManager::raiseHdlPropertiesChanged(const boost::weak_ptr<IHdlPropertiesSupport>& support)
{
    post<CEvent1Arg<IEventHdlPropertiesChanged, boost::weak_ptr<IHdlPropertiesSupport>>>(
        hdlPropertiesChangedListeners_, &IEventHdlPropertiesChanged::notify, support);
}

void CEventsManager::raiseCreateHdlDesign(void* data)
{
    post<CEvent1ArgBase<IEventCreateHdlDesign, void*>>(
        createHdlDesignListeners_, &IEventCreateHdlDesign::notify, data);
}

// The event keeps its own copy: the caller's text may be a temporary.
void CEventsManager::raiseStructureSelectionChanged(const std::string& scope)
{
    post<CEvent1ArgBase<IEventStructureSelectionChanged, std::string>>(
        structureSelectionChangedListeners_, &IEventStructureSelectionChanged::notify, scope);
}

void CEventsManager::raiseHdlFileStateChanged(const boost::shared_ptr<IHdlFile>& file)
{
    post<CEvent1Arg<IEventHdlFileStateChanged, boost::shared_ptr<IHdlFile>>>(
        hdlFileStateChangedListeners_, &IEventHdlFileStateChanged::notify, file);
}

} // namespace NHdl
