#pragma once
/// @file
/// IKickEventManager: the host announces its own happenings as events.

#include "host/HdlDesign.h"
#include "host/HdlEventTypes.h"
#include "host/HdlFile.h"

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <string>

namespace NHdl {

/// Through this manager the host announces what happens on its side: each
/// operation queues the matching event with its arguments unchanged, and
/// the listeners hear of it at the next IEventsManager::processEvents(),
/// never inside the call. Arguments are kept (texts copied, shared
/// pointers held) until the event is delivered. Threads: the host's main
/// thread only.
class IKickEventManager {
public:
    /// Owned by the root; released with it.
    virtual ~IKickEventManager() {}
    /// Queues IEventFileLineFocus: show @p file at @p line.
    virtual void kickFileLineFocus(const std::string& file, int line) = 0;
    /// Queues IEventFileLineFocusWithErrorMark: show @p file at @p line,
    /// marked as an error.
    virtual void kickFileLineFocusWithErrorMark(const std::string& file, int line) = 0;
    /// The host project was opened or replaced: starts a new command log,
    /// reads the watches, the recorded signals and the breakpoints from the
    /// project again, then queues IEventProjectChanged.
    virtual void projectChanged() = 0;
    /// Queues IEventCurrentTimeChanged.
    virtual void kickCurrentTimeChanged() = 0;
    /// Queues IHdlItemsCollectorContentsChanged for @p collector.
    virtual void kickHdlItemsCollectorContentsChanged(const boost::shared_ptr<IHdlItemsCollector>& collector) = 0;
    /// Queues IEventBeforeFileCompilation: @p file is about to be compiled.
    virtual void kickBeforeFileCompilation(const boost::shared_ptr<IHdlFile>& file) = 0;
    /// Queues IEventFileCompiled: @p file was compiled.
    virtual void kickFileCompiled(const boost::shared_ptr<IHdlFile>& file) = 0;
    /// Queues IEventLibrariesChanged.
    virtual void kickLibrariesChanged() = 0;
    /// Queues IEventDesignChanged for @p design.
    virtual void kickDesignChanged(const boost::shared_ptr<IHdlDesign>& design) = 0;
    /// Queues IEventDesignAdded for @p design.
    virtual void kickDesignAdded(const boost::shared_ptr<IHdlDesign>& design) = 0;
    /// Queues IEventDesignRemoved for @p design.
    virtual void kickDesignRemoved(const boost::shared_ptr<IHdlDesign>& design) = 0;
    /// Queues IEventDesignToplevelChanged: @p design has another top-level
    /// unit.
    virtual void kickDesignToplevelChanged(const boost::shared_ptr<IHdlDesign>& design) = 0;
    /// Queues IEventHdlSelectionChanged for @p provider.
    virtual void kickHdlSelectionChanged(const boost::shared_ptr<CHdlPropertiesProvider>& provider) = 0;
    /// Queues IEventHdlPropertiesChanged for @p support.
    virtual void kickHdlPropertiesChanged(const boost::weak_ptr<IHdlPropertiesSupport>& support) = 0;
    /// Queues IEventCreateHdlDesign; @p data is passed on untouched.
    virtual void kickCreateHdlDesign(void* data) = 0;
    /// Queues IEventStructureSelectionChanged: the user selected the scope
    /// @p scope of the design hierarchy.
    virtual void kickStructureSelectionChanged(const std::string& scope) = 0;
    /// Queues IEventHdlFileStateChanged for @p file.
    virtual void kickHdlFileStateChanged(const boost::shared_ptr<IHdlFile>& file) = 0;
};

} // namespace NHdl
