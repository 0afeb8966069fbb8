// Back end A against the stand-in simulator with the example designs:
// libraries, compilation, a load, a breakpoint, steps, the call stack,
// objects, waveforms, the end. (The break of an endless run: CorvaneSimBreakTest.cpp.)
#include "CorvaneSimFixture.h"
#include "output/OutputConventions.h"

namespace NHdl {
namespace {

// Compiles the example designs, then one file with an error, and finally asks the library about
// what the good files left there. A single session serves all steps, so the order matters: the
// queries at the end rely on the units compiled first.
TEST_F(CorvaneSimTest, LibrariesUnitsAndCompilerMessages)
{
    compileExamples();

    // Dropping the output of the good compilations leaves only what broken.vhd produces for the
    // loop below.
    accessor_.output->lines.clear();
    const std::string broken = examplePath("broken.vhd");
    // The result 3 is the same figure that each marked line must carry in its severity tag.
    EXPECT_EQ(3, process_->compileFile(vhdlFile("broken.vhd")));
    int marked = 0;
    for (const test::SOutputLine& line : accessor_.output->lines) {
        const std::string::size_type at = line.text.find("<!#!><filepath>");
        if (at == std::string::npos)
            continue;
        ++marked;
        EXPECT_EQ(paneCompiler, line.pane);
        EXPECT_EQ(0u, line.text.find("# ** Error: ")) << line.text;
        // The compared piece is 36 characters of tags plus the length of the path, so the path
        // must match exactly up to the fileline tag. The line number behind it is left unchecked.
        EXPECT_EQ("<!#!><filepath>" + broken + "</filepath><fileline>",
                  line.text.substr(at, std::string("<!#!><filepath></filepath><fileline>").size() + broken.size()));
        EXPECT_TRUE(endsWith(line.text, "</fileline><severity>3</severity>")) << line.text;
    }
    // Without this count the loop would pass when no line was marked at all.
    EXPECT_GT(marked, 0) << accessor_.output->all();

    const boost::shared_ptr<std::vector<SMapping> > mappings = process_->getLibraryMappings();
    bool work = false;
    for (const SMapping& m : *mappings)
        work = work || (m.name == "work" && m.isWork);
    EXPECT_TRUE(work);

    const std::vector<SLibraryUnit> units = process_->getLibraryUnits("work");
    // Looking units up by name makes the order of the listing irrelevant. The [] operator would
    // insert a blank unit for a missing name, which is why a fatal count check comes before the
    // first lookup of each name.
    std::map<std::string, SLibraryUnit> byName;
    for (const SLibraryUnit& u : units)
        byName[u.name] = u;
    ASSERT_TRUE(byName.count("counter"));
    EXPECT_EQ(ukEntity, byName["counter"].kind);
    EXPECT_EQ(std::vector<std::string>({"rtl"}), byName["counter"].secondaryUnits);
    ASSERT_TRUE(byName.count("top"));
    EXPECT_EQ(std::vector<std::string>({"sim"}), byName["top"].secondaryUnits);
    ASSERT_TRUE(byName.count("util_pkg"));
    EXPECT_EQ(ukPackage, byName["util_pkg"].kind);
    ASSERT_TRUE(byName.count("blink"));
    EXPECT_EQ(ukModule, byName["blink"].kind);

    const SLibraryUnitInfo info = process_->getLibraryUnitInfo("counter", "rtl", "work");
    EXPECT_TRUE(info.valid);
    EXPECT_TRUE(endsWith(info.file, "counter.vhd")) << info.file;
    EXPECT_EQ(17, info.line);
    EXPECT_EQ(okArchitecture, info.kind);
    // Packages yield no place, the same rule that DeclarationPlace in CorvaneUnitScansTest.cpp
    // checks on the parser.
    EXPECT_FALSE(process_->getLibraryUnitInfo("util_pkg", "", "work").valid);

    EXPECT_TRUE(process_->exit());
    EXPECT_FALSE(process_->isRunning());
}

TEST_F(CorvaneSimTest, BreakpointStepsStackAndObjects)
{
    load();
    EXPECT_TRUE(process_->isSimulationLoaded());
    EXPECT_EQ("top", process_->getTopInstanceName());
    EXPECT_TRUE(process_->getCurrentTime().valid);

    SFileLine place;
    place.file = examplePath("counter.vhd");
    place.line = 27;
    const SBreakpointInfo bp = process_->setBreakpoint(place);
    // Fatal on failure, because the run below counts on this breakpoint to stop it.
    ASSERT_TRUE(bp.valid) << accessor_.log->replies.back();
    EXPECT_EQ(27, bp.line);

    ASSERT_TRUE(process_->run());
    const SSourceLocation stop = process_->getStopLocation();
    ASSERT_TRUE(stop.valid);
    EXPECT_TRUE(endsWith(stop.file, "counter.vhd")) << stop.file;
    EXPECT_EQ(27, stop.line);
    // Reset ends at 12 ns; the first rising edge after it is at 15 ns.
    const SCurrentTime time = process_->getCurrentTime();
    EXPECT_TRUE(time.valid);
    EXPECT_EQ("15", time.time);
    EXPECT_EQ("ns", time.unit);

    ASSERT_TRUE(process_->stepInto());
    const SSourceLocation here = process_->getCurrentLocation();
    ASSERT_TRUE(here.valid);
    EXPECT_TRUE(endsWith(here.file, "util_pkg.vhd")) << here.file;

    const std::vector<SBoolStrIntStr> frames = process_->getCallStack();
    ASSERT_GE(frames.size(), 2u) << accessor_.log->replies.back();
    EXPECT_TRUE(endsWith(frames[0].file, "util_pkg.vhd")) << frames[0].file;
    EXPECT_EQ(here.line, frames[0].line);
    EXPECT_TRUE(endsWith(frames[1].file, "counter.vhd")) << frames[1].file;
    EXPECT_EQ(27, frames[1].line);

    EXPECT_FALSE(process_->getCurrentScopeObjects().empty()) << accessor_.log->replies.back();

    const std::vector<SObject> objects = process_->getScopeObjects(path(""));
    bool clk = false;
    for (const SObject& o : objects)
        clk = clk || (o.name == path("clk") && o.kind == okSignal);
    EXPECT_TRUE(clk) << accessor_.log->replies.back();

    const std::vector<std::string> children = process_->getChildScopes(path(""));
    for (const char* instance : {"u1", "u2", "u3"})
        EXPECT_NE(children.end(), std::find(children.begin(), children.end(), path(instance))) << instance;
    EXPECT_TRUE(process_->instanceExists(path("u1")));
    EXPECT_FALSE(process_->instanceExists(path("nope")));
    process_->setMessagePumpSuspended(false);

    const SObjectValue rst = process_->getObjectValue(path("rst"));
    EXPECT_TRUE(rst.valid);
    // Reset is over at 15 ns, so the value holds a 0. Searching for the digit leaves room for
    // quotes or other text around it.
    EXPECT_NE(std::string::npos, rst.text.find('0')) << rst.text;
    EXPECT_FALSE(process_->getObjectValue(path("nothing")).valid);
    const SObjectType type = process_->getObjectType(path("count1"));
    EXPECT_TRUE(type.valid);
    EXPECT_FALSE(type.type.empty());

    EXPECT_TRUE(process_->deleteBreakpoint(bp.number));
    EXPECT_TRUE(process_->stepOut());
    EXPECT_TRUE(process_->getCurrentLocation().valid);
    EXPECT_TRUE(endsWith(process_->getCurrentLocation().file, "counter.vhd"));

    EXPECT_TRUE(process_->stopSimulation());
    EXPECT_FALSE(process_->isSimulationLoaded());
    EXPECT_TRUE(process_->exit());
}

TEST_F(CorvaneSimTest, TracedSignalsReachValidVcdFiles)
{
    load();
    const std::string base = folder_.path() + "/wave.vcd";
    // The result is the set of all files recorded so far, not just the one opened by this request.
    const std::set<std::string> first = process_->traceSignals({"top/clk", "top/count1"}, base);
    EXPECT_EQ(std::set<std::string>({base}), first);
    EXPECT_TRUE(process_->isTracing());

    ASSERT_TRUE(process_->runFor("100 ns"));
    EXPECT_EQ("100", process_->getCurrentTime().time);

    // The simulator is still running while the file is read, so the recorded changes must have
    // been flushed by now.
    const support::SVcdCheck wave = support::checkVcd(readFile(base));
    EXPECT_TRUE(wave.valid()) << wave.fault << "\n" << readFile(base);
    EXPECT_EQ(2u, wave.dump.variables.size());
    // The clock toggles every 5 ns.
    EXPECT_GE(wave.timestamps, 10);
    // A toggle every 5 ns gives about 20 clock edges in 100 ns; asking for 10 leaves a margin.
    EXPECT_GE(wave.changes, 10);

    // A second request opens the numbered file.
    const std::set<std::string> second = process_->traceSignals({"top/clk", "top/led"}, base);
    const std::string numbered = folder_.path() + "/wave_1.vcd";
    EXPECT_EQ(std::set<std::string>({base, numbered}), second);
    ASSERT_TRUE(process_->runFor("100 ns"));
    const support::SVcdCheck led = support::checkVcd(readFile(numbered));
    EXPECT_TRUE(led.valid()) << led.fault << "\n" << readFile(numbered);
    // top/clk is already recorded in the first file, so only top/led goes into the numbered one.
    EXPECT_EQ(1u, led.dump.variables.size());
    EXPECT_GE(led.changes, 1);

    EXPECT_TRUE(process_->stopSimulation());
    EXPECT_FALSE(process_->isTracing());
    EXPECT_TRUE(process_->exit());
}

} // namespace
} // namespace NHdl
