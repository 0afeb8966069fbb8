/*
 * Passes the file to the simulator process and its result code back unchanged, storing only the
 * accessor.
 */
#include "managers/CompilationManager.h"

#include "records/IAccessor.h"
#include "process/ISimulatorProcess.h"

namespace NHdl {

CCompilationManager::CCompilationManager(IAccessor* accessor) : m_accessor(accessor) {}

CCompilationManager::~CCompilationManager() {}

int CCompilationManager::compileFile(const boost::shared_ptr<IHdlFile>& file)
{
    // Fetched anew on each call, so no stale process pointer is kept; a null accessor also ends in
    // 0.
    ISimulatorProcess* p = m_accessor ? m_accessor->getSimulatorProcess() : nullptr;
    return p ? p->compileFile(file) : 0;
}

} // namespace NHdl
