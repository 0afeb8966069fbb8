#pragma once
// The scripted peer's contact with its platform: standard input, output
// and error as raw bytes, the transcript file, sleeping, and the interrupt
// (SIGINT on POSIX; the console's Ctrl+C event on Windows), which wakes
// whatever the peer is waiting for.

#include "PeerScript.h"

#include <cstddef>

namespace peer {
namespace io {

// Interrupt handling for the script's mode, and a broken output pipe made
// an error instead of the peer's end. False when it could not be set up.
bool setUp(SScript::EInterrupt mode);

// Creates or empties the transcript; false when it cannot be written.
bool openTranscript(const char* path);
// Writes the bytes to the transcript at once, when there is one.
void writeTranscript(const char* data, std::size_t size);
void closeTranscript();

bool writeOut(const char* data, std::size_t size);
bool writeErr(const char* data, std::size_t size);

// An interrupt arrived and was not taken yet.
bool interruptPending();
// Takes the pending interrupt.
void takeInterrupt();
// Blocks until an interrupt is pending.
void waitInterrupt();

enum EInput { InputData, InputEnd, InputError, InputInterrupt };
// Blocks until standard input has bytes (InputData, got > 0), has ended,
// failed, or an interrupt is pending.
EInput readInput(char* buffer, std::size_t size, std::size_t& got);

void sleepMs(unsigned long long ms);

// The peer's own process id.
unsigned long processId();

} // namespace io
} // namespace peer
