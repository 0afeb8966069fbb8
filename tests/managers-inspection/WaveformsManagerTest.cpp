// Waveform requests passed to a fake back end, the traced-signal list from
// the host project, and the simulation time in nanoseconds read through a
// fake root registered under "ITrel".

#include "FakeAccessor.h"
#include "FakeSimulatorProcess.h"

#include "host/InterfaceManager.h"
#include "managers/ISimulationManager.h"
#include "managers/ISimulationTime.h"
#include "managers/WaveformsManager.h"
#include "plugin/ITrel.h"
#include "apps/common/HostProject.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace NHdl {
namespace {

using test::CFakeAccessor;
using test::CFakeSimulatorProcess;

// The strings are public so a test can change the time between two calls. With value "5" and unit
// "ns" toString gives "5 ns + 0"; with an empty value it gives an empty text whatever the unit.
class CFakeTime : public ISimulationTime {
public:
    std::string value;
    std::string unit;
    std::string toString() override { return value.empty() ? std::string() : value + " " + unit + " + 0"; }
    std::string getValue() override { return value; }
    std::string getUnit() override { return unit; }
    std::string getDelta() override { return "0"; }
};

// Only getTime matters to these tests. It hands out whatever the time member holds, so resetting
// that member imitates a simulation that has no time to report. The other methods give fixed
// answers just to complete the interface.
class CFakeSimulationManager : public ISimulationManager {
public:
    boost::shared_ptr<ISimulationTime> time;
    bool initialize(const boost::shared_ptr<IHdlDesign>&) override { return false; }
    bool canInitialize(const boost::shared_ptr<IHdlDesign>&) override { return false; }
    boost::shared_ptr<IHdlDesign> getDesign() override { return boost::shared_ptr<IHdlDesign>(); }
    bool isInitialized() override { return false; }
    bool setWorkingDirectory(const std::string&) override { return false; }
    bool finish() override { return false; }
    bool close() override { return false; }
    bool run() override { return false; }
    bool runFor(const std::string&) override { return false; }
    bool stepInto() override { return false; }
    bool stepOut() override { return false; }
    bool stepOver() override { return false; }
    boost::shared_ptr<ISimulationTime> getTime() override { return time; }
    std::string getPathSeparator() override { return ":"; }
    bool instanceExists(const std::string&) override { return false; }
    std::string getTopInstanceName() override { return std::string(); }
};

// Only the simulation manager is there; the rest of the root is not needed.
class CFakeTrel : public ITrel {
public:
    // May be empty, in which case getSimulationManager returns an empty pointer; the test of
    // missing pieces depends on that.
    boost::shared_ptr<ISimulationManager> simulation;
    boost::shared_ptr<ISimulatorProcessManager> getSimulatorProcessManager() override
    {
        return boost::shared_ptr<ISimulatorProcessManager>();
    }
    boost::shared_ptr<ISimulationManager> getSimulationManager() override { return simulation; }
    boost::shared_ptr<IWatchManager> getWatchManager() override { return boost::shared_ptr<IWatchManager>(); }
    boost::shared_ptr<ICallStackManager> getCallStackManager() override
    {
        return boost::shared_ptr<ICallStackManager>();
    }
    boost::shared_ptr<IBreakpointsManager> getBreakpointsManager() override
    {
        return boost::shared_ptr<IBreakpointsManager>();
    }
    boost::shared_ptr<IEventsManager> getEventsManager() override { return boost::shared_ptr<IEventsManager>(); }
    boost::shared_ptr<ICompilationManager> getCompilationManager() override
    {
        return boost::shared_ptr<ICompilationManager>();
    }
    boost::shared_ptr<ILibrariesManager> getLibrariesManager() override
    {
        return boost::shared_ptr<ILibrariesManager>();
    }
    boost::shared_ptr<IWaveformsManager> getWaveformsManager() override
    {
        return boost::shared_ptr<IWaveformsManager>();
    }
    boost::shared_ptr<IKickEventManager> getKickEventManager() override
    {
        return boost::shared_ptr<IKickEventManager>();
    }
    bool isAvailable() override { return true; }
};

// Hands out the same root on each request and does not own it. The root must live for as long as
// the factory is registered.
class CFakeTrelFactory : public ZebD::InterfaceFactory {
public:
    explicit CFakeTrelFactory(ITrel* trel) : m_trel(trel) {}
    ZebD::Interface* createInterface() override { return m_trel; }
    // Releasing does nothing because the root is a member of the fixture; deleting it here would
    // destroy an object that was not allocated on its own.
    void releaseInterface(ZebD::Interface*) override {}

private:
    ITrel* m_trel;
};

// The time is found by way of the "ITrel" registration, then the factory, the fake root, the
// simulation manager and at last the time object. Each link is a member, so a test can cut the
// chain at any point. The accessor is given no project or process, since this path does not need
// them.
class NanosecondsTest : public ::testing::Test {
protected:
    NanosecondsTest()
        : time(new CFakeTime), simulation(new CFakeSimulationManager), factory(&trel), manager(&accessor)
    {
        simulation->time = time;
        trel.simulation = simulation;
    }
    // The registry is shared by the whole test program and is given the address of a fixture
    // member. Registration must therefore end with each test, or the next lookup of "ITrel" would
    // reach a factory that no longer exists.
    void SetUp() override { ZebD::InterfaceManager::instance().registerInterface("ITrel", &factory); }
    void TearDown() override { ZebD::InterfaceManager::instance().unRegisterInterface("ITrel"); }

