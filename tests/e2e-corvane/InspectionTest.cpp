// Inspection through the root once a run has stopped at a breakpoint:
// watches and their values, the objects of scopes, the hierarchy, the call
// stack, traced signals and the time in nanoseconds. Values are predicted
// from the example design and also compared with the simulator's own
// answers in the command log.

#include "TrelSession.h"

#include "managers/IBreakpointsManager.h"
#include "managers/ICallStackManager.h"
#include "managers/ISimulationManager.h"
#include "managers/ISimulationTime.h"
#include "managers/IStructureNode.h"
#include "managers/IWatchManager.h"
#include "managers/IWaveformsManager.h"
#include "tests/support/VcdCheck.h"

#include <filesystem>
#include <sstream>

namespace NHdl {
namespace test {
namespace {

typedef std::vector<std::string> Lines;

bool holdsLine(const Lines& lines, const std::string& wanted)
{
    for (const std::string& line : lines)
        if (line == wanted)
            return true;
    return false;
}

Lines names(const std::vector<SObject>& objects)
{
    Lines out;
    for (const SObject& o : objects)
        out.push_back(o.name);
    return out;
}

Lines nodeNames(const std::vector<boost::shared_ptr<IStructureNode> >& nodes)
{
    Lines out;
    for (const boost::shared_ptr<IStructureNode>& n : nodes)
        out.push_back(n->getName());
    return out;
}

struct SFrame {
    std::string file;
    int line;
    std::string scope;
    bool operator==(const SFrame& o) const { return file == o.file && line == o.line && scope == o.scope; }
};

std::ostream& operator<<(std::ostream& out, const SFrame& f) { return out << f.file << ":" << f.line << " " << f.scope; }

std::vector<SFrame> frames(const std::list<boost::shared_ptr<ICallStackItem> >& stack)
{
    std::vector<SFrame> out;
    for (const boost::shared_ptr<ICallStackItem>& item : stack)
        out.push_back(SFrame{item->getFile(), item->getLine(), item->getScope()});
    return out;
}

TEST_F(CorvaneThroughTrel, InspectAtABreakpointAndAfterAFurtherRun)
{
    ASSERT_NE(nullptr, trel);
    startTop();
    const boost::shared_ptr<ISimulationManager> simulation = trel->getSimulationManager();
    const boost::shared_ptr<IWatchManager> watches = trel->getWatchManager();
    const boost::shared_ptr<ICallStackManager> callStack = trel->getCallStackManager();
    const boost::shared_ptr<IWaveformsManager> waveforms = trel->getWaveformsManager();

    const std::string sep = simulation->getPathSeparator();
    ASSERT_EQ("/", sep);
    ASSERT_EQ("top", simulation->getTopInstanceName());
    const std::string top = sep + "top";
    const std::string u1 = top + sep + "u1";

    const SFileLine increment = place("counter.vhd", "next_value := increment(value);");
    trel->getBreakpointsManager()->toggleBreakpoint(increment);
    ASSERT_TRUE(simulation->run());
    ASSERT_EQ("15", simulation->getTime()->getValue());

    // Watches: kept in order and in the project's store; each value is read
    // from the simulator when asked for.
    const std::string count1 = top + sep + "count1";
    const std::string ticks = top + sep + "ticks";
    watches->insertWatch(0, count1);
    watches->insertWatch(5, ticks);
    Lines watched;
    for (const boost::shared_ptr<IWatchItem>& w : watches->getWatches())
        watched.push_back(w->getName());
    EXPECT_EQ(Lines({count1, ticks}), watched);
    EXPECT_EQ(Lines({count1, ticks}), host.project().watchStore()->stored());

    struct SValue {
        std::string name;
        std::string expected;
    };
    // At the first edge after reset (15 ns) the counter still shows zero;
    // the checker has counted the edge at 5 ns only.
    const SValue atBreakpoint[] = {{count1, "0000"}, {ticks, "1"}};
    for (const SValue& v : atBreakpoint) {
        EXPECT_EQ(v.expected, watches->getObjectValue(v.name)) << v.name;
        EXPECT_TRUE(holdsLine(lastLoggedReply(commandLog(), "examine {" + v.name + " }"), "# " + v.expected))
            << v.name << "\n" << commandLog();
    }
    EXPECT_EQ("", watches->getObjectValue(top + sep + "nothing"));

    // The objects of the process the run stopped in, and those of the root.
    EXPECT_EQ(Lines({"next_value"}), names(watches->getLocalObjects()));
    const std::vector<SObject> rootObjects = watches->getScopeObjects(top);
    Lines expectedRoot;
    for (const char* signal : {"clk", "rst", "en", "count1", "count2", "led", "par", "ticks"})
        expectedRoot.push_back(top + sep + signal);
    EXPECT_EQ(expectedRoot, names(rootObjects));
    for (const SObject& o : rootObjects)
        EXPECT_EQ(okSignal, o.kind) << o.name;
    const Lines u1Objects = names(watches->getScopeObjects(u1));
    EXPECT_EQ(Lines({u1 + sep + "width", u1 + sep + "clk", u1 + sep + "rst", u1 + sep + "en", u1 + sep + "count",
                     u1 + sep + "value"}),
              u1Objects);

    // The hierarchy, one level per question.
    const std::vector<boost::shared_ptr<IStructureNode> > root = watches->getStructureNodes("");
    ASSERT_EQ(Lines({top}), nodeNames(root));
    EXPECT_EQ(top, root.front()->getDeclaredType());
    const std::vector<boost::shared_ptr<IStructureNode> > children = watches->getStructureNodes(root.front()->getName());
    // The simulator lists u1, u2, u3; its instance lists are read from the
    // end of the line, so the nodes come last first.
    EXPECT_EQ(Lines({top + sep + "u3", top + sep + "u2", u1}), nodeNames(children));
    for (const boost::shared_ptr<IStructureNode>& child : children)
        EXPECT_EQ(child->getName(), child->getDeclaredType());
    ASSERT_FALSE(children.empty());
    EXPECT_TRUE(watches->getStructureNodes(children.front()->getName()).empty()) << "the blinker holds no instance";
    EXPECT_TRUE(watches->getStructureNodes(u1).empty()) << "a counter holds no instance";

    // The call stack: one frame in the process, two inside the function.
    const SFileLine inside = place("util_pkg.vhd", "r := v + 1;");
    EXPECT_EQ(std::vector<SFrame>({{increment.file, increment.line, "Process p_count"}}),
              frames(callStack->getCallStack()));
    ASSERT_TRUE(simulation->stepInto());
    std::string file = "untouched";
    int line = -1;
    ASSERT_TRUE(callStack->getCurrentLocation(file, line));
    EXPECT_EQ(inside.file, file);
    EXPECT_EQ(inside.line, line);
    const std::list<boost::shared_ptr<ICallStackItem> > stack = callStack->getCallStack();
    EXPECT_EQ(std::vector<SFrame>(
                  {{inside.file, inside.line, "Function increment"}, {increment.file, increment.line, "Process p_count"}}),
              frames(stack));
    EXPECT_EQ(Lines({"v", "r"}), names(watches->getLocalObjects()));

    // Traced signals: one file for the request, filled by the next run.
    const std::string wave = workspace.directory() + "/wave.vcd";
    const std::set<std::string> files = waveforms->traceSignals({top + sep + "clk", count1}, wave);
    EXPECT_EQ(std::set<std::string>({wave}), files);
    EXPECT_TRUE(waveforms->isTracing());
    EXPECT_TRUE(waveforms->isSimulationLoaded());

    trel->getBreakpointsManager()->toggleBreakpoint(increment);
    ASSERT_TRUE(trel->getBreakpointsManager()->getBreakpoints().empty());
    ASSERT_TRUE(simulation->runFor("100 ns"));
    EXPECT_EQ("115", simulation->getTime()->getValue());
    EXPECT_EQ("ns", simulation->getTime()->getUnit());
    EXPECT_EQ(115, waveforms->getCurrentTimeInNanoseconds());

    ASSERT_TRUE(std::filesystem::exists(wave));
    const std::string waveText = support::readFile(wave);
    const support::SVcdCheck summary = support::checkVcd(waveText);
    EXPECT_TRUE(summary.valid()) << summary.fault << "\n" << waveText;
    EXPECT_EQ(2u, summary.dump.variables.size()) << waveText;
    // The clock changes every 5 ns: twenty times in 100 ns; the counter
    // eleven times.
    EXPECT_GE(summary.timestamps, 20) << waveText;
    EXPECT_GE(summary.changes, 30) << waveText;

    // Eleven rising edges since the reset ended; twelve since time zero.
    const SValue later[] = {{count1, "1011"}, {ticks, "12"}};
    for (const SValue& v : later) {
        EXPECT_EQ(v.expected, watches->getObjectValue(v.name)) << v.name;
        EXPECT_TRUE(holdsLine(lastLoggedReply(commandLog(), "examine {" + v.name + " }"), "# " + v.expected))
            << v.name;
    }
    // The file's last counter value is the one the watch shows.
    const SVcdVariable* counter = summary.dump.find("count1");
    ASSERT_NE(nullptr, counter) << waveText;
    EXPECT_EQ(watches->getObjectValue(count1), support::valueAt(*counter, summary.dump.lastTime)) << waveText;
}

} // namespace
} // namespace test
} // namespace NHdl
