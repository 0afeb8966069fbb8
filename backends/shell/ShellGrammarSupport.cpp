/*
 * Defines the character sets the reply grammars share, and builds the wider set for file, folder
 * and library names.
 */
#include "backends/shell/ShellGrammarSupport.h"

namespace NHdl {
namespace shell {

const char* const kScopeSet = "a-zA-Z0-9:<>_()\\$";
const char* const kTimeSet = "a-zA-Z0-9";
const char* const kNameSet = "a-zA-Z0-9:_";
const char* const kKindWordSet = "a-z";
const char* const kTypeSet = "a-zA-Z0-9:_() ";
// Closed by ", ": std_logic_vector(7 downto 0).
const char* const kDeclaredTypeSet = "a-zA-Z0-9@:()<>_./\\ ";
const char* const kDeclaredKindSet = "a-zA-Z _()";
const char* const kModeSet = "a-zA-Z";

boost::spirit::classic::chset<char> textSet()
{
    boost::spirit::classic::chset<char> set;
    set.set(boost::spirit::classic::range<char>(' ', '~'));
    // A range of its own: where char is signed these bytes are negative and sort below the blank.
    // 0x7F stays out of both ranges.
    set.set(boost::spirit::classic::range<char>(static_cast<char>(0x80), static_cast<char>(0xFF)));
    return set;
}

} // namespace shell
} // namespace NHdl
