#pragma once
// The platform half of CChildProcess: the program's process and its two
// pipes. ChildProcess.cpp holds the logic shared by every platform (reading
// up to a marker, the busy and no-pump flags) and reaches the platform only
// through these functions; each platform defines SChildPlatform and them in
// its ChildProcess.<platform>.cpp. Nothing here names a system header.

#include <cstddef>
#include <string>

namespace NHdl {
namespace childplatform {

struct SChildPlatform;

SChildPlatform* create();
void destroy(SChildPlatform* p);

// Starts the program with its standard input and output (standard error
// joined to it) on pipes. False when the pipes or the program could not be
// made; the record is then in the not-started state.
bool start(SChildPlatform& p, const std::string& program, const std::string& arguments,
           const std::string& environment);
// Ends the program and closes the pipes; false when there was nothing to end
// or ending it failed. Afterwards the record is in the not-started state.
bool terminate(SChildPlatform& p);
bool isRunning(SChildPlatform& p);
bool isStarted(const SChildPlatform& p);
// The interrupt (Ctrl+C) to the program; false, with why it could not be
// delivered, when it cannot reach the program.
bool interrupt(SChildPlatform& p, std::string& why);
enum EWriteState { WriteTaken, WriteFull, WriteFailed };
// Writes as much of the bytes as the input pipe takes now, without
// waiting: WriteTaken with the count (at least one byte), WriteFull when
// it takes nothing now, WriteFailed when it is gone or broken.
EWriteState write(SChildPlatform& p, const char* data, std::size_t size, std::size_t& written);
// Waits at most milliseconds for room in the input pipe.
void waitWritable(SChildPlatform& p, int milliseconds);

enum EPipeState { PipeData, PipeEmpty, PipeClosed };
// Reads what the output pipe holds now, up to size bytes, without waiting:
// PipeData with the count (at least one byte), PipeEmpty, or PipeClosed
// when it has ended or failed.
EPipeState read(SChildPlatform& p, char* buffer, std::size_t size, std::size_t& got);
// Dispatches the window messages of the calling thread that are there now,
// without waiting; nothing where the platform has none.
void pumpWindowMessages(SChildPlatform& p);
// Waits at most milliseconds for the output pipe to become readable or
// end. False when the time ran out with nothing to read; true when the pipe
// is readable or the wait was cut short (by the end of the program, or a
// window message where there are any).
bool waitReadable(SChildPlatform& p, int milliseconds);
// Waits at most milliseconds for the program to end (after its output
// pipe has ended, the end of the program follows at once).
void awaitExit(SChildPlatform& p, int milliseconds);

// Memory for the pieces of a large reply, straight from the system and
// given back to it when released: a general-purpose allocator may keep a
// freed block for later, and the reply's peak would then hold it twice.
// Null when there is none.
char* allocateBlock(std::size_t size);
void releaseBlock(char* block, std::size_t size);

} // namespace childplatform
} // namespace NHdl
