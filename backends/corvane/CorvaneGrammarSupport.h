#pragma once
// What the reply grammars of back end A share. Only the grammar
// translation units include this (Spirit compiles slowly).

#include <boost/spirit/include/classic.hpp>

namespace NHdl {
namespace corvane {

// The characters of a chset definition ("x-y" a range, any other character
// itself) and every byte of a UTF-8 sequence, 0x80 to 0xFF: file and folder
// names keep their letters outside ASCII.
inline boost::spirit::classic::chset<char> nameSetWithUtf8(const char* definition)
{
    boost::spirit::classic::chset<char> set(definition);
    set.set(boost::spirit::classic::range<char>(static_cast<char>(0x80), static_cast<char>(0xFF)));
    return set;
}

} // namespace corvane
} // namespace NHdl
