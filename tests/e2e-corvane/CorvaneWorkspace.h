#pragma once
// A fresh folder below /tmp for one test: the example sources copied into
// it, the simulator's working directory, its libraries and its command log.
// (AwkwardFolderTest.cpp works in a folder with blanks and the like.)

#include <string>
#include <vector>

namespace NHdl {
namespace e2e {

class CCorvaneWorkspace {
public:
    CCorvaneWorkspace();
    ~CCorvaneWorkspace();
    CCorvaneWorkspace(const CCorvaneWorkspace&) = delete;
    CCorvaneWorkspace& operator=(const CCorvaneWorkspace&) = delete;

    // Empty when the folder could not be made.
    const std::string& directory() const { return directory_; }
    // The copy of an example source inside the folder.
    std::string source(const std::string& name) const;
    // The 1-based line of the copy that holds the statement; 0 if none.
    int lineOf(const std::string& name, const std::string& statement) const;

    // The command logs below dir/log, oldest first (by name: the seconds,
    // then the numbered files of the same second).
    static std::vector<std::string> commandLogs(const std::string& dir);
    static std::string readText(const std::string& path);

private:
    std::string directory_;
};

// The reply lines the command log holds for the last time `command` was
// logged, as logged (with their "# "); empty when the command is not there.
std::vector<std::string> lastLoggedReply(const std::string& logText, const std::string& command);

} // namespace e2e
} // namespace NHdl
