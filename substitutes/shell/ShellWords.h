#pragma once
// Small text helpers of the stand-in shell: the words of a command line,
// time texts and the shell's ":" names.

#include "substitutes/hdlmodel/Value.h"

#include <string>
#include <vector>

namespace zebshell {

// The words of a command line by this shell's rule (README.md, "Words of
// a command line"): blanks and tabs separate words, double quotes group,
// and inside them a backslash escapes a double quote or a backslash.
// False when a quoted part is not closed.
bool splitWords(const std::string& line, std::vector<std::string>& words);

// "10 ns", "10ns", "5" (ns) into femtoseconds; false when it is no time.
bool parseTime(const std::string& text, hdlmodel::Time& time);

// "/top/u1" → "top:u1".
std::string shellName(const std::string& instancePath);
// "top:u1:clk" → ":top:u1:clk", which the model reads from the root.
std::string modelPath(const std::string& name);

} // namespace zebshell
