#include "managers/BreakpointsManager.h"

#include "events/IEventsManager.h"
#include "host/Filesystem.h"
#include "host/HdlProject.h"
#include "managers/Breakpoint.h"
#include "managers/ProjectStores.h"
#include "records/IAccessor.h"
#include "process/ISimulatorProcess.h"

#include <algorithm>

namespace NHdl {

namespace {

IBreakpointInternal* internalOf(const boost::shared_ptr<IBreakpoint>& breakpoint)
{
    // A cast across two unrelated base classes, hence dynamic_cast. It gives null for an object
    // that lacks the internal interface, and callers must check for that.
    return dynamic_cast<IBreakpointInternal*>(breakpoint.get());
}

// The host compares paths by its own rules (letter case, separators), so
// two texts for one file find the same breakpoint.
bool samePath(const std::string& a, const std::string& b)
{
    const kvr::filesystem::path pa(a);
    const kvr::filesystem::path pb(b);
    // Paths count as equal when neither sorts before the other, so the answer rests on the path
    // type's ordering and not on the text.
    return !(pa < pb) && !(pb < pa);
}

bool anyEnabled(const CBreakpointsManager::BreakpointList& found)
{
    // One enabled breakpoint makes the whole place count as on. With one enabled and one disabled
    // there, toggleBreakpoint goes on to erase both, and toggleBreakpointEnabled disables the
    // enabled one.
    return std::any_of(found.begin(), found.end(),
                       [](const boost::shared_ptr<IBreakpoint>& b) { return b->isEnabled(); });
}

} // namespace

CBreakpointsManager::CBreakpointsManager(IAccessor* accessor) : m_accessor(accessor) {}

CBreakpointsManager::~CBreakpointsManager() {}

CBreakpointsManager::BreakpointList CBreakpointsManager::getBreakpoints() { return m_breakpoints; }

void CBreakpointsManager::reserved1(void*) {}

void CBreakpointsManager::reserved2(void*) {}

CBreakpointsManager::BreakpointList CBreakpointsManager::findBreakpoints(const SFileLine& place)
{
    BreakpointList found;
    for (BreakpointList::const_iterator it = m_breakpoints.begin(); it != m_breakpoints.end(); ++it) {
        if ((*it)->getLine() == place.line && samePath((*it)->getFile(), place.file))
            found.push_back(*it);
    }
    return found;
}

void CBreakpointsManager::toggleBreakpoint(const SFileLine& place)
{
    const BreakpointList found = findBreakpoints(place);
    if (found.empty()) {
        if (!isSimulationLoaded()) {
            boost::shared_ptr<IBreakpoint> created(new CBreakpoint(place));
            m_breakpoints.push_back(created);
            raiseSet(created);
        } else {
            // The simulator may move the breakpoint to another line or name
            // the file its own way; what it reports is what we keep.
            const SBreakpointInfo info = setInSimulator(place);
            // After a refusal nothing is added and no event is raised.
            if (info.valid) {
                boost::shared_ptr<IBreakpoint> created(new CBreakpoint(info));
                m_breakpoints.push_back(created);
                raiseSet(created);
            }
        }
    } else if (anyEnabled(found)) {
        eraseBreakpoints(found);
    } else {
        enableBreakpoints(found);
    }
    // Reached on every path, also when the simulator refused and the list is unchanged.
    storeBreakpoints();
}

void CBreakpointsManager::toggleBreakpointEnabled(const SFileLine& place)
{
    const BreakpointList found = findBreakpoints(place);
    if (found.empty()) {
        // A breakpoint born disabled needs nothing from the simulator. It is
        // disabled whatever the record's flag says, so that the list, the
        // store and the event all tell the same.
        boost::shared_ptr<CBreakpoint> breakpoint(new CBreakpoint(place));
        breakpoint->setEnabled(false);
        const boost::shared_ptr<IBreakpoint> created(breakpoint);
        m_breakpoints.push_back(created);
        raiseDisabled(created);
    } else if (anyEnabled(found)) {
        disableBreakpoints(found);
    } else {
        enableBreakpoints(found);
    }
    storeBreakpoints();
}

void CBreakpointsManager::eraseBreakpoints(const BreakpointList& found)
{
    BreakpointList marked;
    for (BreakpointList::const_iterator it = found.begin(); it != found.end(); ++it) {
        bool erased = true;
        // Asked again for each breakpoint, because the delete before it may have waited while host
        // messages were handled.
        if (isSimulationLoaded()) {
            IBreakpointInternal* internal = internalOf(*it);
            const int number = internal ? internal->getNumber() : -1;
            // With the number -1 the simulator holds nothing to delete, so the breakpoint counts
            // as erased without a request.
            if (number != -1)
                erased = deleteInSimulator(number);
        }
        if (erased) {
            raiseErased(*it);
            marked.push_back(*it);
        }
    }
    // Removal waits for a second pass, after the last simulator request has been answered. The
    // marked list holds shared pointers, so the breakpoints outlive their removal from the main
    // list.
    for (BreakpointList::const_iterator m = marked.begin(); m != marked.end(); ++m) {
        const int line = (*m)->getLine();
        const std::string file = (*m)->getFile();
        m_breakpoints.remove_if([&](const boost::shared_ptr<IBreakpoint>& b) {
            return b->getLine() == line && b->getFile() == file;
        });
    }
}

void CBreakpointsManager::enableBreakpoints(const BreakpointList& found)
{
    for (BreakpointList::const_iterator it = found.begin(); it != found.end(); ++it) {
        IBreakpointInternal* internal = internalOf(*it);
        // Skipping those already enabled avoids setting them in the simulator a second time and
        // overwriting the number needed to delete them.
        if (!internal || (*it)->isEnabled())
            continue;
        if (!isSimulationLoaded()) {
            internal->setEnabled(true);
            raiseSet(*it);
            continue;
        }
        const SBreakpointInfo info = setInSimulator(internal->getFileLine());
        if (info.valid) {
            // Only the number is taken over. Line and file stay as listed, unlike in
            // toggleBreakpoint, where a new breakpoint adopts the reported place.
            internal->setNumber(info.number);
            internal->setEnabled(true);
            raiseSet(*it);
        }
    }
}

void CBreakpointsManager::disableBreakpoints(const BreakpointList& found)
{
    for (BreakpointList::const_iterator it = found.begin(); it != found.end(); ++it) {
        IBreakpointInternal* internal = internalOf(*it);
        if (!internal || !(*it)->isEnabled())
            continue;
        // Not set in the simulator (none loaded, or it refused the
        // breakpoint at the start): there is nothing to delete there.
        if (!isSimulationLoaded() || internal->getNumber() == -1) {
            internal->setEnabled(false);
            raiseDisabled(*it);
            continue;
        }
        if (deleteInSimulator(internal->getNumber())) {
            internal->setNumber(-1);
            internal->setEnabled(false);
            raiseDisabled(*it);
        }
    }
}

void CBreakpointsManager::storeBreakpoints()
{
    boost::shared_ptr<IHdlBreakpointStore> store = projectBreakpointStore(m_accessor);
    if (store) {
        std::list<SFileLine> records;
        for (BreakpointList::const_iterator it = m_breakpoints.begin(); it != m_breakpoints.end(); ++it) {
            SFileLine record;
            record.line = (*it)->getLine();
            record.file = (*it)->getFile();
            // Taken from isEnabled and not from getFileLine, whose flag dates from creation and
            // would undo the user's later toggles at the next load.
            record.enabled = (*it)->isEnabled();
            records.push_back(record);
        }
        // The whole list is written each time, so a breakpoint missing from it is how an erasure
        // reaches the store.
        store->write(records);
    }
    // The project is told even when it has no breakpoint store.
    notifyProjectModified(m_accessor);
}

void CBreakpointsManager::applyBreakpoints()
{
    // Each request waits for the simulator while the host's messages keep
    // flowing; a toggle arriving meanwhile may change the list, so walk a
    // copy of it.
    const BreakpointList current = m_breakpoints;
    for (BreakpointList::const_iterator it = current.begin(); it != current.end(); ++it) {
        IBreakpointInternal* internal = internalOf(*it);
        if (!internal)
            continue;
        if (!(*it)->isEnabled()) {
            // Announced without a simulator request; such a breakpoint is set there only when the
            // user enables it.
            raiseDisabled(*it);
            continue;
        }
        const SBreakpointInfo info = setInSimulator(internal->getFileLine());
        if (info.valid) {
            internal->setNumber(info.number);
            raiseSet(*it);
        } else {
            // Shown as disabled in this simulation, but the user's wish
            // stays: the next simulation tries again.
            raiseDisabled(*it);
        }
    }
}

void CBreakpointsManager::resetBreakpoints()
{
    for (BreakpointList::const_iterator it = m_breakpoints.begin(); it != m_breakpoints.end(); ++it) {
        IBreakpointInternal* internal = internalOf(*it);
        if (!internal)
            continue;
        if ((*it)->isEnabled()) {
            // The numbers belonged to the simulation that has ended, so they are dropped without
            // delete requests. Keeping one could make a later erase delete some other breakpoint
            // in the next simulation.
            internal->setNumber(-1);
            // This also brings back a breakpoint that applyBreakpoints announced as disabled after
            // a refusal: its flag stayed enabled, so it is shown as set again.
            raiseSet(*it);
        } else {
            raiseDisabled(*it);
        }
    }
}

void CBreakpointsManager::loadBreakpoints()
{
    // Without a project, or a project without a store, there is nothing to
    // load from: the list we have is kept rather than thrown away.
    boost::shared_ptr<IHdlBreakpointStore> store = projectBreakpointStore(m_accessor);
    if (!store)
        return;
    // Replaces the list without events or simulator requests. The new breakpoints start with the
    // number -1 and take their enabled flag from the store.
    m_breakpoints.clear();
    const std::list<SFileLine> stored = store->read();
    for (std::list<SFileLine>::const_iterator it = stored.begin(); it != stored.end(); ++it)
        m_breakpoints.push_back(boost::shared_ptr<IBreakpoint>(new CBreakpoint(*it)));
}

bool CBreakpointsManager::isSimulationLoaded()
{
    ISimulatorProcess* process = m_accessor ? m_accessor->getSimulatorProcess() : nullptr;
    // A missing accessor or process counts as no simulation, which sends the toggles down the path
    // that changes only the list.
    return process && process->isSimulationLoaded();
}

SBreakpointInfo CBreakpointsManager::setInSimulator(const SFileLine& place)
{
    ISimulatorProcess* process = m_accessor ? m_accessor->getSimulatorProcess() : nullptr;
    return process ? process->setBreakpoint(place) : SBreakpointInfo();
}

bool CBreakpointsManager::deleteInSimulator(int number)
{
    ISimulatorProcess* process = m_accessor ? m_accessor->getSimulatorProcess() : nullptr;
    return process && process->deleteBreakpoint(number);
}

void CBreakpointsManager::raiseSet(const boost::shared_ptr<IBreakpoint>& breakpoint)
{
    if (IEventsManagerInternal* events = m_accessor ? m_accessor->getEventsInternal() : nullptr)
        events->raiseBreakpointSet(breakpoint);
}

void CBreakpointsManager::raiseDisabled(const boost::shared_ptr<IBreakpoint>& breakpoint)
{
    if (IEventsManagerInternal* events = m_accessor ? m_accessor->getEventsInternal() : nullptr)
        events->raiseBreakpointDisabled(breakpoint);
}

void CBreakpointsManager::raiseErased(const boost::shared_ptr<IBreakpoint>& breakpoint)
{
    if (IEventsManagerInternal* events = m_accessor ? m_accessor->getEventsInternal() : nullptr)
        events->raiseBreakpointErased(breakpoint);
}

} // namespace NHdl
