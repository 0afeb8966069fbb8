// The sessions of back end B on the example design that hold the file
// names the simulator reports against POSIX names as text (on Windows the
// stand-in names them its own way, Z:\\tmp\\x\\a.vhd for /tmp/x/a.vhd):
// versions, libraries and units, a run to a breakpoint, a step into a
// function of the package.
#include "ShellEndToEndFixture.h"

namespace NHdl {
namespace {

TEST_F(ShellEndToEnd, VersionsOfTheStandInMatch)
{
    EXPECT_TRUE(shell.checkVersion());
    // checkVersion returns true on a mismatch as well and reports it only as error text, so the
    // empty output is what shows that the versions agree.
    EXPECT_TRUE(accessor.output->writes.empty());
    EXPECT_EQ(workspace.directory(), shell.getWorkingDirectory());
}

TEST_F(ShellEndToEnd, LibrariesMappingsAndUnits)
{
    // Created before compileDesign creates "work", which puts "other" first in the mappings
    // checked below.
    ASSERT_TRUE(shell.createLibrary("other"));
    compileDesign();
    // The folder does not exist. Mapping it still succeeds, and "gone" is listed like the others.
    ASSERT_TRUE(shell.mapLibrary("gone", "nowhere/gone"));
    // compileDesign made "work" current, and mapping another library must not change that.
    EXPECT_EQ("work", shell.getCurrentLibrary());

    const boost::shared_ptr<std::vector<SMapping> > mappings = shell.getLibraryMappings();
    ASSERT_TRUE(mappings);
    std::vector<std::string> names;
    for (const SMapping& m : *mappings) {
        names.push_back(m.name);
        // Comparing two booleans checks both directions: "work" must carry the flag and no other
        // mapping may. The next line does the same for "std" and "ieee".
        EXPECT_EQ(m.name == "work", m.isWork) << m.name;
        EXPECT_EQ(m.name == "std" || m.name == "ieee", m.isStandard) << m.name;
    }
    // The warning about "gone" stands between the mappings and the alias.
    EXPECT_EQ((std::vector<std::string>{"other", "work", "gone", "std", "ieee"}), names);

    const std::vector<SLibraryUnit> units = shell.getLibraryUnits("work");
    std::vector<std::pair<std::string, EUnitKind> > listed;
    for (const SLibraryUnit& u : units)
        listed.push_back({u.name, u.kind});
    // The units come in the order in which compileDesign compiled their files. The unit from
    // blink.v is listed as an entity like the VHDL ones.
    EXPECT_EQ((std::vector<std::pair<std::string, EUnitKind> >{
                  {"util_pkg", ukPackage}, {"counter", ukEntity}, {"blink", ukEntity}, {"top", ukEntity}}),
              listed);
    // Ends the test before units[0] and units[1] are read from a list that is too short.
    ASSERT_EQ(4u, units.size());
    // A package body appears as a secondary unit under the name of its package, as an architecture
    // does under its own name for an entity.
    EXPECT_EQ(std::vector<std::string>{"util_pkg"}, units[0].secondaryUnits);
    EXPECT_EQ(std::vector<std::string>{"rtl"}, units[1].secondaryUnits);

    const SLibraryUnitInfo info = shell.getLibraryUnitInfo("counter", "rtl", "work");
    EXPECT_TRUE(info.valid);
    EXPECT_EQ(workspace.source("counter.vhd"), info.file);
    // With a secondary unit named, the line is that of the architecture and not that of the
    // entity.
    EXPECT_EQ(workspace.lineOf("counter.vhd", "architecture rtl of counter"), info.line);
    // An empty secondary unit asks for the primary one, so the line is that of the package
    // declaration and not of its body.
    const SLibraryUnitInfo package = shell.getLibraryUnitInfo("util_pkg", "", "work");
    EXPECT_TRUE(package.valid);
    EXPECT_EQ(workspace.lineOf("util_pkg.vhd", "package util_pkg is"), package.line);
    EXPECT_FALSE(shell.getLibraryUnitInfo("nothing", "", "work").valid);

    // Removing the mapping keeps the folder; deleting removes the library.
    EXPECT_TRUE(shell.removeLibrary("other"));
    EXPECT_TRUE(workspace.exists("other"));
    // removeLibrary left the folder in place, so this also shows that a library can be created
    // over an existing folder. deleteLibrary then takes both the mapping and the folder away.
    EXPECT_TRUE(shell.createLibrary("other"));
    EXPECT_TRUE(shell.deleteLibrary("other"));
    EXPECT_FALSE(workspace.exists("other"));
    // The vector is used again; without this the second list would be appended to the first.
    names.clear();
    const boost::shared_ptr<std::vector<SMapping> > after = shell.getLibraryMappings();
    for (const SMapping& m : *after)
        names.push_back(m.name);
    EXPECT_EQ((std::vector<std::string>{"work", "gone", "std", "ieee"}), names);
}

TEST_F(ShellEndToEnd, RunToABreakpointThenStepAndInspect)
{
    load();
    const SSourceLocation stop = runToIncrementCall();
    // runToIncrementCall returns a value and so can only use EXPECT, which does not end the test.
    // The caller has to assert that the stop is valid before going on.
    ASSERT_TRUE(stop.valid);
    EXPECT_EQ(workspace.source("counter.vhd"), stop.file);
    EXPECT_EQ(incrementCallLine(), stop.line);
    // The first rising edge after the reset.
    EXPECT_EQ("15", shell.getCurrentTime().time);
    EXPECT_EQ("ns", shell.getCurrentTime().unit);

    // Right after a run the current location and the stop location agree; they part at the step
    // further down.
    const SSourceLocation here = shell.getCurrentLocation();
    EXPECT_TRUE(here.valid);
    EXPECT_EQ(incrementCallLine(), here.line);
    const std::vector<SBoolStrIntStr> stack = shell.getCallStack();
    // The run stopped before the call was made, so the process is the only frame and increment has
    // none yet.
    ASSERT_EQ(1u, stack.size());
    EXPECT_EQ("top:u1:p_count", stack[0].scope);

    // Only the objects of the instance itself are listed: next_value belongs to the process
    // p_count below it and is absent.
    const std::vector<SObject> objects = shell.getScopeObjects("top:u1");
    std::vector<std::pair<std::string, EObjectKind> > seen;
    for (const SObject& o : objects)
        seen.push_back({o.name, o.kind});
    EXPECT_EQ((std::vector<std::pair<std::string, EObjectKind> >{{"top:u1:width", okGeneric},
                                                                  {"top:u1:clk", okPort},
                                                                  {"top:u1:rst", okPort},
                                                                  {"top:u1:en", okPort},
                                                                  {"top:u1:count", okPort},
                                                                  {"top:u1:value", okSignal}}),
              seen);

    // The empty name asks for the root of the hierarchy. Instances and processes both count as
    // child scopes, and p_check has none of its own.
    EXPECT_EQ(std::vector<std::string>{"top"}, shell.getChildScopes(""));
    EXPECT_EQ((std::vector<std::string>{"top:u1", "top:u2", "top:u3", "top:p_check"}), shell.getChildScopes("top"));
    EXPECT_TRUE(shell.getChildScopes("top:p_check").empty());

    const SObjectValue clk = shell.getObjectValue("top:clk");
    EXPECT_TRUE(clk.valid);
    // The text keeps the quotes of the VHDL literal: single ones for a bit, double ones for a
    // vector.
    EXPECT_EQ("'1'", clk.text);
    EXPECT_EQ("\"0000\"", shell.getObjectValue("top:count1").text);
    EXPECT_FALSE(shell.getObjectValue("top:nothing").valid);

    const SObjectType type = shell.getObjectType("top:count1");
    EXPECT_TRUE(type.valid);
    // Here the kind is the word the shell wrote, while getObjectDeclaration below gives an
    // EObjectKind.
    EXPECT_EQ("signal", type.kind);
    EXPECT_EQ("unsigned(3 downto 0)", type.type);

    const SLibraryUnitInfo declaration = shell.getObjectDeclaration("top:u1:count");
    EXPECT_TRUE(declaration.valid);
    EXPECT_EQ(workspace.source("counter.vhd"), declaration.file);
    EXPECT_EQ(workspace.lineOf("counter.vhd", "count : out"), declaration.line);
    // The declaration names the type without its range, whereas getObjectType gave the range of
    // top:count1 as well.
    EXPECT_EQ("unsigned", declaration.detail);
    EXPECT_EQ(okPort, declaration.kind);
    EXPECT_EQ(pmOut, declaration.mode);

    // From the current scope top:u1:p_count upwards.
    const SObjectValue resolved = shell.resolveObjectName("value");
    EXPECT_TRUE(resolved.valid);
    EXPECT_EQ("top:u1:value", resolved.text);
    // Neither p_count nor u1 has this name, so the search climbs to top. The result carries the
    // spelling of the design, not that of the request.
    EXPECT_EQ("top:count1", shell.resolveObjectName("COUNT1").text);
    EXPECT_FALSE(shell.resolveObjectName("nosuchname").valid);

    // The step runs increment to its end, so the next statement of the process is current and
    // next_value already holds the result, "0001".
    EXPECT_TRUE(shell.stepOver());
    EXPECT_EQ(workspace.lineOf("counter.vhd", "value <= next_value;"), shell.getCurrentLocation().line);
    // A step keeps the stop location of the run.
    EXPECT_EQ(incrementCallLine(), shell.getStopLocation().line);
    EXPECT_EQ("\"0001\"", shell.getObjectValue("top:u1:p_count:next_value").text);
}

TEST_F(ShellEndToEnd, SteppingIntoAFunctionOfThePackageShowsItsFrame)
{
    load();
    ASSERT_TRUE(runToIncrementCall().valid);
    ASSERT_TRUE(shell.stepInto());
    const SSourceLocation inside = shell.getCurrentLocation();
    EXPECT_EQ(workspace.source("util_pkg.vhd"), inside.file);
    EXPECT_EQ(workspace.lineOf("util_pkg.vhd", "r := v + 1;"), inside.line);
    const std::vector<SBoolStrIntStr> stack = shell.getCallStack();
    // Frames run from the innermost outwards: stack[0] is the function, stack[1] the process that
    // called it, still at the line of the call.
    ASSERT_EQ(2u, stack.size());
    EXPECT_EQ("top:u1:p_count:increment", stack[0].scope);
    EXPECT_EQ(workspace.source("util_pkg.vhd"), stack[0].file);
    EXPECT_EQ("top:u1:p_count", stack[1].scope);
    EXPECT_EQ(incrementCallLine(), stack[1].line);

    // The function's parameter and its own variable are the current
    // scope's objects.
    const std::vector<SObject> local = shell.getCurrentScopeObjects();
    ASSERT_EQ(2u, local.size());
    EXPECT_EQ("top:u1:p_count:increment:v", local[0].name);
    EXPECT_EQ("top:u1:p_count:increment:r", local[1].name);
    // The parameter v is reported as a variable, just like the local r, so the kind does not tell
    // them apart.
    EXPECT_EQ(okVariable, local[0].kind);
    EXPECT_EQ(okVariable, local[1].kind);

    // Stepping out finishes increment, which removes its frame and leaves the process alone on the
    // stack.
    ASSERT_TRUE(shell.stepOut());
    const std::vector<SBoolStrIntStr> after = shell.getCallStack();
    ASSERT_EQ(1u, after.size());
    EXPECT_EQ(workspace.source("counter.vhd"), after[0].file);
}

} // namespace
} // namespace NHdl
