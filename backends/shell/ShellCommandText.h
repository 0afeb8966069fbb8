#pragma once
// How a text from outside (a name, a path, a library, a folder, a time)
// becomes its part of a command line of the shell simulator. The shell
// splits a line into words by the rule its README gives: blanks and tabs
// separate words, double quotes group, and inside them a backslash escapes
// a double quote or a backslash; nothing else is interpreted. A text that
// needs none of that is left as it is, so that the lines the shell has
// always been sent stay the same.

#include <string>

namespace NHdl {
namespace shell {

// The text where the form puts it bare: unchanged unless it is empty or
// holds a blank, a tab or a double quote; then in double quotes as
// quotedWord gives it.
std::string bareWord(const std::string& text);

// The text in double quotes, a double quote inside it and a backslash the
// shell would read as an escape behind a backslash of their own.
std::string quotedWord(const std::string& text);

// Why the shell would refuse the text as a library name, empty when it
// takes it. A library is a folder of that name in the shell's working
// directory and a "<name>, <directory>" line of its list: a name holds no
// character a Windows file name cannot hold (<>:"/\|?* and the control
// characters), no comma, no blank at either end, and is not "." or "..".
std::string libraryNameRefusal(const std::string& name);

} // namespace shell
} // namespace NHdl
