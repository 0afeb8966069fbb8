#pragma once
// The host project's stores and its change notification, as the managers
// reach them: looked up afresh on every use, empty when there is no project
// or the project has none to give.

#include "host/HdlProject.h"

#include <boost/shared_ptr.hpp>

namespace NHdl {

class IAccessor;

boost::shared_ptr<IHdlBreakpointStore> projectBreakpointStore(IAccessor* accessor);
boost::shared_ptr<IHdlNameStore> projectWatchStore(IAccessor* accessor);
boost::shared_ptr<IHdlNameStore> projectWaveformStore(IAccessor* accessor);
// The project's change notification; nothing without a project.
void notifyProjectModified(IAccessor* accessor);

} // namespace NHdl
