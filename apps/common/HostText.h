#pragma once
// Small text helpers the host programs share.

#include <cstddef>
#include <string>

namespace NHdl {

class CHostText {
public:
    // A text a message quotes back: at most `limit` bytes, cut where a
    // character starts, then how long it was ("abc... (1048576 bytes)").
    static std::string cut(const std::string& text, std::size_t limit);
};

} // namespace NHdl
