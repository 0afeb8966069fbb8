#pragma once
// Back end B: the host's shell simulator. It adds nothing to the contract.

#include "process/ISimulatorProcess.h"

namespace NHdl {

class IShellProcess : public ISimulatorProcess {
};

} // namespace NHdl
