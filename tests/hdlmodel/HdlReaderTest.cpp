// The readers and the name checks of the HDL model.
#include "substitutes/hdlmodel/Checker.h"
#include "substitutes/hdlmodel/Reader.h"

#include <gtest/gtest.h>

using namespace hdlmodel;

namespace {

// One source text with the units expected from it, in the order they appear in the text.
struct UnitCase {
    const char* name;
    Language language;
    const char* text;
    std::vector<std::tuple<UnitKind, std::string, int>> units; // kind, name, start line
};

TEST(HdlReader, ReadsUnitsWithTheirStartLines)
{
    const std::vector<UnitCase> cases = {
        {"entity and architecture", Language::Vhdl,
         "library ieee;\nuse ieee.std_logic_1164.all;\n\nentity E is\n  port (a : in std_logic);\nend entity E;\n"
         "architecture RTL of e is\nbegin\nend rtl;\n",
         {{UnitKind::Entity, "e", 4}, {UnitKind::Architecture, "rtl", 7}}},
        {"package, body, configuration", Language::Vhdl,
         "package p is\n  constant c : integer := 3;\n  function f(x : integer) return integer;\nend package;\n"
         "package body p is\n  function f(x : integer) return integer is\n  begin\n    return x + c;\n  end function;\nend package body p;\n"
         "configuration cfg of e is\n  for rtl\n    for all : comp use entity work.x; end for;\n  end for;\nend configuration cfg;\n",
         {{UnitKind::Package, "p", 1}, {UnitKind::PackageBody, "p", 5}, {UnitKind::Configuration, "cfg", 11}}},
        {"verilog modules", Language::Verilog,
         "`timescale 1ns/1ps\n// two modules\nmodule Blink #(parameter N = 2) (input wire clk, output reg q);\n"
         "  always @(posedge clk) q <= ~q;\nendmodule\n\nmodule other;\nendmodule\n",
         {{UnitKind::Module, "Blink", 3}, {UnitKind::Module, "other", 7}}},
    };
    for (const UnitCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadResult r = readSource("/x/file", c.text, c.language);
        EXPECT_TRUE(r.diagnostics.empty()) << (r.diagnostics.empty() ? "" : r.diagnostics[0].message);
        // Stops the test on a wrong count, because the loop below indexes the units by the
        // expected number.
        ASSERT_EQ(r.file.units.size(), c.units.size());
        for (std::size_t k = 0; k < c.units.size(); ++k) {
            EXPECT_EQ(r.file.units[k]->kind, std::get<0>(c.units[k]));
            EXPECT_EQ(r.file.units[k]->name, std::get<1>(c.units[k]));
            EXPECT_EQ(r.file.units[k]->line, std::get<2>(c.units[k]));
        }
    }
}

// A text with one fault, and the line and message part expected of the first diagnostic; later
// ones are not compared.
struct ErrorCase {
    const char* name;
    Language language;
    const char* text;
    int line;
    const char* message; // a part of it
};

TEST(HdlReader, ReportsSyntaxErrorsAtTheirLines)
{
    const std::vector<ErrorCase> cases = {
        {"missing semicolon", Language::Vhdl,
         "entity e is end;\narchitecture a of e is\n  signal s : bit;\nbegin\n  s <= '1'\nend a;\n", 5, "Missing ';'"},
        {"missing end of a process", Language::Vhdl,
         "entity e is end;\narchitecture a of e is\nbegin\n  process\n  begin\n    wait;\nend a;\n", 7,
         "expected \"process\""},
        {"file ends inside an architecture", Language::Vhdl,
         "entity e is end;\narchitecture a of e is\nbegin\n  process begin\n    wait;\n", 5, "end of file"},
        {"closing name differs", Language::Vhdl, "entity e is\nend entity f;\n", 2, "does not match"},
        {"unterminated string", Language::Vhdl,
         "entity e is end;\narchitecture a of e is\nbegin\n  process begin\n    report \"oops;\n  end process;\nend;\n", 5,
         "Unterminated string"},
        {"a guarded block is outside the subset", Language::Vhdl,
         "entity e is end;\narchitecture a of e is\nbegin\n  b : block (true)\n  begin\n  end block;\nend;\n", 4,
         "not supported"},
        {"verilog missing endmodule", Language::Verilog, "module m;\n  reg a;\n", 2, "endmodule"},
        {"verilog bad statement", Language::Verilog, "module m;\n  reg a;\n  initial begin\n    a = ;\n  end\nendmodule\n", 4,
         "expected an expression"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadResult r = readSource("/x/f", c.text, c.language);
        // The checks below read the first diagnostic, so an empty list has to end the test here.
        ASSERT_FALSE(r.diagnostics.empty());
        EXPECT_EQ(r.diagnostics[0].line, c.line) << r.diagnostics[0].message;
        EXPECT_NE(r.diagnostics[0].message.find(c.message), std::string::npos) << r.diagnostics[0].message;
        // A diagnostic alone is not enough: it must also count as an error, since that is what
        // callers ask for.
        EXPECT_TRUE(r.hasErrors());
    }
}

// The reader has to recover after a missing semicolon as if it had been there, so that one slip
// does not hide the statements that follow.
TEST(HdlReader, MissingSemicolonStillReadsTheRest)
{
    const ReadResult r = readVhdl("/x/f", "entity e is end;\narchitecture a of e is\n  signal s : bit;\nbegin\n  s <= '1'\n"
                                          "  s <= '0' after 5 ns;\nend a;\n");
    // Exactly one diagnostic shows that the recovery causes no follow-on errors.
    ASSERT_EQ(r.diagnostics.size(), 1u);
    // The file counts as completely read even though it has an error; complete and hasErrors are
    // separate answers.
    EXPECT_TRUE(r.complete);
    ASSERT_EQ(r.file.units.size(), 2u);
    // Both assignments survive, the faulty one included, each stored as a process.
    EXPECT_EQ(r.file.units[1]->processes.size(), 2u);
}

TEST(HdlReader, KeepsStatementLinesAndStructure)
{
    const ReadResult r = readVhdl("/x/f",
                                  "entity e is end;\n"
                                  "architecture a of e is\n"
                                  "  signal clk : bit := '0';\n"
                                  "begin\n"
                                  "  clk <= not clk after 5 ns;\n"
                                  "  p : process (clk)\n"
                                  "    variable n : integer := 0;\n"
                                  "  begin\n"
                                  "    if clk = '1' then\n"
                                  "      n := n + 1;\n"
                                  "    end if;\n"
                                  "  end process p;\n"
                                  "end a;\n");
    ASSERT_TRUE(r.diagnostics.empty());
    const DesignUnit& a = *r.file.units[1];
    ASSERT_EQ(a.processes.size(), 2u);
    EXPECT_TRUE(a.processes[0].implicit);
    EXPECT_EQ(a.processes[0].body[0]->line, 5);
    EXPECT_EQ(a.processes[1].label, "p");
    ASSERT_EQ(a.processes[1].body.size(), 1u);
    const Stmt& ifs = *a.processes[1].body[0];
    EXPECT_EQ(ifs.kind, StmtKind::If);
    EXPECT_EQ(ifs.line, 9);
    EXPECT_EQ(ifs.branches[0][0]->line, 10);
    EXPECT_EQ(ifs.branches[0][0]->kind, StmtKind::VarAssign);
}

// A text to append to the common head, and the first diagnostic expected from the checker. The
// line counts from the start of the joined text.
struct CheckCase {
    const char* name;
    const char* text;
    int line;
    const char* message;
};

TEST(HdlChecker, ReportsNameErrors)
{
    const char* head = "library ieee;\nuse ieee.std_logic_1164.all;\nentity e is\n  port (a : in std_logic; y : out std_logic);\nend;\n";
    const std::vector<CheckCase> cases = {
        {"unknown identifier in an expression", "architecture r of e is\nbegin\n  y <= a and b;\nend;\n", 8,
         "Unknown identifier \"b\""},
        {"unknown assignment target", "architecture r of e is\nbegin\n  z <= a;\nend;\n", 8, "target of the assignment"},
        {"assignment to an input port", "architecture r of e is\nbegin\n  a <= '1';\nend;\n", 8, "input port"},
        {"variable assigned with <=",
         "architecture r of e is\nbegin\n  process\n    variable v : std_logic;\n  begin\n    v <= a;\n    wait;\n  end process;\nend;\n",
         11, "use ':='"},
        {"component not declared", "architecture r of e is\nbegin\n  u : thing port map (a => a);\nend;\n", 8,
         "Component \"thing\" is not declared"},
        {"architecture of an unknown entity", "architecture r of nobody is\nbegin\nend;\n", 6, "Entity \"nobody\""},
        {"entity instantiation of an unknown entity",
         "architecture r of e is\nbegin\n  u : entity work.gone port map (a => a);\nend;\n", 8, "Entity \"gone\""},
        {"package not compiled", "use work.nothing.all;\narchitecture r of e is\nbegin\nend;\n", 7, "Package \"work.nothing\""},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadResult r = readVhdl("/x/f", std::string(head) + c.text);
        // The text must read without diagnostics, so that whatever follows comes from the name
        // checks.
        ASSERT_TRUE(r.diagnostics.empty()) << r.diagnostics[0].message;
        std::vector<Diagnostic> out;
        // An empty finder offers no units from outside, so entity e has to be found in the file
        // itself. The ieee clause of the head must not produce a diagnostic ahead of the expected
        // one.
        checkUnits(r.file, UnitFinder(), out);
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(out[0].line, c.line) << out[0].message;
        EXPECT_NE(out[0].message.find(c.message), std::string::npos) << out[0].message;
    }
}

// The counterpart to the error cases: the names come from a generic, an enumeration type, a loop,
// a process variable and a package, and none may be reported.
TEST(HdlChecker, AcceptsNamesFromPackagesLoopsAndParameters)
{
    // Read separately, so f and k can reach the checker only through the finder below.
    const ReadResult pkg = readVhdl("/x/p", "package p is\n  constant k : integer := 2;\n  function f(x : integer) return integer;\nend;\n");
    ASSERT_TRUE(pkg.diagnostics.empty());
    const ReadResult r = readVhdl("/x/f",
                                  "use work.p.all;\nentity e is\n  generic (n : integer := 1);\nend;\n"
                                  "architecture r of e is\n  type state_t is (idle, busy);\n  signal s : state_t := idle;\n"
                                  "  signal c : integer := 0;\nbegin\n"
                                  "  process\n    variable v : integer;\n  begin\n"
                                  "    for i in 0 to n loop\n      v := f(i) + k;\n    end loop;\n"
                                  "    s <= busy;\n    c <= v;\n    wait;\n  end process;\nend;\n");
    ASSERT_TRUE(r.diagnostics.empty()) << r.diagnostics[0].message;
    std::vector<Diagnostic> out;
    checkUnits(r.file,
               [&](const std::string& lib, const std::string& name, UnitKind kind) -> UnitPtr {
                   // Answers for the package work.p alone and gives null for other requests,
                   // including one for the body of p.
                   return lib == "work" && name == "p" && kind == UnitKind::Package ? pkg.file.units[0] : nullptr;
               },
               out);
    EXPECT_TRUE(out.empty()) << (out.empty() ? "" : out[0].message);
}

} // namespace
