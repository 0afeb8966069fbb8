#pragma once
// What the reply grammars of back end A share. Only the grammar
// translation units include this (Spirit compiles slowly).

#include <boost/spirit/include/classic.hpp>

namespace NHdl {
namespace corvane {

// Every character but the control characters, the bytes of UTF-8
// sequences among them, without those of `except`: what a file, folder or
// library name may hold ("50% done", "O'Brien's", "%TEMP%", "a,b"). A
// grammar ends such a name at its form's own punctuation, never by a set
// of the characters it may hold.
inline boost::spirit::classic::chset<char> textChars(const char* except = "")
{
    boost::spirit::classic::chset<char> set;
    set.set(boost::spirit::classic::range<char>(' ', '~'));
    set.set(boost::spirit::classic::range<char>(static_cast<char>(0x80), static_cast<char>(0xFF)));
    for (; *except; ++except)
        set.clear(boost::spirit::classic::range<char>(*except, *except));
    return set;
}

} // namespace corvane
} // namespace NHdl
