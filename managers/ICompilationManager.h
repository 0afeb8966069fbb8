#pragma once
/// @file
/// ICompilationManager: compiles one HDL file.

#include "host/HdlFile.h"

#include <boost/shared_ptr.hpp>

namespace NHdl {

/// Compiles the host's HDL files with the current simulator. The host
/// announces compilations to its listeners itself, through
/// IKickEventManager. Threads: the host's main thread only; a compilation
/// waits for the simulator, with the host's message loop turning.
class ICompilationManager {
public:
    /// Compiles @p file (VHDL or Verilog, as its properties say) and shows
    /// the compiler's messages in the output window, each error with its
    /// file and line marked for the host to jump to.
    /// @return 0 not compiled (no simulator, a file it cannot take, the
    ///         simulator busy), 1 compiled without errors, 3 compiled with
    ///         errors.
    virtual int compileFile(const boost::shared_ptr<IHdlFile>& file) = 0;
protected:
    /// Owned by the root; never deleted through this interface.
    ~ICompilationManager() {}
};

/// @cond TREL_INTERNAL
// Handed out by the accessor; has no operations.
class ICompilationManagerInternal {
protected:
    ~ICompilationManagerInternal() {}
};
/// @endcond

} // namespace NHdl
