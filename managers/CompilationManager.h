#pragma once
// Compiles one HDL file of the host project through the current back end.

#include "managers/ICompilationManager.h"

namespace NHdl {

class IAccessor;

class CCompilationManager : public ICompilationManager, public ICompilationManagerInternal {
public:
    explicit CCompilationManager(IAccessor* accessor);

    // 0 not compiled, 1 compiled without errors, 3 compiled with errors.
    int compileFile(const boost::shared_ptr<IHdlFile>& file) override;
    virtual ~CCompilationManager();

private:
    IAccessor* m_accessor;
};

} // namespace NHdl
