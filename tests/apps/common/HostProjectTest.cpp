// The in-memory host project: what the plug-in stores in it comes back,
// odd positions do no harm, and every call is counted.

#include "apps/common/HostProject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace NHdl;

namespace {

typedef std::vector<std::string> Names;

// The rows run in order against one store, so each expected list is the state left by every row
// before it. Adding, dropping or moving a row changes the lists that follow and the three call
// counts at the end.
TEST(HostNameStore, EditsAtPositionsAndClampsOrIgnoresOutOfRange)
{
    struct SCase {
        const char* what;
        enum { insert, replace, remove } op;
        int position;
        const char* name;
        Names expected;
    };
    // Positions outside the list behave differently per operation. An insert is clamped: 7 into
    // {a} appends c, and -3 puts z first. A replace or remove is ignored: with four names the last
    // position is 3, so replacing at 4 changes nothing.
    const SCase cases[] = {
        {"insert into empty", SCase::insert, 0, "a", {"a"}},
        {"insert past the end appends", SCase::insert, 7, "c", {"a", "c"}},
        {"insert in the middle", SCase::insert, 1, "b", {"a", "b", "c"}},
        {"insert below 0 goes first", SCase::insert, -3, "z", {"z", "a", "b", "c"}},
        {"replace", SCase::replace, 1, "A", {"z", "A", "b", "c"}},
        {"replace past the end", SCase::replace, 4, "x", {"z", "A", "b", "c"}},
        {"replace below 0", SCase::replace, -1, "x", {"z", "A", "b", "c"}},
        {"remove first", SCase::remove, 0, "", {"A", "b", "c"}},
        {"remove past the end", SCase::remove, 3, "", {"A", "b", "c"}},
        {"remove below 0", SCase::remove, -1, "", {"A", "b", "c"}},
        {"remove last", SCase::remove, 2, "", {"A", "b"}},
    };
    CHostNameStore store;
    // Edits go through the interface the plug-in sees, while the counters exist on the concrete
    // store, hence the two names for one object.
    IHdlNameStore& host = store;
    for (const SCase& c : cases) {
        switch (c.op) {
        case SCase::insert: host.insert(c.position, c.name); break;
        case SCase::replace: host.replace(c.position, c.name); break;
        case SCase::remove: host.remove(c.position); break;
        }
        EXPECT_EQ(c.expected, host.read()) << c.what;
    }
    // Calls are counted whether or not they change the list: two of the three replaces and two of
    // the four removes above were out of range and still count.
    EXPECT_EQ(4, store.insertCount());
    EXPECT_EQ(3, store.replaceCount());
    EXPECT_EQ(4, store.removeCount());
}

TEST(HostNameStore, PresetNamesAreReadBackWithoutCountingAsEdits)
{
    CHostNameStore store;
    // Presetting swaps the whole list behind the plug-in's back, so a test can prepare names and
    // still expect an insert count of 0.
    store.setStored({"top:clk", "top:rst"});
    EXPECT_EQ((Names{"top:clk", "top:rst"}), store.read());
    EXPECT_EQ(0, store.insertCount());
}

TEST(HostBreakpointStore, WritesAreKeptAndCounted)
{
    CHostBreakpointStore store;
    // This is the first counted read. The one after the write is the second, which gives the read
    // count of 2 below.
    EXPECT_TRUE(store.read().empty());
    SFileLine a;
    a.file = "top.vhd";
    a.line = 12;
    SFileLine b;
    b.file = "sub.vhd";
    b.line = 3;
    b.enabled = false;
    store.write({a, b});
    const std::list<SFileLine> back = store.read();
    // Has to be an ASSERT, because front() and back() on an empty list would be undefined
    // behaviour.
    ASSERT_EQ(2u, back.size());
    EXPECT_EQ("top.vhd", back.front().file);
    EXPECT_EQ(12, back.front().line);
    EXPECT_FALSE(back.back().enabled);
    EXPECT_EQ(1, store.writeCount());
    EXPECT_EQ(2, store.readCount());

    // Emptying the store from the host side leaves the write count at 1, since only write() raises
    // it.
    store.setStored({});
    EXPECT_TRUE(store.stored().empty());
    EXPECT_EQ(1, store.writeCount());
}

// Break operation with a switchable answer: the test sets `can` to allow or refuse the break and
// reads `breaks` to see how often doBreak was really reached.
class CBreaker : public IHdlBreakOperation {
public:
    bool can = true;
    int breaks = 0;
    bool canBreak() override { return can; }
    void doBreak() override { ++breaks; }
};

TEST(HostBreakOperationRegistry, RecordsEveryCallAndKeepsTheCurrentOperation)
{
    CHostBreakOperationRegistry registry;
    CBreaker first, second;
    EXPECT_EQ(nullptr, registry.current());
    // With nothing registered there is no operation to ask, and the press reports false instead of
    // failing.
    EXPECT_FALSE(registry.pressBreak());

    registry.registerBreakOperation(&first, false);
    EXPECT_EQ(&first, registry.current());
    EXPECT_TRUE(registry.pressBreak());
    EXPECT_EQ(1, first.breaks);

    first.can = false;
    EXPECT_FALSE(registry.pressBreak()) << "canBreak false: no doBreak";
    EXPECT_EQ(1, first.breaks);

    // Registering a second operation replaces the first as the current one without an unregister
    // in between. The unregister of the first that follows therefore names an operation that is no
    // longer current and must not clear the second.
    registry.registerBreakOperation(&second, false);
    registry.registerBreakOperation(&first, true);
    EXPECT_EQ(&second, registry.current()) << "unregistering another leaves the current one";
    registry.registerBreakOperation(&second, true);
    EXPECT_EQ(nullptr, registry.current());
    // Unregistering a null operation while none is current is harmless, yet it is still logged as
    // the fifth call.
    registry.registerBreakOperation(nullptr, true);

    const std::vector<CHostBreakOperationRegistry::SCall>& calls = registry.calls();
    // Stops the test if the count is off, because the loop below indexes two arrays of exactly
    // five entries with the positions of this list.
    ASSERT_EQ(5u, calls.size());
    const IHdlBreakOperation* operations[] = {&first, &second, &first, &second, nullptr};
    const bool unregisters[] = {false, false, true, true, true};
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(operations[i], calls[i].operation) << i;
        EXPECT_EQ(unregisters[i], calls[i].unregister) << i;
    }
}

