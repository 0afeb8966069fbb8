/*
 * Finds the plug-in's DLL on Windows, loads it and looks up symbols in it by name. Module handles
 * and symbols travel as void*, so callers see no Windows types; what load() returns is what find()
 * expects. Both return null on failure and put the system's message in `why`.
 */
#include "apps/common/PluginLibrary.h"

#include "apps/common/SystemError.h"

#include <windows.h>

#include <filesystem>
#include <vector>

namespace NHdl {

const char* CPluginLibrary::fileName() { return "trel.dll"; }

std::string CPluginLibrary::programFolder(const char* argv0)
{
    std::vector<char> buffer(MAX_PATH);
    for (;;) {
        const DWORD n = ::GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0)
            break;
        // A full buffer means the path was cut, so only a length below the buffer size is taken as
        // whole; otherwise the size doubles, 260 to 520 and so on.
        if (n < buffer.size())
            return std::filesystem::path(std::string(buffer.data(), n)).parent_path().string();
        buffer.resize(buffer.size() * 2);
    }
    std::error_code ec;
    // Reached only when Windows gives no path.
    const std::filesystem::path self = std::filesystem::absolute(argv0, ec);
    return ec ? std::string() : self.parent_path().string();
}

void* CPluginLibrary::load(const std::string& path, std::string& why)
{
    // The DLLs the plug-in imports (the host's interface manager and
    // utility library) are looked for in its own folder first, not in the
    // program's.
    const std::string absolute = std::filesystem::absolute(path).string();
    HMODULE module = ::LoadLibraryExA(absolute.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!module)
        why = lastSystemErrorText();
    return reinterpret_cast<void*>(module);
}

void* CPluginLibrary::find(void* handle, const char* name, std::string& why)
{
    FARPROC symbol = ::GetProcAddress(reinterpret_cast<HMODULE>(handle), name);
    if (!symbol)
        why = lastSystemErrorText();
    return reinterpret_cast<void*>(symbol);
}

} // namespace NHdl
