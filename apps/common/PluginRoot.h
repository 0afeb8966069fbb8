#pragma once
// Where a host program looks for the plug-in, and the plug-in's root as the
// real host fetches it: by the name "ITrel" from the interface manager,
// once the library's factory has registered it.

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace NHdl {

class CPluginLibrary;
class ITrel;
class ITrelFactory;

class CPluginRoot {
public:
    // The places to try, in order: the path given (alone, when given),
    // $TREL_PLUGIN, next to the program, ../lib from it, the build folder.
    static std::vector<std::string> candidates(const std::string& given, const std::string& programDir,
                                               const std::string& buildDir, const std::string& fileName);
    // Installed, a host program is not in its build folder: the plug-in's
    // folder (`relative` to the program's) holds the plug-in and the
    // stand-ins laid out as the build folder holds them, so it takes the
    // build folder's place. Empty when the plug-in is not there.
    static std::string installedToolsDir(const std::string& programDir, const std::string& relative);
    // What ${TREL_BUILD} stands for: the installed tools' folder when the
    // program is installed, else the build folder it was built in.
    static std::string toolsDir(const std::string& programDir, const std::string& buildDir,
                                const std::string& relative);
    // The root; null with a message when the plug-in did not register it
    // or says it is not available.
    static ITrel* fetch(std::string& error);
    // The library opened from the first candidate that exists, its factory
    // called (kept in `factory`) and the root fetched: null with a message
    // at the first step that fails.
    static ITrel* open(CPluginLibrary& library, const std::vector<std::string>& candidates,
                       boost::shared_ptr<ITrelFactory>& factory, std::string& error);
};

} // namespace NHdl
