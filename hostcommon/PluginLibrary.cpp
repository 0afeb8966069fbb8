#include "hostcommon/PluginLibrary.h"

#include "plugin/ITrelFactory.h"

#include <sys/stat.h>

#include <dlfcn.h>

namespace NHdl {

namespace {

// Has to match the exported function's signature, since the cast from void* checks nothing.
typedef boost::shared_ptr<ITrelFactory> (*FCreate)();

bool exists(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

CPluginLibrary::~CPluginLibrary()
{
    // Left loaded on purpose: objects of the plug-in (the factory kept in
    // its own static, deleters of shared pointers) live until the process
    // ends, and unloading code they still point into would be worse than
    // the few bytes it saves.
}

// In this mangling the return type is not encoded, so a changed return type would still be found
// under this name.
const char* CPluginLibrary::factorySymbol() { return "_ZN4NHdl12ITrelFactory6createEv"; }

bool CPluginLibrary::open(const std::vector<std::string>& candidates, std::string& error)
{
    std::string tried;
    for (const std::string& candidate : candidates) {
        if (candidate.empty())
            continue;
        if (!exists(candidate)) {
            tried += (tried.empty() ? "" : ", ") + candidate;
            continue;
        }
        dlerror();
        void* handle = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = dlerror();
            error = "cannot load the plug-in '" + candidate + "': " + (why ? why : "unknown reason");
            return false;
        }
        handle_ = handle;
        path_ = candidate;
        return true;
    }
    error = "cannot find the plug-in libtrel.so (tried " + (tried.empty() ? std::string("nothing") : tried)
            + "); name it with --plugin PATH";
    return false;
}

boost::shared_ptr<ITrelFactory> CPluginLibrary::createFactory(std::string& error)
{
    if (!handle_) {
        error = "the plug-in is not loaded";
        return boost::shared_ptr<ITrelFactory>();
    }
    dlerror();
    void* symbol = ::dlsym(handle_, factorySymbol());
    const char* why = dlerror();
    if (!symbol || why) {
        error = "the plug-in '" + path_ + "' does not export NHdl::ITrelFactory::create"
                + (why ? std::string(": ") + why : std::string());
        return boost::shared_ptr<ITrelFactory>();
    }
    FCreate create = reinterpret_cast<FCreate>(symbol);
    try {
        boost::shared_ptr<ITrelFactory> factory = create();
        if (!factory)
            error = "the plug-in's factory came back empty";
        return factory;
    } catch (const std::exception& e) {
        error = std::string("the plug-in's factory failed: ") + e.what();
    } catch (...) {
        error = "the plug-in's factory failed";
    }
    return boost::shared_ptr<ITrelFactory>();
}

} // namespace NHdl
