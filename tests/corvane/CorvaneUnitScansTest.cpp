/*
 * Checks, on canned replies, how the simulator's library listing is read: parseUnitList turns a
 * whole listing into units, and parseUnitDetails finds where one unit is declared. The list tests
 * go through expectUnits, which compares by position, so the order of the listing is part of what
 * is expected. The detail test is a table whose rows pair a reply and a requested unit with the
 * place to be found. No simulator or peer takes part.
 */
#include "backends/corvane/CorvaneParsers.h"

#include <gtest/gtest.h>

namespace NHdl {
namespace {

struct Unit {
    const char* name;
    EUnitKind kind;
    std::vector<std::string> secondary;
};

void expectUnits(const std::string& reply, const std::vector<Unit>& expected)
{
    SCOPED_TRACE(reply);
    const std::vector<SLibraryUnit> got = corvane::parseUnitList(reply);
    // A fatal check, since the loop indexes both vectors with one counter. It leaves only this
    // helper; the calling test goes on with its next listing.
    ASSERT_EQ(expected.size(), got.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(expected[i].name, got[i].name) << i;
        EXPECT_EQ(expected[i].kind, got[i].kind) << i;
        EXPECT_EQ(expected[i].secondary, got[i].secondaryUnits) << i;
    }
}

// An architecture line names no entity, so it goes to the one listed before it: rtl and behav both
// end up with cpu. The reply also mixes the short and long spellings of the architecture and
// configuration headings.
TEST(CorvaneUnitScans, ArchitecturesGoWithTheirEntity)
{
    expectUnits("yast -r -lib work\r\n"
                "# ENTITY cpu\r\n"
                "# ARCH rtl\r\n"
                "# ARCHITECTURE BODY behav\r\n"
                "# VHDL CONFIGURATION cpu_cfg\r\n"
                "# CONFIG cfg2\r\n"
                "# MODULE counter\r\n"
                "# VHDL PACKAGE cpu_pkg\r\n"
                "> ",
                {{"cpu", ukEntity, {"rtl", "behav"}},
                 {"cpu_cfg", ukConfiguration, {}},
                 {"cfg2", ukConfiguration, {}},
                 {"counter", ukModule, {}},
                 // A package listed last is kept like any other unit.
                 {"cpu_pkg", ukPackage, {}}});
}

TEST(CorvaneUnitScans, OtherLinesAreIgnored)
{
    expectUnits("yast -r -lib work\r\n# Library work\r\n# PACKAGE BODY cpu_pkg\r\n> ", {});
    // An architecture before any unit has no unit to go with.
    expectUnits("yast -r -lib work\r\n# ARCH rtl\r\n# ENTITY e\r\n> ", {{"e", ukEntity, {}}});
    expectUnits("", {});
}

// The file is taken from the "Source file" line and the number from the end of "Start location".
// The rtl entry shows the difference: its location begins with C:, yet the expected result is
// /work/hdl/cpu_rtl.vhd and 14.
const char* const kDetailed =
    "yast -l -r -lib  work cpu \r\n"
    "# ENTITY cpu\r\n"
    "#     Source file: /work/hdl/cpu.vhd\r\n"
    "#     Start location: /work/hdl/cpu.vhd:5\r\n"
    "# ARCH rtl\r\n"
    "#     Source file: /work/hdl/cpu_rtl.vhd\r\n"
    "#     Start location: C:/work/hdl/cpu_rtl.vhd:14\r\n"
    "# ARCH behav\r\n"
    "#     Source file: /work/hdl/cpu_behav.vhd\r\n"
    "#     Start location: /work/hdl/cpu_behav.vhd:3\r\n"
    "> ";

struct DetailCase {
    const char* reply;
    const char* unit;
    const char* secondary;
    bool valid;
    const char* file;
    int line;
    EObjectKind kind;
};

TEST(CorvaneUnitScans, DeclarationPlace)
{
    const DetailCase cases[] = {
        // For an entity the first architecture's place wins.
        {kDetailed, "cpu", "", true, "/work/hdl/cpu_rtl.vhd", 14, okArchitecture},
        {kDetailed, "cpu", "behav", true, "/work/hdl/cpu_behav.vhd", 3, okArchitecture},
        {kDetailed, "cpu", "none", false, "", 0, okEntity},
        {"yast -l -r -lib  work counter \r\n# MODULE counter\r\n#  Source file: /v/counter.v\r\n"
         "#  Start location: /v/counter.v:2\r\n> ",
         "counter", "", true, "/v/counter.v", 2, okModule},
        {"yast -l -r -lib  work cfg \r\n# VHDL CONFIGURATION cfg\r\n#  Source file: /h/cfg.vhd\r\n> ",
         "cfg", "", true, "/h/cfg.vhd", 0, okConfiguration},
        // Packages and entities without architectures give no place.
        {"yast -l -r -lib  work p \r\n# VHDL PACKAGE p\r\n#  Source file: /h/p.vhd\r\n"
         "#  Start location: /h/p.vhd:1\r\n> ",
         "p", "", false, "", 0, okPackage},
        {"yast -l -r -lib  work e \r\n# ENTITY e\r\n#  Source file: /h/e.vhd\r\n> ", "e", "", false, "", 0, okEntity},
        {"", "x", "y", false, "", 0, okUnknown},
    };
    for (const DetailCase& c : cases) {
        SCOPED_TRACE(std::string(c.unit) + "(" + c.secondary + ")");
        const SLibraryUnitInfo info = corvane::parseUnitDetails(c.reply, c.unit, c.secondary);
        EXPECT_EQ(c.valid, info.valid);
        EXPECT_EQ(c.file, info.file);
        EXPECT_EQ(c.line, info.line);
        EXPECT_EQ(c.kind, info.kind);
        // The requested names come back unchanged in every case, also when nothing was found.
        EXPECT_EQ(c.unit, info.unit);
        EXPECT_EQ(c.secondary, info.secondaryUnit);
    }
}

} // namespace
} // namespace NHdl
