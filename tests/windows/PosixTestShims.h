#pragma once
// The few POSIX calls the tests use for scratch folders and the
// environment, for the tests' Windows build (forced into every test file
// there). A name such as "/tmp/x_XXXXXX" means a folder below the current
// drive's root, as on Wine's drive Z: that is the build machine's /tmp.

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <direct.h>
#include <io.h>
#include <process.h>
#include <string>

inline int setenv(const char* name, const char* value, int overwrite)
{
    if (!overwrite && std::getenv(name))
        return 0;
    // Sets the C runtime's copy and the process environment that children
    // inherit. The Windows runtime cannot hold an empty value: it removes
    // the variable instead.
    return _putenv_s(name, value) == 0 ? 0 : -1;
}

inline int unsetenv(const char* name) { return _putenv_s(name, "") == 0 ? 0 : -1; }

inline int mkdir(const char* path, unsigned) { return _mkdir(path); }

inline char* mkdtemp(char* pattern)
{
    const std::size_t length = std::strlen(pattern);
    if (length < 6 || std::strcmp(pattern + length - 6, "XXXXXX") != 0) {
        errno = EINVAL;
        return nullptr;
    }
    // The parent may be missing on a fresh Windows drive (no \tmp there).
    std::string parent(pattern, length - 6);
    const std::size_t slash = parent.find_last_of("/\\");
    if (slash != std::string::npos && slash > 0)
        _mkdir(parent.substr(0, slash).c_str());
    static unsigned serial = 0;
    const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 1000; ++attempt) {
        unsigned seed = static_cast<unsigned>(_getpid()) * 2654435761u + ++serial * 40503u + attempt;
        for (std::size_t i = length - 6; i < length; ++i) {
            pattern[i] = letters[seed % 36];
            seed /= 36;
            seed += 7919u * static_cast<unsigned>(i);
        }
        if (_mkdir(pattern) == 0)
            return pattern;
        if (errno != EEXIST)
            return nullptr;
    }
    return nullptr;
}

// No symbolic links for the tests here.
inline int symlink(const char*, const char*)
{
    errno = ENOSYS;
    return -1;
}
