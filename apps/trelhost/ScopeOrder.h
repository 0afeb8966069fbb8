#pragma once
// Scope names in trelhost: the order it lists them in, one spelling.

#include <string>

namespace NHdl {

// Texts compared as a person reads them: runs of digits by their number,
// so g_2 comes before g_10; otherwise character by character. Back end A
// hands out the children of a scope last first, back end B in its own
// order; the tree shows both the same way.
bool naturalLess(const std::string& a, const std::string& b);

// A hierarchical name in one spelling: "top:u1", ":top:u1" and "/top/u1"
// all give "/top/u1" (separators inside an escaped \name\ stay).
std::string slashName(const std::string& name);

} // namespace NHdl
