// Array types of the HDL model: reading, elaboration, values over time,
// what VCD files leave out, and bad indexes and aggregates.
#include "ModelWorkspace.h"

#include "substitutes/hdlmodel/Library.h"
#include "substitutes/hdlmodel/Reader.h"
#include "substitutes/hdlmodel/Simulation.h"

#include <gtest/gtest.h>

using namespace hdlmodel;
using NHdl::test::messages;
using NHdl::test::valueOf;

namespace {

// The macro must come from the build. It is used as a directory, to which the tests append a slash
// and a file name.
const std::string kDesigns = CSIM_DESIGNS;

using Workspace = NHdl::test::ModelWorkspace;



TEST(ArrayTypes, ReaderKeepsArrayTypeDeclarations)
{
    // The two declarations differ in their index: w has fixed bounds, while u leaves them open
    // with "range <>".
    const ReadResult r = readVhdl("a.vhd",
        "entity e is end entity;\n"
        "architecture a of e is\n"
        "  type w is array (0 to 3) of bit_vector(7 downto 0);\n"
        "  type u is array (natural range <>) of integer;\n"
        "begin\n"
        "end architecture;\n");
    ASSERT_FALSE(r.hasErrors()) << messages(r.diagnostics);
    // Stops the test here if the count is wrong, because units[1] is read next. The entity is unit
    // 0 and the architecture, which holds the types, is unit 1.
    ASSERT_EQ(r.file.units.size(), 2u);
    const auto& types = r.file.units[1]->types;
    ASSERT_EQ(types.size(), 2u);
    EXPECT_TRUE(types[0].isArray);
    ASSERT_TRUE(types[0].indexRange);
    EXPECT_EQ(types[0].element.name, "bit_vector");
    EXPECT_TRUE(types[1].isArray);
    // An open index leaves indexRange unset, which is how a reader of the model tells u from w.
    EXPECT_FALSE(types[1].indexRange);
    EXPECT_EQ(types[1].element.name, "integer");
}

TEST(ArrayTypes, ValuesOverTime)
{
    Workspace ws;
    const CompileOutcome c = ws.compile(kDesigns + "/array_mem.vhd");
    ASSERT_TRUE(c.ok) << messages(c.diagnostics);
    std::vector<Diagnostic> errors;
    auto sim = ws.load("array_mem", errors);
    ASSERT_TRUE(sim) << messages(errors);

    // The at20 values are compared after run(30 * kNs), the last of the three runs.
    struct Case {
        const char* path;
        const char* at0;
        const char* at10;
        const char* at20;
    };
    // Arrays are written in braces with spaces between elements, while a vector of
    // single-character elements such as bits is written without either. In mem, element 1 goes
    // from 00000000 to 00010001 and then to 10010001, where just the leftmost bit differs. In the
    // last column picked equals the third element of rom, 00000011.
    const Case cases[] = {
        {"mem", "{00000000 00000000 00000000 00000000}", "{00010000 00010001 00010010 00010011}",
         "{00010000 10010001 00010010 10101011}"},
        {"rom", "{00000001 00000010 00000011 00000100}", "{00000001 00000010 00000011 00000100}",
         "{00000001 00000010 00000011 00000100}"},
        {"tab", "{7 1 1}", "{7 8 1}", "{7 8 1}"},
        {"states", "{idle idle}", "{idle busy}", "{idle busy}"},
        {"flags", "{false false false false}", "{true false false false}", "{true false false false}"},
        {"bits", "0001", "0001", "0001"},
        {"picked", "UUUUUUUU", "UUUUUUUU", "00000011"},
        {"bit5", "U", "U", "1"},
        {"fill/scratch", "{10101010 10101010 10101010 10101010}", "{10101010 10101010 10101011 10101010}",
         "{10101010 10101010 10101011 10101010}"},
    };
    // The three runs share one simulation, so their order matters: each check sees the state that
    // the runs before it left behind.
    sim->run(0);
    for (const Case& k : cases)
        EXPECT_EQ(valueOf(*sim, k.path), k.at0) << k.path << " at 0";
    sim->run(10 * kNs);
    for (const Case& k : cases)
        EXPECT_EQ(valueOf(*sim, k.path), k.at10) << k.path << " at 10 ns";
    sim->run(30 * kNs);
    for (const Case& k : cases)
        EXPECT_EQ(valueOf(*sim, k.path), k.at20) << k.path << " at 30 ns";
}

TEST(ArrayTypes, VcdLeavesArraysOutWithANote)
{
    Workspace ws;
    ASSERT_TRUE(ws.compile(kDesigns + "/array_mem.vhd").ok);
    std::vector<Diagnostic> errors;
    auto sim = ws.load("array_mem", errors);
    ASSERT_TRUE(sim) << messages(errors);
    const std::string file = ws.dir().file("w.vcd");
    std::string error;
    // A refused object gives both a false result and a message that quotes the path as it was
    // passed.
    EXPECT_FALSE(sim->traceObject(file, "mem", &error));
    EXPECT_EQ(error, "Arrays are not recorded in VCD files: \"mem\".");
    // Cleared so that a failure of the next call does not print the message left by the refused
    // array.
    error.clear();
    EXPECT_TRUE(sim->traceObject(file, "picked", &error)) << error;
    // bits, picked and bit5 are the only signals that are not arrays.
    EXPECT_EQ(sim->traceScope(file, "", true, &error), 3);
}

using Collector = NHdl::test::MessageCollector;

// Errors met while running: reported, the simulation goes on.

TEST(ArrayTypes, BadIndexesAndAggregatesAreReported)
{
    struct Case {
        const char* statement;
        const char* message;
    };
    // Type w has indexes 0 to 3 and so four elements. Index 4 is one past the end when read, and 5
    // is outside when written. The aggregates supply one value for four elements, then five
    // values, then a choice of 7, which "others" does not excuse.
    const Case cases[] = {
        {"v := m(4);", "Index 4 is out of the range of \"m\"."},
        {"m(5) := v;", "Index out of the range of \"m\"."},
        {"m := (0 => x\"01\");", "The aggregate leaves elements of w without a value."},
        {"m := (x\"01\", x\"02\", x\"03\", x\"04\", x\"05\");", "The aggregate has more elements than w."},
        {"m := (7 => x\"01\", others => x\"00\");", "An aggregate choice is out of the range of w."},
    };
    for (const Case& k : cases) {
        // Every case writes and compiles a design called bad, so each gets its own workspace and
        // cannot load the one before.
        Workspace ws;
        // The final wait suspends the process for good, so the statement under test executes once.
        // Without it the process would start over without time ever advancing.
        ws.dir().write("bad.vhd",
            std::string("entity bad is end entity;\n"
                        "architecture a of bad is\n"
                        "  type w is array (0 to 3) of bit_vector(7 downto 0);\n"
                        "begin\n"
                        "  process\n"
                        "    variable m : w;\n"
                        "    variable v : bit_vector(7 downto 0);\n"
                        "  begin\n"
                        "    ") + k.statement + "\n"
                        "    wait;\n"
                        "  end process;\n"
                        "end architecture;\n");
        const CompileOutcome c = ws.compile(ws.dir().file("bad.vhd"));
        // The faulty statement has to pass compilation and loading, since the message is expected
        // from the run.
        ASSERT_TRUE(c.ok) << k.statement << "\n" << messages(c.diagnostics);
        std::vector<Diagnostic> errors;
        auto sim = ws.load("bad", errors);
        ASSERT_TRUE(sim) << messages(errors);
        Collector host;
        // Attached before the run, so that messages reported during it reach the collector.
        sim->setHost(&host);
        sim->run(10 * kNs);
        bool seen = false;
        // Looks through all messages for the expected words as a substring, so other reports and
        // text around the words do not matter.
        for (const ReportMessage& m : host.messages)
            seen = seen || m.text.find(k.message) != std::string::npos;
        EXPECT_TRUE(seen) << k.statement << ": " << (host.messages.empty() ? "no message" : host.messages[0].text);
    }
}

} // namespace

