/*
 * The POSIX part of saving a project and of telling whether a saving process still runs. The text
 * goes into a file made by mkstemp, gets its permissions, is written, synced and closed, and only
 * then renamed over the project. A local guard owns the descriptor and the file's name until that
 * rename succeeds.
 */
#include "apps/common/ProjectFile.h"

#include "apps/common/SystemError.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <vector>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace NHdl {

long CProjectFile::processId() { return static_cast<long>(::getpid()); }

// Signal 0 delivers nothing and only tests the id. A refusal for lack of rights (EPERM) means the
// process exists, so only ESRCH counts as ended.
bool CProjectFile::processEnded(long id) { return ::kill(static_cast<pid_t>(id), 0) != 0 && errno == ESRCH; }

bool CProjectFile::replaceWithNewFile(const std::string& path, const std::string& stem, const std::string& text,
                                      std::string& error)
{
    std::vector<char> name(stem.begin(), stem.end());
    const char random[] = "XXXXXX";
    // sizeof takes the closing zero along; mkstemp needs a terminated, writable name, as it puts
    // its own characters over the X's.
    name.insert(name.end(), random, random + sizeof random);
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        error = "cannot write a temporary file in '" + std::filesystem::path(stem).parent_path().string()
                + "': " + lastSystemErrorText();
        return false;
    }
    const std::string temporary(name.data());
    // Whatever happens below, no temporary file is left behind.
    struct STemporary {
        std::string path;
        int fd;
        bool keep = false;
        ~STemporary()
        {
            if (fd >= 0)
                ::close(fd);
            if (!keep)
                std::remove(path.c_str());
        }
    } guard{temporary, fd};

    // The project keeps the permissions it had; a new one gets the usual.
    struct stat old;
    mode_t mode = 0644;
    // mkstemp makes the file readable by its owner alone, so without this step a shared project
    // would turn private. The mask drops the file type bits.
    if (::stat(path.c_str(), &old) == 0)
        mode = old.st_mode & 07777;
    if (::fchmod(fd, mode) != 0) {
        error = "cannot set the permissions of '" + temporary + "': " + lastSystemErrorText();
        return false;
    }

    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = "cannot write '" + temporary + "': " + lastSystemErrorText();
            return false;
        }
        // write() may take less than it was offered; the loop goes on with the rest.
        written += static_cast<std::size_t>(n);
    }
    // Synced before the rename, so that after a crash the project's name does not lead to contents
    // that had not reached the disk.
    if (::fsync(fd) != 0) {
        error = "cannot write '" + temporary + "': " + lastSystemErrorText();
        return false;
    }
    const int closed = ::close(fd);
    // Set before the result is looked at: the descriptor number may already be in use again, and
    // the guard must not close it a second time.
    guard.fd = -1;
    if (closed != 0) {
        error = "cannot write '" + temporary + "': " + lastSystemErrorText();
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = "cannot replace '" + path + "': " + lastSystemErrorText();
        return false;
    }
    guard.keep = true;
    return true;
}

} // namespace NHdl
