#pragma once
// The order trelhost lists the scopes of the hierarchy in.

#include <string>

namespace NHdl {

// Texts compared as a person reads them: runs of digits by their number,
// so g_2 comes before g_10; otherwise character by character. Back end A
// hands out the children of a scope last first, back end B in its own
// order; the tree shows both the same way.
bool naturalLess(const std::string& a, const std::string& b);

} // namespace NHdl
