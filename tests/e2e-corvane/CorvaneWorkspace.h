#pragma once
// A scratch folder for one test: the example sources copied into it, the
// simulator's working directory, its libraries and its command log.
// (AwkwardFolderTest.cpp works in a folder with blanks and the like.)

#include "tests/support/ScratchFolder.h"

#include <string>
#include <vector>

namespace NHdl {
namespace test {

class CCorvaneWorkspace {
public:
    CCorvaneWorkspace();

    const std::string& directory() const { return m_folder.path(); }
    // The copy of an example source inside the folder.
    std::string source(const std::string& name) const { return m_folder.file(name); }
    // The 1-based line of the copy that holds the statement; 0 if none.
    int lineOf(const std::string& name, const std::string& statement) const
    {
        return support::lineOf(source(name), statement);
    }

    // The command logs below dir/log, oldest first (by name: the seconds,
    // then the numbered files of the same second).
    static std::vector<std::string> commandLogs(const std::string& dir);

private:
    support::CScratchFolder m_folder;
};

// The reply lines the command log holds for the last time `command` was
// logged, as logged (with their "# "); empty when the command is not there.
std::vector<std::string> lastLoggedReply(const std::string& logText, const std::string& command);

} // namespace test
} // namespace NHdl
