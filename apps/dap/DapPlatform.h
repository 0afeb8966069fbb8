#pragma once
// What trel-dap needs of its platform: standard input and output as raw
// bytes, with no text translation and nothing buffered on the way out.

#include <cstddef>

namespace NHdl {
namespace DapPlatform {

// Switches both streams to binary where they are not always.
void prepare();
// Up to `size` bytes of standard input; 0 at its end, -1 on an error.
long read(char* buffer, std::size_t size);
// All of `size` bytes to standard output; false when it is gone.
bool write(const char* data, std::size_t size);

} // namespace DapPlatform
} // namespace NHdl
