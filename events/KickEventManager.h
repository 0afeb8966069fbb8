#pragma once
// What the host announces of its own happenings becomes a queued event, so
// listeners hear of it the same way as of the simulation's events. A project
// change also reloads what the managers keep in the project.

#include "events/IKickEventManager.h"

namespace NHdl {

class IAccessor;
class IEventsManagerInternal;

class CKickEventManager : public IKickEventManager {
public:
    explicit CKickEventManager(IAccessor* accessor);
    ~CKickEventManager() override;

    void kickFileLineFocus(const std::string& file, int line) override;
    void kickFileLineFocusWithErrorMark(const std::string& file, int line) override;
    void projectChanged() override;
    void kickCurrentTimeChanged() override;
    void kickHdlItemsCollectorContentsChanged(const boost::shared_ptr<IHdlItemsCollector>& collector) override;
    void kickBeforeFileCompilation(const boost::shared_ptr<IHdlFile>& file) override;
    void kickFileCompiled(const boost::shared_ptr<IHdlFile>& file) override;
    void kickLibrariesChanged() override;
    void kickDesignChanged(const boost::shared_ptr<IHdlDesign>& design) override;
    void kickDesignAdded(const boost::shared_ptr<IHdlDesign>& design) override;
    void kickDesignRemoved(const boost::shared_ptr<IHdlDesign>& design) override;
    void kickDesignToplevelChanged(const boost::shared_ptr<IHdlDesign>& design) override;
    void kickHdlSelectionChanged(const boost::shared_ptr<CHdlPropertiesProvider>& provider) override;
    void kickHdlPropertiesChanged(const boost::weak_ptr<IHdlPropertiesSupport>& support) override;
    void kickCreateHdlDesign(void* data) override;
    void kickStructureSelectionChanged(const std::string& scope) override;
    void kickHdlFileStateChanged(const boost::shared_ptr<IHdlFile>& file) override;

private:
    // Null while the events manager does not exist; the kick is then lost.
    IEventsManagerInternal* events();

    IAccessor* m_accessor;
};

} // namespace NHdl
