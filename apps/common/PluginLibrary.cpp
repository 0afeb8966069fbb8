/*
 * Finds the plug-in library among candidate paths, opens it and obtains the factory it exports.
 * open must succeed before createFactory, since it stores the handle and the path the latter uses.
 * Loading and symbol lookup go through load and find, which differ by platform, and failures come
 * back as message text.
 */
#include "apps/common/PluginLibrary.h"

#include "plugin/ITrelFactory.h"

#include <filesystem>

namespace NHdl {

namespace {

// The looked-up address is cast to this type unchecked, so it must match the exported function's
// signature exactly.
typedef boost::shared_ptr<ITrelFactory> (*FCreate)();

bool exists(const std::string& path)
{
    // With an error code the check does not throw for an unreadable path; it yields false, and the
    // candidate counts as not found.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

} // namespace

CPluginLibrary::~CPluginLibrary()
{
    // Left loaded on purpose: objects of the plug-in (the factory kept in
    // its own static, deleters of shared pointers) live until the process
    // ends, and unloading code they still point into would be worse than
    // the few bytes it saves.
}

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
        std::string why;
        void* handle = load(candidate, why);
        // The first file that exists decides. If it cannot be loaded the search ends with the
        // loader's reason, rather than quietly taking a later candidate.
        if (!handle) {
            error = "cannot load the plug-in '" + candidate + "': " + (why.empty() ? "unknown reason" : why);
            return false;
        }
        m_handle = handle;
        m_path = candidate;
        return true;
    }
    error = std::string("cannot find the plug-in ") + fileName() + " (tried "
            + (tried.empty() ? std::string("nothing") : tried) + "); name it with --plugin PATH";
    return false;
}

boost::shared_ptr<ITrelFactory> CPluginLibrary::createFactory(std::string& error)
{
    if (!m_handle) {
        error = "the plug-in is not loaded";
        return boost::shared_ptr<ITrelFactory>();
    }
    std::string why;
    void* symbol = find(m_handle, factorySymbol(), why);
    if (!symbol) {
        error = "the plug-in '" + m_path + "' does not export NHdl::ITrelFactory::create"
                + (why.empty() ? std::string() : ": " + why);
        return boost::shared_ptr<ITrelFactory>();
    }
    FCreate create = reinterpret_cast<FCreate>(symbol);
    // Exceptions thrown by the plug-in's code stop here and become a message with an empty
    // pointer.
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