namespace {

// An element of an array or vector is found by its indexes after the
// object's path: a row and its element of a two-dimensional array, an
// element of an array of vectors, a bit of a vector.
TEST(ArrayTypes, PathsNameElementsByTheirIndexes)
{
    Workspace ws;
    // The values come from the initial values of the signals, so the test reads them after loading
    // without running the simulation.
    const CompileOutcome c = ws.compileText(
        "g.vhd", "library ieee; use ieee.std_logic_1164.all;\nentity g is end entity;\narchitecture a of g is\n"
                 "  type grid_t is array (0 to 1, 0 to 2) of integer;\n"
                 "  type bits_t is array (natural range <>, natural range <>) of std_logic;\n"
                 "  type words_t is array (1 to 2) of std_logic_vector(3 downto 0);\n"
                 "  signal grid : grid_t := ((1, 2, 3), (4, 5, 6));\n"
                 "  signal bits : bits_t(1 downto 0, 0 to 2) := (\"010\", \"110\");\n"
                 "  signal words : words_t := (\"0011\", \"1100\");\nbegin\nend architecture;\n");
    ASSERT_TRUE(c.ok) << messages(c.diagnostics);
    auto sim = ws.load("g");
    ASSERT_TRUE(sim);
    // A null value means that the path must not be found; a null type means that the type is not
    // compared.
    struct Case {
        const char* path;
        const char* value;
        const char* type;
    };
    // The first index of bits runs from 1 down to 0, so "010" is row 1 and "110" is row 0, and
    // bits(0,0) is the first character of "110". Likewise words(2)(3) is the leftmost bit of
    // "1100". The paths that must fail have a row of 2, a column of 3, an index that is no number,
    // and an unknown object.
    const Case cases[] = {
        {"/g/grid(1, 2)", "6", "integer"},     {"/g/grid(0)(1)", "2", "integer"},
        {"/g/grid(1)", "{4 5 6}", nullptr},    {"/g/bits(0,0)", "1", "std_logic"},
        {"/g/bits(1)", "010", nullptr},        {"/g/words(2)", "1100", nullptr},
        {"/g/words(2)(3)", "1", "std_logic"},  {"grid(0, 0)", "1", "integer"},
        {"/g/grid(2, 0)", nullptr, nullptr},   {"/g/grid(0, 3)", nullptr, nullptr},
        {"/g/grid(x)", nullptr, nullptr},      {"/g/nothing(1)", nullptr, nullptr},
    };
    for (const Case& k : cases) {
        const ObjectView v = sim->findObject(k.path);
        EXPECT_EQ(v.found, k.value != nullptr) << k.path;
        // A failed EXPECT does not end the loop body, so both sides are tested before the null
        // value or the missing object could be used.
        if (!v.found || !k.value)
            continue;
        EXPECT_EQ(formatValue(v.value), k.value) << k.path;
        // The reported path is always the full one, with the indexes spelled as they were given.
        // Adding 3 skips the leading "/g/", so "/g/grid(1, 2)" is expected back unchanged and
        // "grid(0, 0)" comes back as "/g/grid(0, 0)".
        EXPECT_EQ(v.path, std::string("/g/") + (k.path[0] == '/' ? k.path + 3 : k.path)) << k.path;
        if (k.type) {
            EXPECT_EQ(v.type ? v.type->name : "<none>", k.type) << k.path;
        }
    }
}

} // namespace
