// The host programs' text helpers: one set of blanks for every trim.

#include "apps/common/HostText.h"

#include <gtest/gtest.h>

namespace NHdl {
namespace {

TEST(HostText, TrimsSpacesTabsAndLineEndsTheSameEverywhere)
{
    struct SCase {
        std::string text;
        std::string trimmed;
        std::string trimmedEnd;
    };
    // The text of blanks only must come out empty from both trims. The row with bytes above 127
    // guards against taking part of a UTF-8 character for a blank.
    const SCase cases[] = {
        {"", "", ""},
        {" \t\r\n", "", ""},
        {"  run 20 ns\r\n", "run 20 ns", "  run 20 ns"},
        {"\tstd_logic_vector(3 downto 0) \t", "std_logic_vector(3 downto 0)", "\tstd_logic_vector(3 downto 0)"},
        {"a b", "a b", "a b"},
        {"\xc3\xbc ", "\xc3\xbc", "\xc3\xbc"},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(CHostText::trimmed(c.text), c.trimmed) << c.text;
        EXPECT_EQ(CHostText::trimmedEnd(c.text), c.trimmedEnd) << c.text;
    }
    // Only ASCII letters change: the two bytes of the UTF-8 capital at the end stay as they are.
    EXPECT_EQ(CHostText::lower("Content-LENGTH \xc3\x9c"), "content-length \xc3\x9c");
}

} // namespace
} // namespace NHdl
