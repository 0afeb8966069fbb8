/*
 * Records a variable's state before each change and plays the records back on destruction.
 */
#include "Environment.h"

#include <cstdlib>

namespace NHdl {
namespace support {

CEnvironmentGuard::~CEnvironmentGuard()
{
    // With A absent at first, set to 1 and then to 2, the records are absent and 1. Undone from
    // the back, A becomes 1 and is then removed; the other order would leave it at 1.
    for (auto it = m_earlier.rbegin(); it != m_earlier.rend(); ++it) {
        if (it->present)
            setEnvironmentVariable(it->name, it->value);
        else
            unsetEnvironmentVariable(it->name);
    }
}

CEnvironmentGuard& CEnvironmentGuard::set(const std::string& name, const std::string& value)
{
    remember(name);
    setEnvironmentVariable(name, value);
    return *this;
}

CEnvironmentGuard& CEnvironmentGuard::unset(const std::string& name)
{
    remember(name);
    unsetEnvironmentVariable(name);
    return *this;
}

void CEnvironmentGuard::remember(const std::string& name)
{
    const char* value = std::getenv(name.c_str());
    m_earlier.push_back(SEarlier{name, value != nullptr, value ? value : ""});
}

} // namespace support
} // namespace NHdl
