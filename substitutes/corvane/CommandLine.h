// Words of a command line and the time texts of run commands.
#pragma once

#include "substitutes/hdlmodel/Value.h"

#include <string>
#include <vector>

namespace corvane {

struct Word {
    std::string text;   // without its quotes or braces
    bool quoted = false;
    bool braced = false;
};

// Splits at blanks; "..." and {...} (nested) are one word each, and a
// backslash-delimited extended identifier keeps its blanks. False when a
// quote or brace is not closed.
bool splitCommand(const std::string& line, std::vector<Word>& words);

// "100", "100 ns", "100ns", "1.5 us": the words from `first` on. `unit`
// is the default unit (the resolution). False when malformed.
bool parseTime(const std::vector<Word>& words, std::size_t first, hdlmodel::Time unit, hdlmodel::Time* out);

std::string trimmed(const std::string& s);

} // namespace corvane
