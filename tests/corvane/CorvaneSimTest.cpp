// Back end A against the stand-in simulator with the example designs:
// libraries, compilation, a load, a breakpoint, steps, the call stack,
// objects, waveforms, an interrupted run, the end.

#include "FakeAccessor.h"
#include "FakeHdlFile.h"

#include "backends/corvane/CorvaneProcess.h"
#include "host/MessageLoop.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

namespace NHdl {
namespace {

using fakes::CFakeHdlFile;

// The example designs, copied once to a folder of their own, so that the
// simulator's files land there and not in the checkout.
class CExampleCopy {
public:
    CExampleCopy()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "corvexamples.XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (!::mkdtemp(buffer.data()))
            return;
        folder = buffer.data();
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(EXAMPLE_HDL, ignored))
            std::filesystem::copy_file(entry.path(), std::filesystem::path(folder) / entry.path().filename(), ignored);
    }
    ~CExampleCopy()
    {
        std::error_code ignored;
        if (!folder.empty())
            std::filesystem::remove_all(folder, ignored);
    }
    std::string folder;
};

std::string examplePath(const std::string& name)
{
    static const CExampleCopy copy;
    return copy.folder + "/" + name;
}

boost::shared_ptr<CFakeHdlFile> vhdlFile(const std::string& name)
{
    boost::shared_ptr<CFakeHdlFile> file = boost::make_shared<CFakeHdlFile>(examplePath(name), "work");
    file->with("HDL File Language", "VHDL").with("HDL File Dialect", "VHDL93");
    return file;
}

boost::shared_ptr<CFakeHdlFile> verilogFile(const std::string& name)
{
    boost::shared_ptr<CFakeHdlFile> file = boost::make_shared<CFakeHdlFile>(examplePath(name), "work");
    file->with("HDL File Language", "Verilog");
    return file;
}

bool endsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A VCD file: a header closed by $enddefinitions, then time stamps and
// value changes. Counts the time stamps and the changes after the header.
struct SVcdSummary {
    bool header = false;
    int variables = 0;
    int timestamps = 0;
    int changes = 0;
};

SVcdSummary summarise(const std::string& text)
{
    SVcdSummary s;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.compare(0, 4, "$var") == 0)
            ++s.variables;
        if (line.find("$enddefinitions") != std::string::npos) {
            s.header = true;
            continue;
        }
        if (!s.header || line.empty() || line[0] == '$')
            continue;
        if (line[0] == '#')
            ++s.timestamps;
        else if (std::string("01xzXZ").find(line[0]) != std::string::npos || line[0] == 'b' || line[0] == 'r')
            ++s.changes;
    }
    return s;
}

class CorvaneSimTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "corvsim.XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        ASSERT_NE(nullptr, ::mkdtemp(buffer.data()));
        folder_ = buffer.data();
        SSimulatorSettings settings;
        settings.executablePath = CORVANE_SIM;
        settings.workingDirectory = folder_;
        process_.reset(new CCorvaneProcess(&accessor_, settings));
    }

    void TearDown() override
    {
        process_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // The library "work" with the good example files compiled into it.
    void compileExamples()
    {
        ASSERT_TRUE(process_->createLibrary("work"));
        ASSERT_EQ(1, process_->compileFile(vhdlFile("util_pkg.vhd"))) << accessor_.output->all();
        ASSERT_EQ(1, process_->compileFile(vhdlFile("counter.vhd"))) << accessor_.output->all();
        ASSERT_EQ(1, process_->compileFile(verilogFile("blink.v"))) << accessor_.output->all();
        ASSERT_EQ(1, process_->compileFile(vhdlFile("top.vhd"))) << accessor_.output->all();
    }

    void load()
    {
        compileExamples();
        SDesignTop design;
        design.library = "work";
        design.topLevel = "top";
        ASSERT_TRUE(process_->startSimulation(design)) << accessor_.output->all();
    }

    // A hierarchical name below the root.
    std::string path(const std::string& below) const
    {
        const std::string separator = process_->getPathSeparator();
        std::string out = separator + "top";
        if (!below.empty())
            out += separator + below;
        return out;
    }

    fakes::CFakeAccessor accessor_;
    std::string folder_;
    std::unique_ptr<CCorvaneProcess> process_;
};