TEST(HostProject, HandsOutTheSameObjectsAndSettings)
{
    CHostProject project;
    // Values are set through the project's concrete accessors and read back through the interface
    // pointers, which only works if both lead to the same objects.
    project.simulatorSettings()->setSimulatorKind(1);
    project.simulatorSettings()->setSettingsText("kind=1");
    project.projectSettings()->setSimulatorPath("C:/sim/trel.exe");
    project.projectSettings()->setWorkingDirectory("C:/work");

    IHdlProject& host = project;
    boost::shared_ptr<IHdlSimulatorSettings> simulator;
    host.getSimulatorSettings(simulator);
    ASSERT_TRUE(simulator);
    EXPECT_EQ(1, simulator->getSimulatorKind());
    EXPECT_EQ("kind=1", simulator->getSettingsText());

    boost::shared_ptr<IHdlProjectSettings> settings;
    host.getProjectSettings(settings);
    ASSERT_TRUE(settings);
    EXPECT_EQ("C:/sim/trel.exe", settings->getSimulatorPath());
    EXPECT_EQ("C:/work", settings->getWorkingDirectory());
    // Two calls must give 2: the host counts the notifications and does not merely keep a modified
    // flag.
    settings->setModified();
    settings->setModified();
    EXPECT_EQ(2, project.projectSettings()->modifiedCount());

    boost::shared_ptr<IHdlNameStore> watches, waves;
    host.getWatchStore(watches);
    host.getWaveformStore(waves);
    ASSERT_TRUE(watches && waves);
    // Both stores have the same interface type, so handing out one for the other would compile.
    // The pointers are compared here, and the insert below must show up in the watch store alone.
    EXPECT_NE(watches, waves);
    watches->insert(0, "top:clk");
    EXPECT_EQ(Names{"top:clk"}, project.watchStore()->stored());
    EXPECT_TRUE(project.waveformStore()->stored().empty());

    boost::shared_ptr<IHdlBreakpointStore> breakpoints;
    host.getBreakpointStore(breakpoints);
    EXPECT_EQ(project.breakpointStore(), breakpoints);
    boost::shared_ptr<IHdlBreakOperationRegistry> registry;
    host.getBreakOperationRegistry(registry);
    EXPECT_EQ(project.breakOperationRegistry(), registry);

    EXPECT_TRUE(host.isOutputEnabled()) << "on by default";
    project.setOutputEnabled(false);
    EXPECT_FALSE(host.isOutputEnabled());
}

TEST(HostProject, WithheldObjectsComeAsEmptyPointers)
{
    CHostProject project;
    project.setWithholdObjects(true);
    // Each pointer starts out filled on purpose. Getters that simply did nothing would leave them
    // set and fail the check at the end, whereas pointers that began empty would pass either way.
    boost::shared_ptr<IHdlSimulatorSettings> simulator(project.simulatorSettings());
    boost::shared_ptr<IHdlNameStore> watches(project.watchStore());
    boost::shared_ptr<IHdlBreakpointStore> breakpoints(project.breakpointStore());
    boost::shared_ptr<IHdlProjectSettings> settings(project.projectSettings());
    boost::shared_ptr<IHdlBreakOperationRegistry> registry(project.breakOperationRegistry());
    project.getSimulatorSettings(simulator);
    project.getWatchStore(watches);
    project.getBreakpointStore(breakpoints);
    project.getProjectSettings(settings);
    project.getBreakOperationRegistry(registry);
    // The check holds only if all five are empty, as a single one left set makes the whole
    // expression true.
    EXPECT_FALSE(simulator || watches || breakpoints || settings || registry);
}

