/*
 * Feeds fixed reply texts straight to the parsers of the shell's library commands and compares
 * what they return field by field, so no shell runs here. The mapping tests cover both the
 * one-call parser, which returns a finished list, and its two stages: reading the lines, then
 * resolving the work alias. The unit tests check how a reply is split into units with their
 * secondary names. The last test checks the place of a single unit, where the names come from the
 * caller and not from the reply.
 */
#include "backends/shell/ShellParsers.h"

#include <gtest/gtest.h>

namespace NHdl {
namespace {

// Holds literals only, so that a table row can be written as nested braces. The comparison with
// the parsed std::string is by content, not by pointer.
struct ExpectedMapping {
    const char* name;
    const char* path;
    bool isWork;
    bool isStandard;
};

// Order counts: entry i of the reply must become entry i of the result. The caller must not rely
// on a stop here, because a failed ASSERT leaves only this helper and the calling test goes on.
void expectMappings(const std::vector<ExpectedMapping>& expected, const std::vector<SMapping>& mappings)
{
    // Keeps expected[i] in range: the loop below counts by the parsed list, which could be the
    // longer one.
    ASSERT_EQ(expected.size(), mappings.size());
    for (std::size_t i = 0; i < mappings.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].name, mappings[i].name);
        EXPECT_EQ(expected[i].path, mappings[i].path);
        EXPECT_EQ(expected[i].isWork, mappings[i].isWork);
        EXPECT_EQ(expected[i].isStandard, mappings[i].isStandard);
    }
}

