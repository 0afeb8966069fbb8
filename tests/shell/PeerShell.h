#pragma once
// Puts the scripted peer where back end B looks for its shell: a fresh
// QTA_HOME whose jw/linux/bin/zebshell.exe starts the peer with a script
// and a transcript file. The back end starts it without arguments, so the
// executable is a small wrapper that adds them.

#include <string>

namespace NHdl {
namespace testing_shell {

class CPeerShell {
public:
    // script: the peer's script text. Sets QTA_HOME and QTA_PLATFORM.
    explicit CPeerShell(const std::string& script);
    ~CPeerShell();

    CPeerShell(const CPeerShell&) = delete;
    CPeerShell& operator=(const CPeerShell&) = delete;

    // Every byte the shell has read so far.
    std::string transcript() const;
    const std::string& directory() const { return directory_; }
    const std::string& executable() const { return executable_; }

private:
    std::string directory_;
    std::string executable_;
    std::string transcriptPath_;
};

// The prompt line and a start banner, for scripts.
extern const char* const kPeerScriptHead;

} // namespace testing_shell
} // namespace NHdl
