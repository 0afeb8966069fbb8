#pragma once
// Small text helpers of the stand-in shell: command words, quoted
// arguments, time texts and the shell's ":" names.

#include "substitutes/hdlmodel/Value.h"

#include <string>
#include <vector>

namespace zebshell {

// The command word and the rest of the line after one blank.
struct SCommandLine {
    std::string word;
    std::string rest;
};
SCommandLine splitCommand(const std::string& line);

// Blank-separated arguments; a double-quoted argument may hold blanks.
std::vector<std::string> splitArguments(const std::string& text);

// "10 ns", "10ns", "5" (ns) into femtoseconds; false when it is no time.
bool parseTime(const std::string& text, hdlmodel::Time& time);

// "/top/u1" → "top:u1".
std::string shellName(const std::string& instancePath);
// "top:u1:clk" → ":top:u1:clk", which the model reads from the root.
std::string modelPath(const std::string& name);

} // namespace zebshell
