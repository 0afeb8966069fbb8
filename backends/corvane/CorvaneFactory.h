#pragma once
// How the simulator process manager makes back end A without knowing its
// class.

#include "process/SimulatorSettings.h"

#include <boost/shared_ptr.hpp>

namespace NHdl {

class IAccessor;
class ISimulatorProcess;

// A new back end A (CCorvaneProcess); its program is not started yet.
boost::shared_ptr<ISimulatorProcess> createCorvaneProcess(IAccessor* accessor,
                                                          const SSimulatorSettings& settings);

} // namespace NHdl
