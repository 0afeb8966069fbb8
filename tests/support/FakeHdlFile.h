#pragma once
// A host HDL file with the properties compilation reads: a path, its
// library, and what a test sets with with().

#include "host/HdlFile.h"

#include <map>
#include <string>

namespace NHdl {
namespace support {

class CFakeHdlFile : public IHdlFile {
public:
    explicit CFakeHdlFile(const std::string& path, const std::string& library = "work")
        : m_path(path), m_library(library)
    {
    }

    CFakeHdlFile& with(const std::string& name, const std::string& value)
    {
        m_properties[name] = value;
        return *this;
    }

    kvr::filesystem::path getPath() override { return kvr::filesystem::path(m_path); }
    std::string getLibraryName() override { return m_library; }
    std::string getProperty(const std::string& name) override
    {
        const std::map<std::string, std::string>::const_iterator found = m_properties.find(name);
        return found == m_properties.end() ? std::string() : found->second;
    }

private:
    std::string m_path;
    std::string m_library;
    std::map<std::string, std::string> m_properties;
};

} // namespace support
} // namespace NHdl
