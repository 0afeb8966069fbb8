// Words of a command line and the time texts of run commands.
#pragma once

#include "substitutes/hdlmodel/Value.h"

#include <functional>
#include <string>
#include <vector>

namespace corvanesim {

// A word as the command receives it: after substitution, without its
// quotes or braces. As in Tcl, a command cannot tell how it was written.
struct Word {
    std::string text;
};

// The value of the variable `name` ("Now", "env(HOME)"); false when there
// is no such variable.
typedef std::function<bool(const std::string& name, std::string& value)> VariableReader;

// One command line read as a Tcl-based console reads it, by Tcl's rules.
// White space separates words; a word that begins with "{" runs to its
// matching "}" and is taken literally (braces nest; a backslash hides the
// character after it from the count); one that begins with a double quote
// runs to the next unescaped one. In bare and quoted words a backslash
// sequence stands for its character (\t, \n, \x41, \u00fc, \\, \{, ...),
// $name, ${name} and $name(index) for the variable's value. A "#" at the
// start makes the line a comment (no words).
//
// False, with `error` set as the console says it, when the line cannot be
// read: a brace or quote not closed, characters straight after a closing
// brace or quote, an unknown variable. Command substitution ([...]),
// argument expansion ({*}) and a second command after ";" are refused
// rather than run.
bool splitCommand(const std::string& line, std::vector<Word>& words, const VariableReader& variables,
                  std::string& error);

// "100", "100 ns", "100ns", "1.5 us": the words from `first` on. `unit`
// is the default unit (the resolution). False when malformed.
bool parseTime(const std::vector<Word>& words, std::size_t first, hdlmodel::Time unit, hdlmodel::Time* out);

std::string trimmed(const std::string& s);

} // namespace corvanesim
