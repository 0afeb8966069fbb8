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
    const std::string& path() const { return m_path; }

    // Calls the exported ITrelFactory::create; empty with a message when
    // the library does not export it.
    boost::shared_ptr<ITrelFactory> createFactory(std::string& error);

    // The mangled name of the static NHdl::ITrelFactory::create(), the
    // same in the shared object and in the DLL.
    static const char* factorySymbol();
    // The plug-in's file name here: libtrel.so, or trel.dll on Windows.
    static const char* fileName();
    // The folder of the running program, where a host looks for the
    // plug-in first; from `argv0` where the system does not say.
    static std::string programFolder(const char* argv0);

private:
    // The platform's loader: a handle, or null and the reason.
    static void* load(const std::string& path, std::string& why);
    static void* find(void* handle, const char* name, std::string& why);

    void* m_handle = nullptr;
    std::string m_path;
};

} // namespace NHdl
