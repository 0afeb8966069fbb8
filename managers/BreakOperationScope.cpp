#include "managers/BreakOperationScope.h"

#include "host/HdlProject.h"
#include "records/IAccessor.h"

#include <boost/shared_ptr.hpp>

namespace NHdl {

namespace {

// The host's register of break operations, looked up afresh each time;
// empty when there is no project or the project keeps no register.
boost::shared_ptr<IHdlBreakOperationRegistry> registry(IAccessor* accessor)
{
    boost::shared_ptr<IHdlBreakOperationRegistry> result;
    IHdlProject* project = accessor ? accessor->getProject() : nullptr;
    if (project)
        project->getBreakOperationRegistry(result);
    return result;
}

} // namespace

CBreakOperationScope::CBreakOperationScope(IAccessor* accessor, IHdlBreakOperation* operation)
    : m_accessor(accessor), m_operation(operation), m_registered(false)
{
    boost::shared_ptr<IHdlBreakOperationRegistry> r = registry(m_accessor);
    if (r) {
        r->registerBreakOperation(m_operation, false);
        m_registered = true;
    }
}

CBreakOperationScope::~CBreakOperationScope()
{
    if (!m_registered)
        return;
    // A destructor may run while an exception passes: nothing may escape.
    try {
        boost::shared_ptr<IHdlBreakOperationRegistry> r = registry(m_accessor);
        if (r)
            r->registerBreakOperation(m_operation, true);
    } catch (...) {
    }
}

} // namespace NHdl
