#pragma once
/// @file
/// SSimulatorSettings: what a simulator back end is made from.

#include <string>

namespace NHdl {

/// The settings a simulator back end is made from
/// (ISimulatorProcessManager::applySettings()).
struct SSimulatorSettings {
    int kind = 0;                  ///< 0 the Corvane simulator, 1 the host's shell simulator; any other value gives no back end.
    std::string executablePath;    ///< The Corvane simulator's program; the shell simulator is found through QTA_HOME.
    std::string workingDirectory;  ///< The folder the simulator works in.
};

} // namespace NHdl
