#pragma once
// A scripted peer that both back ends start as their simulator: back end A
// through a launcher named as its configured executable, back end B through
// QTA_HOME/jw/linux/bin/zebshell.exe. The script is read anew at every
// start, so a test can make the next program behave differently, and the
// launcher counts the starts.

#include <string>

namespace NHdl {
namespace faults {

class CFaultPeer {
public:
    CFaultPeer();
    ~CFaultPeer();

    CFaultPeer(const CFaultPeer&) = delete;
    CFaultPeer& operator=(const CFaultPeer&) = delete;

    // The script of every program started from now on.
    void setScript(const std::string& script);

    // The executable back end A is configured with.
    const std::string& corvaneExecutable() const { return corvaneExecutable_; }
    // Points QTA_HOME and QTA_PLATFORM at the folder back end B looks in.
    void pointShellHere() const;

    // Every byte the programs have read so far (the latest program's).
    std::string transcript() const;
    std::size_t transcriptSize() const;
    // How many programs were started.
    int starts() const;

private:
    std::string folder_;
    std::string corvaneExecutable_;
};

} // namespace faults
} // namespace NHdl