TEST_F(CorvaneSimTest, LibrariesUnitsAndCompilerMessages)
{
    compileExamples();

    accessor_.output->lines.clear();
    const std::string broken = examplePath("broken.vhd");
    EXPECT_EQ(3, process_->compileFile(vhdlFile("broken.vhd")));
    int marked = 0;
    for (const fakes::SOutputLine& line : accessor_.output->lines) {
        const std::string::size_type at = line.text.find("<!#!><filepath>");
        if (at == std::string::npos)
            continue;
        ++marked;
        EXPECT_EQ(0, line.pane);
        EXPECT_EQ(0u, line.text.find("# ** Error: ")) << line.text;
        EXPECT_EQ("<!#!><filepath>" + broken + "</filepath><fileline>",
                  line.text.substr(at, std::string("<!#!><filepath></filepath><fileline>").size() + broken.size()));
        EXPECT_TRUE(endsWith(line.text, "</fileline><severity>3</severity>")) << line.text;
    }
    EXPECT_GT(marked, 0) << accessor_.output->all();

    const boost::shared_ptr<std::vector<SMapping> > mappings = process_->getLibraryMappings();
    bool work = false;
    for (const SMapping& m : *mappings)
        work = work || (m.name == "work" && m.isWork);
    EXPECT_TRUE(work);

    const std::vector<SLibraryUnit> units = process_->getLibraryUnits("work");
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
    const std::string base = folder_ + "/wave.vcd";
    const std::set<std::string> first = process_->traceSignals({"top/clk", "top/count1"}, base);
    EXPECT_EQ(std::set<std::string>({base}), first);
    EXPECT_TRUE(process_->isTracing());

    ASSERT_TRUE(process_->runFor("100 ns"));
    EXPECT_EQ("100", process_->getCurrentTime().time);

    const SVcdSummary wave = summarise(readFile(base));
    EXPECT_TRUE(wave.header) << readFile(base);
    EXPECT_EQ(2, wave.variables);
    // The clock toggles every 5 ns.
    EXPECT_GE(wave.timestamps, 10);
    EXPECT_GE(wave.changes, 10);

    // A second request opens the numbered file.
    const std::set<std::string> second = process_->traceSignals({"top/clk", "top/led"}, base);
    const std::string numbered = folder_ + "/wave_1.vcd";
    EXPECT_EQ(std::set<std::string>({base, numbered}), second);
    ASSERT_TRUE(process_->runFor("100 ns"));
    const SVcdSummary led = summarise(readFile(numbered));
    EXPECT_TRUE(led.header) << readFile(numbered);
    EXPECT_EQ(1, led.variables);
    EXPECT_GE(led.changes, 1);

    EXPECT_TRUE(process_->stopSimulation());
    EXPECT_FALSE(process_->isTracing());
    EXPECT_TRUE(process_->exit());
}

// A break pressed before the program has taken the run in hand is ignored
// by it, as a console program ignores Ctrl+C while it reads a command. The
// host's break therefore comes again on every turn of the message loop
// until the run's reply is in.
struct SRepeatedBreak {
    CCorvaneProcess* process;
    const fakes::CRecordingLog* log;
    std::size_t repliesBefore;
    int* breaks;
    bool* busyInside;

    void operator()() const
    {
        if (log->replies.size() > repliesBefore)
            return;
        *busyInside = process->isBusy(false);
        if (process->breakRun())
            ++*breaks;
        kvr::MessageLoop::post(*this);
    }
};

TEST_F(CorvaneSimTest, BreakRunEndsAnEndlessRun)
{
    load();
    int breaks = 0;
    bool busyInside = false;
    kvr::MessageLoop::post(SRepeatedBreak{process_.get(), accessor_.log.get(), accessor_.log->replies.size(),
                                          &breaks, &busyInside});

    // The clock never stops: only the break ends this run.
    const std::size_t repliesBefore = accessor_.log->replies.size();
    ASSERT_TRUE(process_->run());

    EXPECT_TRUE(busyInside);
    EXPECT_GE(breaks, 1);
    EXPECT_FALSE(process_->isBusy(false));
    // The run's own reply is the program's report of the break; the break
    // may land before simulated time has moved at all.
    ASSERT_GT(accessor_.log->replies.size(), repliesBefore);
    EXPECT_NE(std::string::npos, accessor_.log->replies[repliesBefore].find("# Run interrupted"));
    EXPECT_TRUE(process_->getCurrentTime().valid);
    // The program answers again after the break.
    EXPECT_TRUE(process_->getObjectValue(path("clk")).valid);
    EXPECT_TRUE(process_->stopSimulation());
    EXPECT_TRUE(process_->exit());
    kvr::MessageLoop::clear();
}

} // namespace
} // namespace NHdl
