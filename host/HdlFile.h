#pragma once
// One HDL file of the host project.

#include "host/Filesystem.h"

#include <string>

namespace NHdl {

class IHdlFile {
public:
    virtual ~IHdlFile() {}                                        // slot 0
    virtual kvr::filesystem::path getPath() = 0;                  // slot 1
    virtual std::string getLibraryName() = 0;                     // slot 2
    // slot 3: a property by name ("HDL File Language", "HDL File Dialect",
    // "HDL Verilog Search Path"); empty when the file has none.
    virtual std::string getProperty(const std::string& name) = 0;
};

} // namespace NHdl
