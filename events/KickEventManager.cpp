/*
 * Passes what the host announces on to the events manager, which queues it for a later
 * processEvents(). Each kick looks the manager up through the accessor, then hands its arguments
 * over unchecked, so an empty name or a null pointer goes on as it came. projectChanged() alone
 * does work of its own first: it reopens the log and has the managers reload, all before it
 * returns. The accessor pointer is the sole state kept between calls.
 */
#include "events/KickEventManager.h"

#include "events/IEventsManager.h"
#include "managers/IBreakpointsManager.h"
#include "managers/IWatchManager.h"
#include "managers/IWaveformsManager.h"
#include "output/ITrelLog.h"
#include "records/IAccessor.h"

namespace NHdl {

// The accessor is borrowed: it may be null, and otherwise must outlive this object, since every
// later call goes through it.
CKickEventManager::CKickEventManager(IAccessor* accessor) : m_accessor(accessor) {}

CKickEventManager::~CKickEventManager() {}

// Asked anew on each call and never stored, so a manager created or released between two kicks is
// noticed.
IEventsManagerInternal* CKickEventManager::events() { return m_accessor ? m_accessor->getEventsInternal() : nullptr; }

void CKickEventManager::kickFileLineFocus(const std::string& file, int line)
{
    if (IEventsManagerInternal* e = events())
        e->raiseFileLineFocus(file, line);
}

void CKickEventManager::kickFileLineFocusWithErrorMark(const std::string& file, int line)
{
    if (IEventsManagerInternal* e = events())
        e->raiseFileLineFocusWithErrorMark(file, line);
}

// A new project: a new transcript, then everything the managers keep in the
// project is read again, and only then are the listeners told, so that what
// they ask for is already the new project's.
void CKickEventManager::projectChanged()
{
    if (!m_accessor)
        return;
    // Reopened before the loads, so that anything logged during them lands in the new transcript.
    if (boost::shared_ptr<ITrelLog> log = m_accessor->getLog())
        log->reopen();
    // Each manager is tested by itself: without a waveforms manager, say, watches and breakpoints
    // are still loaded and the event is still raised.
    if (IWatchManagerInternal* watches = m_accessor->getWatchInternal())
        watches->loadWatches();
    if (IWaveformsManagerInternal* waveforms = m_accessor->getWaveformsInternal())
        waveforms->loadWaveforms();
    if (IBreakpointsManagerInternal* breakpoints = m_accessor->getBreakpointsInternal())
        breakpoints->loadBreakpoints();
    // An exception from a load above skips this, and the listeners are not told.
    if (IEventsManagerInternal* e = events())
        e->raiseProjectChanged();
}

void CKickEventManager::kickCurrentTimeChanged()
{
    if (IEventsManagerInternal* e = events())
        e->raiseCurrentTimeChanged();
}

void CKickEventManager::kickHdlItemsCollectorContentsChanged(const boost::shared_ptr<IHdlItemsCollector>& collector)
{
    if (IEventsManagerInternal* e = events())
        e->raiseHdlItemsCollectorContentsChanged(collector);
}

void CKickEventManager::kickBeforeFileCompilation(const boost::shared_ptr<IHdlFile>& file)
{
    // Listeners hear of it ahead of the compilation only if processEvents() runs before that
    // starts.
    if (IEventsManagerInternal* e = events())
        e->raiseBeforeFileCompilation(file);
}

void CKickEventManager::kickFileCompiled(const boost::shared_ptr<IHdlFile>& file)
{
    if (IEventsManagerInternal* e = events())
        e->raiseFileCompiled(file);
}

void CKickEventManager::kickLibrariesChanged()
{
    if (IEventsManagerInternal* e = events())
        e->raiseLibrariesChanged();
}

void CKickEventManager::kickDesignChanged(const boost::shared_ptr<IHdlDesign>& design)
{
    if (IEventsManagerInternal* e = events())
        e->raiseDesignChanged(design);
}

void CKickEventManager::kickDesignAdded(const boost::shared_ptr<IHdlDesign>& design)
{
    if (IEventsManagerInternal* e = events())
        e->raiseDesignAdded(design);
}

void CKickEventManager::kickDesignRemoved(const boost::shared_ptr<IHdlDesign>& design)
{
    if (IEventsManagerInternal* e = events())
        e->raiseDesignRemoved(design);
}

void CKickEventManager::kickDesignToplevelChanged(const boost::shared_ptr<IHdlDesign>& design)
{
    if (IEventsManagerInternal* e = events())
        e->raiseDesignToplevelChanged(design);
}

void CKickEventManager::kickHdlSelectionChanged(const boost::shared_ptr<CHdlPropertiesProvider>& provider)
{
    if (IEventsManagerInternal* e = events())
        e->raiseHdlSelectionChanged(provider);
}

void CKickEventManager::kickHdlPropertiesChanged(const boost::weak_ptr<IHdlPropertiesSupport>& support)
{
    // The pointer stays weak, so the queued event does not keep the object alive; it may have
    // expired by delivery.
    if (IEventsManagerInternal* e = events())
        e->raiseHdlPropertiesChanged(support);
}

void CKickEventManager::kickCreateHdlDesign(void* data)
{
    // Just the address is passed, so what it points to must stay valid until the listeners have
    // run.
    if (IEventsManagerInternal* e = events())
        e->raiseCreateHdlDesign(data);
}

void CKickEventManager::kickStructureSelectionChanged(const std::string& scope)
{
    if (IEventsManagerInternal* e = events())
        e->raiseStructureSelectionChanged(scope);
}

void CKickEventManager::kickHdlFileStateChanged(const boost::shared_ptr<IHdlFile>& file)
{
    if (IEventsManagerInternal* e = events())
        e->raiseHdlFileStateChanged(file);
}

} // namespace NHdl
