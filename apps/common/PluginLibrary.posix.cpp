/*
 * Supplies the loader calls for systems with dlopen, plus the library's name and the program's
 * folder. Loader failures are reported through dlerror's text.
 */
#include "apps/common/PluginLibrary.h"

#include <filesystem>

#include <dlfcn.h>

namespace NHdl {

const char* CPluginLibrary::fileName() { return "libtrel.so"; }

std::string CPluginLibrary::programFolder(const char* argv0)
{
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Without a readable /proc the path comes from argv0, and ec then tells whether that worked.
    if (ec)
        self = std::filesystem::absolute(argv0, ec);
    return ec ? std::string() : self.parent_path().string();
}

void* CPluginLibrary::load(const std::string& path, std::string& why)
{
    // Clears any older error.
    dlerror();
    // RTLD_NOW makes unresolved functions fail here rather than at a later call.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* text = dlerror();
        why = text ? text : "";
    }
    return handle;
}

void* CPluginLibrary::find(void* handle, const char* name, std::string& why)
{
    dlerror();
    void* symbol = ::dlsym(handle, name);
    // A symbol may be null and still be there; only dlerror says.
    if (const char* text = dlerror()) {
        why = text;
        return nullptr;
    }
    return symbol;
}

} // namespace NHdl
