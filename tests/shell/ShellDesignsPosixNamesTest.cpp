// The sessions of back end B on the stand-in's own designs that hold the
// file names the simulator reports against POSIX names as text: units of
// several architectures, the hierarchy with its declarations, a call
// stack three deep.
#include "ShellDesignsFixture.h"

namespace NHdl {
namespace {

// Checks the unit list of a library and the source place of single units. The list is compared by
// position, so the table follows the order of compileAll and, within twoarch.vhd, has dual before
// dual_cfg; compiling in another order would upset it.
TEST_F(ShellDesigns, UnitsOfSeveralArchitecturesPackagesAndConfigurations)
{
    compileAll();
    const std::vector<SLibraryUnit> units = shell.getLibraryUnits("work");
    struct Expected {
        const char* name;
        int kind;
        // Architectures for an entity; a package has its body here under the package's own name,
        // and a configuration has nothing.
        std::vector<std::string> secondary;
    } expected[] = {
        {"calc_pkg", 2, {"calc_pkg"}}, {"leaf", 1, {"rtl"}},          {"mid", 1, {"fsm"}},
        {"tb", 1, {"sim"}},            {"dual", 1, {"one", "two"}}, {"dual_cfg", 3, {}},
        {"fin", 1, {"beh"}},
    };
    ASSERT_EQ(sizeof(expected) / sizeof(expected[0]), units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(expected[i].name, units[i].name);
        EXPECT_EQ(expected[i].kind, static_cast<int>(units[i].kind));
        EXPECT_EQ(expected[i].secondary, units[i].secondaryUnits);
    }

    // An empty secondary asks for the primary unit itself, a filled one for an architecture or a
    // body: dual alone leads to its entity line, dual with two to the line of architecture two.
    // calc_pkg with calc_pkg means the package body.
    struct InfoCase {
        const char* unit;
        const char* secondary;
        const char* file;
        const char* declaration;
    } infos[] = {
        {"dual", "", "twoarch.vhd", "entity dual is"},
        {"dual", "two", "twoarch.vhd", "architecture two of dual is"},
        {"calc_pkg", "", "calc_pkg.vhd", "package calc_pkg is"},
        {"calc_pkg", "calc_pkg", "calc_pkg.vhd", "package body calc_pkg is"},
        {"dual_cfg", "", "twoarch.vhd", "configuration dual_cfg of dual is"},
    };
    for (const InfoCase& c : infos) {
        SCOPED_TRACE(std::string(c.unit) + "(" + c.secondary + ")");
        const SLibraryUnitInfo info = shell.getLibraryUnitInfo(c.unit, c.secondary, "work");
        EXPECT_TRUE(info.valid);
        EXPECT_EQ(workspace.source(c.file), info.file);
        EXPECT_EQ(workspace.lineOf(c.file, c.declaration), info.line);
    }
    // The entity exists, so this shows that a wrong architecture alone makes the answer invalid.
    EXPECT_FALSE(shell.getLibraryUnitInfo("dual", "three", "work").valid);
}

// Nothing is run after the load, so the values below are initial ones, such as U in the eight bits
// of tb:data.
TEST_F(ShellDesigns, TheHierarchyItsObjectsAndTheirDeclarations)
{
    compileAll();
    load("tb");
    // Paths are full, with colons between levels, and the empty scope gives the top. An empty list
    // has two causes: tb:u_mid:u_leaf:p_leaf has no child scopes, and tb:nothing doesn't exist.
    struct ScopeCase {
        const char* scope;
        std::vector<std::string> children;
    } scopes[] = {
        {"", {"tb"}},
        {"tb", {"tb:u_mid", "tb:p_clk", "tb:p_rst", "tb:p_check"}},
        {"tb:u_mid", {"tb:u_mid:u_leaf", "tb:u_mid:p_fsm"}},
        {"tb:u_mid:u_leaf", {"tb:u_mid:u_leaf:p_leaf"}},
        {"tb:u_mid:u_leaf:p_leaf", {}},
        {"tb:nothing", {}},
    };
    for (const ScopeCase& c : scopes)
        EXPECT_EQ(c.children, shell.getChildScopes(c.scope)) << c.scope;

    const std::vector<SObject> leaf = shell.getScopeObjects("tb:u_mid:u_leaf");
    std::vector<std::pair<std::string, int> > seen;
    for (const SObject& o : leaf)
        seen.push_back(std::make_pair(o.name, static_cast<int>(o.kind)));
    EXPECT_EQ((std::vector<std::pair<std::string, int> >{{"tb:u_mid:u_leaf:width", okGeneric},
                                                         {"tb:u_mid:u_leaf:clk", okPort},
                                                         {"tb:u_mid:u_leaf:rst", okPort},
                                                         {"tb:u_mid:u_leaf:q", okPort},
                                                         {"tb:u_mid:u_leaf:total", okPort},
                                                         {"tb:u_mid:u_leaf:count", okSignal}}),
              seen);

    // type is the full type, while detail, from the declaration, lacks the constraint: for
    // tb:data, std_logic_vector(7 downto 0) against std_logic_vector. mode is pmDefault for
    // anything but a port. declaration is a piece of source text and keeps the source's spelling:
    // the generic is w in the path but W in mid.vhd.
    struct ObjectCase {
        const char* path;
        const char* value;
        const char* kind;
        const char* type;
        const char* file;
        const char* declaration;
        const char* detail;
        int objectKind;
        int mode;
    } objects[] = {
        {"tb:clk", "'0'", "signal", "std_logic", "tb.vhd", "signal clk", "std_logic", okSignal, pmDefault},
        {"tb:busy", "false", "signal", "boolean", "tb.vhd", "signal busy", "boolean", okSignal, pmDefault},
        {"tb:cycles", "0", "signal", "integer", "tb.vhd", "signal cycles", "integer", okSignal, pmDefault},
        {"tb:data", "\"UUUUUUUU\"", "signal", "std_logic_vector(7 downto 0)", "tb.vhd", "signal data",
         "std_logic_vector", okSignal, pmDefault},
        {"tb:u_mid:state", "idle", "signal", "state_t", "mid.vhd", "signal state", "state_t", okSignal, pmDefault},
        {"tb:u_mid:w", "8", "generic", "integer", "mid.vhd", "generic (W", "integer", okGeneric, pmDefault},
        {"tb:u_mid:busy", "false", "port", "boolean", "mid.vhd", "busy : out", "boolean", okPort, pmOut},
        {"tb:u_mid:u_leaf:rst", "'1'", "port", "std_logic", "leaf.vhd", "rst : in", "std_logic", okPort, pmIn},
        {"tb:u_mid:u_leaf:p_leaf:acc", "0", "variable", "integer", "leaf.vhd", "variable acc", "integer",
         okVariable, pmDefault},
    };
    for (const ObjectCase& c : objects) {
        SCOPED_TRACE(c.path);
        const SObjectValue value = shell.getObjectValue(c.path);
        EXPECT_TRUE(value.valid);
        EXPECT_EQ(c.value, value.text);
        const SObjectType type = shell.getObjectType(c.path);
        EXPECT_TRUE(type.valid);
        EXPECT_EQ(c.kind, type.kind);
        EXPECT_EQ(c.type, type.type);
        const SLibraryUnitInfo declaration = shell.getObjectDeclaration(c.path);
        EXPECT_TRUE(declaration.valid);
        EXPECT_EQ(workspace.source(c.file), declaration.file);
        // The expected line is looked up from a piece of its text, so the table holds no line
        // numbers that an edit of the design would shift.
        EXPECT_EQ(workspace.lineOf(c.file, c.declaration), declaration.line);
        EXPECT_EQ(c.detail, declaration.detail);
        EXPECT_EQ(c.objectKind, static_cast<int>(declaration.kind));
        EXPECT_EQ(c.mode, static_cast<int>(declaration.mode));
    }
    EXPECT_FALSE(shell.getObjectValue("tb:nothing").valid);
    EXPECT_FALSE(shell.getObjectDeclaration("tb:nothing").valid);
}

// Process p_leaf calls bump(acc, 1), which calls twice(step), whose body has the breakpoint. The
// order of the checks matters: the stack and the locals are read while the run stands in twice,
// and the two step-outs then leave one level each.
TEST_F(ShellDesigns, ACallStackThreeDeepThroughAProcedureAndAFunction)
{
    compileAll();
    load("tb");
    const SFileLine inFunction = place("calc_pkg.vhd", "r := x + x;");
    ASSERT_TRUE(shell.setBreakpoint(inFunction).valid);
    ASSERT_TRUE(shell.run());
    const SSourceLocation stop = shell.getStopLocation();
    EXPECT_TRUE(stop.valid);
    EXPECT_EQ(inFunction.file, stop.file);
    EXPECT_EQ(inFunction.line, stop.line);

    // Innermost frame first. The outer frames carry the line of the call they are waiting in, such
    // as t := twice(step) for bump, not the line where the procedure starts.
    const std::vector<SBoolStrIntStr> stack = shell.getCallStack();
    struct Frame {
        const char* file;
        const char* text;
        const char* scope;
    } frames[] = {
        {"calc_pkg.vhd", "r := x + x;", "tb:u_mid:u_leaf:p_leaf:twice"},
        {"calc_pkg.vhd", "t := twice(step);", "tb:u_mid:u_leaf:p_leaf:bump"},
        {"leaf.vhd", "bump(acc, 1);", "tb:u_mid:u_leaf:p_leaf"},
    };
    ASSERT_EQ(3u, stack.size());
    for (std::size_t i = 0; i < stack.size(); ++i) {
        SCOPED_TRACE(frames[i].scope);
        EXPECT_EQ(workspace.source(frames[i].file), stack[i].file);
        EXPECT_EQ(workspace.lineOf(frames[i].file, frames[i].text), stack[i].line);
        EXPECT_EQ(frames[i].scope, stack[i].scope);
    }

    // The function's parameter is one of its locals and can be watched
    // by its short name.
    std::vector<std::string> locals;
    for (const SObject& o : shell.getCurrentScopeObjects())
        locals.push_back(o.name);
    EXPECT_EQ((std::vector<std::string>{"tb:u_mid:u_leaf:p_leaf:twice:x", "tb:u_mid:u_leaf:p_leaf:twice:r"}),
              locals);
    // The name is given in upper case and found in lower case. The text field of the result is the
    // full path here, not a value, and goes into getObjectValue next.
    const SObjectValue x = shell.resolveObjectName("X");
    EXPECT_TRUE(x.valid);
    EXPECT_EQ("tb:u_mid:u_leaf:p_leaf:twice:x", x.text);
    // The 1 of bump(acc, 1) has come through step into x.
    EXPECT_EQ("1", shell.getObjectValue(x.text).text);
    // A name of the enclosing instance is found from the function too.
    EXPECT_EQ("tb:u_mid:u_leaf:count", shell.resolveObjectName("count").text);

    // Out of the function into the procedure, then over the rest of it.
    ASSERT_TRUE(shell.stepOut());
    // Stepping out of twice stops at the statement after t := twice(step), so t is assigned but
    // not yet added to acc.
    EXPECT_EQ(workspace.lineOf("calc_pkg.vhd", "acc := acc + t;"), shell.getCurrentLocation().line);
    EXPECT_EQ(2u, shell.getCallStack().size());
    ASSERT_TRUE(shell.stepOut());
    const SSourceLocation back = shell.getCurrentLocation();
    EXPECT_EQ(workspace.source("leaf.vhd"), back.file);
    EXPECT_EQ(workspace.lineOf("leaf.vhd", "count <= not count;"), back.line);
    // twice(1) gave 1 + 1 = 2, and bump added that to the initial 0 of acc.
    EXPECT_EQ("2", shell.getObjectValue("tb:u_mid:u_leaf:p_leaf:acc").text);
    // The stop location stays where the run stopped.
    EXPECT_EQ(inFunction.line, shell.getStopLocation().line);
}

} // namespace
} // namespace NHdl
