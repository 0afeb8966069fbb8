/*
 * Feeds fixed reply texts to the parsers for scopes, objects, values, types and declarations,
 * without starting a shell. The parsers differ in what they do with text that does not fit: the
 * scope list is dropped as a whole, the object list keeps what came before, and types and
 * declarations may come back partly filled with valid false. Each test walks a table of replies,
 * and the trace names the row that failed.
 */
#include "backends/shell/ShellParsers.h"

#include <gtest/gtest.h>

namespace NHdl {
namespace {

// White space and control characters separate names, so a tab followed by the byte 1 counts as one
// gap. "Noobject" empties the list only where it opens the reply; after a name it is taken for
// another name.
TEST(ShellScopeListGrammar, NeedsTheWholeReplyToBeNames)
{
    typedef std::vector<std::string> Names;
    struct Case {
        const char* reply;
        Names expected;
    } cases[] = {
        {"top:u1\ntop:u2", {"top:u1", "top:u2"}},
        {"top:u1\r\ntop:u2\r\n", {"top:u1", "top:u2"}},
        {"top", {"top"}},
        {"top:u1 top:u2\t\x01top:u3", {"top:u1", "top:u2", "top:u3"}},
        // Anything outside the name set spoils the whole list.
        {"top:u1\ntop:u2\n>", {}},
        {"top:u1\ntop:u2\nshl> ", {}},
        {"Noobject", {}},
        {"Noobject\ntop:u1", {}},
        {"unknown scope", {}},
        {"top:u1\nNoobject", {"top:u1", "Noobject"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        EXPECT_EQ(c.expected, shell::parseScopeList(c.reply));
    }
}

// A kind word the grammar does not know ends the list: after "constant top:c" the signal top:b is
// not read, and only top:a remains. Names are kept as written, with or without a scope in front.
TEST(ShellObjectListGrammar, ReadsObjectLinesUpToTheFirstOtherText)
{
    struct Expected {
        const char* name;
        EObjectKind kind;
    };
    struct Case {
        const char* reply;
        std::vector<Expected> expected;
    } cases[] = {
        {"signal top:clk\nport top:rst\nshl> ", {{"top:clk", okSignal}, {"top:rst", okPort}}},
        {"generic width\r\nvariable top:p1:count\n", {{"width", okGeneric}, {"top:p1:count", okVariable}}},
        {"signal top:a\nconstant top:c\nsignal top:b\n", {{"top:a", okSignal}}},
        {"shl> ", {}},
        {"Noobject\nshl> ", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        const std::vector<SObject> objects = shell::parseObjectList(c.reply);
        // Ends the test at a wrong count, since the loop indexes both lists.
        ASSERT_EQ(c.expected.size(), objects.size());
        for (std::size_t i = 0; i < objects.size(); ++i) {
            EXPECT_EQ(c.expected[i].name, objects[i].name);
            EXPECT_EQ(c.expected[i].kind, objects[i].kind);
        }
    }
}

// An error counts only at the start of the reply, so a value that merely contains "dbg ERROR" is
// kept whole. An empty reply is invalid too, and the text of an invalid value is empty.
TEST(ShellValueGrammar, KeepsTheTextUnlessTheShellReportsAnError)
{
    struct Case {
        const char* reply;
        bool valid;
        const char* text;
    } cases[] = {
        {"'1'", true, "'1'"},
        {"\"0101\"", true, "\"0101\""},
        {"dbg ERROR : no such object", false, ""},
        {"send_sim_cmd: simulator not started", false, ""},
        {"value is dbg ERROR : later", true, "value is dbg ERROR : later"},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        const SObjectValue value = shell::parseValue(c.reply);
        EXPECT_EQ(c.valid, value.valid);
        EXPECT_EQ(c.text, value.text);
    }
}

// The type runs to the end of its line, blanks included, and the prompt after it is dropped. An
// error reply gives valid true with both texts empty, so valid alone does not prove that a type
// was read. Kind words are matched in lower case only, and "signal" alone keeps its kind but is
// invalid.
TEST(ShellTypeGrammar, ReadsKindWordAndTypeText)
{
    struct Case {
        const char* reply;
        bool valid;
        const char* kind;
        const char* type;
    } cases[] = {
        {"signal std_logic", true, "signal", "std_logic"},
        {"port std_logic_vector(7 downto 0)\nshl> ", true, "port", "std_logic_vector(7 downto 0)"},
        {"variable integer range 0 to 9", true, "variable", "integer range 0 to 9"},
        // The error is recognised before it could pass for the kind "dbg".
        {"dbg ERROR : no such object", true, "", ""},
        {"Signal std_logic", false, "", ""},
        {"signal", false, "signal", ""},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        const SObjectType type = shell::parseObjectType(c.reply);
        EXPECT_EQ(c.valid, type.valid);
        EXPECT_EQ(c.kind, type.kind);
        EXPECT_EQ(c.type, type.type);
    }
}

TEST(ShellDeclarationGrammar, ReadsPlaceTypeKindAndMode)
{
    struct Case {
        const char* reply;
        bool valid;
        const char* file;
        int line;
        const char* detail;
        EObjectKind kind;
        EPortMode mode;
    } cases[] = {
        {"c:/w/a.vhd, 12, std_logic, signal, in", true, "c:/w/a.vhd", 12, "std_logic", okSignal, pmIn},
        {"c:/w/a.vhd, 4, std_logic_vector(7:0), port, inout\nshl> ", true, "c:/w/a.vhd", 4, "std_logic_vector(7:0)",
         okPort, pmInout},
        {"a.vhd, 9, integer, shared variable, default", true, "a.vhd", 9, "integer", okSharedVariable, pmDefault},
        // Unknown words give 0 also on a full match.
        {"a.vhd, 9, integer, Signal, IN", true, "a.vhd", 9, "integer", okUnknown, pmDefault},
        // Conversions apply to what was captured before a failure.
        {"a.vhd, 9, integer, signal", false, "a.vhd", 9, "integer", okSignal, pmDefault},
        // File and declared type may hold blanks: ", " ends them.
        {"/w/my designs-2 (copy)/\xc3\xbc" "bung/a.vhd, 4, std_logic_vector(7 downto 0), signal, out", true,
         "/w/my designs-2 (copy)/\xc3\xbc" "bung/a.vhd", 4, "std_logic_vector(7 downto 0)", okSignal, pmOut},
        {"dbg ERROR : no such object", false, "dbg ERROR : no such object", 0, "", okUnknown, pmDefault},
        {"", false, "", 0, "", okUnknown, pmDefault},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        const SLibraryUnitInfo info = shell::parseObjectDeclaration(c.reply);
        EXPECT_EQ(c.valid, info.valid);
        EXPECT_EQ(c.file, info.file);
        EXPECT_EQ(c.line, info.line);
        EXPECT_EQ(c.detail, info.detail);
        EXPECT_EQ(c.kind, info.kind);
        // The word "default" and an unknown word both give pmDefault, so the mode cannot tell them
        // apart.
        EXPECT_EQ(c.mode, info.mode);
        // The reply names no unit, so both unit fields stay empty in the record shared with the
        // unit query.
        EXPECT_EQ("", info.unit);
        EXPECT_EQ("", info.secondaryUnit);
    }
}

} // namespace
} // namespace NHdl
