// The file names the model stores and reports, compared as text with
// the names it was given: on Windows the model writes a name its own way
// (Z:\tmp\x\a.vhd for /tmp/x/a.vhd), so these hold on POSIX only.
#include "ExampleWorkspace.h"

using namespace hdlmodel;
using NHdl::test::ScriptedHost;
using Workspace = NHdl::test::ExampleWorkspace;

namespace {

// Compiles the example designs and checks the names, lines and folders that the library, the
// mapping file and the stops of a run report. Source names are compared as whole strings, folder
// included, so the path given to the compiler must come back unchanged. What is stored is read
// through a newly opened Library or a new LibraryMap, which shows that it reached the disk and not
// just memory.
const std::string kExamples = CSIM_EXAMPLES;

TEST(HdlLibrary, StoresUnitsAndFindsThemInALaterOpen)
{
    Workspace ws;
    ws.compileExamples();
    Library lib;
    std::string error;
    ASSERT_TRUE(ws.map().openLibrary("work", lib, &error)) << error;
    struct Case { UnitKind kind; const char* name; int line; const char* file; };
    // The name util_pkg appears twice, as package and as package body, so a lookup needs the kind
    // as well as the name. The lines are those where each unit starts in its example file and must
    // follow changes to the examples.
    const Case cases[] = {
        {UnitKind::Package, "util_pkg", 6, "util_pkg.vhd"}, {UnitKind::PackageBody, "util_pkg", 11, "util_pkg.vhd"},
        {UnitKind::Entity, "counter", 7, "counter.vhd"},    {UnitKind::Architecture, "rtl", 17, "counter.vhd"},
        {UnitKind::Module, "blink", 3, "blink.v"},          {UnitKind::Entity, "top", 7, "top.vhd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StoredUnit* u = lib.find(c.kind, c.name);
        ASSERT_NE(u, nullptr);
        EXPECT_EQ(u->line, c.line);
        EXPECT_EQ(u->file, kExamples + "/" + c.file);
    }
    EXPECT_EQ(lib.latestArchitecture("top")->name, "sim");
}

TEST(HdlLibrary, MappingsRoundTripThroughTheIniFile)
{
    Workspace ws;
    LibraryMap map(ws.dir().path(), ws.dir().file("std-libraries.ini"));
    std::string error;
    ASSERT_TRUE(map.map("mylib", "libs/mylib", &error)) << error;
    ASSERT_TRUE(map.map("other", "/abs/other", &error));
    // A second map over the same folder and ini file: it can know mylib and other only if the
    // first one wrote them out.
    LibraryMap again(ws.dir().path(), ws.dir().file("std-libraries.ini"));
    const auto local = again.localMappings();
    // Exactly 2, so std and ieee from the standard file are not counted as local mappings.
    ASSERT_EQ(local.size(), 2u);
    EXPECT_EQ(local[0].name, "mylib");
    EXPECT_EQ(local[0].directory, "libs/mylib");
    // The relative folder is stored as it was given and joined to the map's own folder only when
    // it is resolved.
    EXPECT_EQ(again.resolve("mylib"), ws.dir().path() + "/libs/mylib");
    EXPECT_FALSE(again.map("ieee", "x", &error)); // standard libraries stay
    EXPECT_TRUE(again.unmap("mylib", &error));
    // The name went with the call before, so removing it a second time fails.
    EXPECT_FALSE(again.unmap("mylib", &error));
    EXPECT_EQ(LibraryMap(ws.dir().path(), ws.dir().file("std-libraries.ini")).localMappings().size(), 1u);
}

TEST(HdlSimulation, BreakpointStopsAndStepsGoThroughTheFunction)
{
    Workspace ws;
    ws.compileExamples();
    auto sim = ws.load("top");
    ASSERT_TRUE(sim);
    ScriptedHost host;
    host.sim = sim.get();
    sim->setHost(&host);
    std::string error;
    const int bp = sim->addBreakpoint("counter.vhd", 27, &error);
    ASSERT_GT(bp, 0) << error;
    // A refused breakpoint gives 0, which is why the accepted one above must be greater than 0.
    EXPECT_EQ(sim->addBreakpoint("counter.vhd", 22, &error), 0);
    EXPECT_NE(error.find("No statement at line 22"), std::string::npos);
    Resume into, over, out;
    into.kind = Resume::Kind::StepInto;
    over.kind = Resume::Kind::StepOver;
    out.kind = Resume::Kind::StepOut;
    // One answer for each of the first three stops. The fourth stop finds none left, and the run
    // ends as Aborted.
    host.answers = {into, over, out};
    EXPECT_EQ(sim->run(kForever), RunEnd::Aborted);
    struct Stop { StopReason reason; const char* file; int line; std::size_t depth; };
    const Stop expected[] = {
        {StopReason::Breakpoint, "counter.vhd", 27, 1},
        {StopReason::Step, "util_pkg.vhd", 15, 2},
        {StopReason::Step, "util_pkg.vhd", 16, 2},
        {StopReason::Step, "counter.vhd", 29, 1},
    };
    ASSERT_EQ(host.stops.size(), 4u);
    for (std::size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(host.stops[k].reason, expected[k].reason);
        EXPECT_EQ(host.stops[k].file, kExamples + "/" + expected[k].file);
        EXPECT_EQ(host.stops[k].line, expected[k].line);
        EXPECT_EQ(host.stacks[k].size(), expected[k].depth);
    }
    EXPECT_EQ(host.stops[0].breakpoint, bp);
    EXPECT_EQ(host.stacks[1][0].kind, "Function");
    EXPECT_EQ(host.stacks[1][0].name, "increment");
    EXPECT_EQ(host.stacks[1][1].line, 27);
    EXPECT_EQ(host.stops[0].process->instance->path, "/top/u1");
    EXPECT_EQ(sim->now(), 15 * kNs); // the first edge after the reset
}

} // namespace
