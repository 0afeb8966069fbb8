#pragma once
// A table row's name as GoogleTest takes it: letters and digits, the rest
// as underscores.

#include <cctype>
#include <string>

namespace NHdl {
namespace test {

inline std::string caseName(std::string name)
{
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

} // namespace test
} // namespace NHdl
