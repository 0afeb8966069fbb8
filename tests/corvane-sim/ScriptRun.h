#pragma once
// Drives corvanesim with a whole script through files, for the program
// tests that need no interaction with a running command.

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace NHdl {
namespace test {

// Runs the program once on a whole script (its input ends after the last
// command) and gives each command's reply lines, without the echo line and
// the prompt. A script that stops inside a run keeps the stop open for the
// commands after it, as the back end sees it.
inline std::vector<std::vector<std::string>> runScript(const std::string& program, const support::CScratchFolder& dir,
                                                       const std::vector<std::string>& commands)
{
    std::string script;
    for (const std::string& c : commands)
        script += c + "\n";
    dir.write("script.txt", script);
    const std::string in = dir.file("script.txt");
    const std::string out = dir.file("replies.txt");
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int input = ::open(in.c_str(), O_RDONLY);
        const int output = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (input < 0 || output < 0 || ::dup2(input, 0) < 0 || ::dup2(output, 1) < 0 || ::dup2(output, 2) < 0
            || ::chdir(dir.path().c_str()) != 0)
            ::_exit(126);
        ::execl(program.c_str(), program.c_str(), "-c", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = -1;
    if (pid > 0)
        ::waitpid(pid, &status, 0);
    EXPECT_TRUE(pid > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    // "<echo>\r\n# line\r\n...> ": a prompt at a line start ends a reply.
    const std::string text = support::readText(out);
    std::vector<std::vector<std::string>> replies;
    std::vector<std::string> current;
    bool banner = true;
    std::size_t start = 0;
    while (start < text.size()) {
        if (text.compare(start, 2, "> ") == 0) {
            if (!banner)
                replies.push_back(current);
            banner = false;
            current.clear();
            start += 2;
        }
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos)
            break;
        current.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    for (std::vector<std::string>& r : replies)
        if (!r.empty())
            r.erase(r.begin());
    return replies;
}

} // namespace test
} // namespace NHdl
