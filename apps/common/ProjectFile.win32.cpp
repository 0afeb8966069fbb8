/*
 * The Windows part of saving a project and of telling whether a saving process still runs. A new
 * file is created under a random name, written, flushed, closed and then moved over the project.
 * The guard deletes the new file on every return before `keep` is set.
 */
#include "apps/common/ProjectFile.h"

#include "apps/common/SystemError.h"

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <random>

namespace NHdl {

long CProjectFile::processId() { return static_cast<long>(::GetCurrentProcessId()); }

bool CProjectFile::processEnded(long id)
{
    const HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(id));
    // Windows reports an invalid parameter for an id that no process has; another error, such as
    // denied access, is taken as a process still there.
    if (!process)
        return ::GetLastError() == ERROR_INVALID_PARAMETER;
    // A process that ended lives on as long as someone holds a handle.
    const bool ended = ::WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    ::CloseHandle(process);
    return ended;
}

bool CProjectFile::replaceWithNewFile(const std::string& path, const std::string& stem, const std::string& text,
                                      std::string& error)
{
    // The name's end as mkstemp makes it: six letters or digits, tried
    // until one is free.
    LARGE_INTEGER counter;
    ::QueryPerformanceCounter(&counter);
    // The process id is mixed in so that two programs reading the same counter value start from
    // different names.
    std::minstd_rand random(static_cast<unsigned>(counter.QuadPart ^ ::GetCurrentProcessId()));
    const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = stem;
        // One less than sizeof leaves out the closing zero: 62 characters, indexes 0 to 61.
        for (int i = 0; i < 6; ++i)
            temporary += letters[random() % (sizeof letters - 1)];
        // CREATE_NEW fails on a name that exists, so another save's file is not overwritten.
        // Sharing mode 0 keeps other programs from opening the file while it is written.
        file = ::CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        // Only a taken name is worth another try; an error such as a missing folder would come
        // back each time.
        if (file == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    if (file == INVALID_HANDLE_VALUE) {
        error = "cannot write a temporary file in '" + std::filesystem::path(stem).parent_path().string()
                + "': " + lastSystemErrorText();
        return false;
    }
    // Whatever happens below, no temporary file is left behind.
    struct STemporary {
        std::string path;
        HANDLE file;
        bool keep = false;
        ~STemporary()
        {
            if (file != INVALID_HANDLE_VALUE)
                ::CloseHandle(file);
            if (!keep)
                ::DeleteFileA(path.c_str());
        }
    } guard{temporary, file};

    std::size_t written = 0;
    while (written < text.size()) {
        DWORD n = 0;
        // WriteFile counts in 32 bits, so the text goes in pieces of at most 1 MiB: 2.5 MiB takes
        // three calls. A call that writes nothing counts as a failure, or the loop could run
        // forever.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size() - written, 1u << 20));
        if (!::WriteFile(file, text.data() + written, chunk, &n, nullptr) || n == 0) {
            error = "cannot write '" + temporary + "': " + lastSystemErrorText();
            return false;
        }
        written += n;
    }
    // Flushed before the move, so the old project is not given up for contents still in the
    // system's cache.
    if (!::FlushFileBuffers(file)) {
        error = "cannot write '" + temporary + "': " + lastSystemErrorText();
        return false;
    }
    const BOOL closed = ::CloseHandle(file);
    // Marked closed even when CloseHandle failed, so the guard does not close the handle twice; it
    // still deletes the file.
    guard.file = INVALID_HANDLE_VALUE;
    if (!closed) {
        error = "cannot write '" + temporary + "': " + lastSystemErrorText();
        return false;
    }
    // A read-only project stays as it is: the rename over it is refused.
    if (!::MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = "cannot replace '" + path + "': " + lastSystemErrorText();
        return false;
    }
    guard.keep = true;
    return true;
}

} // namespace NHdl
