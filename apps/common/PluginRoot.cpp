/*
 * Works out where the plug-in may lie and takes a host program from that list of paths to a usable
 * root. open() runs the steps in a fixed order: load the library, create its factory, then ask the
 * interface manager for the root. Each step fills `error` itself, so the first failure is the one
 * reported.
 */
#include "apps/common/PluginRoot.h"

#include "apps/common/PluginLibrary.h"

#include "host/InterfaceManager.h"
#include "plugin/ITrel.h"
#include "plugin/ITrelFactory.h"

#include <cstdlib>
#include <filesystem>

namespace NHdl {

std::vector<std::string> CPluginRoot::candidates(const std::string& given, const std::string& programDir,
                                                 const std::string& buildDir, const std::string& fileName)
{
    std::vector<std::string> out;
    if (!given.empty()) {
        // A path the user named is tried alone, so a mistake in it is not hidden by a plug-in
        // found elsewhere.
        out.push_back(given);
        return out;
    }
    if (const char* env = std::getenv("TREL_PLUGIN"))
        out.push_back(env);
    if (!programDir.empty()) {
        out.push_back(programDir + "/" + fileName);
        out.push_back(programDir + "/../lib/" + fileName);
    }
    if (!buildDir.empty())
        out.push_back(buildDir + "/" + fileName);
    return out;
}

std::string CPluginRoot::installedToolsDir(const std::string& programDir, const std::string& relative)
{
    if (programDir.empty() || relative.empty())
        return std::string();
    // The ".." parts are folded as text: "/opt/t/bin" with "../lib/trel" gives "/opt/t/lib/trel".
    const std::filesystem::path tools = (std::filesystem::path(programDir) / relative).lexically_normal();
    std::error_code ec;
    // With the error code a folder that cannot be read counts as not installed instead of
    // throwing.
    const bool there = std::filesystem::is_regular_file(tools / CPluginLibrary::fileName(), ec);
    return there ? tools.string() : std::string();
}

std::string CPluginRoot::toolsDir(const std::string& programDir, const std::string& buildDir,
                                  const std::string& relative)
{
    const std::string installed = installedToolsDir(programDir, relative);
    return installed.empty() ? buildDir : installed;
}

ITrel* CPluginRoot::fetch(std::string& error)
{
    ZebD::InterfaceFactory* rootFactory = ZebD::InterfaceManager::instance().getFactory("ITrel");
    ZebD::Interface* root = rootFactory ? rootFactory->createInterface() : nullptr;
    if (!root) {
        error = "the plug-in did not register \"ITrel\"";
        return nullptr;
    }
    ITrel* trel = static_cast<ITrel*>(root);
    if (!trel->isAvailable()) {
        error = "the plug-in says it is not available";
        return nullptr;
    }
    return trel;
}

ITrel* CPluginRoot::open(CPluginLibrary& library, const std::vector<std::string>& candidates,
                         boost::shared_ptr<ITrelFactory>& factory, std::string& error)
{
    if (!library.open(candidates, error))
        return nullptr;
    // The caller's `factory` is set before the root is fetched, so it stays held even when fetch()
    // then fails.
    factory = library.createFactory(error);
    if (!factory)
        return nullptr;
    // As the real host does: the root is fetched by name, not through the
    // factory pointer create() gave.
    return fetch(error);
}

} // namespace NHdl
