#pragma once
// The time of "run for a time" goes into the command line as the host gave
// it: the simulators read the time themselves ("20 ns", "1.5us", "2 min",
// "1e3 ns", " 1 sec"). What is refused is only what would make the line
// another command: nothing at all, a line break or another control
// character (a tab is a blank), a leading '-' (an option such as -all),
// and the characters the back end's console interprets itself.

#include <string>

namespace NHdl {

// True when the text can follow "run " as it is. `interpreted` holds the
// characters the back end's console gives a meaning of its own.
bool isRunTimeText(const std::string& text, const std::string& interpreted);

// The error line for a time text that is refused.
std::string runTimeRefusal(const std::string& text);

} // namespace NHdl
