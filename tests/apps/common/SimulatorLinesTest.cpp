#include "apps/common/SimulatorLines.h"

#include <gtest/gtest.h>

namespace NHdl {
namespace {

TEST(SimulatorLines, TellsRefusalsFromReportsInBothDialects)
{
    struct SLineCase {
        const char* text;
        SDisplayLine::EStyle style;
        const char* shown;  // rendered without colour
    };
    const SLineCase cases[] = {
        // Back end A refuses a command with its name in parentheses.
        {"# ** Error: (run) Bad time \"abc\".", SDisplayLine::Error, "error: (run) Bad time \"abc\"."},
        {"# ** Error: invalid command name \"frob\"", SDisplayLine::Error, "error: invalid command name \"frob\""},
        {"# ** Error: can't read \"x\": no such variable", SDisplayLine::Error,
         "error: can't read \"x\": no such variable"},
        // A design's assertion is red, but refuses nothing.
        {"# ** Error: counter overflow", SDisplayLine::Report, "# ** Error: counter overflow"},
        {"# ** Failure: stop here", SDisplayLine::Report, "# ** Failure: stop here"},
        {"# ** Warning: slow", SDisplayLine::Plain, "# ** Warning: slow"},
        // Back end B.
        {"Error: '1.5 ns' is no time", SDisplayLine::Error, "error: '1.5 ns' is no time"},
        {"Error: Library \"nosuch\" not found.", SDisplayLine::Error, "error: Library \"nosuch\" not found."},
        {"Error: counter overflow (at 10 ns in top:u1)", SDisplayLine::Report,
         "Error: counter overflow (at 10 ns in top:u1)"},
        {"dbg ERROR : no signal top:nope", SDisplayLine::Error, "error: no signal top:nope"},
        // Compiler summaries and failed loads of either.
        {"mirv failed: 1 error in \"/p/a.v\".", SDisplayLine::Error, "error: mirv failed: 1 error in \"/p/a.v\"."},
        {"# Cannot start simulation.", SDisplayLine::Error, "error: Cannot start simulation."},
        {"Cannot start simulation.", SDisplayLine::Error, "error: Cannot start simulation."},
        // Everything else stays as it is.
        {"# Loading work.top(sim)", SDisplayLine::Plain, "# Loading work.top(sim)"},
        {"Errors: 0", SDisplayLine::Plain, "Errors: 0"},
    };
    const CMarkupRenderer plain(false);
    for (const SLineCase& c : cases) {
        SDisplayLine line = CMarkupRenderer::parse(c.text);
        CSimulatorLines::classify(line);
        EXPECT_EQ(c.style, line.style) << c.text;
        EXPECT_EQ(c.shown, plain.render(line)) << c.text;
    }
    // During a run the shell's bare error lines are the design's own.
    SDisplayLine displayed = CMarkupRenderer::parse("Error: checksum mismatch");
    CSimulatorLines::classify(displayed, true);
    EXPECT_EQ(SDisplayLine::Report, displayed.style);
    EXPECT_EQ("Error: checksum mismatch", plain.render(displayed));
    SDisplayLine refusedRun = CMarkupRenderer::parse("# ** Error: (run) Too many arguments.");
    CSimulatorLines::classify(refusedRun, true);
    EXPECT_EQ(SDisplayLine::Error, refusedRun.style);
    // Refusals and reports are red in either dialect; a marked error line
    // of the plug-in is left as the plug-in marked it.
    const CMarkupRenderer coloured(true);
    SDisplayLine report = CMarkupRenderer::parse("Error: x (at 1 ns in top)");
    CSimulatorLines::classify(report);
    EXPECT_EQ("\033[31mError: x (at 1 ns in top)\033[0m", coloured.render(report));
    SDisplayLine marked = CMarkupRenderer::parse("Cannot start Corvane<!#!><severity>3</severity>");
    CSimulatorLines::classify(marked);
    EXPECT_EQ("error: Cannot start Corvane", plain.render(marked));
    // A refusal the plug-in passes on as an error says "error:" once.
    SDisplayLine passed = CMarkupRenderer::parse("# ** Error: (bp) No statement at line 3.<!#!><severity>3</severity>");
    CSimulatorLines::classify(passed);
    EXPECT_EQ("error: (bp) No statement at line 3.", plain.render(passed));
}

TEST(SimulatorLines, CutsShellRepliesIntoLinesWithoutThePrompt)
{
    struct SSplitCase {
        const char* message;
        std::vector<std::string> lines;
    };
    const SSplitCase cases[] = {
        {"Library 'work' created.\nshl> ", {"Library 'work' created."}},
        {"Hit breakpoint at line 3 of a.vhd, process p\r\nshl> ", {"Hit breakpoint at line 3 of a.vhd, process p"}},
        {"one\ntwo\n\nshl> ", {"one", "two"}},
        {"shl> ", {}},
        {"# 100 ns", {"# 100 ns"}},
        // A line with markup stays whole, line ends and all.
        {"two\nlines<!#!><color>blue</color>", {"two\nlines<!#!><color>blue</color>"}},
    };
    for (const SSplitCase& c : cases)
        EXPECT_EQ(c.lines, CSimulatorLines::split(c.message)) << c.message;
}

TEST(SimulatorLines, EscapesControlBytes)
{
    EXPECT_EQ("\\x1b[31mred\\x1b[0m", CSimulatorLines::escapeControls("\033[31mred\033[0m"));
    EXPECT_EQ("a\tb\\x07\\x00c\\x7f", CSimulatorLines::escapeControls(std::string("a\tb\a\0c\x7f", 7)));
    // Line ends stay for the renderer; a lone carriage return is shown.
    EXPECT_EQ("a\r\nb", CSimulatorLines::escapeControls("a\r\nb"));
    EXPECT_EQ("50%\\x0d100%", CSimulatorLines::escapeControls("50%\r100%"));
    EXPECT_EQ("caf\xc3\xa9", CSimulatorLines::escapeControls("caf\xc3\xa9"));
}

} // namespace
} // namespace NHdl
