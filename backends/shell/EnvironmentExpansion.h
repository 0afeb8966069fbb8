#pragma once
// %NAME% references expanded the way the Windows expansion call does it,
// so that the shell is found by the same path on every platform.

#include <cstddef>
#include <functional>
#include <string>

namespace NHdl {

// The value of a variable; false when it is not set.
typedef std::function<bool(const std::string& name, std::string& value)> EnvironmentLookup;

struct SExpansion {
    // The expansion and its terminating NUL fit the buffer.
    bool fits = false;
    std::string text;
};

// Rules:
// - "%NAME%" with NAME set is replaced by its value (an empty value too);
//   the value is not expanded again.
// - "%NAME%" with NAME not set stays as written, both percent signs
//   included, and the scan goes on after the closing one.
// - "%%" names the empty variable, which is never set: it stays "%%".
// - A "%" without a closing one stays as written with the rest of the text.
// - Names are looked up exactly as written.
// text always holds the whole expansion; fits says whether it and a NUL
// stay within bufferSize characters, as the fixed buffer of the call needs.
SExpansion expandEnvironmentStrings(const std::string& text, std::size_t bufferSize,
                                    const EnvironmentLookup& lookup);

// The process environment as a lookup.
bool processEnvironmentLookup(const std::string& name, std::string& value);

} // namespace NHdl
