#include "apps/dap/DapPlatform.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

namespace NHdl {
namespace DapPlatform {

namespace {

HANDLE output() { return ::GetStdHandle(STD_OUTPUT_HANDLE); }

} // namespace

void prepare()
{
    // The C runtime would turn "\n" into "\r\n" and miscount the bytes.
    _setmode(0, _O_BINARY);
    _setmode(1, _O_BINARY);
    // A pipe that does not wait takes what fits and returns; where the mode
    // cannot be set (a file, a console), writes wait as before.
    if (::GetFileType(output()) == FILE_TYPE_PIPE) {
        DWORD noWait = PIPE_READMODE_BYTE | PIPE_NOWAIT;
        ::SetNamedPipeHandleState(output(), &noWait, nullptr, nullptr);
    }
}

long read(char* buffer, std::size_t size)
{
    const unsigned int chunk = size > 0x10000 ? 0x10000u : static_cast<unsigned int>(size);
    return static_cast<long>(_read(0, buffer, chunk));
}

long writeSome(const char* data, std::size_t size)
{
    const DWORD chunk = size > 0x10000 ? 0x10000u : static_cast<DWORD>(size);
    DWORD written = 0;
    if (!::WriteFile(output(), data, chunk, &written, nullptr))
        return -1;
    return static_cast<long>(written);
}

void waitForRoom(int milliseconds) { ::Sleep(static_cast<DWORD>(milliseconds > 0 ? 1 : 0)); }

} // namespace DapPlatform
} // namespace NHdl
