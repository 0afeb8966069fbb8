// Generate statements of the HDL model: reading, name checks, the block
// scopes elaboration makes, and values over time inside them.
#include "ModelWorkspace.h"

#include "substitutes/hdlmodel/Library.h"
#include "substitutes/hdlmodel/Reader.h"
#include "substitutes/hdlmodel/Simulation.h"

#include <gtest/gtest.h>

using namespace hdlmodel;
using NHdl::test::messages;
using NHdl::test::valueOf;

namespace {

// Folder of the design files, set by the build as a macro; the tests append a slash and the file
// name.
const std::string kDesigns = CSIM_DESIGNS;

using Workspace = NHdl::test::ModelWorkspace;



// Checks the tree the reader builds, before any name check or elaboration. The entity is unit 0
// and the architecture unit 1.
TEST(Generate, ReaderKeepsForAndIfGenerates)
{
    const ReadResult r = readVhdl("g.vhd",
        "entity e is end entity;\n"
        "architecture a of e is\n"
        "  signal s : bit;\n"
        "begin\n"
        "  g: for i in 0 to 3 generate\n"
        "    signal t : bit;\n"
        "  begin\n"
        "    t <= s;\n"
        "  end generate g;\n"
        "  c: if true generate\n"
        "    s <= '1';\n"
        "  end generate;\n"
        "end architecture;\n");
    ASSERT_FALSE(r.hasErrors()) << messages(r.diagnostics);
    ASSERT_EQ(r.file.units.size(), 2u);
    const auto& gens = r.file.units[1]->generates;
    ASSERT_EQ(gens.size(), 2u);
    EXPECT_TRUE(gens[0].isFor);
    EXPECT_EQ(gens[0].label, "g");
    EXPECT_EQ(gens[0].loopVar, "i");
    // The generate starts on the line of its label, the fifth of the text.
    EXPECT_EQ(gens[0].line, 5);
    ASSERT_TRUE(gens[0].body);
    ASSERT_EQ(gens[0].body->objects.size(), 1u);
    EXPECT_EQ(gens[0].body->objects[0].name, "t");
    // The concurrent assignment to t is stored as a process of the generate body.
    EXPECT_EQ(gens[0].body->processes.size(), 1u);
    EXPECT_FALSE(gens[1].isFor);
    ASSERT_TRUE(gens[1].cond);
    ASSERT_TRUE(gens[1].body);
    EXPECT_EQ(gens[1].body->processes.size(), 1u);
    // Statements inside a generate must not turn up among the processes of the architecture as
    // well, or they would be elaborated outside their block too.
    EXPECT_TRUE(r.file.units[1]->processes.empty());
}

// Puts each faulty statement into the same small architecture. Faults of syntax and faults of
// names both arrive in the one compile outcome, so a case does not say which stage found it.
TEST(Generate, ReaderAndCheckerErrors)
{
    struct Case {
        const char* what;
        const char* statements;
        const char* message;
    };
    const Case cases[] = {
        {"no label", "  for i in 0 to 1 generate\n  end generate;\n", "A generate statement needs a label."},
        {"closing name", "  g: for i in 0 to 1 generate\n  end generate h;\n",
         "Name \"h\" at the end does not match the generate label \"g\"."},
        {"alternative label at the end", "  g: if a1: true generate\n  end a2;\n  else generate\n  end generate;\n",
         "Name \"a2\" at the end does not match the alternative label \"a1\"."},
        {"unknown name inside", "  g: for i in 0 to 1 generate\n    s <= zz;\n  end generate;\n",
         "zz"},
        {"loop constant outside", "  g: for i in 0 to 1 generate\n  end generate;\n  s <= i;\n", "\"i\""},
    };
    for (const Case& k : cases) {
        // A new workspace per case keeps the units of one case out of the library of the next,
        // since they all use the names e and a.
        Workspace ws;
        const CompileOutcome c = ws.compileText("e.vhd",
            std::string("entity e is end entity;\narchitecture a of e is\n  signal s : integer;\nbegin\n")
                + k.statements + "end architecture;\n");
        EXPECT_FALSE(c.ok) << k.what;
        // Searches the joined messages, so the expected text may stand in any of the diagnostics
        // and further ones do no harm.
        EXPECT_NE(messages(c.diagnostics).find(k.message), std::string::npos) << k.what << ":\n"
                                                                               << messages(c.diagnostics);
    }
}

TEST(Generate, ElaborationMakesOneBlockScopePerIteration)
{
    Workspace ws;
    const CompileOutcome c = ws.compile(kDesigns + "/gen_regs.vhd");
    ASSERT_TRUE(c.ok) << messages(c.diagnostics);
    std::vector<Diagnostic> errors;
    auto sim = ws.load("gen_top", errors);
    ASSERT_TRUE(sim) << messages(errors);

    std::vector<std::string> names;
    // Collects the direct children in elaboration order, which the comparison below checks along
    // with the paths.
    for (const auto& child : sim->root().children) {
        names.push_back(child->path);
        EXPECT_TRUE(child->isGenerate) << child->path;
    }
    // The false if-generate makes no scope.
    EXPECT_EQ(names, (std::vector<std::string>{"/gen_top/g_0", "/gen_top/g_1", "/gen_top/g_2", "/gen_top/g_3",
                                               "/gen_top/f"}));
    for (int k = 0; k < 4; ++k) {
        const std::string block = "/gen_top/g_" + std::to_string(k);
        const Instance* g = sim->findInstance(block);
        ASSERT_TRUE(g) << block;
        // The instance u sits one level below the block, so its path gains the block name:
        // /gen_top/g_2/u for the third one.
        ASSERT_EQ(g->children.size(), 1u);
        EXPECT_EQ(g->children[0]->path, block + "/u");
        EXPECT_FALSE(g->children[0]->isGenerate);
        // The loop constant can be read as an object of its block and holds the value that is also
        // in the block name.
        EXPECT_EQ(valueOf(*sim, "g_" + std::to_string(k) + "/i"), std::to_string(k));
    }
    const Instance* f = sim->findInstance("/gen_top/f");
    ASSERT_TRUE(f);
    ASSERT_EQ(f->processes.size(), 2u);
    EXPECT_TRUE(sim->findProcess(*f, "watch"));
    EXPECT_FALSE(sim->findInstance("/gen_top/never"));
}

// With W at its default of 3, k takes 3 and 2, and j takes 1 and 2 from the range of v. That makes
// four inner blocks, and the condition j = 1 adds a further scope to two of them.
TEST(Generate, RangesNestingAndConditionsOnTheLoopConstant)
{
    Workspace ws;
    const CompileOutcome c = ws.compileText("n.vhd",
        "entity n is\n"
        "  generic (W : integer := 3);\n"
        "end entity;\n"
        "architecture a of n is\n"
        "  signal v : bit_vector(1 to 2);\n"
        "  signal s : integer := 0;\n"
        "begin\n"
        "  d: for k in W downto 2 generate\n"
        "    signal here : integer := k * 10;\n"
        "  begin\n"
        "    inner: for j in v'range generate\n"
        "      constant sum : integer := k + j;\n"
        "    begin\n"
        "      one: if j = 1 generate\n"
        "        signal mark : integer := sum;\n"
        "      begin\n"
        "      end generate;\n"
        "    end generate;\n"
        "  end generate;\n"
        "  none: for k in 1 to 0 generate\n"
        "    s <= k;\n"
        "  end generate;\n"
        "end architecture;\n");
    ASSERT_TRUE(c.ok) << messages(c.diagnostics);
    std::vector<Diagnostic> errors;
    auto sim = ws.load("n", errors);
    ASSERT_TRUE(sim) << messages(errors);
    std::vector<std::string> top;
    for (const auto& child : sim->root().children)
        top.push_back(child->name);
    // A downto range keeps its order; an empty range makes no scope.
    EXPECT_EQ(top, (std::vector<std::string>{"d_3", "d_2"}));
    struct Case {
        const char* path;
        const char* value;
    };
    const Case cases[] = {
        {"d_3/k", "3"},
        {"d_3/here", "30"},
        {"d_2/here", "20"},
        {"d_2/inner_1/sum", "3"},
        {"d_2/inner_2/sum", "4"},
        {"d_3/inner_1/one/mark", "4"},
        {"d_3/inner_2/one/mark", "<none>"},
        {"d_3/inner_2/k", "<none>"}, // the enclosing constant is seen, not copied
    };
    for (const Case& k : cases)
        EXPECT_EQ(valueOf(*sim, k.path), k.value) << k.path;
    EXPECT_TRUE(sim->findInstance("/n/d_2/inner_1/one"));
    EXPECT_FALSE(sim->findInstance("/n/d_2/inner_2/one"));
}

TEST(Generate, ValuesOverTimeInsideBlocks)
{
    Workspace ws;
    ASSERT_TRUE(ws.compile(kDesigns + "/gen_regs.vhd").ok);
    std::vector<Diagnostic> errors;
    auto sim = ws.load("gen_top", errors);
    ASSERT_TRUE(sim) << messages(errors);

    // Rising clock edges at 5, 15 and 25 ns: count is 1 at 12 ns and 3 at
    // 30 ns; each register holds count + i of the edge before.
    struct Case {
        const char* path;
        const char* at12;
        const char* at30;
    };
    // For g_2 at 12 ns, count is 1, so d is 1 + 2 = 3, while q still holds 0 + 2 = 2 from the edge
    // at 5 ns. At 30 ns, d is 3 + 2 = 5 and q is 2 + 2 = 4.
    const Case cases[] = {
        {"count", "0001", "0011"},
        {"g_0/d", "0001", "0011"},
        {"g_0/q", "0000", "0010"},
        {"g_2/d", "0011", "0101"},
        {"g_2/q", "0010", "0100"},
        {"g_2/u/q", "0010", "0100"},
        {"g_2/u/d", "0011", "0101"},
        {"g_3/q", "0011", "0101"},
        {"f/seen", "1", "3"},
        {"flag", "0", "1"},
    };
    sim->run(12 * kNs);
    for (const Case& k : cases)
        EXPECT_EQ(valueOf(*sim, k.path), k.at12) << k.path << " at 12 ns";
    // The argument is the time to stop at, not a step: this run continues from 12 ns and covers
    // another 18 ns.
    sim->run(30 * kNs);
    for (const Case& k : cases)
        EXPECT_EQ(valueOf(*sim, k.path), k.at30) << k.path << " at 30 ns";
}

} // namespace