    // Writes into the time object already linked to the root, so the rows of a table need no new
    // registration.
    int nanoseconds(const std::string& value, const std::string& unit)
    {
        time->value = value;
        time->unit = unit;
        return manager.getCurrentTimeInNanoseconds();
    }

    boost::shared_ptr<CFakeTime> time;
    boost::shared_ptr<CFakeSimulationManager> simulation;
    CFakeTrel trel;
    CFakeTrelFactory factory;
    CFakeAccessor accessor;
    CWaveformsManager manager;
};

// The number is read up to the first character that does not fit, with commas dropped, then
// scaled, rounded and limited to the int range. "1,234.5" ns is read as 1234.5 and rounds to 1235,
// "1.000.000" stops at the second full stop and gives 1, and "0.0005" us is 0.5 ns and rounds to
// 1. At the upper limit, 2147483 us is 2147483000 and fits, while 2147484 us is 2147484000 and
// exceeds 2147483647. An unknown unit gives 0 even for a number too large for any int.
TEST_F(NanosecondsTest, ValueTimesUnitFactor)
{
    struct Case {
        const char* value;
        const char* unit;
        int expected;
    };
    const Case cases[] = {
        // The full stop is the decimal point, the comma groups digits.
        {"1,000", "ns", 1000},
        {"1.5", "us", 1500},
        {"1.25", "ns", 1},
        {"1,234.5", "ns", 1235},
        {"1.000.000", "ns", 1},
        {",.,", "ns", 0},
        {".5", "us", 500},
        // Every unit.
        {"250", "ns", 250},
        {"250", "us", 250000},
        {"250", "ms", 250000000},
        {"2", "s", 2000000000},
        {"2", "sec", 2000000000},
        {"0", "s", 0},
        {"2000", "ps", 2},
        {"1,250", "ps", 1},
        {"15000000", "fs", 15},
        // To the nearest nanosecond, halves away from zero.
        {"1499", "ps", 1},
        {"1500", "ps", 2},
        {"499999", "fs", 0},
        {"500000", "fs", 1},
        {"1", "fs", 0},
        {"0.0005", "us", 1},
        {"-1.5", "ns", -2},
        // Units of no known size, and letter case.
        {"250", "min", 0},
        {"250", "NS", 0},
        {"250", "", 0},
        // The leading number only.
        {"  42", "ns", 42},
        {"42abc", "ns", 42},
        {"12 34", "ns", 12},
        {"abc", "ns", 0},
        {"", "ns", 0},
        {"", "s", 0},
        // Past the int range: the largest int, not a wrapped value.
        {"2147483647", "ns", INT_MAX},
        {"2147483648", "ns", INT_MAX},
        {"2147483647.5", "ns", INT_MAX},
        {"3", "s", INT_MAX},
        {"2147484", "us", INT_MAX},
        {"2147483", "us", 2147483000},
        {"2148", "ms", INT_MAX},
        {"9223372036854775807", "s", INT_MAX},
        {"99999999999999999999999", "ns", INT_MAX},
        {"99999999999999999999999", "ps", INT_MAX},
        {"99999999999999999999999", "min", 0},
        {"-99999999999999", "ns", INT_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, nanoseconds(c.value, c.unit)) << "'" << c.value << "' " << c.unit;
}

// Takes away the time, then the simulation manager, then the registration, and expects 0 rather
// than a crash at each stage.
TEST_F(NanosecondsTest, MissingPiecesOfTheRootGiveZero)
{
    time->value = "5";
    time->unit = "ns";
    // Shows first that the complete chain gives 5, so the zeros that follow can only come from the
    // piece removed.
    ASSERT_EQ(5, manager.getCurrentTimeInNanoseconds());

    simulation->time.reset();
    EXPECT_EQ(0, manager.getCurrentTimeInNanoseconds());

    trel.simulation.reset();
    EXPECT_EQ(0, manager.getCurrentTimeInNanoseconds());

    // Both inner links are restored first, so that the registration is the only thing missing in
    // the last check.
    trel.simulation = simulation;
    simulation->time = time;
    ZebD::InterfaceManager::instance().unRegisterInterface("ITrel");
    EXPECT_EQ(0, manager.getCurrentTimeInNanoseconds());
    // Put back because TearDown unregisters the name once more.
    ZebD::InterfaceManager::instance().registerInterface("ITrel", &factory);
}

// The free function needs no registered root and must follow the same rules: 10 s is 10000000000
// ns, beyond the int range, so it gives INT_MAX, and the unknown unit "min" gives 0.
TEST(TimeToNanoseconds, AgreesWithTheManager)
{
    EXPECT_EQ(1500, timeToNanoseconds("1.5", "us"));
    EXPECT_EQ(INT_MAX, timeToNanoseconds("10", "s"));
    EXPECT_EQ(0, timeToNanoseconds("10", "min"));
}

// Here the manager talks to a fake process instead of the registered root, so no registration is
// needed.
class WaveformsPassTest : public ::testing::Test {
protected:
    WaveformsPassTest() : manager(&accessor) { accessor.process = &process; }

    CFakeSimulatorProcess process;
    CFakeAccessor accessor;
    CWaveformsManager manager;
};

TEST_F(WaveformsPassTest, TraceSignalsHandsBackTheBackEndsSet)
{
    process.traceFiles = {"wave.vcd", "wave_1.vcd"};
    const std::vector<std::string> names = {"top:clk", "top:u1:data"};

    // Bound as a reference so that the address check below can tell the back end's own set from a
    // copy of it. The set belongs to the process, and the reference is good only while that
    // process lives.
    const std::set<std::string>& files = manager.traceSignals(names, "c:/sim/wave.vcd");

    EXPECT_EQ(&process.traceFiles, &files);
    // An ASSERT, because the next lines index element 0 and must not run when nothing was
    // recorded.
    ASSERT_EQ(1u, process.tracedNames.size());
    EXPECT_EQ(names, process.tracedNames[0]);
    EXPECT_EQ("c:/sim/wave.vcd", process.tracedFileBases[0]);
}

// The result is a reference, so even with no back end there must be a set that lives on after the
// call. Two calls with different arguments have to give the same address, which a set local to the
// call could not promise.
TEST_F(WaveformsPassTest, WithoutABackEndTheSetIsEmptyAndOutlivesTheCall)
{
    accessor.process = nullptr;
    const std::set<std::string>& files = manager.traceSignals({"top:clk"}, "wave.vcd");
    const std::set<std::string>& again = manager.traceSignals({}, "");
    EXPECT_TRUE(files.empty());
    EXPECT_EQ(&files, &again);
    EXPECT_FALSE(manager.isSimulationLoaded());
    EXPECT_FALSE(manager.isTracing());
    // The fake is detached but still exists, so it can show that neither call reached it.
    EXPECT_TRUE(process.tracedNames.empty());
}

TEST_F(WaveformsPassTest, LoadedAndTracingAreTheBackEndsAnswers)
{
    // All four combinations are tried. The two mixed rows catch a manager that swaps the answers
    // or derives one from the other.
    const bool flags[][2] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto& f : flags) {
        process.simulationLoaded = f[0];
        process.tracing = f[1];
        EXPECT_EQ(f[0], manager.isSimulationLoaded());
        EXPECT_EQ(f[1], manager.isTracing());
    }
}

std::vector<std::string> itemNames(const CWaveformsManager& manager)
{
    std::vector<std::string> names;
    // Copied once before the loop, so that the size and the elements come from the same list.
    const CWaveformsManager::ItemList items = manager.getItems();
    for (std::size_t i = 0; i < items.size(); ++i)
        names.push_back(items[i]->getName());
    return names;
}

// Loading replaces the list, keeps the stored order and keeps duplicates: "top:clk" is stored
// twice and must appear twice. The second load has a single name, so anything left over from the
// first would show.
TEST(WaveformsList, LoadReadsTheProjectsStoreInOrder)
{
    CHostProject project;
    CFakeAccessor accessor;
    accessor.project = &project;
    CWaveformsManager manager(&accessor);

    project.waveformStore()->setStored({"top:clk", "top:u1:q", "top:clk"});
    manager.loadWaveforms();
    EXPECT_EQ(std::vector<std::string>({"top:clk", "top:u1:q", "top:clk"}), itemNames(manager));

    project.waveformStore()->setStored({"top:rst"});
    manager.loadWaveforms();
    EXPECT_EQ(std::vector<std::string>({"top:rst"}), itemNames(manager));
    // Loading writes nothing back and changes nothing in the project.
    EXPECT_EQ(0, project.waveformStore()->insertCount());
    EXPECT_EQ(0, project.projectSettings()->modifiedCount());

    // Starting a simulation leaves the list as it is.
    manager.onSimulationStarted();
    EXPECT_EQ(std::vector<std::string>({"top:rst"}), itemNames(manager));

    // Without a store to read from, a load empties the list instead of leaving the old names in
    // place.
    project.setWithholdObjects(true);
    manager.loadWaveforms();
    EXPECT_TRUE(manager.getItems().empty());

    // The list is filled again before the project is taken away. Otherwise it would already be
    // empty, and the final check would pass even if that load did nothing.
    project.setWithholdObjects(false);
    manager.loadWaveforms();
    accessor.project = nullptr;
    manager.loadWaveforms();
    EXPECT_TRUE(manager.getItems().empty());
}

} // namespace
} // namespace NHdl
