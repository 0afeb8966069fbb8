#pragma once
// The scripted peer (substitutes/peer) in a scratch folder of its own:
// the script it plays, the transcript of every byte it read, and, where a
// back end starts its simulator by a path of its own, a launcher standing
// there that becomes the peer. Back end A runs the executable it is
// configured with; back end B runs %QTA_HOME%/jw/%QTA_PLATFORM%/bin/zebshell.exe
// without arguments.

#include "Environment.h"
#include "ScratchFolder.h"

#include <string>

namespace NHdl {
namespace support {

class CScriptedPeer {
public:
    // What a launcher notes before it becomes the peer.
    enum ENotes {
        kNoNotes = 0,
        kArgumentsAndEnvironment = 1, // its arguments, one a line, and its environment
        kStarts = 2                   // one byte a start
    };

    explicit CScriptedPeer(const std::string& prefix = "trel-peer");

    // The peer program as the build placed it.
    static std::string program();

    const CScratchFolder& folder() const { return m_folder; }
    const std::string& path() const { return m_folder.path(); }

    // The script of every start from now on (the peer reads it anew each time).
    void setScript(const std::string& text) const;
    // The argument text that runs the peer on its script with a transcript,
    // both quoted, and any further words.
    std::string arguments(const std::string& extraWords = std::string()) const;
    // Both at once: writes the script, returns the arguments.
    std::string script(const std::string& text, const std::string& extraWords = std::string()) const
    {
        setScript(text);
        return arguments(extraWords);
    }
    std::string scriptPath() const { return m_folder.file("script"); }
    std::string transcriptPath() const { return m_folder.file("transcript"); }
    // Every byte the peer has read so far (the latest start's).
    std::string transcript() const;
    std::size_t transcriptSize() const;

    // A launcher at a path below the folder; returns its full path. The
    // launcher is a POSIX shell script: it names every program by its
    // full path, since back end A may start it with an empty PATH.
    std::string placeLauncher(const std::string& relativePath, int notes = kNoNotes) const;
    // The launcher where back end B looks once QTA_HOME is shellHome() and
    // QTA_PLATFORM is "linux".
    std::string placeShell(int notes = kNoNotes) const;
    std::string shellHome() const { return m_folder.file("qta"); }
    // Points QTA_HOME and QTA_PLATFORM at the shell for the guard's life.
    void pointShellHere(CEnvironmentGuard& environment) const;

    // A script action that holds the rest of a reply until release() is
    // called (the peer's waitfile on a file of this folder): a test lets
    // the peer go on once it has seen what it waits for, instead of
    // guessing how long the peer should pause. hold() makes later replies
    // wait again; at first they wait.
    std::string holdAction() const { return "  waitfile " + m_folder.file("release") + "\n"; }
    void release() const;
    void hold() const;

    // What the launchers noted.
    std::string launcherArguments() const { return m_folder.read("arguments"); }
    std::string launcherEnvironment() const { return m_folder.read("environment"); }
    int starts() const { return static_cast<int>(m_folder.read("starts").size()); }

private:
    CScratchFolder m_folder;
};

} // namespace support
} // namespace NHdl
