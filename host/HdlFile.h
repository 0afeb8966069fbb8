#pragma once
/// @file
/// IHdlFile: one HDL file of the host project.

#include "host/Filesystem.h"

#include <string>

namespace NHdl {

/// One HDL file of the host project, as ICompilationManager::compileFile()
/// takes it. Implemented by the host.
class IHdlFile {
public:
    /// Released by its shared pointer.
    virtual ~IHdlFile() {}
    /// Where the file is.
    virtual kvr::filesystem::path getPath() = 0;
    /// The library the file is compiled into (by the Corvane back end; the
    /// shell back end compiles into the simulator's current library).
    virtual std::string getLibraryName() = 0;
    /// A property of the file by name: "HDL File Language" ("VHDL" or
    /// "Verilog"), "HDL File Dialect", "HDL Verilog Search Path".
    /// @return the property's text; empty when the file has none.
    virtual std::string getProperty(const std::string& name) = 0;
};

} // namespace NHdl
