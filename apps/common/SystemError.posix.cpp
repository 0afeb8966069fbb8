/*
 * Words errno, so call it before anything else changes errno.
 */
#include "apps/common/SystemError.h"

#include <cerrno>
#include <cstring>

namespace NHdl {

std::string lastSystemErrorText() { return std::strerror(errno); }

} // namespace NHdl