TEST(ShellMappingsGrammar, MarksWorkAndStandardLibrariesAndDropsTheAlias)
{
    // Rows mix \n and \r\n line ends and may end in the prompt, and none of this may get into a
    // path. The literal before "bung" is split because a hex escape takes every hex digit that
    // follows, so the b would become part of it. "IEEE" counts as standard like "ieee", but its
    // name is kept as the shell wrote it.
    struct Case {
        const char* reply;
        std::vector<ExpectedMapping> expected;
    } cases[] = {
        {"mylib, c:/libs/mylib\nieee, c:/std/ieee\nWORK, mylib\nshl> ",
         {{"mylib", "c:/libs/mylib", true, false}, {"ieee", "c:/std/ieee", false, true}}},
        // The later alias decides and only it goes; the earlier one stays.
        {"a, /l/a\nb, /l/b\nwork, a\nWORK, b\n",
         {{"a", "/l/a", false, false}, {"b", "/l/b", true, false}, {"work", "a", false, false}}},
        {"std, $QTA/std\r\n[LIB WARNING] Library x directory /l/x does not exist\r\nIEEE, c:\\std\\ieee\r\n",
         {{"std", "$QTA/std", false, true}, {"IEEE", "c:\\std\\ieee", false, true}}},
        // Blanks inside a path belong to it, those at the end of its line not.
        {"work, /w/my designs-2 (copy)/\xc3\xbc" "bung/work  \r\n[LIB WARNING] Library x directory /w/my x-1 does "
         "not exist\r\nieee, C:\\Program Files\\std\\ieee\t\nWORK, work\n",
         {{"work", "/w/my designs-2 (copy)/\xc3\xbc" "bung/work", true, false},
          {"ieee", "C:\\Program Files\\std\\ieee", false, true}}},
        // An alias that names no listed library marks nothing but still goes.
        {"a, /l/a\nWORK, nothere\n", {{"a", "/l/a", false, false}}},
        // A name ends at the form's ", ", a path at the end of its line:
        // hyphens, dots, % and the like stand inside both.
        {"my-lib, /w/50% done/my-lib\nlib.v2, /w/%TEMP%/lib.v2\nwork, /w/work\nWORK, my-lib\nshl> ",
         {{"my-lib", "/w/50% done/my-lib", true, false},
          {"lib.v2", "/w/%TEMP%/lib.v2", false, false},
          {"work", "/w/work", false, false}}},
        // Text that is no entry is skipped; the rest is read.
        {"a, /l/a\nSome heading\nb, /l/b\n", {{"a", "/l/a", false, false}, {"b", "/l/b", false, false}}},
        {"[LIB WARNING] bad, comma\na, /l/a\n", {{"a", "/l/a", false, false}}},
        {"shl> ", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        const boost::shared_ptr<std::vector<SMapping> > mappings = shell::parseLibraryMappings(c.reply);
        // The list comes as a pointer, so it is checked before it is dereferenced. Even an empty
        // reply must give a list, one without entries.
        ASSERT_TRUE(mappings);
        expectMappings(c.expected, *mappings);
    }
}

TEST(ShellMappingsGrammar, SaysWhichEntriesItCouldNotRead)
{
    std::vector<std::string> unreadable;
    // Of the seven lines, two are entries and three are reported, in reply order: one has no
    // comma, one no name and one no path. The blank line and the prompt are dropped without a
    // report.
    const std::vector<SMapping> lines =
        shell::parseMappingLines("a, /l/a\nno entry here\n, /l/nameless\nb,\nc, /l/c\n\nshl> ", &unreadable);
    expectMappings({{"a", "/l/a", false, false}, {"c", "/l/c", false, false}}, lines);
    EXPECT_EQ(std::vector<std::string>({"no entry here", ", /l/nameless", "b,"}), unreadable);
}

TEST(ShellMappingsGrammar, KeepsTheAliasLineUntilItIsResolved)
{
    // At this stage the alias is an entry like the others, with the library it points to, "mylib",
    // standing in the path field.
    std::vector<SMapping> lines = shell::parseMappingLines("mylib, /l/mylib\nWORK, mylib\n");
    expectMappings({{"mylib", "/l/mylib", false, false}, {"WORK", "mylib", false, false}}, lines);
    // Changes the list in place: the entry named by the alias gets isWork and the alias entry
    // goes, so two entries become one.
    shell::resolveWorkAlias(lines);
    expectMappings({{"mylib", "/l/mylib", true, false}}, lines);
}

// The secondary names are the architectures of an entity or the body of a package; a configuration
// has none.
struct ExpectedUnit {
    const char* name;
    EUnitKind kind;
    std::vector<std::string> secondary;
};

TEST(ShellUnitsGrammar, ReadsEntitiesPackagesAndConfigurations)
{
    // The kinds differ at the end of a reply: "configuration: 'cfg'" counts with nothing after it,
    // while a closing "entity: 'b'" is lost. Text ahead of the first header, as in the "Library
    // 'work':" row, leaves the result empty although an entity follows.
    struct Case {
        const char* reply;
        std::vector<ExpectedUnit> expected;
    } cases[] = {
        {"entity: 'top' architecture(s): 'rtl' 'sim'\npackage: 'pkg' package body: 'pkg'\nshl> ",
         {{"top", ukEntity, {"rtl", "sim"}}, {"pkg", ukPackage, {"pkg"}}}},
        {"configuration: 'cfg'\nentity: 'counter' architecture(s): 'rtl'\n",
         {{"cfg", ukConfiguration, {}}, {"counter", ukEntity, {"rtl"}}}},
        {"entity: 'e' \npackage: 'p' \n", {{"e", ukEntity, {}}, {"p", ukPackage, {}}}},
        {"configuration: 'cfg'", {{"cfg", ukConfiguration, {}}}},
        // A header that ends the reply without white space does not count.
        {"entity: 'a' architecture(s): 'rtl'\nentity: 'b'", {{"a", ukEntity, {"rtl"}}}},
        {"Library 'work':\nentity: 'a' \n", {}},
        {"shl> ", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        const std::vector<SLibraryUnit> units = shell::parseLibraryUnits(c.reply);
        // Guards the indexing of both lists in the loop below.
        ASSERT_EQ(c.expected.size(), units.size());
        for (std::size_t i = 0; i < units.size(); ++i) {
            EXPECT_EQ(c.expected[i].name, units[i].name);
            EXPECT_EQ(c.expected[i].kind, units[i].kind);
            EXPECT_EQ(c.expected[i].secondary, units[i].secondaryUnits);
        }
    }
}

TEST(ShellUnitInfoGrammar, ReadsFileAndLineAndCopiesTheNames)
{
    // Only "file, line" is valid. Without the comma, "c:/w/top.vhd 3" is not split: the whole line
    // lands in file and line stays 0, so a refusal such as "Unit not found" can still be read from
    // file.
    struct Case {
        const char* reply;
        bool valid;
        const char* file;
        int line;
    } cases[] = {
        {"c:/w/top.vhd, 3", true, "c:/w/top.vhd", 3},
        {"c:/w/top.vhd, 3\nshl> ", true, "c:/w/top.vhd", 3},
        {"c:/my w (2)/t-\xc3\xbc.vhd, 3", true, "c:/my w (2)/t-\xc3\xbc.vhd", 3},
        {"c:/w/top.vhd 3", false, "c:/w/top.vhd 3", 0},
        {"Unit not found\nshl> ", false, "Unit not found", 0},
        {"", false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        // The reply names neither unit nor architecture, so both are passed in and must come back
        // unchanged, even for an invalid result.
        const SLibraryUnitInfo info = shell::parseUnitInfo(c.reply, "top", "rtl");
        EXPECT_EQ(c.valid, info.valid);
        EXPECT_EQ(c.file, info.file);
        EXPECT_EQ(c.line, info.line);
        // The reply carries a place only, so detail and kind keep their neutral values in every
        // row.
        EXPECT_EQ("", info.detail);
        EXPECT_EQ(okUnknown, info.kind);
        EXPECT_EQ("top", info.unit);
        EXPECT_EQ("rtl", info.secondaryUnit);
    }
}

} // namespace
} // namespace NHdl
