#pragma once
// How a command line and an environment block reach a program. The plug-in
// speaks in Windows terms (one command-line text, an environment block of
// NUL-ended entries); the POSIX start turns them into argv and envp by the
// same rules the Windows C runtime applies, so that a back end's program
// and arguments mean the same on either platform.

#include <string>
#include <vector>

namespace NHdl {

// The words of an argument text, as the Windows C runtime splits it: blanks
// and tabs separate words; double quotes group a word with blanks; 2n
// backslashes before a quote give n backslashes and the quote opens or
// closes a group; 2n+1 give n backslashes and a literal quote; two quotes
// inside a group give one literal quote; other backslashes are literal.
std::vector<std::string> splitWindowsArguments(const std::string& text);

// A whole command line: the first word is the program name, where quotes
// only group (no backslash rules), then the arguments as above.
std::vector<std::string> splitWindowsCommandLine(const std::string& line);

// argv for "program + one blank + arguments". A program text that begins
// with a quote is split with the rest as one command line; otherwise the
// whole program text is the program, so that a path with blanks needs no
// quotes (the Windows start finds such a path by trying its prefixes).
std::vector<std::string> commandLineArgv(const std::string& program,
                                         const std::string& arguments);

// The entries of a Windows environment block: NUL-ended entries up to an
// empty one (the block's final NUL). A block missing its final NULs still
// gives the entries it holds.
std::vector<std::string> environmentEntries(const std::string& block);

} // namespace NHdl
