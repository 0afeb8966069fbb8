#include "apps/common/MarkupRenderer.h"

#include <gtest/gtest.h>

namespace NHdl {
namespace {

struct SMarkupCase {
    const char* message;
    const char* plain;     // rendered without colour
    const char* coloured;  // rendered with colour
};

TEST(MarkupRenderer, RendersEachMarkupFormPlainAndInColour)
{
    const SMarkupCase cases[] = {
        {"Simulation initialized", "Simulation initialized", "Simulation initialized"},
        {"-- Successfully completed syntax<!#!><color>green</color>", "-- Successfully completed syntax",
         "\033[32m-- Successfully completed syntax\033[0m"},
        {"Please choose Top Level<!#!><color>blue</color>", "Please choose Top Level",
         "\033[94mPlease choose Top Level\033[0m"},
        {"Cannot start Corvane<!#!><severity>3</severity>", "error: Cannot start Corvane",
         "\033[31merror: Cannot start Corvane\033[0m"},
        {"# ** Error: broken.vhd(7): near \"end\": syntax error"
         "<!#!><filepath>/p/hdl/broken.vhd</filepath><fileline>7</fileline><severity>3</severity>",
         "/p/hdl/broken.vhd:7: error: near \"end\": syntax error",
         "\033[1m/p/hdl/broken.vhd:7:\033[0m \033[31m\033[1merror:\033[0m near \"end\": syntax error"},
        // The shell simulator's way of naming the place is dropped too.
        {"\"/p/hdl/broken.vhd\",line 10: Unknown identifier \"y\"."
         "<!#!><filepath>/p/hdl/broken.vhd</filepath><fileline>10</fileline><severity>3</severity>",
         "/p/hdl/broken.vhd:10: error: Unknown identifier \"y\".",
         "\033[1m/p/hdl/broken.vhd:10:\033[0m \033[31m\033[1merror:\033[0m Unknown identifier \"y\"."},
        // Another line's number is part of the message, not its place.
        {"\"/p/b.vhd\",line 4: see line 10"
         "<!#!><filepath>/p/b.vhd</filepath><fileline>10</fileline><severity>3</severity>",
         "/p/b.vhd:10: error: \"/p/b.vhd\",line 4: see line 10",
         "\033[1m/p/b.vhd:10:\033[0m \033[31m\033[1merror:\033[0m \"/p/b.vhd\",line 4: see line 10"},
        // The simulator's own words stay when they do not repeat the place.
        {"# ** Error: something odd<!#!><filepath>a.vhd</filepath><fileline>3</fileline><severity>3</severity>",
         "a.vhd:3: error: something odd", "\033[1ma.vhd:3:\033[0m \033[31m\033[1merror:\033[0m something odd"},
        // An empty notice is an empty line, not a stray escape sequence.
        {"<!#!><color>blue</color>", "", ""},
        // Line ends of the simulator are not the terminal's business.
        {"# 100 ns\r", "# 100 ns", "# 100 ns"},
        {"two\r\nlines\r\n", "two\nlines", "two\nlines"},
        // Markup that is not well formed is shown as it is.
        {"half<!#!><color>green", "half<!#!><color>green", "half<!#!><color>green"},
        {"odd<!#!>text", "odd<!#!>text", "odd<!#!>text"},
        // Tags the terminal has no use for are dropped.
        {"x<!#!><bold>1</bold>", "x", "x"},
        // A place without a line number is no place.
        {"x<!#!><filepath>a.vhd</filepath><fileline>z</fileline><severity>3</severity>", "error: x",
         "\033[31merror: x\033[0m"},
        // A place on a line that is not an error still names it first.
        {"see here<!#!><filepath>a.vhd</filepath><fileline>12</fileline>", "a.vhd:12: see here",
         "a.vhd:12: see here"},
        // Severity wins over colour, in either order.
        {"bad<!#!><color>green</color><severity>3</severity>", "error: bad", "\033[31merror: bad\033[0m"},
        {"bad<!#!><severity>3</severity><color>blue</color>", "error: bad", "\033[31merror: bad\033[0m"},
    };
    const CMarkupRenderer plain(false);
    const CMarkupRenderer coloured(true);
    for (const SMarkupCase& c : cases) {
        EXPECT_EQ(c.plain, plain.render(c.message)) << c.message;
        EXPECT_EQ(c.coloured, coloured.render(c.message)) << c.message;
    }
}

TEST(MarkupRenderer, ParsesTheCompilerErrorPlace)
{
    const SDisplayLine line = CMarkupRenderer::parse(
        "# ** Error: b.vhd(42): oops<!#!><filepath>C:/x/b.vhd</filepath><fileline>42</fileline><severity>3</severity>");
    EXPECT_EQ(SDisplayLine::Error, line.style);
    EXPECT_EQ("C:/x/b.vhd", line.file);
    EXPECT_EQ(42, line.line);
    EXPECT_EQ("# ** Error: b.vhd(42): oops", line.text);
}

} // namespace
} // namespace NHdl
