#include "apps/dap/DapPlatform.h"

#include <fcntl.h>
#include <io.h>

namespace NHdl {
namespace DapPlatform {

void prepare()
{
    // The C runtime would turn "\n" into "\r\n" and miscount the bytes.
    _setmode(0, _O_BINARY);
    _setmode(1, _O_BINARY);
}

long read(char* buffer, std::size_t size)
{
    const unsigned int chunk = size > 0x10000 ? 0x10000u : static_cast<unsigned int>(size);
    return static_cast<long>(_read(0, buffer, chunk));
}

bool write(const char* data, std::size_t size)
{
    while (size > 0) {
        const unsigned int chunk = size > 0x10000 ? 0x10000u : static_cast<unsigned int>(size);
        const int n = _write(1, data, chunk);
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace DapPlatform
} // namespace NHdl
