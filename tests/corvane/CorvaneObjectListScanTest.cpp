#include "backends/corvane/CorvaneParsers.h"

#include <gtest/gtest.h>

namespace NHdl {
namespace {

struct Expected {
    const char* name;
    EObjectKind kind;
};

void expectObjects(const std::string& reply, const std::vector<Expected>& expected)
{
    SCOPED_TRACE(reply);
    const std::vector<SObject> got = corvane::parseObjectList(reply);
    ASSERT_EQ(expected.size(), got.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(expected[i].name, got[i].name) << i;
        EXPECT_EQ(expected[i].kind, got[i].kind) << i;
    }
}

TEST(CorvaneObjectListScan, EntriesInTheOrderListed)
{
    expectObjects("Show\r\n# {{Signal clk} {Variable count} {Process stim} {Generic WIDTH}}\r\n> ",
                  {{"clk", okSignal}, {"count", okVariable}, {"stim", okProcess}, {"WIDTH", okGeneric}});
}

TEST(CorvaneObjectListScan, BlanksNeverReachAName)
{
    // {Signal {a b}} gives ab: braces removed, blanks dropped.
    expectObjects("Show\r\n# {{Signal {a b}}}\r\n> ", {{"ab", okSignal}});
}

TEST(CorvaneObjectListScan, UnknownKindsAndTheParentEntryAreLeftOut)
{
    expectObjects("Show\r\n# {{Architecture ..} {Thing x} {signal y} {Net n}}\r\n> ", {{"n", okNet}});
    expectObjects("Show\r\n# {{Architecture ..}}\r\n> ", {});
}

TEST(CorvaneObjectListScan, VhdlNamesLoseTheirEscapes)
{
    // Signal is a VHDL kind; Register is not, its name stays as listed.
    expectObjects("Show\r\n# {{Signal {\\my-sig\\}} {Register {\\r\\}}}\r\n> ",
                  {{"my-sig", okSignal}, {"\\r\\", okRegister}});
}

TEST(CorvaneObjectListScan, ContinuedLinesAreJoined)
{
    expectObjects("Show\r\n# {{Signal clk} {Sig\r\n# nal rst} {Variable\r\n#  v}}\r\n> ",
                  {{"clk", okSignal}, {"rst", okSignal}, {"v", okVariable}});
}

// The program breaks a long listing between entries at about 78 columns,
// or inside one; either way the entries come out whole and in order.
TEST(CorvaneObjectListScan, WrappedListings)
{
    std::string reply = "Show\r\n# {{Architecture ..}";
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i) {
        names.push_back("data_bus_" + std::to_string(i));
        reply += (i % 5 == 4 ? "\r\n# " : " ") + std::string("{Signal ") + names.back() + "}";
    }
    reply += "}\r\n> ";
    const std::vector<SObject> got = corvane::parseObjectList(reply);
    ASSERT_EQ(names.size(), got.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(names[i], got[i].name) << i;

    // Continuations inside braced names and kind words, one right after
    // another, and one at the very end.
    expectObjects("Show\r\n# {{Signal {\\a\r\n# \r\n# b\\}} {Net\r\n# \r\n#  n}}\r\n# ",
                  {{"ab", okSignal}, {"n", okNet}});
    // Each continuation is cut once, from the left: the text that closes
    // around a cut is not cut again, and a line break of another form
    // stays in the name.
    expectObjects("Show\r\n# {{Signal a\r\r\n# \n# b}}\r\n> ", {{"a\r\n#b", okSignal}});
    expectObjects("Show\r\n# {{Signal a\nb}}\r\n> ", {{"a\nb", okSignal}});
}

TEST(CorvaneObjectListScan, NoLineBreakNoList)
{
    expectObjects("Show {{Signal clk}}", {});
    expectObjects("", {});
    // A lone carriage return also ends the echo line.
    expectObjects("Show\r# {{Signal clk}}", {{"clk", okSignal}});
}

TEST(CorvaneObjectListScan, KindWords)
{
    const struct {
        const char* word;
        EObjectKind kind;
    } cases[] = {
        {"Process", okProcess},        {"Root", okRoot},           {"Subprogram", okSubprogram},
        {"ImmediateAssert", okImmediateAssert}, {"Variable", okVariable}, {"Register", okRegister},
        {"Generic", okGeneric},        {"Net", okNet},             {"Generate", okBlock},
        {"Integer", okInteger},        {"Signal", okSignal},       {"Module", okModule},
        {"Architecture", okArchitecture}, {"Statement", okStatement}, {"Package", okPackage},
        {"Assertion", okAssertion},    {"signal", okUnknown},      {" Signal", okUnknown},
        {"", okUnknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.kind, corvane::objectKindFromShowWord(c.word)) << c.word;
}

} // namespace
} // namespace NHdl
