#pragma once
// The host announces its own happenings here; each becomes a queued event.

#include "host/HdlDesign.h"
#include "host/HdlEventTypes.h"
#include "host/HdlFile.h"

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <string>

namespace NHdl {

class IKickEventManager {
public:
    virtual ~IKickEventManager() {}                                                           // 0
    virtual void kickFileLineFocus(const std::string& file, int line) = 0;                    // 1
    virtual void kickFileLineFocusWithErrorMark(const std::string& file, int line) = 0;       // 2
    virtual void projectChanged() = 0;                                                        // 3
    virtual void kickCurrentTimeChanged() = 0;                                                // 4
    virtual void kickHdlItemsCollectorContentsChanged(const boost::shared_ptr<IHdlItemsCollector>& collector) = 0; // 5
    virtual void kickBeforeFileCompilation(const boost::shared_ptr<IHdlFile>& file) = 0;      // 6
    virtual void kickFileCompiled(const boost::shared_ptr<IHdlFile>& file) = 0;               // 7
    virtual void kickLibrariesChanged() = 0;                                                  // 8
    virtual void kickDesignChanged(const boost::shared_ptr<IHdlDesign>& design) = 0;          // 9
    virtual void kickDesignAdded(const boost::shared_ptr<IHdlDesign>& design) = 0;            // 10
    virtual void kickDesignRemoved(const boost::shared_ptr<IHdlDesign>& design) = 0;          // 11
    virtual void kickDesignToplevelChanged(const boost::shared_ptr<IHdlDesign>& design) = 0;  // 12
    virtual void kickHdlSelectionChanged(const boost::shared_ptr<CHdlPropertiesProvider>& provider) = 0; // 13
    virtual void kickHdlPropertiesChanged(const boost::weak_ptr<IHdlPropertiesSupport>& support) = 0;   // 14
    virtual void kickCreateHdlDesign(void* data) = 0;                                         // 15
    virtual void kickStructureSelectionChanged(const std::string& scope) = 0;                 // 16
    virtual void kickHdlFileStateChanged(const boost::shared_ptr<IHdlFile>& file) = 0;        // 17
};

} // namespace NHdl
