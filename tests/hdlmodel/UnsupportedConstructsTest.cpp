// Constructs of VHDL and Verilog the model does not simulate are refused
// at their line as "<construct> is not supported by this simulator", the
// only error of the file: never as a syntax error that blames the design.
// What it reads and leaves out (specify blocks) is a warning.
#include "ModelWorkspace.h"

#include <gtest/gtest.h>

using namespace hdlmodel;

namespace {

struct Case {
    const char* construct;
    const char* text; // the file, the construct on line 3
};

// "<line>: <message>" of each diagnostic, and whether it is an error.
std::string diagnosticsOf(const char* file, const std::string& text, bool* anyError)
{
    // A new workspace for each text, so a unit compiled by one row cannot be found by the next.
    NHdl::test::ModelWorkspace ws;
    const CompileOutcome c = ws.compileText(file, text);
    std::string out;
    *anyError = false;
    for (const Diagnostic& d : c.diagnostics) {
        out += std::to_string(d.line) + ": " + d.message + "\n";
        *anyError = *anyError || d.error;
    }
    return out;
}

void expectRefused(const char* file, const std::vector<Case>& cases)
{
    for (const Case& k : cases) {
        bool error = false;
        // The comparison is with the whole string, not a search in it: a second diagnostic or
        // another line number makes the row fail. diagnosticsOf sets the flag while the arguments
        // are evaluated, so the check of the flag has to come after this one.
        EXPECT_EQ("3: " + std::string(k.construct) + " is not supported by this simulator\n",
                  diagnosticsOf(file, k.text, &error))
            << k.text;
        EXPECT_TRUE(error) << k.construct;
    }
}

const std::string kVhdlHead =
    "library ieee; use ieee.std_logic_1164.all; entity t is end;\narchitecture a of t is signal s : std_logic;\n";

TEST(UnsupportedConstructs, VhdlIsRefusedByName)
{
    expectRefused("t.vhd", {
        {"access type", (kVhdlHead + "  type p is access integer;\nbegin end;\n").c_str()},
        {"file type", (kVhdlHead + "  type f is file of integer;\nbegin end;\n").c_str()},
        {"protected type", (kVhdlHead + "  type c is protected procedure inc; end protected;\nbegin end;\n").c_str()},
        {"physical type", (kVhdlHead + "  type d is range 0 to 9 units mm; end units;\nbegin end;\n").c_str()},
        {"floating-point type", (kVhdlHead + "  type r is range 0.0 to 1.0;\nbegin end;\n").c_str()},
        {"array type of more than two dimensions",
         (kVhdlHead + "  type m is array (0 to 1, 0 to 1, 0 to 1) of integer;\nbegin end;\n").c_str()},
        {"alias of a subprogram", (kVhdlHead + "  alias f is rising_edge [std_logic return boolean];\nbegin end;\n").c_str()},
        {"group declaration", (kVhdlHead + "  group g : pair (s, s);\nbegin end;\n").c_str()},
        {"disconnection specification", (kVhdlHead + "  disconnect s : std_logic after 1 ns;\nbegin end;\n").c_str()},
        {"force assignment", (kVhdlHead + "begin process begin s <= force '1'; wait; end process;\nend;\n").c_str()},
        {"postponed process or statement", (kVhdlHead + "begin postponed process begin wait; end process;\nend;\n").c_str()},
        {"attribute 'transaction", (kVhdlHead + "begin process begin wait on s'transaction; end process;\nend;\n").c_str()},
        {"waiting on the attribute 'stable", (kVhdlHead + "begin process begin wait until s'stable(5 ns); end process;\nend;\n").c_str()},
        {"waiting on the attribute 'delayed", (kVhdlHead + "begin s <= s'delayed(2 ns);\nend;\n").c_str()},
        {"external name", (kVhdlHead + "begin s <= <<signal .t.x : std_logic>>;\nend;\n").c_str()},
        {"guarded block", (kVhdlHead + "begin b: block (s = '1') begin end block;\nend;\n").c_str()},
        {"generic type", "entity t is\n generic (\n type e);\nend;\n"},
        {"package instantiation", "library ieee;\n\npackage p is new work.g;\n"},
        {"context declaration", "library ieee;\n\ncontext c is library ieee; end context;\n"},
    });
}

TEST(UnsupportedConstructs, VerilogIsRefusedByName)
{
    expectRefused("t.v", {
        {"switch primitive nmos", "module t;\n wire a;\n nmos n (a, a, a);\nendmodule\n"},
        {"pullup primitive", "module t;\n wire a;\n pullup (a);\nendmodule\n"},
        {"wand net", "module t;\n wire a;\n wand w;\nendmodule\n"},
        {"tri1 net", "module t;\n wire a;\n tri1 w;\nendmodule\n"},
        {"drive strength", "module t;\n wire a;\n wire (strong0, weak1) w = 1'b1;\nendmodule\n"},
        {"net delay of separate rise and fall times", "module t;\n wire a;\n wire #(1, 2) w;\nendmodule\n"},
        {"procedural force statement", "module t;\n reg r;\n initial force r = 1;\nendmodule\n"},
        {"procedural deassign statement", "module t;\n reg r;\n initial deassign r;\nendmodule\n"},
        {"assignment to a hierarchical reference", "module t;\n reg r;\n initial t.r = 1;\nendmodule\n"},
        {"array of more than one dimension", "module t;\n reg r;\n reg [7:0] m [0:3][0:3];\nendmodule\n"},
        {"defparam statement", "module t;\n reg r;\n defparam u.w = 2;\nendmodule\n"},
        {"SystemVerilog interface", "module t;\n reg r;\n interface i; endinterface\nendmodule\n"},
        {"SystemVerilog join_none", "module t;\n initial fork\n #1; join_none\nendmodule\n"},
        {"SystemVerilog concurrent assertion", "module t;\n reg r;\n assert property (r);\nendmodule\n"},
        {"user-defined primitive", "`timescale 1ns/1ns\n\nprimitive p (o, i); output o; input i; endprimitive\n"},
        {"system task $fscanf", "module t;\n integer f, x;\n initial $fscanf(f, \"%d\", x);\nendmodule\n"},
        {"system function $fgetc", "module t;\n integer f, x;\n initial x = $fgetc(f);\nendmodule\n"},
        {"gate delay of separate rise and fall times", "module t;\n wire a, y;\n and #(1, 2) g (y, a, a);\nendmodule\n"},
    });
}

TEST(UnsupportedConstructs, SpecifyBlocksAndDumpTasksAreLeftOutWithAWarning)
{
    // Starts as true so that the final check shows the helper cleared it; a false start would pass
    // even if nothing had been written.
    bool error = true;
    // The block is reported once, at the line of "specify" and not again for the path or the
    // specparam inside it; the dump task follows at its own line, 8.
    EXPECT_EQ("3: The specify block is ignored: its path delays and timing checks are not simulated.\n"
              "8: $dumpvars is ignored: the simulator records waveforms with its own trace commands.\n",
              diagnosticsOf("t.v",
                            "module t(input a, output b);\n assign b = a;\n specify\n  (a => b) = 1;\n"
                            "  specparam d = 2;\n endspecify\n initial begin\n  $dumpvars(0, t);\n end\nendmodule\n",
                            &error));
    EXPECT_FALSE(error);
}

} // namespace
