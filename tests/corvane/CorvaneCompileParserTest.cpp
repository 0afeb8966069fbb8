/*
 * Checks the functions that read a compiler's reply, from single lines up to the complete output
 * list. The first tests cover the error line, the failure summary, the error marker and the
 * dialect option, each with a direct call. The last two run compileOutputLines on whole replies,
 * where the echo and the prompt drop out and error lines gain a tag with file and line. All input
 * is literal text, so no compiler is needed.
 */
#include "backends/corvane/CorvaneParsers.h"

#include <gtest/gtest.h>

namespace NHdl {
namespace {

struct ErrorLineCase {
    const char* line;
    bool matches;
    // Only compared when matches is true; the 0 in the other rows is a filler.
    int lineNumber;
};

TEST(CorvaneCompileParser, ErrorLine)
{
    const ErrorLineCase cases[] = {
        {"# ** Error: /work/hdl/bad.vhd(12): near \"end\": syntax error", true, 12},
        {"# ** Error: \"C:/my hdl/bad.vhd\"(3): (dask-12) Unknown identifier", true, 3},
        {"# ** Error: bad.v(140):", true, 140},
        {"# ** Error: ../hdl/a-b_c.vhd(7): x", true, 7},
        // Parentheses and UTF-8 letters in the file; "(<line>):" ends it.
        {"# ** Error: /w/my designs-2 (copy)/\xc3\xbc" "bung/bad.vhd(10): x", true, 10},
        {"# ** Error: \"/w/a (1)/bad.vhd\"(4): (dask-12) y", true, 4},
        {"# ** Error: /w/a(1)(2): y", true, 2},
        {"# ** Error: /w/a (copy).vhd: cannot open", false, 0},
        // No line number in parentheses.
        {"# ** Error: dask failed.", false, 0},
        {"# ** Error: /work/hdl/bad.vhd: cannot open", false, 0},
        {"# ** Error: /work/hdl/bad.vhd(x): what", false, 0},
        {"# ** Warning: /work/hdl/ok.vhd(4): unused", false, 0},
        {"** Error: /work/hdl/bad.vhd(12): no leading hash", false, 0},
    };
    for (const ErrorLineCase& c : cases) {
        SCOPED_TRACE(c.line);
        // Starts at a value no row expects, so the check below can tell that
        // parseCompilerErrorLine leaves the number untouched when the line does not fit.
        int lineNumber = -1;
        EXPECT_EQ(c.matches, corvane::parseCompilerErrorLine(c.line, lineNumber));
        EXPECT_EQ(c.matches ? c.lineNumber : -1, lineNumber);
    }
}

TEST(CorvaneCompileParser, FailureSummaryLine)
{
    EXPECT_TRUE(corvane::isCompilerFailureLine("dask failed"));
    EXPECT_TRUE(corvane::isCompilerFailureLine("dask failed with 2 errors."));
    // The summary must open the line: the same words behind "# " are ordinary compiler output.
    EXPECT_FALSE(corvane::isCompilerFailureLine("# dask failed"));
    EXPECT_FALSE(corvane::isCompilerFailureLine("mirv failed"));
}

TEST(CorvaneCompileParser, ResultFollowsTheErrorMarker)
{
    EXPECT_TRUE(corvane::compileReplyHasErrors("dask x\r\n# ** Error: a.vhd(1): y\r\n> "));
    EXPECT_FALSE(corvane::compileReplyHasErrors("dask x\r\n# ** Warning: a.vhd(1): y\r\n> "));
}

TEST(CorvaneCompileParser, DialectOptions)
{
    // Each option carries its own leading blank, so it can follow the command name directly, and
    // an empty one leaves no gap. Names are matched exactly: "vhdl93" gets no option, just as
    // VHDL2008 and an empty dialect do.
    const struct {
        const char* dialect;
        const char* option;
    } cases[] = {
        {"VHDL87", " -87"}, {"VHDL93", " -93"}, {"VHDL2002", " -2002"},
        {"VHDL2008", ""},   {"vhdl93", ""},     {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.option, corvane::dialectOption(c.dialect)) << c.dialect;
}

TEST(CorvaneCompileParser, OutputLinesCarryTheCompiledFile)
{
    const std::string reply =
        "dask -93 -work \"work\" \"/work/hdl/bad.vhd\"\r\n"
        "# -- Compiling entity bad\r\n"
        "\r\n"
        "# ** Error: other.vhd(12): near \"end\": syntax error\r\n"
        "# ** Error: dask failed.\r\n"
        "dask failed\r\n"
        "> ";
    // Of the seven lines in the reply four remain: the echo, the empty line and the prompt are
    // dropped.
    const std::vector<SOutputLine> lines = corvane::compileOutputLines(reply, "/work/hdl/bad.vhd");
    const struct {
        SOutputLine::EStyle style;
        const char* text;
    } expected[] = {
        {SOutputLine::plain, "# -- Compiling entity bad"},
        {SOutputLine::plain,
         "# ** Error: other.vhd(12): near \"end\": syntax error"
         "<!#!><filepath>/work/hdl/bad.vhd</filepath><fileline>12</fileline><severity>3</severity>"},
        {SOutputLine::plain, "# ** Error: dask failed."},
        {SOutputLine::error, "dask failed"},
    };
    ASSERT_EQ(4u, lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].style, lines[i].style);
        EXPECT_EQ(expected[i].text, lines[i].text);
    }
}

// Error and failure lines are shown even when they come last; only a plain
// last line is taken for the prompt.
TEST(CorvaneCompileParser, LastLineIsDroppedOnlyWhenPlain)
{
    EXPECT_TRUE(corvane::compileOutputLines("dask a.vhd\r\n> ", "a.vhd").empty());
    EXPECT_TRUE(corvane::compileOutputLines("", "a.vhd").empty());
    // This reply has bare newlines and no prompt, so line ends without a carriage return must work
    // too. The empty line in the middle gives no entry.
    const std::vector<SOutputLine> lines =
        corvane::compileOutputLines("dask a.vhd\n\n# ** Error: a.vhd(5): x\n", "/h/a.vhd");
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ("# ** Error: a.vhd(5): x<!#!><filepath>/h/a.vhd</filepath><fileline>5</fileline><severity>3</severity>",
              lines[0].text);
}

} // namespace
} // namespace NHdl
