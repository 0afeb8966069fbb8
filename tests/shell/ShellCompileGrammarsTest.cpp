/*
 * Pins how the compiler's replies from back end B's shell are read, at three levels. A whole reply
 * is classified into an outcome and its result code, a single line is sorted by kind, and a reply
 * is turned into the styled lines for the output window. The tests feed fixed strings to the
 * parser functions, so they need neither a shell nor files.
 */
#include "backends/shell/ShellParsers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace NHdl {
namespace {

// One error, be it a summary or an error at a line, outweighs a success text whether it comes
// before or after it. A line starting with "Warning:" does not count as an error even though it
// names a line. Completed and AlreadyDone share code 1, errors give 3, and a reply with none of
// these texts, such as an empty one, gives 0.
TEST(ShellCompileOutcome, AnyErrorDecidesThenTheSuccessTexts)
{
    struct Case {
        const char* reply;
        shell::ECompileOutcome outcome;
        int code;
    } cases[] = {
        {"-- Successfully completed syntax and semantics analysis\nshl> ", shell::ECompileOutcome::Completed, 1},
        {"\"a.vhd\",line 3: x\n-- Error found during syntax analysis of a.vhd\n", shell::ECompileOutcome::ErrorsFound,
         3},
        {"-- Already done syntax and semantics analysis of a.vhd\n", shell::ECompileOutcome::AlreadyDone, 1},
        {"-- Error found during syntax\n-- Successfully completed syntax\n", shell::ECompileOutcome::ErrorsFound, 3},
        {"-- Successfully completed syntax\n-- Error found during syntax\n", shell::ECompileOutcome::ErrorsFound, 3},
        {"\"a.vhd\",line 3: x\n-- Successfully completed syntax\n", shell::ECompileOutcome::ErrorsFound, 3},
        {"Warning: a.vhd line 3: x\n-- Successfully completed syntax\n", shell::ECompileOutcome::Completed, 1},
        {"-- Error found during syntax\n-- Already done\n", shell::ECompileOutcome::ErrorsFound, 3},
        {"Cannot open file a.vhd\nshl> ", shell::ECompileOutcome::NotCompiled, 0},
        {"", shell::ECompileOutcome::NotCompiled, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        const shell::ECompileOutcome outcome = shell::classifyCompileReply(c.reply);
        EXPECT_EQ(c.outcome, outcome);
        EXPECT_EQ(c.code, shell::compileResultCode(outcome));
    }
}

// The form is strict. An error needs the quoted path, then ",line " with no blank after the comma,
// the number and a colon; if one is off, the line is Plain with number 0. Summaries must begin at
// the first character, and "-- Already done" alone is too short to be one.
TEST(ShellCompilerLine, SortsLinesIntoErrorsSummariesAndPlainText)
{
    struct Case {
        const char* line;
        shell::ECompilerLine kind;
        int number;
    } cases[] = {
        {"\"c:/w/a.vhd\",line 12: undefined signal x", shell::ECompilerLine::ErrorAtLine, 12},
        {"\"other.vhd\",line 1:", shell::ECompilerLine::ErrorAtLine, 1},
        // The closing quote ends the path, whatever it holds before.
        {"\"c:/my w/a.vhd\",line 12: undefined signal x", shell::ECompilerLine::ErrorAtLine, 12},
        {"\"/w/my designs-2 (copy)/\xc3\xbc" "bung/bad.vhd\",line 10: x", shell::ECompilerLine::ErrorAtLine, 10},
        {"\"c:/w/a.vhd\", line 12: x", shell::ECompilerLine::Plain, 0},
        {"\"c:/w/a.vhd\",line 12 x", shell::ECompilerLine::Plain, 0},
        {"-- Error found during syntax analysis of a.vhd", shell::ECompilerLine::ErrorSummary, 0},
        {"-- Successfully completed syntax and semantics analysis", shell::ECompilerLine::SuccessSummary, 0},
        {"-- Already done syntax and semantics analysis of a.vhd", shell::ECompilerLine::SuccessSummary, 0},
        {"-- Already done", shell::ECompilerLine::Plain, 0},
        {" -- Error found during syntax", shell::ECompilerLine::Plain, 0},
        {"shl> ", shell::ECompilerLine::Plain, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const shell::SCompilerLine line = shell::classifyCompilerLine(c.line);
        EXPECT_EQ(c.kind, line.kind);
        EXPECT_EQ(c.number, line.line);
    }
}

// What the output window gets from a compiler reply: every non-empty line
// once, in order, errors at a line marked with the compiled file (not the
// one the line names), summaries in their colour.
TEST(ShellCompilerOutputLines, EachLineWithItsStyleAndMarkup)
{
    // An error at a line keeps the plain style and is told apart by the markup after its text; the
    // error style is for the summary. In the first case the line names x.vhd, but the filepath tag
    // holds c:/w/a.vhd, the second argument of the call, with the 12 taken from the line. The
    // prompt is shown as a line too.
    struct SLine {
        SOutputLine::EStyle style;
        std::string text;
    };
    struct Case {
        const char* name;
        std::string reply;
        std::vector<SLine> shown;
    } cases[] = {
        {"a failed compile",
         "\"x.vhd\",line 12: bad\r\n-- Error found during syntax analysis of a.vhd\r\nshl> ",
         {{SOutputLine::plain, "\"x.vhd\",line 12: bad<!#!><filepath>c:/w/a.vhd</filepath><fileline>12</fileline>"
                               "<severity>3</severity>"},
          {SOutputLine::error, "-- Error found during syntax analysis of a.vhd"},
          {SOutputLine::plain, "shl> "}}},
        {"a clean compile",
         "-- Successfully completed syntax and semantics analysis\n",
         {{SOutputLine::green, "-- Successfully completed syntax and semantics analysis"}}},
        {"already done",
         "-- Already done syntax and semantics analysis of a.vhd",
         {{SOutputLine::green, "-- Already done syntax and semantics analysis of a.vhd"}}},
        {"runs of line breaks and empty lines",
         "\r\n\r\nCannot open file a.vhd\n\n\r\n",
         {{SOutputLine::plain, "Cannot open file a.vhd"}}},
        {"nothing", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<SOutputLine> shown = shell::compileOutputLines(c.reply, "c:/w/a.vhd");
        // The sizes must agree before the loop, which runs over shown but also indexes c.shown.
        // This check also catches an empty line left over from "\r\n" pairs.
        ASSERT_EQ(c.shown.size(), shown.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(c.shown[i].style, shown[i].style) << i;
            EXPECT_EQ(c.shown[i].text, shown[i].text) << i;
        }
    }
}

} // namespace
} // namespace NHdl
