#pragma once
// What trel-dap needs of its platform: standard input and output as raw
// bytes, with no text translation, nothing buffered on the way out, and
// output written without waiting.

#include <cstddef>

namespace NHdl {
namespace DapPlatform {

// Switches both streams to binary where they are not always, and the
// output to writes that do not wait where it can be.
void prepare();
// Up to `size` bytes of standard input; 0 at its end, -1 on an error.
long read(char* buffer, std::size_t size);
// What of `size` bytes standard output takes now, without waiting: how
// many it took (0 when none fit), or -1 when it is gone.
long writeSome(const char* data, std::size_t size);
// Waits up to `milliseconds` for room on standard output.
void waitForRoom(int milliseconds);

} // namespace DapPlatform
} // namespace NHdl
