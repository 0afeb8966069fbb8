// The libraries manager's mapping cache, its unit lists and the compilation
// manager, against a scripted back end.

#include "FakeSimulatorProcess.h"
#include "TestDoubles.h"

#include "managers/CompilationManager.h"
#include "managers/LibrariesManager.h"

#include "apps/common/HostProject.h"

#include <gtest/gtest.h>

#include <functional>

namespace NHdl {
namespace test {
namespace {

// Reaches the managers under test through an accessor that leads to a scripted back end, then
// checks both what they return and which calls they sent. The fixture scripts two mappings, work
// and ieee, and starts each test with a new manager, so the number of getLibraryMappings calls
// shows whether an answer came from the cache or from a new request. Tests that need a cache or a
// back end of their own build the process, the accessor and the manager in that order.
SMapping mapping(const std::string& name, const std::string& path)
{
    SMapping m;
    m.name = name;
    m.path = path;
    return m;
}

// Leaving out the last argument gives an empty list, which is how the tables describe an entity
// without an architecture.
SLibraryUnit unit(const std::string& name, EUnitKind kind, const std::vector<std::string>& secondary = {})
{
    SLibraryUnit u;
    u.name = name;
    u.kind = kind;
    u.secondaryUnits = secondary;
    return u;
}

struct LibrariesFixture : ::testing::Test {
    CFakeSimulatorProcess process;
    CTestAccessor accessor;
    // The manager gets the accessor before the constructor body has set accessor.process, so it
    // has to look the back end up when an operation is called, not when it is built.
    CLibrariesManager manager{&accessor};

