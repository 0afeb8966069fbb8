#include "backends/shell/ShellCompileGrammars.h"
#include "backends/shell/ShellCompilerMessages.h"

#include <gtest/gtest.h>

namespace NHdl {
namespace {

TEST(ShellCompileOutcome, TheFirstSummaryTextInSearchOrderDecides)
{
    struct Case {
        const char* reply;
        EShellCompileOutcome outcome;
        int code;
    } cases[] = {
        {"-- Successfully completed syntax and semantics analysis\nshl> ", EShellCompileOutcome::Completed, 1},
        {"\"a.vhd\",line 3: x\n-- Error found during syntax analysis of a.vhd\n", EShellCompileOutcome::ErrorsFound,
         3},
        {"-- Already done syntax and semantics analysis of a.vhd\n", EShellCompileOutcome::AlreadyDone, 1},
        {"-- Error found during syntax\n-- Successfully completed syntax\n", EShellCompileOutcome::Completed, 1},
        {"-- Error found during syntax\n-- Already done\n", EShellCompileOutcome::ErrorsFound, 3},
        {"Cannot open file a.vhd\nshl> ", EShellCompileOutcome::NotCompiled, 0},
        {"", EShellCompileOutcome::NotCompiled, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        const EShellCompileOutcome outcome = classifyShellCompileReply(c.reply);
        EXPECT_EQ(c.outcome, outcome);
        EXPECT_EQ(c.code, shellCompileResultCode(outcome));
    }
}

TEST(ShellCompilerLine, SortsLinesIntoErrorsSummariesAndPlainText)
{
    struct Case {
        const char* line;
        EShellCompilerLine kind;
        int number;
    } cases[] = {
        {"\"c:/w/a.vhd\",line 12: undefined signal x", EShellCompilerLine::ErrorAtLine, 12},
        {"\"other.vhd\",line 1:", EShellCompilerLine::ErrorAtLine, 1},
        // The closing quote ends the path, whatever it holds before.
        {"\"c:/my w/a.vhd\",line 12: undefined signal x", EShellCompilerLine::ErrorAtLine, 12},
        {"\"/w/my designs-2 (copy)/\xc3\xbcbung/bad.vhd\",line 10: x", EShellCompilerLine::ErrorAtLine, 10},
        {"\"c:/w/a.vhd\", line 12: x", EShellCompilerLine::Plain, 0},
        {"\"c:/w/a.vhd\",line 12 x", EShellCompilerLine::Plain, 0},
        {"-- Error found during syntax analysis of a.vhd", EShellCompilerLine::ErrorSummary, 0},
        {"-- Successfully completed syntax and semantics analysis", EShellCompilerLine::SuccessSummary, 0},
        {"-- Already done syntax and semantics analysis of a.vhd", EShellCompilerLine::SuccessSummary, 0},
        {"-- Already done", EShellCompilerLine::Plain, 0},
        {" -- Error found during syntax", EShellCompilerLine::Plain, 0},
        {"shl> ", EShellCompilerLine::Plain, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const SShellCompilerLine line = classifyShellCompilerLine(c.line);
        EXPECT_EQ(c.kind, line.kind);
        EXPECT_EQ(c.number, line.line);
    }
}

TEST(ShellCompilerLine, MarkupNamesTheCompiledFileLineAndSeverity)
{
    EXPECT_EQ("\"x.vhd\",line 12: bad<!#!><filepath>c:/w/a.vhd</filepath><fileline>12</fileline>"
              "<severity>3</severity>",
              shellCompilerErrorMarkup("\"x.vhd\",line 12: bad", "c:/w/a.vhd", 12));
}

} // namespace
} // namespace NHdl
