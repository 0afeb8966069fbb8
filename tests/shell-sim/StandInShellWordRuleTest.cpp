// The stand-in shell's word rule (substitutes/shell/README.md): words at
// blanks, grouped in double quotes, a backslash escaping only a quote or a
// backslash, and an open quote refused.

#include "ShellWords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace NHdl {
namespace {

using Words = std::vector<std::string>;

// The rule as the shell's README gives it.
TEST(ShellWordRule, SplitsAtBlanksGroupsInQuotesAndEscapesOnlyQuoteAndBackslash)
{
    const struct {
        const char* line;
        Words words;
    } cases[] = {
        {"value  top:a\tb ", {"value", "top:a", "b"}},
        {"cd \"/w/my dir\"", {"cd", "/w/my dir"}},
        {"x a\"b c\"d", {"x", "ab cd"}},
        {"x \"\" y", {"x", "", "y"}},
        {"x \"say \\\"hi\\\"\"", {"x", "say \"hi\""}},
        {"x \"C:\\\\\"", {"x", "C:\\"}},
        {"x \"C:\\temp\"", {"x", "C:\\temp"}},
        {"x C:\\temp\\new", {"x", "C:\\temp\\new"}},
        {"x \"a\\\\\\b\"", {"x", "a\\\\b"}},
        {"x $var [y] {z} ;", {"x", "$var", "[y]", "{z}", ";"}},
        {"x \"open", {"<refused>"}},
        {"x \"a\\\"", {"<refused>"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        Words words;
        const bool split = zebshell::splitWords(c.line, words);
        EXPECT_EQ(c.words, split ? words : Words{"<refused>"}) << c.line;
    }
}

} // namespace
} // namespace NHdl
