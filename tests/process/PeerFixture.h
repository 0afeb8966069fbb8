#pragma once
// A scratch folder per test with a script for the scripted peer and the
// peer's transcript of what it was sent.

#include <string>

namespace processtest {

class CPeerFiles {
public:
    CPeerFiles();
    ~CPeerFiles();
    CPeerFiles(const CPeerFiles&) = delete;
    CPeerFiles& operator=(const CPeerFiles&) = delete;

    const std::string& folder() const { return folder_; }
    // Writes the script and returns the argument text that runs it with a
    // transcript: "<script> <transcript>", both quoted.
    std::string script(const std::string& text, const std::string& extraWords = std::string());
    std::string transcript() const;
    std::string transcriptPath() const { return folder_ + "/transcript.bin"; }

private:
    std::string folder_;
};

std::string peerProgram();
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& text);

} // namespace processtest
