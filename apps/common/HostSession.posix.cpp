/*
 * Gives a variable a default through setenv, whose zero overwrite argument keeps a value already
 * set.
 */
#include "apps/common/HostSession.h"

#include <cstdlib>

namespace NHdl {

void CHostSession::setEnvironmentDefault(const std::string& name, const std::string& value)
{
    ::setenv(name.c_str(), value.c_str(), 0);
}

} // namespace NHdl
