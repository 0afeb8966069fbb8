#pragma once
// The factory of back end B.

#include "process/SimulatorSettings.h"

#include <boost/shared_ptr.hpp>

namespace NHdl {

class IAccessor;
class ISimulatorProcess;

// A new back end B (CShellProcess); only the settings' working directory
// is used, and the shell is not started yet.
boost::shared_ptr<ISimulatorProcess> createShellProcess(IAccessor* accessor,
                                                        const SSimulatorSettings& settings);

} // namespace NHdl
