#pragma once
// The plug-in as the host loads it: a shared library opened at run time,
// reached only through its exported factory. The host never links it.

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace NHdl {

class ITrelFactory;

class CPluginLibrary {
public:
    CPluginLibrary() = default;
    ~CPluginLibrary();
    CPluginLibrary(const CPluginLibrary&) = delete;
    CPluginLibrary& operator=(const CPluginLibrary&) = delete;

    // Opens the first of the candidates that exists; false with a message
    // naming what was tried.
    bool open(const std::vector<std::string>& candidates, std::string& error);
    const std::string& path() const { return path_; }

    // Calls the exported ITrelFactory::create; empty with a message when
    // the library does not export it.
    boost::shared_ptr<ITrelFactory> createFactory(std::string& error);

    // The mangled name of the static NHdl::ITrelFactory::create().
    static const char* factorySymbol();

private:
    void* handle_ = nullptr;
    std::string path_;
};

} // namespace NHdl
