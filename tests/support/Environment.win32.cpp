#include "Environment.h"

#include <cstdlib>

namespace NHdl {
namespace support {

// _putenv_s sets the C runtime's copy and the process environment that
// children inherit; an empty value removes the variable.
void setEnvironmentVariable(const std::string& name, const std::string& value)
{
    _putenv_s(name.c_str(), value.c_str());
}

void unsetEnvironmentVariable(const std::string& name) { _putenv_s(name.c_str(), ""); }

} // namespace support
} // namespace NHdl
