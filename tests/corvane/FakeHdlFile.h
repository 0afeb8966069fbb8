/*
 * Stands in for a host file during compilation: path and library are fixed at construction, and
 * properties are added one by one through with().
 */
#pragma once
// A host HDL file with the properties compilation reads.

#include "host/HdlFile.h"

#include <map>
#include <string>

namespace NHdl {
namespace test {

class CFakeHdlFile : public IHdlFile {
public:
    CFakeHdlFile(const std::string& path, const std::string& library) : path_(path), library_(library) {}

    // Returns the object itself so that calls can be chained; setting a name twice keeps the later
    // value.
    CFakeHdlFile& with(const std::string& name, const std::string& value)
    {
        properties_[name] = value;
        return *this;
    }

    kvr::filesystem::path getPath() override { return kvr::filesystem::path(path_); }
    std::string getLibraryName() override { return library_; }
    std::string getProperty(const std::string& name) override
    {
        // A property never set reads as an empty string, and looking it up adds no entry.
        const std::map<std::string, std::string>::const_iterator found = properties_.find(name);
        return found == properties_.end() ? std::string() : found->second;
    }

private:
    std::string path_;
    std::string library_;
    std::map<std::string, std::string> properties_;
};

} // namespace test
} // namespace NHdl
