#pragma once

#include "host/HdlFile.h"

#include <boost/shared_ptr.hpp>

namespace NHdl {

class ICompilationManager {
public:
    // 0 not compiled, 1 compiled without errors, 3 compiled with errors.
    virtual int compileFile(const boost::shared_ptr<IHdlFile>& file) = 0; // 0
protected:
    ~ICompilationManager() {}
};

// Handed out by the accessor; has no operations.
class ICompilationManagerInternal {
protected:
    ~ICompilationManagerInternal() {}
};

} // namespace NHdl
