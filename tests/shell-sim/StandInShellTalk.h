#pragma once
// Runs the stand-in shell in this process on a whole script and splits what
// it wrote at its prompt.

#include "ShellInterpreter.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace NHdl {
namespace test {

struct SShellTalk {
    std::string text;                 // all the shell wrote
    std::vector<std::string> replies; // what came before each prompt: the banner first
    std::string rest;                 // what followed the last prompt
};

inline SShellTalk talkToShell(const std::string& script, const zebshell::SShellOptions& options = {})
{
    std::istringstream in(script);
    std::ostringstream out;
    zebshell::CShellInterpreter shell(in, out, options);
    EXPECT_EQ(0, shell.run());
    SShellTalk talk;
    talk.text = out.str();
    std::size_t from = 0;
    for (std::size_t at = talk.text.find("shl> "); at != std::string::npos; at = talk.text.find("shl> ", from)) {
        talk.replies.push_back(talk.text.substr(from, at - from));
        from = at + 5;
    }
    talk.rest = talk.text.substr(from);
    return talk;
}

} // namespace test
} // namespace NHdl
