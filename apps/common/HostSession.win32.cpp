#include "apps/common/HostSession.h"

#include <cstdlib>

namespace NHdl {

void CHostSession::setEnvironmentDefault(const std::string& name, const std::string& value)
{
    if (std::getenv(name.c_str()))
        return;
    // Into the runtime's copy, which getenv reads, and the process
    // environment, which the simulators inherit. An empty value would
    // remove the variable here; it is not set at all then.
    if (!value.empty())
        ::_putenv_s(name.c_str(), value.c_str());
}

} // namespace NHdl
