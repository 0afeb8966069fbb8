/*
 * Words the calling thread's last Windows error and adds its number, or gives the number alone
 * when the system has no text.
 */
#include "apps/common/SystemError.h"

#include <windows.h>

namespace NHdl {

std::string lastSystemErrorText()
{
    // Read first, since later calls may overwrite it.
    const DWORD code = ::GetLastError();
    char* text = nullptr;
    // The system allocates the buffer and stores its address in text, hence the cast and the
    // LocalFree.
    const DWORD length = ::FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
        0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string out = length && text ? std::string(text, length) : std::string();
    if (text)
        ::LocalFree(text);
    // The closing full stop and line end go, so the number can follow: "Access is denied (error
    // 5)".
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' ' || out.back() == '.'))
        out.pop_back();
    return out.empty() ? "error " + std::to_string(code) : out + " (error " + std::to_string(code) + ")";
}

} // namespace NHdl
