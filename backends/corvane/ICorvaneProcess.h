#pragma once
// Back end A: the Corvane simulator. It adds nothing to the contract.

#include "process/ISimulatorProcess.h"

namespace NHdl {

class ICorvaneProcess : public ISimulatorProcess {
};

} // namespace NHdl
