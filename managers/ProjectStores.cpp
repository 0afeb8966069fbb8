/*
 * Reaches the host project's stores and its settings through one shared lookup, which gives an
 * empty pointer when a link in the chain is absent.
 */
#include "managers/ProjectStores.h"

#include "records/IAccessor.h"

namespace NHdl {

namespace {

// The getter to call is passed as a pointer to member, and Store is deduced from its out
// parameter. Without a project the getter is not called and the pointer stays empty.
template <typename Store>
boost::shared_ptr<Store> fetch(IAccessor* accessor,
                               void (IHdlProject::*get)(boost::shared_ptr<Store>&))
{
    boost::shared_ptr<Store> store;
    IHdlProject* project = accessor ? accessor->getProject() : nullptr;
    if (project)
        (project->*get)(store);
    return store;
}

} // namespace

boost::shared_ptr<IHdlBreakpointStore> projectBreakpointStore(IAccessor* accessor)
{
    return fetch(accessor, &IHdlProject::getBreakpointStore);
}

boost::shared_ptr<IHdlNameStore> projectWatchStore(IAccessor* accessor)
{
    return fetch(accessor, &IHdlProject::getWatchStore);
}

boost::shared_ptr<IHdlNameStore> projectWaveformStore(IAccessor* accessor)
{
    return fetch(accessor, &IHdlProject::getWaveformStore);
}

void notifyProjectModified(IAccessor* accessor)
{
    boost::shared_ptr<IHdlProjectSettings> settings = fetch(accessor, &IHdlProject::getProjectSettings);
    if (settings)
        settings->setModified();
}

} // namespace NHdl
