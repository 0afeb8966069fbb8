#include "managers/WatchManager.h"

#include "host/HdlProject.h"
#include "host/TrelUtils.h"
#include "managers/ProjectStores.h"
#include "managers/StructureNode.h"
#include "managers/WatchItem.h"
#include "records/IAccessor.h"
#include "process/ISimulatorProcess.h"

namespace NHdl {

CWatchManager::CWatchManager(IAccessor* accessor) : m_accessor(accessor) {}

CWatchManager::~CWatchManager() {}

ISimulatorProcess* CWatchManager::backEnd() { return m_accessor ? m_accessor->getSimulatorProcess() : nullptr; }

boost::shared_ptr<IHdlNameStore> CWatchManager::watchStore() { return projectWatchStore(m_accessor); }

void CWatchManager::notifyProjectChanged() { notifyProjectModified(m_accessor); }

// Positions come from the host as int; a negative one must not pass as a
// small index, so the test is made unsigned.
bool CWatchManager::inRange(int position) const
{
    return !m_watches.empty() && static_cast<unsigned int>(position) < m_watches.size();
}

CWatchManager::WatchList CWatchManager::getWatches() { return m_watches; }

// Without a project the list is still edited, so the host's view follows the
// user; only storing and the change notification are skipped. The next
// project change reloads the list from the project anyway.
void CWatchManager::insertWatch(int position, const std::string& name)
{
    boost::shared_ptr<IWatchItem> item(new CWatchItem(name));
    int storePosition = position;
    if (inRange(position)) {
        m_watches.insert(m_watches.begin() + position, item);
    } else {
        m_watches.push_back(item);
        storePosition = static_cast<int>(m_watches.size()) - 1;
    }
    if (boost::shared_ptr<IHdlNameStore> store = watchStore())
        store->insert(storePosition, name);
    notifyProjectChanged();
}

void CWatchManager::replaceWatch(int position, const std::string& name)
{
    if (!inRange(position))
        return;
    // A new item, so that one the host fetched earlier keeps its old name.
    m_watches[static_cast<std::size_t>(position)].reset(new CWatchItem(name));
    if (boost::shared_ptr<IHdlNameStore> store = watchStore())
        store->replace(position, name);
    notifyProjectChanged();
}

void CWatchManager::removeWatch(int position)
{
    if (!inRange(position))
        return;
    m_watches.erase(m_watches.begin() + position);
    if (boost::shared_ptr<IHdlNameStore> store = watchStore())
        store->remove(position);
    notifyProjectChanged();
}

// The list mirrors the project: no project (or no store) means no watches.
void CWatchManager::loadWatches()
{
    m_watches.clear();
    boost::shared_ptr<IHdlNameStore> store = watchStore();
    if (!store)
        return;
    const std::vector<std::string> names = store->read();
    for (std::vector<std::string>::const_iterator it = names.begin(); it != names.end(); ++it)
        m_watches.push_back(boost::shared_ptr<IWatchItem>(new CWatchItem(*it)));
}

// Whatever the back end put in the record, resolved or not; with no back end
// the name stays as given, as an unresolvable name does.
std::string CWatchManager::resolveObjectName(const std::string& name)
{
    ISimulatorProcess* process = backEnd();
    if (!process)
        return name;
    return process->resolveObjectName(name).text;
}

std::vector<SObject> CWatchManager::getLocalObjects()
{
    ISimulatorProcess* process = backEnd();
    if (!process)
        return std::vector<SObject>();
    return filterLocalObjects(process->getCurrentScopeObjects());
}

std::vector<SObject> CWatchManager::getScopeObjects(const std::string& scope)
{
    ISimulatorProcess* process = backEnd();
    if (!process)
        return std::vector<SObject>();
    return filterLocalObjects(process->getScopeObjects(scope));
}

std::string CWatchManager::getObjectValue(const std::string& name)
{
    ISimulatorProcess* process = backEnd();
    if (!process)
        return std::string();
    const SObjectValue value = process->getObjectValue(name);
    return value.valid ? value.text : std::string();
}

std::string CWatchManager::getObjectType(const std::string& name)
{
    ISimulatorProcess* process = backEnd();
    if (!process)
        return std::string();
    const SObjectType type = process->getObjectType(name);
    return type.valid ? type.type : std::string();
}

SLibraryUnitInfo CWatchManager::getObjectDeclaration(const std::string& name)
{
    ISimulatorProcess* process = backEnd();
    if (!process)
        return SLibraryUnitInfo();
    return process->getObjectDeclaration(name);
}

boost::shared_ptr<IStructureNode> CWatchManager::makeNode(const std::string& path)
{
    // Through our own virtual operation, so that a refined declaration
    // lookup also refines the tree.
    const SLibraryUnitInfo declaration = getObjectDeclaration(path);
    return boost::shared_ptr<IStructureNode>(new CStructureNode(path, declaration.valid ? declaration.detail : path));
}

CWatchManager::NodeList CWatchManager::getStructureNodes(const std::string& scope)
{
    NodeList nodes;
    ISimulatorProcess* process = backEnd();
    if (!process)
        return nodes;
    const std::string separator = process->getPathSeparator();
    if (scope.empty()) {
        // Only the first top-level scope is offered; the host shows one root.
        const std::vector<std::string> tops = process->getChildScopes(std::string());
        if (tops.empty() || tops.front().empty())
            return nodes;
        nodes.push_back(makeNode(rootScopeName(tops.front(), separator)));
        return nodes;
    }
    const std::vector<std::string> children = process->getChildScopes(scope);
    for (std::vector<std::string>::const_iterator it = children.begin(); it != children.end(); ++it)
        nodes.push_back(makeNode(*it));
    return nodes;
}

} // namespace NHdl
