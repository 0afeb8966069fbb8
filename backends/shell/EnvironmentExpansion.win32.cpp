// The process environment as Windows keeps it: what the host sets with
// SetEnvironmentVariable and what a started program inherits. The C
// runtime's getenv reads a copy made at start-up and would miss the host's
// later changes.

#include "backends/shell/EnvironmentExpansion.h"

#include <windows.h>

#include <vector>

namespace NHdl {

bool processEnvironmentLookup(const std::string& name, std::string& value)
{
    // A name with "=" cannot be a variable.
    if (name.empty() || name.find('=') != std::string::npos)
        return false;
    std::vector<char> buffer(256);
    for (;;) {
        ::SetLastError(ERROR_SUCCESS);
        const DWORD n = ::GetEnvironmentVariableA(name.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) {
            // Set to the empty text, or not set at all.
            if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND)
                return false;
            value.clear();
            return true;
        }
        if (n < buffer.size()) {
            value.assign(buffer.data(), n);
            return true;
        }
        buffer.resize(n);
    }
}

} // namespace NHdl
