#include "managers/CallStackManager.h"

#include "managers/CallStackItem.h"
#include "records/IAccessor.h"
#include "process/ISimulatorProcess.h"

#include <vector>

namespace NHdl {

CCallStackManager::CCallStackManager(IAccessor* accessor) : m_accessor(accessor) {}

CCallStackManager::~CCallStackManager() {}

// Every frame the back end lists becomes an item, whatever its valid flag:
// the host shows the stack as the simulator printed it.
CCallStackManager::CallStack CCallStackManager::getCallStack()
{
    CallStack stack;
    ISimulatorProcess* process = m_accessor ? m_accessor->getSimulatorProcess() : nullptr;
    if (!process)
        return stack;
    const std::vector<SBoolStrIntStr> frames = process->getCallStack();
    for (std::vector<SBoolStrIntStr>::const_iterator it = frames.begin(); it != frames.end(); ++it)
        stack.push_back(boost::shared_ptr<ICallStackItem>(new CCallStackItem(*it)));
    return stack;
}

bool CCallStackManager::getCurrentLocation(std::string& file, int& line)
{
    ISimulatorProcess* process = m_accessor ? m_accessor->getSimulatorProcess() : nullptr;
    if (!process)
        return false;
    const SSourceLocation location = process->getCurrentLocation();
    if (!location.valid)
        return false;
    file = location.file;
    line = location.line;
    return true;
}

} // namespace NHdl
