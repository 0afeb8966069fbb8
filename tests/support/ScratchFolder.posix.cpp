#include "ScratchFolder.h"

#include <filesystem>

namespace NHdl {
namespace support {

std::string scratchBase() { return std::filesystem::temp_directory_path().string(); }

} // namespace support
} // namespace NHdl
