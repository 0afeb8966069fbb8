#pragma once
// The script of the scripted peer: what it prints at start, how it answers
// each command line and what it does on SIGINT. The format is described in
// README.md of this folder.

#include <regex>
#include <string>
#include <vector>

namespace peer {

struct SAction {
    enum EKind { Print, Echo, Repeat, Pause, PrintErr, PrintEnv, PrintArgs, PrintPid, WaitInt, WaitFile, Touch, Exit };
    EKind kind;
    std::string text;   // decoded text, the variable name, or the file waited for
    unsigned long long count; // repeat count, pause milliseconds, exit code
};

struct SBlock {
    enum EKind { Start, Exact, Match, Default, Interrupt };
    EKind kind = Start;
    std::string pattern;      // the exact text (decoded) or the regex source
    std::regex regex;
    std::vector<SAction> actions;
    bool prompt = true;
    bool once = false;
    bool used = false;
};

struct SScript {
    std::string prompt = "> ";
    bool hasStart = false;
    SBlock start;
    std::vector<SBlock> replies;   // on, match, default, in file order
    enum EInterrupt { InterruptDefault, InterruptIgnore, InterruptActions };
    EInterrupt interruptMode = InterruptDefault;
    SBlock interrupt;
};

// Decodes \r \n \t \0 \\ \xHH; false (with a reason) on a bad escape.
bool decodeEscapes(const std::string& text, std::string& out, std::string& error);

// Parses the whole script text; false with "line N: reason" on an error.
bool parseScript(const std::string& text, SScript& script, std::string& error);

} // namespace peer
