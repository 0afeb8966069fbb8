#include "backends/shell/EnvironmentExpansion.h"

#include <cstdlib>

namespace NHdl {

bool processEnvironmentLookup(const std::string& name, std::string& value)
{
    // A name with "=" cannot be a variable; getenv would match a prefix.
    if (name.find('=') != std::string::npos)
        return false;
    const char* found = std::getenv(name.c_str());
    if (!found)
        return false;
    value = found;
    return true;
}

} // namespace NHdl
