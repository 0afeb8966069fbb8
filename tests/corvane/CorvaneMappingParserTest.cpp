/*
 * Checks how the reply to a zund listing becomes a list of library mappings. The first test feeds
 * single lines to parseMappingLine, which splits a line into name and directory and leaves a
 * closing full stop in place. The others give whole replies to parseMappings, which drops that
 * full stop, flags the current and the standard libraries and decides which mappings to keep. They
 * share expectMappings, which compares by position, so the order of the listing is checked as
 * well.
 */
#include "backends/corvane/CorvaneParsers.h"

#include <gtest/gtest.h>

namespace NHdl {
namespace {

struct MappingLineCase {
    const char* line;
    // When false, name and path are expected to be empty.
    bool matches;
    const char* name;
    const char* path;
};

TEST(CorvaneMappingParser, OneMappingLine)
{
    const MappingLineCase cases[] = {
        {"# \"work\" maps to directory /work/sim/work.", true, "work", "/work/sim/work."},
        {"# \"ieee\" maps to directory $CORVANE/../ieee.  ", true, "ieee", "$CORVANE/../ieee."},
        {"# \"my-lib_2\" maps to directory C:\\sim\\my-lib_2.", true, "my-lib_2", "C:\\sim\\my-lib_2."},
        {"# \"lib\" maps to directory <none>", true, "lib", "<none>"},
        // Blanks inside the directory belong to it, those after it do not.
        {"# \"work\" maps to directory /work/my dir/work.", true, "work", "/work/my dir/work."},
        {"# \"work\" maps to directory /w/my designs-2 (copy)/\xc3\xbc" "bung/work.  ", true, "work",
         "/w/my designs-2 (copy)/\xc3\xbc" "bung/work."},
        {"# \"lib\" maps to directory /w/lib \t", true, "lib", "/w/lib"},
        {"# \"lib\" maps to directory  /w/lib", false, "", ""},
        {"# work maps to directory /work/sim/work.", false, "", ""},
        {"# Reading corvane.ini", false, "", ""},
    };
    for (const MappingLineCase& c : cases) {
        SCOPED_TRACE(c.line);
        // Fresh strings for each line: a line that does not match must leave both empty, and
        // leftovers from the case before would spoil that check.
        std::string name;
        std::string path;
        EXPECT_EQ(c.matches, corvane::parseMappingLine(c.line, name, path));
        EXPECT_EQ(c.name, name);
        EXPECT_EQ(c.path, path);
    }
}

// One mapping as parseMappings should return it, with the path already without its full stop.
struct Expected {
    const char* name;
    const char* path;
    bool isWork;
    bool isStandard;
};

void expectMappings(const std::vector<SMapping>& got, const std::vector<Expected>& expected)
{
    // Stops before the loop could index past the shorter list. In a helper, ASSERT leaves just the
    // helper; the calling test goes on.
    ASSERT_EQ(expected.size(), got.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].name, got[i].name);
        EXPECT_EQ(expected[i].path, got[i].path);
        EXPECT_EQ(expected[i].isWork, got[i].isWork);
        EXPECT_EQ(expected[i].isStandard, got[i].isStandard);
    }
}

// The flag for standard libraries depends on position: the mappings after the second "Reading"
// line have it, those after the first do not.
TEST(CorvaneMappingParser, ProjectMappingsThenStandardOnes)
{
    const std::string reply =
        "zund\r\n"
        "# Reading corvane.ini\r\n"
        "# \"work\" maps to directory /work/sim/work.\r\n"
        "# \"mylib\" maps to directory ./mylib\r\n"
        "# Reading /opt/corvane/corvane.ini\r\n"
        "# \"ieee\" maps to directory $CORVANE/ieee.\r\n"
        "# \"std\" maps to directory $CORVANE/std.\r\n"
        "> ";
    // "./mylib" has no closing full stop; its last one is its first
    // character, so nothing is left.
    expectMappings(corvane::parseMappings(reply, "work"), {
        {"work", "/work/sim/work", true, false},
        {"mylib", "", false, false},
        {"ieee", "$CORVANE/ieee", false, true},
        {"std", "$CORVANE/std", false, true},
    });
}

// The second argument decides what counts as the current library. With "mylib" passed in, "Work"
// gets no flag for its name. Without any "Reading" line, neither mapping is standard.
TEST(CorvaneMappingParser, CurrentLibraryIsComparedExactly)
{
    const std::string reply = "zund\r\n# \"Work\" maps to directory /w.\r\n# \"mylib\" maps to directory /m.\r\n> ";
    expectMappings(corvane::parseMappings(reply, "mylib"), {
        {"Work", "/w", false, false},
        {"mylib", "/m", true, false},
    });
}

// An error line discards the mapping just before it, so a mapping cannot be final until the
// following line is known. Here "gone" disappears and "work", which follows the error, is kept.
TEST(CorvaneMappingParser, MappingBeforeAnErrorLineIsDropped)
{
    const std::string reply =
        "zund\r\n"
        "# Reading corvane.ini\r\n"
        "# \"gone\" maps to directory /nowhere/gone.\r\n"
        "# ** Error: directory /nowhere/gone does not exist\r\n"
        "# \"work\" maps to directory /work/sim/work.\r\n"
        "> ";
    expectMappings(corvane::parseMappings(reply, "work"), {{"work", "/work/sim/work", true, false}});
}

// The later entry is dropped whole: "ieee" keeps the path /mine/ieee and is not flagged as
// standard, although the second listing of the name stands in the standard part.
TEST(CorvaneMappingParser, FirstMappingOfANameWins)
{
    const std::string reply =
        "zund\r\n"
        "# Reading corvane.ini\r\n"
        "# \"ieee\" maps to directory /mine/ieee.\r\n"
        "# Reading /opt/corvane/corvane.ini\r\n"
        "# \"ieee\" maps to directory $CORVANE/ieee.\r\n"
        "> ";
    expectMappings(corvane::parseMappings(reply, "work"), {{"ieee", "/mine/ieee", false, false}});
}

// The counterpart of the error case: a mapping still waiting for its next line must not be lost
// when the reply ends.
TEST(CorvaneMappingParser, LastMappingIsCommittedAtTheEnd)
{
    // Without the prompt line the last mapping has no line after it.
    expectMappings(corvane::parseMappings("zund\r\n# \"work\" maps to directory /w/work.", "work"),
                   {{"work", "/w/work", true, false}});
    EXPECT_TRUE(corvane::parseMappings("", "work").empty());
}

} // namespace
} // namespace NHdl
