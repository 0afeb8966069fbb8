#pragma once
// What trel-dap needs of its platform: standard input and output as raw
// bytes (no text translation, nothing buffered on the way out), its own
// folder and the plug-in's file name.

#include <cstddef>
#include <string>

namespace NHdl {
namespace DapPlatform {

// Switches both streams to binary where they are not always.
void prepare();
// Up to `size` bytes of standard input; 0 at its end, -1 on an error.
long read(char* buffer, std::size_t size);
// All of `size` bytes to standard output; false when it is gone.
bool write(const char* data, std::size_t size);
// The folder of the running program; empty when it cannot tell.
std::string programDir(const char* argv0);
// The plug-in library's file name: libtrel.so, trel.dll.
const char* pluginFileName();

} // namespace DapPlatform
} // namespace NHdl
