#pragma once
// Shell wildcard matching as the simulator's "find" command does it: * any
// run, ? one character, [abc] [a-z] [!x] one of a set, a backslash makes
// the next character plain. The whole name must match.

#include <string>

namespace corvanesim {

bool globMatch(const std::string& pattern, const std::string& name);

} // namespace corvanesim
