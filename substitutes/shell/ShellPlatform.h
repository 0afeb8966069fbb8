#pragma once
// What the stand-in shell needs of its platform: where the program lies,
// and a process set up for a pipe on either side (raw bytes, a reader
// that went away is a failed write, not the end of the shell) with Ctrl+C
// turned into the interpreter's interrupt flag.

#include <atomic>
#include <string>

namespace zebshell {

std::string programDirectory();
void setUpProcess(std::atomic<bool>& interrupt);

} // namespace zebshell
