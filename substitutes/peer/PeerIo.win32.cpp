// The scripted peer on Windows. A console program started hidden gets the
// Ctrl+C typed into its console window as the console control event
// CTRL_C_EVENT, on a thread of its own; the handler sets a flag and an
// event. An anonymous pipe cannot be waited on, so a reader thread takes
// standard input in blocking reads and hands each chunk over; the main
// thread waits for that or for the interrupt event. All bytes are raw
// (ReadFile, WriteFile): no text-mode line-break translation.

#include "PeerIo.h"

#include <windows.h>

#include <atomic>
#include <cstring>
#include <string>

namespace peer {
namespace io {

namespace {

std::atomic<bool> g_interrupted(false);
HANDLE g_interruptEvent = nullptr; // manual reset: set while one is pending
HANDLE g_transcript = INVALID_HANDLE_VALUE;

// The reader thread's hand-over: one chunk at a time.
HANDLE g_inputReady = nullptr; // auto reset: a chunk (or the end) is there
HANDLE g_inputTaken = nullptr; // auto reset: the main thread took it
std::string g_chunk;
bool g_inputEnded = false;
bool g_inputFailed = false;
// Main thread only: g_chunk belongs to it between g_inputReady and
// g_inputTaken.
bool g_readerStarted = false;
bool g_haveChunk = false;

BOOL WINAPI onControl(DWORD type)
{
    if (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT)
        return FALSE; // closing the console and the like: the default
    g_interrupted = true;
    ::SetEvent(g_interruptEvent);
    return TRUE;
}

bool writeAll(HANDLE h, const char* data, std::size_t size)
{
    while (size > 0) {
        DWORD written = 0;
        if (!::WriteFile(h, data, static_cast<DWORD>(size), &written, nullptr) || written == 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

DWORD WINAPI readStandardInput(void*)
{
    HANDLE in = ::GetStdHandle(STD_INPUT_HANDLE);
    char buffer[65536];
    for (;;) {
        DWORD n = 0;
        const BOOL ok = ::ReadFile(in, buffer, sizeof buffer, &n, nullptr);
        if (!ok || n == 0) {
            // A broken pipe is the writer's end, as end of file is.
            const DWORD error = ok ? ERROR_SUCCESS : ::GetLastError();
            g_inputEnded = ok || error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF;
            g_inputFailed = !g_inputEnded;
            ::SetEvent(g_inputReady);
            return 0;
        }
        g_chunk.assign(buffer, n);
        ::SetEvent(g_inputReady);
        ::WaitForSingleObject(g_inputTaken, INFINITE);
    }
}

} // namespace

bool setUp(SScript::EInterrupt mode)
{
    g_interruptEvent = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    g_inputReady = ::CreateEventA(nullptr, FALSE, FALSE, nullptr);
    g_inputTaken = ::CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (!g_interruptEvent || !g_inputReady || !g_inputTaken)
        return false;
    // A vanished reader makes WriteFile fail; there is no signal to ignore.
    if (mode == SScript::InterruptIgnore)
        ::SetConsoleCtrlHandler(nullptr, TRUE);
    else if (mode == SScript::InterruptActions)
        ::SetConsoleCtrlHandler(onControl, TRUE);
    // Otherwise the default handler: Ctrl+C ends the peer.
    return true;
}

bool openTranscript(const char* path)
{
    // Others may read it while the peer writes; nobody inherits it.
    g_transcript = ::CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    return g_transcript != INVALID_HANDLE_VALUE;
}

void writeTranscript(const char* data, std::size_t size)
{
    if (g_transcript != INVALID_HANDLE_VALUE)
        writeAll(g_transcript, data, size);
}

void closeTranscript()
{
    if (g_transcript != INVALID_HANDLE_VALUE)
        ::CloseHandle(g_transcript);
    g_transcript = INVALID_HANDLE_VALUE;
}

bool writeOut(const char* data, std::size_t size) { return writeAll(::GetStdHandle(STD_OUTPUT_HANDLE), data, size); }

bool writeErr(const char* data, std::size_t size) { return writeAll(::GetStdHandle(STD_ERROR_HANDLE), data, size); }

bool interruptPending() { return g_interrupted; }

void takeInterrupt()
{
    g_interrupted = false;
    ::ResetEvent(g_interruptEvent);
    // One that came between the two lines above is not lost.
    if (g_interrupted)
        ::SetEvent(g_interruptEvent);
}

void waitInterrupt()
{
    while (!g_interrupted)
        ::WaitForSingleObject(g_interruptEvent, INFINITE);
}

EInput readInput(char* buffer, std::size_t size, std::size_t& got)
{
    got = 0;
    if (!g_readerStarted) {
        HANDLE thread = ::CreateThread(nullptr, 0, readStandardInput, nullptr, 0, nullptr);
        if (!thread)
            return InputError;
        ::CloseHandle(thread);
        g_readerStarted = true;
    }
    for (;;) {
        if (g_interrupted)
            return InputInterrupt;
        if (g_haveChunk) {
            got = g_chunk.size() < size ? g_chunk.size() : size;
            std::memcpy(buffer, g_chunk.data(), got);
            g_chunk.erase(0, got);
            if (g_chunk.empty()) {
                g_haveChunk = false;
                ::SetEvent(g_inputTaken);
            }
            return InputData;
        }
        HANDLE waits[2] = {g_inputReady, g_interruptEvent};
        const DWORD which = ::WaitForMultipleObjects(2, waits, FALSE, INFINITE);
        if (which == WAIT_OBJECT_0) {
            if (g_inputFailed)
                return InputError;
            if (g_inputEnded)
                return InputEnd;
            g_haveChunk = true;
        } else if (which != WAIT_OBJECT_0 + 1) {
            return InputError;
        }
    }
}

void sleepMs(unsigned long long ms)
{
    while (ms > 0) {
        const DWORD piece = ms > 0x7FFFFFFFull ? 0x7FFFFFFF : static_cast<DWORD>(ms);
        ::Sleep(piece);
        ms -= piece;
    }
}

unsigned long processId() { return static_cast<unsigned long>(::GetCurrentProcessId()); }

} // namespace io
} // namespace peer
