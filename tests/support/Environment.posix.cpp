/*
 * Changes the process environment through POSIX setenv, replacing a value already there, and
 * unsetenv.
 */
#include "Environment.h"

#include <cstdlib>

namespace NHdl {
namespace support {

void setEnvironmentVariable(const std::string& name, const std::string& value)
{
    ::setenv(name.c_str(), value.c_str(), 1);
}

void unsetEnvironmentVariable(const std::string& name) { ::unsetenv(name.c_str()); }

} // namespace support
} // namespace NHdl
