#include "ScratchFolder.h"

#include <filesystem>

namespace NHdl {
namespace support {

// A fresh Windows drive may have no \tmp yet.
std::string scratchBase()
{
    std::error_code ignored;
    std::filesystem::create_directory("/tmp", ignored);
    return "/tmp";
}

} // namespace support
} // namespace NHdl
