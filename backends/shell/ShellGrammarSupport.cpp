#include "backends/shell/ShellGrammarSupport.h"

namespace NHdl {
namespace shell {

// Every capture of a file set is closed by a character outside it (a
// quote, a comma), so blanks and parentheses may stand inside.
const char* const kFileSet = "-a-zA-Z0-9@:<>_./\\ ()";
const char* const kBreakpointFileSet = "-a-zA-Z0-9:<>_./\\ ()";
const char* const kScopeSet = "a-zA-Z0-9:<>_()\\$";
const char* const kTimeSet = "a-zA-Z0-9";
const char* const kNameSet = "a-zA-Z0-9:_";
const char* const kKindWordSet = "a-z";
const char* const kTypeSet = "a-zA-Z0-9:_() ";
// Closed by ", ": std_logic_vector(7 downto 0).
const char* const kDeclaredTypeSet = "a-zA-Z0-9@:()<>_./\\ ";
const char* const kDeclaredKindSet = "a-zA-Z _()";
const char* const kModeSet = "a-zA-Z";
const char* const kLibraryNameSet = "a-zA-Z0-9_";
// A path runs to the end of its line; the grammar lets blanks stand only
// between its characters.
const char* const kLibraryPathSet = "-a-zA-Z0-9@:<>$_./\\()";

boost::spirit::classic::chset<char> nameSet(const char* definition)
{
    boost::spirit::classic::chset<char> set(definition);
    set.set(boost::spirit::classic::range<char>(static_cast<char>(0x80), static_cast<char>(0xFF)));
    return set;
}

} // namespace shell
} // namespace NHdl