TEST(HostProjectFactory, CountsClaimsAndRegistersForItsLifetime)
{
    // The manager is one instance shared by the whole test program, so a registration left behind
    // would leak into other tests. The inner block ends the registration before the last check
    // looks for it.
    ZebD::InterfaceManager& manager = ZebD::InterfaceManager::instance();
    {
        CRegisteredHostProject registered;
        ZebD::InterfaceFactory* factory = manager.getFactory("IHdlProject");
        ASSERT_EQ(&registered.factory(), factory);
        ZebD::Interface* object = factory->createInterface();
        // The cast brings the project to the base type in which the factory hands it out, so that
        // both sides are compared as the same kind of pointer.
        EXPECT_EQ(static_cast<ZebD::Interface*>(&registered.project()), object);
        // Outstanding is claims minus releases: 1 - 0 here, and 1 - 1 = 0 after the release.
        EXPECT_EQ(1, registered.factory().outstanding());
        factory->releaseInterface(object);
        EXPECT_EQ(1, registered.factory().createCount());
        EXPECT_EQ(1, registered.factory().releaseCount());
        EXPECT_EQ(object, registered.factory().lastReleased());
        EXPECT_EQ(0, registered.factory().outstanding());

        registered.factory().setProject(boost::shared_ptr<CHostProject>());
        // A factory without a project answers with null, which lets tests play a host that has no
        // project open.
        EXPECT_EQ(nullptr, factory->createInterface());
    }
    EXPECT_EQ(nullptr, manager.getFactory("IHdlProject"));
}

TEST(HostProjectFactory, RegistrationLeavesAReplacementAlone)
{
    ZebD::InterfaceManager& manager = ZebD::InterfaceManager::instance();
    // Declared outside the block because the manager still points to it after `first` and its
    // registration are gone.
    CHostProjectFactory later;
    {
        CHostProjectFactory first;
        // Declared after the factory, so it is destroyed before it and the manager never holds a
        // pointer to a dead `first`.
        CInterfaceRegistration registration("IHdlProject", &first);
        manager.registerInterface("IHdlProject", &later);
    }
    EXPECT_EQ(&later, manager.getFactory("IHdlProject"));
    // No registration object guards `later`, so it is taken out by hand. Otherwise the shared
    // manager would keep the address of a local variable after the test returns.
    manager.unRegisterInterface("IHdlProject");
}

TEST(HostFile, PathLibraryAndProperties)
{
    CHostFile file("C:/work/top.vhd", "work");
    file.setProperty("HDL File Language", "VHDL");
    file.setProperty("HDL File Dialect", "");
    IHdlFile& host = file;
    EXPECT_EQ("C:/work/top.vhd", host.getPath().string());
    EXPECT_EQ("work", host.getLibraryName());
    EXPECT_EQ("VHDL", host.getProperty("HDL File Language"));
    // A property set to empty reads the same as one that was never set, as the next check shows,
    // so a caller cannot tell the two apart.
    EXPECT_EQ("", host.getProperty("HDL File Dialect"));
    EXPECT_EQ("", host.getProperty("HDL Verilog Search Path"));
    EXPECT_EQ("", host.getProperty("hdl file language")) << "names are exact";
    file.removeProperty("HDL File Language");
    EXPECT_EQ("", host.getProperty("HDL File Language"));
    file.setPath("b.v");
    file.setLibraryName("lib2");
    EXPECT_EQ("b.v", host.getPath().string());
    EXPECT_EQ("lib2", host.getLibraryName());
}

TEST(HostDesign, TopLevelUnitWithLibraryAndName)
{
    CHostDesign design("sim1", "work", "tb_top");
    IHdlDesign& host = design;
    EXPECT_EQ("sim1", host.getName());
    boost::shared_ptr<IHdlDesignUnit> top = host.getTopLevelUnit();
    ASSERT_TRUE(top);
    EXPECT_EQ("work", top->getLibraryName());
    EXPECT_EQ("tb_top", top->getName());

    design.setTopLevelUnit(boost::shared_ptr<IHdlDesignUnit>());
    EXPECT_FALSE(host.getTopLevelUnit());
    // A design built from its name alone has no top level unit, so callers must test the pointer
    // before using it.
    EXPECT_FALSE(CHostDesign("empty").getTopLevelUnit());

    boost::shared_ptr<CHostDesignUnit> unit(new CHostDesignUnit);
    unit->setLibraryName("lib");
    unit->setName("dut");
    design.setTopLevelUnit(unit);
    design.setName("sim2");
    EXPECT_EQ("sim2", host.getName());
    EXPECT_EQ("dut", host.getTopLevelUnit()->getName());
}

} // namespace
