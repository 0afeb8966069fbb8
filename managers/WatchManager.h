#pragma once
// The user's watch list, kept in the host project, and the host's questions
// about simulation objects, passed to the current back end. Nothing of the
// simulation is cached: every answer is asked for afresh.

#include "managers/IWatchManager.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace NHdl {

class IAccessor;
class IHdlNameStore;
class ISimulatorProcess;

class CWatchManager : public IWatchManager, public IWatchManagerInternal {
public:
    typedef std::vector<boost::shared_ptr<IWatchItem> > WatchList;
    typedef std::vector<boost::shared_ptr<IStructureNode> > NodeList;

    explicit CWatchManager(IAccessor* accessor);

    WatchList getWatches() override;
    void insertWatch(int position, const std::string& name) override;
    void replaceWatch(int position, const std::string& name) override;
    void removeWatch(int position) override;
    std::string resolveObjectName(const std::string& name) override;
    std::vector<SObject> getLocalObjects() override;
    std::vector<SObject> getScopeObjects(const std::string& scope) override;
    std::string getObjectValue(const std::string& name) override;
    std::string getObjectType(const std::string& name) override;
    SLibraryUnitInfo getObjectDeclaration(const std::string& name) override;
    NodeList getStructureNodes(const std::string& scope) override;
    virtual ~CWatchManager();

    void loadWatches() override;

private:
    bool inRange(int position) const;
    ISimulatorProcess* backEnd();
    // Null when there is no project or the project keeps no watch store.
    boost::shared_ptr<IHdlNameStore> watchStore();
    void notifyProjectChanged();
    // The declared type shown for a scope: the declaration's detail when the
    // simulator knows one, else the scope's own path.
    boost::shared_ptr<IStructureNode> makeNode(const std::string& path);

    IAccessor* m_accessor;
    WatchList m_watches;
};

} // namespace NHdl
