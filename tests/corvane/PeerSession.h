#pragma once
// A scripted peer in a folder of its own: the script, a launcher that
// stands where a simulator executable would (it notes its arguments and
// environment, then becomes the peer), and the transcript of every byte
// the peer received.

#include <string>

namespace NHdl {
namespace fakes {

class CPeerSession {
public:
    // The blocks of the test come first, so they win over the common ones:
    // a banner, "echo $PathSeparator" answered with "/", and an echo for
    // every other command.
    explicit CPeerSession(const std::string& blocks, const std::string& launcherRelativePath = "trel");
    ~CPeerSession();

    CPeerSession(const CPeerSession&) = delete;
    CPeerSession& operator=(const CPeerSession&) = delete;

    const std::string& folder() const { return folder_; }
    const std::string& executable() const { return executable_; }
    // Everything the peer has read so far.
    std::string transcript() const;
    // What was read after a length that transcript() had before.
    std::string transcriptSince(std::size_t mark) const { return transcript().substr(mark); }
    // The launcher's arguments, one a line, and its environment (env).
    std::string arguments() const;
    std::string environment() const;

private:
    std::string folder_;
    std::string executable_;
};

// The commands the back end sends once the program has started.
std::string startCommands(const std::string& workingDirectory);

} // namespace fakes
} // namespace NHdl
