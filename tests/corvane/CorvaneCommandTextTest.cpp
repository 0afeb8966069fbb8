// How back end A makes an outside text its part of a command line: the
// bytes for texts of each kind. (CorvaneCommandWordsTest.cpp holds every
// command form against the real Tcl interpreter.)

#include "backends/corvane/CorvaneCommandText.h"

#include <gtest/gtest.h>

namespace NHdl {
namespace {

TEST(CorvaneCommandText, QuotesAWordAsATclListElementOnlyWhenItMustBe)
{
    const struct {
        const char* text;
        const char* bare;
        const char* quoted;
    } cases[] = {
        // Characters taken as they are keep their bytes.
        {"/work/sim/cpu.vhd", "/work/sim/cpu.vhd", "\"/work/sim/cpu.vhd\""},
        {"+incdir+../h-1/x_2,y@z:(w)", "+incdir+../h-1/x_2,y@z:(w)", "\"+incdir+../h-1/x_2,y@z:(w)\""},
        {"\xc3\xbc" "bung", "\xc3\xbc" "bung", "\"\xc3\xbc" "bung\""},
        // Blanks are safe in double quotes, not bare.
        {"/my dir/a.vhd", "{/my dir/a.vhd}", "\"/my dir/a.vhd\""},
        // What either would substitute goes in braces where they pair up ...
        {"C:\\temp\\new", "{C:\\temp\\new}", "{C:\\temp\\new}"},
        {"$var", "{$var}", "{$var}"},
        {"[exec ls]", "{[exec ls]}", "{[exec ls]}"},
        {"a; quit", "{a; quit}", "\"a; quit\""},
        {"a{b}c", "{a{b}c}", "\"a{b}c\""},
        {"\\my sig\\ ", "{\\my sig\\ }", "{\\my sig\\ }"},
        // ... and behind backslashes where they do not.
        {"a}b", "a\\}b", "\"a}b\""},
        {"{a", "\\{a", "\"{a\""},
        {"\\my lib\\", "\\\\my\\ lib\\\\", "\\\\my\\ lib\\\\"},
        {"x }; quit; {", "x\\ \\}\\;\\ quit\\;\\ \\{", "\"x }; quit; {\""},
        {"a\"b}", "a\\\"b\\}", "a\\\"b\\}"},
        {"a\tb\\", "a\\tb\\\\", "a\\tb\\\\"},
        {"", "{}", "\"\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.bare, corvane::bareWord(c.text)) << c.text;
        EXPECT_EQ(c.quoted, corvane::quotedWord(c.text)) << c.text;
    }
}

TEST(CorvaneCommandText, BracesFitWhenTheyPairUpAndNoBackslashHidesTheLast)
{
    const struct {
        const char* text;
        bool fits;
    } cases[] = {
        {"/top/u1 ", true}, {"a{b}c", true},   {"{}", true},       {"a\\}", true}, {"a\\ ", true},
        {"\\\\", true},     {"", true},        {"}", false},       {"{", false},   {"a}b{", false},
        {"a\\", false},     {"a\\\\\\", false}, {"a\\\nb", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.fits, corvane::fitsInBraces(c.text)) << c.text;
}

TEST(CorvaneCommandText, ACommandKeepsTheFirstRefusal)
{
    const corvane::CConsoleCommand fine = corvane::CConsoleCommand("vcd add -file ").braced("w.vcd").literal(" ").braced(
        "/top/clk", " ");
    EXPECT_TRUE(fine.complete());
    EXPECT_EQ("vcd add -file {w.vcd} {/top/clk }", fine.text());

    const corvane::CConsoleCommand broken =
        corvane::CConsoleCommand("vcd add -file ").braced("w}.vcd").literal(" ").braced("{", " ");
    EXPECT_FALSE(broken.complete());
    EXPECT_NE(std::string::npos, broken.refusal().find("'w}.vcd'")) << broken.refusal();

    const corvane::CConsoleCommand notATime = corvane::CConsoleCommand("run ").time("1 ns; quit");
    EXPECT_FALSE(notATime.complete());
    EXPECT_EQ("Command not sent: '1 ns; quit' is not a time the simulator can be given as it is (a number and a unit, as in 20 ns)", notATime.refusal());
    EXPECT_TRUE(corvane::CConsoleCommand("run ").time("1.5 us").complete());
}

} // namespace
} // namespace NHdl