    LibrariesFixture()
    {
        accessor.process = &process;
        process.mappings.reset(new std::vector<SMapping>{mapping("work", "./work"), mapping("ieee", "/lib/ieee")});
    }
};

TEST_F(LibrariesFixture, MappingsAreAskedOnceAndSharedUntilInvalidated)
{
    boost::shared_ptr<std::vector<SMapping> > first = manager.getLibraryMappings();
    boost::shared_ptr<std::vector<SMapping> > second = manager.getLibraryMappings();
    EXPECT_TRUE(manager.libraryExists("work"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first.get(), second.get());
    // Two fetches and one name lookup have gone through the manager by now, yet the back end was
    // asked once: libraryExists reads the same cache.
    EXPECT_EQ(1, process.count("getLibraryMappings"));

    manager.invalidateMappings();
    EXPECT_TRUE(manager.libraryExists("ieee"));
    EXPECT_EQ(2, process.count("getLibraryMappings"));
}

TEST_F(LibrariesFixture, AnEmptyAnswerIsAskedAgainNextTime)
{
    // A null answer is not kept. The fetch and the name lookup each ask again, hence the count of
    // 2, and libraryExists takes a missing list as no libraries.
    process.mappings.reset();
    EXPECT_FALSE(manager.getLibraryMappings());
    EXPECT_FALSE(manager.libraryExists("work"));
    EXPECT_EQ(2, process.count("getLibraryMappings"));
}

TEST_F(LibrariesFixture, LibraryExistsComparesNamesExactly)
{
    struct Case {
        const char* name;
        bool exists;
    } cases[] = {
        {"work", true}, {"ieee", true}, {"WORK", false}, {"Ieee", false}, {"wor", false}, {"work ", false}, {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.exists, manager.libraryExists(c.name)) << c.name;
    // The seven lookups share one request, misses included, so an unknown name does not cause the
    // mappings to be fetched again.
    EXPECT_EQ(1, process.count("getLibraryMappings"));
}

TEST_F(LibrariesFixture, EveryLibraryChangeDropsTheCacheWhateverItsResult)
{
    struct Case {
        const char* what;
        std::function<bool(CLibrariesManager&)> change;
        const char* sent;
    } cases[] = {
        {"create", [](CLibrariesManager& m) { return m.createLibrary("lib1"); }, "createLibrary lib1"},
        {"delete", [](CLibrariesManager& m) { return m.deleteLibrary("lib1"); }, "deleteLibrary lib1"},
        {"remove", [](CLibrariesManager& m) { return m.removeLibrary("lib1"); }, "removeLibrary lib1"},
        {"map", [](CLibrariesManager& m) { return m.mapLibrary("lib1", "/d/lib1"); }, "mapLibrary lib1 /d/lib1"},
    };
    for (const Case& c : cases) {
        // Both outcomes expect the drop, so it must not depend on the value the back end returns.
        for (bool result : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (result ? " succeeding" : " failing"));
            // A fresh process, accessor and manager for each pass keep the counts below from
            // adding up across cases.
            CFakeSimulatorProcess p;
            p.mappings = process.mappings;
            p.libraryResult = result;
            CTestAccessor a;
            a.process = &p;
            CLibrariesManager m(&a);
            // Fills the cache before the change. Without this fetch the lookup after the change
            // would be the first request, and the count would be 1 instead of 2.
            m.getLibraryMappings();
            EXPECT_EQ(result, c.change(m));
            EXPECT_EQ(1, p.count(c.sent));
            m.libraryExists("work");
            EXPECT_EQ(2, p.count("getLibraryMappings"));
        }
    }
}

TEST_F(LibrariesFixture, SettingTheCurrentLibraryKeepsTheCache)
{
    manager.getLibraryMappings();
    EXPECT_TRUE(manager.setCurrentLibrary("lib2"));
    EXPECT_EQ("lib2", manager.getCurrentLibrary());
    manager.getLibraryMappings();
    // Choosing the current library changes no mapping, so the fetches before and after it share
    // one request.
    EXPECT_EQ(1, process.count("getLibraryMappings"));
    process.libraryResult = false;
    EXPECT_FALSE(manager.setCurrentLibrary("lib3"));
}

TEST_F(LibrariesFixture, StoredTextReportsOnlyChanges)
{
    EXPECT_EQ("", manager.getStoredText());
    // The result tells whether the text differs from the stored one. Case counts, so replacing a
    // with A is a change, and empty text is a change only while something else is stored.
    EXPECT_TRUE(manager.setStoredText("a"));
    EXPECT_FALSE(manager.setStoredText("a"));
    EXPECT_TRUE(manager.setStoredText("A"));
    EXPECT_EQ("A", manager.getStoredText());
    EXPECT_TRUE(manager.setStoredText(""));
    EXPECT_FALSE(manager.setStoredText(""));
    EXPECT_TRUE(process.calls.empty());
}

TEST_F(LibrariesFixture, CurrentLibraryUnitNames)
{
    // An entity gives one entry for each architecture, written top(rtl), and none if it has no
    // architecture. Configurations and modules give their plain name even when they carry
    // secondary units; other kinds give nothing.
    struct Case {
        const char* what;
        std::vector<SLibraryUnit> units;
        std::vector<std::string> names;
    } cases[] = {
        {"entity with two architectures", {unit("top", ukEntity, {"rtl", "sim"})}, {"top(rtl)", "top(sim)"}},
        {"entity without architecture", {unit("bare", ukEntity)}, {}},
        {"package and its body never listed", {unit("pkg", ukPackage, {"body"})}, {}},
        {"configuration and module by name",
         {unit("cfg", ukConfiguration, {"x"}), unit("mod", ukModule)},
         {"cfg", "mod"}},
        {"other kinds skipped", {unit("n", ukNone), unit("r4", ukReserved4), unit("r5", ukReserved5)}, {}},
        {"order as received",
         {unit("mod", ukModule), unit("pkg", ukPackage), unit("a", ukEntity, {"x"}), unit("cfg", ukConfiguration)},
         {"mod", "a(x)", "cfg"}},
        {"empty library", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        process.currentLibrary = "work";
        process.units = c.units;
        // The positions checked below count from this call, so entries of the previous case must
        // go.
        process.calls.clear();
        EXPECT_EQ(c.names, manager.getCurrentLibraryUnitNames());
        // The current library is asked first, then its units.
        ASSERT_EQ(2u, process.calls.size());
        EXPECT_EQ("getCurrentLibrary", process.calls[0]);
        EXPECT_EQ("getLibraryUnits work", process.calls[1]);
    }
}

TEST_F(LibrariesFixture, UnitNamesStayValidUntilTheNextCall)
{
    process.units = {unit("top", ukEntity, {"rtl"})};
    // Bound by reference on purpose: the manager refills one list of its own and hands out that
    // same list each time.
    const std::vector<std::string>& names = manager.getCurrentLibraryUnitNames();
    process.units = {unit("m", ukModule)};
    EXPECT_EQ(std::vector<std::string>({"top(rtl)"}), names);
    const std::vector<std::string>& again = manager.getCurrentLibraryUnitNames();
    EXPECT_EQ(&names, &again);
    // names was not assigned again and still reads m now, so a caller that needs the earlier list
    // has to copy it before the next call.
    EXPECT_EQ(std::vector<std::string>({"m"}), names);
}

TEST_F(LibrariesFixture, LibraryUnitsCarryNameKindAndSecondaryUnits)
{
    // Unlike the name list, this one neither filters nor expands: the entity with two
    // architectures stays one object and the package is kept, so three units in give three out.
    process.units = {unit("top", ukEntity, {"rtl", "sim"}), unit("pkg", ukPackage, {"pkg"}), unit("m", ukModule)};
    const std::vector<boost::shared_ptr<ILibraryUnit> > units = manager.getLibraryUnits("lib7");
    EXPECT_EQ(1, process.count("getLibraryUnits lib7"));
    ASSERT_EQ(3u, units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        EXPECT_EQ(process.units[i].name, units[i]->getName());
        EXPECT_EQ(process.units[i].kind, units[i]->getKind());
        EXPECT_EQ(process.units[i].secondaryUnits, units[i]->getSecondaryUnits());
    }
}

TEST_F(LibrariesFixture, UnitInfoIsPassedThrough)
{
    process.unitInfo.valid = true;
    process.unitInfo.file = "top.vhd";
    process.unitInfo.line = 12;
    process.unitInfo.unit = "top";
    const SLibraryUnitInfo info = manager.getLibraryUnitInfo("top", "rtl", "work");
    EXPECT_EQ(1, process.count("getLibraryUnitInfo top rtl work"));
    EXPECT_TRUE(info.valid);
    EXPECT_EQ("top.vhd", info.file);
    EXPECT_EQ(12, info.line);
}

TEST(LibrariesWithoutBackEnd, EveryOperationFailsQuietly)
{
    // With no process set, each operation has to return its neutral value: false, null, empty
    // text, an empty list, an info that is not valid, or 0 for a compilation.
    CTestAccessor accessor;
    CLibrariesManager manager(&accessor);
    EXPECT_FALSE(manager.libraryExists("work"));
    EXPECT_FALSE(manager.getLibraryMappings());
    EXPECT_FALSE(manager.createLibrary("a"));
    EXPECT_FALSE(manager.deleteLibrary("a"));
    EXPECT_FALSE(manager.removeLibrary("a"));
    EXPECT_FALSE(manager.mapLibrary("a", "b"));
    EXPECT_FALSE(manager.setCurrentLibrary("a"));
    EXPECT_EQ("", manager.getCurrentLibrary());
    EXPECT_TRUE(manager.getLibraryUnits("a").empty());
    EXPECT_TRUE(manager.getCurrentLibraryUnitNames().empty());
    EXPECT_FALSE(manager.getLibraryUnitInfo("a", "b", "c").valid);

    CCompilationManager compilation(&accessor);
    EXPECT_EQ(0, compilation.compileFile(boost::shared_ptr<IHdlFile>(new CHostFile("a.vhd", "work"))));
}

TEST(CompilationManager, ResultOfTheBackEndIsReturnedUnchanged)
{
    CFakeSimulatorProcess process;
    CTestAccessor accessor;
    accessor.process = &process;
    CCompilationManager manager(&accessor);
    const boost::shared_ptr<IHdlFile> file(new CHostFile("src/top.vhd", "work"));
    // The 3 shows that the number is not reduced to success or failure on its way back.
    for (int result : {0, 1, 3}) {
        process.compileResult = result;
        EXPECT_EQ(result, manager.compileFile(file));
    }
    // One request for each pass: compiling the same file again is not skipped.
    EXPECT_EQ(3, process.count("compileFile src/top.vhd"));
}

} // namespace
} // namespace test
} // namespace NHdl
