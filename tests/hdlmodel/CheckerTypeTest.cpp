// The checker's test of obvious type clashes in assignments and initial
// values: a wrong design must not compile into a wrong simulation.
#include "substitutes/hdlmodel/Checker.h"
#include "substitutes/hdlmodel/Reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace hdlmodel;

// Feeds small VHDL architectures to the reader and the checker and looks at the diagnostics that
// come back. Case texts are joined to one shared head with the types and signals they use, so a
// case needs just its own declarations and statements. One table lists clashes with the line and
// message they must give, the other lists assignments that must pass without a diagnostic. Both go
// through the same helper, which returns the checker's findings to the test.
const char* const kHead =
    "library ieee;\nuse ieee.std_logic_1164.all;\nuse ieee.numeric_std.all;\n"
    "entity e is\n  generic (g : integer := 2);\nend;\n"
    "architecture r of e is\n"
    "  type state_t is (idle, run);\n  type mode_t is (off, fast);\n"
    "  subtype count_t is natural range 0 to 9;\n  type small_t is range 0 to 7;\n"
    "  type bits_t is ('0', '1');\n"
    "  signal i : integer := 0;\n  signal b : boolean := false;\n  signal l : std_logic := '0';\n"
    "  signal v : std_logic_vector(3 downto 0) := \"0000\";\n  signal u : unsigned(3 downto 0);\n"
    "  signal s : state_t := idle;\n  signal c : count_t := 1;\n  signal k : small_t := 2;\n"
    "  signal t : bits_t := '1';\n"; // 21 lines: a case text starts on line 22

// A text that does not read without diagnostics fails the test here through a non-fatal
// expectation, so a typo in a case is not mistaken for a clash; the checker still runs on what was
// read.
std::vector<Diagnostic> check(const std::string& text)
{
    const ReadResult r = readVhdl("/x/f.vhd", std::string(kHead) + text);
    EXPECT_TRUE(r.diagnostics.empty()) << (r.diagnostics.empty() ? "" : r.diagnostics[0].message);
    std::vector<Diagnostic> out;
    checkUnits(r.file, UnitFinder(), out);
    return out;
}

struct ClashCase {
    const char* name;
    const char* text; // from line 22 on
    int line;
    const char* message;
};

TEST(HdlCheckerTypes, ReportsClashesAtTheirLines)
{
    // In the delay row, period/2 ns groups as period / (2 ns), since a number and its unit form
    // one literal in VHDL: 10 ns / 2 ns is the integer 5, not a time.
    const std::vector<ClashCase> cases = {
        {"integer literal as a boolean initial value", "  signal x : boolean := 1;\nbegin\nend;\n", 22,
         "\"x\" of type boolean cannot take an integer value"},
        {"boolean into an integer signal", "begin\n  i <= true;\nend;\n", 23,
         "\"i\" of type integer cannot take a boolean value"},
        {"character into an integer", "begin\n  i <= '1';\nend;\n", 23, "cannot take a character value"},
        {"integer into std_logic", "begin\n  l <= 1;\nend;\n", 23, "\"l\" of type std_logic cannot take an integer"},
        {"boolean signal into a vector", "begin\n  v <= b;\nend;\n", 23, "\"v\" of type std_logic_vector"},
        {"string into an integer subtype", "begin\n  c <= \"01\";\nend;\n", 23, "\"c\" of type count_t cannot take an array"},
        {"literal of another enumeration", "begin\n  s <= fast;\nend;\n", 23, "\"s\" of type state_t"},
        {"signal of another enumeration", "  signal m : mode_t;\nbegin\n  s <= m;\nend;\n", 24, "\"s\" of type state_t"},
        {"integer into an enumeration", "begin\n  s <= 0;\nend;\n", 23, "cannot take an integer value"},
        {"enumeration literal into an integer", "begin\n  i <= idle;\nend;\n", 23, "cannot take an enumeration value"},
        {"variable with a wrong initial value",
         "begin\n  process\n    variable w : integer := false;\n  begin\n    wait;\n  end process;\nend;\n", 24,
         "\"w\" of type integer"},
        {"variable assignment", "begin\n  process\n    variable w : boolean;\n  begin\n    w := 3;\n    wait;\n  end process;\nend;\n",
         26, "\"w\" of type boolean"},
        {"else branch of a conditional assignment", "begin\n  l <= '1' when b else 0;\nend;\n", 23,
         "\"l\" of type std_logic cannot take an integer"},
        {"subprogram local", "  procedure p is\n    variable w : std_logic := true;\n  begin\n  end procedure;\nbegin\nend;\n", 23,
         "\"w\" of type std_logic"},
        {"a time divided by a time as a delay", "  constant period : time := 10 ns;\nbegin\n  l <= not l after period/2 ns;\nend;\n",
         24, "a delay must be a time, and this one is an integer (a time divided by a time is an integer)."},
        {"an integer as the time of a wait",
         "begin\n  process\n  begin\n    wait for i * 2;\n  end process;\nend;\n", 25,
         "a delay must be a time, and this one is an integer."},
    };
    for (const ClashCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Diagnostic> out = check(c.text);
        // Exactly one finding, so a clash that sets off a second message fails as well. The
        // assertion also guards out[0] below; being fatal, it leaves the test, and the remaining
        // rows are not run.
        ASSERT_EQ(out.size(), 1u) << (out.empty() ? "" : out[0].message);
        EXPECT_EQ(out[0].line, c.line) << out[0].message;
        EXPECT_EQ(out[0].file, "/x/f.vhd");
        EXPECT_NE(out[0].message.find(c.message), std::string::npos) << out[0].message;
    }
}

TEST(HdlCheckerTypes, AcceptsWellTypedAssignments)
{
    // These are the near misses of the clash table. count_t is a subtype of integer, so c and i
    // assign both ways; '0' is a literal of bits_t as well as of std_logic; period / 2 stays a
    // time, while period / 1 ns is an integer that becomes a time again when multiplied by 1 ns.
    const char* cases[] = {
        "begin\n  s <= run;\n  i <= g;\n  c <= 3;\n  k <= 5;\n  b <= true;\nend;\n",
        "begin\n  l <= '1' when s = run else '0';\n  v <= \"1010\";\n  u <= \"0011\";\nend;\n",
        "begin\n  v <= (others => '0');\n  u <= u + 1;\n  i <= to_integer(u);\n  v <= x\"A\";\nend;\n",
        "begin\n  t <= '0';\n  i <= c;\n  c <= i;\n  l <= v(0);\n  v(1) <= '1';\nend;\n",
        "begin\n  process\n    variable w : state_t := idle;\n    variable n : integer := 0;\n  begin\n"
        "    w := run;\n    n := i + 1;\n    for j in 0 to 3 loop\n      n := j;\n    end loop;\n    wait;\n  end process;\nend;\n",
        "  constant period : time := 10 ns;\nbegin\n  l <= not l after period / 2;\n"
        "  process begin\n    wait for (period / 1 ns) * 1 ns + 2 * period;\n    wait for period * i;\n  end process;\nend;\n",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        const std::vector<Diagnostic> out = check(text);
        EXPECT_TRUE(out.empty()) << (out.empty() ? "" : out[0].message);
    }
}

} // namespace
