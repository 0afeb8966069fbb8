#pragma once
// A fresh folder below the system's temporary folder for one test or one
// fixture, removed with everything in it when the object goes, and the
// whole-file reads and writes the tests do inside it.

#include <string>

namespace NHdl {
namespace support {

class CScratchFolder {
public:
    // The prefix names the folder ("trel-log-k3f9q2xa"), so that a folder
    // left behind by a killed test says whose it was. Throws when no
    // folder can be made: no test can go on without one.
    explicit CScratchFolder(const std::string& prefix = "trel-test");
    ~CScratchFolder();
    CScratchFolder(const CScratchFolder&) = delete;
    CScratchFolder& operator=(const CScratchFolder&) = delete;

    const std::string& path() const { return m_path; }
    // "<folder>/<name>"; the name may hold further folders.
    std::string file(const std::string& name) const { return m_path + "/" + name; }
    // Writes the text as it is (no line-end translation), making the
    // folders on the way; returns the file's path.
    std::string write(const std::string& name, const std::string& text) const;
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;
    // Copies the plain files of a folder (not its sub-folders) into the
    // folder, or into a folder below it.
    void copyFilesFrom(const std::string& source, const std::string& into = std::string()) const;

private:
    std::string m_path;
};

// Where scratch folders are made: the system's temporary folder; on
// Windows "/tmp" below the current drive's root, a name with no drive
// letter and no backslash, which every simulator's file-name set holds
// (under Wine, drive Z: is the build machine's own /tmp).
std::string scratchBase();

// The whole file as it is; empty when it cannot be read.
std::string readFile(const std::string& path);
// The file as text: where the platform ends lines with "\r\n" (files
// written in text mode on Windows), they come back as "\n".
std::string readText(const std::string& path);
// Replaces the file with the text as it is.
void writeFile(const std::string& path, const std::string& text);
// The 1-based number of the first line of the file that holds the text; 0 when none does.
int lineOf(const std::string& path, const std::string& text);

} // namespace support
} // namespace NHdl
