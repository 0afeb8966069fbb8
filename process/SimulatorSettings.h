#pragma once

#include <string>

namespace NHdl {

// The settings a back end is made from.
struct SSimulatorSettings {
    int kind = 0;                  // 0 selects back end A
    std::string executablePath;
    std::string workingDirectory;
};

} // namespace NHdl
