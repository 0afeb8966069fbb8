// The watch list against the in-memory host project, and the object queries
// against a fake back end.

#include "FakeAccessor.h"
#include "FakeSimulatorProcess.h"

#include "host/TrelUtils.h"
#include "managers/WatchManager.h"
#include "apps/common/HostProject.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace NHdl {
namespace {

using test::CFakeAccessor;
using test::CFakeSimulatorProcess;

typedef std::vector<std::string> Names;

// Keeps order and duplicates, so a whole list can be compared with a braced literal in one
// EXPECT_EQ.
Names namesOf(const CWatchManager::WatchList& watches)
{
    Names names;
    for (std::size_t i = 0; i < watches.size(); ++i)
        names.push_back(watches[i]->getName());
    return names;
}

// The manager reaches the project only through accessor.project, a raw pointer taken from the
// shared pointer beside it. Any test that replaces project must set accessor.project again. The
// manager is declared last, so it is destroyed before the accessor and the project it works with.
class WatchListTest : public ::testing::Test {
protected:
    WatchListTest() : project(new CHostProject), manager(&accessor) { accessor.project = project.get(); }

    // The list as a project with these names would give it.
    void startWith(const Names& names)
    {
        project->watchStore()->setStored(names);
        manager.loadWatches();
    }

    // Looked up through project on each call, so after project is replaced it gives the new
    // project's store.
    CHostNameStore& store() { return *project->watchStore(); }
    int modified() { return project->projectSettings()->modifiedCount(); }

    boost::shared_ptr<CHostProject> project;
    CFakeAccessor accessor;
    CWatchManager manager;
};

enum EEdit { eInsert, eReplace, eRemove };

// One row of the edit table. The text inserted or put in place is "x" in each row, and a removal
// ignores it.
struct SEditCase {
    const char* what;
    Names before;
    EEdit edit;
    int position;
    Names after;   // in the list and in the store
    bool changed;  // one store call and one notification, or none at all
};

// A negative position has to act like one past the end, as it would after conversion to unsigned,
// where -1 becomes the largest value. Past the end means append for an insert and no effect for
// the other two edits: inserting at -1 or at 5 into {a, b} gives {a, b, x}, while replacing or
// removing at -1 leaves {a, b}.
TEST_F(WatchListTest, PositionsFollowTheUnsignedRangeRule)
{
    const Names ab = {"a", "b"};
    const SEditCase cases[] = {
        {"insert before the first", ab, eInsert, 0, {"x", "a", "b"}, true},
        {"insert before the second", ab, eInsert, 1, {"a", "x", "b"}, true},
        {"insert at the length appends", ab, eInsert, 2, {"a", "b", "x"}, true},
        {"insert past the end appends", ab, eInsert, 5, {"a", "b", "x"}, true},
        {"insert at -1 appends", ab, eInsert, -1, {"a", "b", "x"}, true},
        {"insert at INT_MIN appends", ab, eInsert, INT_MIN, {"a", "b", "x"}, true},
        {"insert at 0 into an empty list", {}, eInsert, 0, {"x"}, true},
        {"insert past the end of an empty list", {}, eInsert, 3, {"x"}, true},
        {"insert at -1 into an empty list", {}, eInsert, -1, {"x"}, true},
        {"replace the first", ab, eReplace, 0, {"x", "b"}, true},
        {"replace the last", ab, eReplace, 1, {"a", "x"}, true},
        {"replace at the length", ab, eReplace, 2, ab, false},
        {"replace past the end", ab, eReplace, 7, ab, false},
        {"replace at -1", ab, eReplace, -1, ab, false},
        {"replace in an empty list", {}, eReplace, 0, {}, false},
        {"remove the first", ab, eRemove, 0, {"b"}, true},
        {"remove the last", ab, eRemove, 1, {"a"}, true},
        {"remove at the length", ab, eRemove, 2, ab, false},
        {"remove at -1", ab, eRemove, -1, ab, false},
        {"remove at INT_MIN", ab, eRemove, INT_MIN, ab, false},
        {"remove from an empty list", {}, eRemove, 0, {}, false},
    };
    for (const SEditCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new project per row starts the call counts at 0. The reset destroys the previous
        // project, so accessor.project dangles until the next line sets it; nothing may use the
        // manager in between. The manager itself is shared by the rows, and its old list is
        // replaced by the load in startWith.
        project.reset(new CHostProject);
        accessor.project = project.get();
        startWith(c.before);

        switch (c.edit) {
        case eInsert: manager.insertWatch(c.position, "x"); break;
        case eReplace: manager.replaceWatch(c.position, "x"); break;
        case eRemove: manager.removeWatch(c.position); break;
        }

        EXPECT_EQ(c.after, namesOf(manager.getWatches()));
        EXPECT_EQ(c.after, store().stored());
        // An effective edit makes one store call of its own kind and one notification. "replace
        // the first" must give insert 0, replace 1, remove 0 and modified 1, so a replace done as
        // a removal plus an insert would fail even though the names come out right.
        const int calls = c.changed ? 1 : 0;
        EXPECT_EQ(c.edit == eInsert ? calls : 0, store().insertCount());
        EXPECT_EQ(c.edit == eReplace ? calls : 0, store().replaceCount());
        EXPECT_EQ(c.edit == eRemove ? calls : 0, store().removeCount());
        EXPECT_EQ(calls, modified());
    }
}

// List elements are pointers to items, and callers may hold on to them. A replace must therefore
// put a new item in the slot; renaming the existing one would change the name under whoever
// fetched it earlier.
TEST_F(WatchListTest, ItemFetchedBeforeReplaceKeepsItsName)
{
    startWith({"top:clk", "top:rst"});
    // A copy of the list, not a reference, so it still points to the old item after the slot has
    // been given a new one.
    const CWatchManager::WatchList earlier = manager.getWatches();

    manager.replaceWatch(0, "top:data");

    EXPECT_EQ("top:clk", earlier[0]->getName());
    EXPECT_EQ("top:data", manager.getWatches()[0]->getName());
    EXPECT_NE(earlier[0], manager.getWatches()[0]);
}

TEST_F(WatchListTest, LoadReplacesTheListWithTheStoredNamesWithoutWritingBack)
{
    // This name is missing from the names stored below, so a load that appended to the list
    // instead of replacing it would be noticed.
    manager.insertWatch(0, "stale");
    // The insert above has already raised both counts, so the load is checked against these
    // snapshots and not against 0.
    const int modifiedBefore = modified();
    const int insertsBefore = store().insertCount();

    project->watchStore()->setStored({"top:a", "top:b", "top:a"});
    manager.loadWatches();

    EXPECT_EQ(Names({"top:a", "top:b", "top:a"}), namesOf(manager.getWatches()));
    EXPECT_EQ(modifiedBefore, modified());
    EXPECT_EQ(insertsBefore, store().insertCount());
}

// The edits run {a}, then {b, a} after the insert, {b, c} after the replace and {c} after the
// removal. Loading then has no names to read and leaves the list empty instead of keeping {c}.
TEST_F(WatchListTest, WithoutAProjectTheListIsStillEditedAndLoadEmptiesIt)
{
    startWith({"a"});
    // Only the accessor loses the project. The fixture still owns it, so store() and modified()
    // can show at the end that it was left alone.
    accessor.project = nullptr;

    manager.insertWatch(0, "b");
    manager.replaceWatch(1, "c");
    EXPECT_EQ(Names({"b", "c"}), namesOf(manager.getWatches()));
    manager.removeWatch(0);
    EXPECT_EQ(Names({"c"}), namesOf(manager.getWatches()));

    manager.loadWatches();
    EXPECT_TRUE(manager.getWatches().empty());
    // Nothing reached the project that was there before.
    EXPECT_EQ(Names({"a"}), store().stored());
    EXPECT_EQ(0, modified());
}

TEST_F(WatchListTest, AProjectWithoutStoreOrSettingsIsNotTouched)
{
    startWith({"a"});
    // The manager gets neither store nor settings from here on, yet the fixture's helpers still
    // reach them, which is what lets the counts be read below.
    project->setWithholdObjects(true);

    // Position 9 is past the end of {a}, so this appends and gives {a, b}; removing position 0
    // then leaves {b}.
    manager.insertWatch(9, "b");
    manager.removeWatch(0);
    EXPECT_EQ(Names({"b"}), namesOf(manager.getWatches()));
    EXPECT_EQ(0, store().insertCount());
    EXPECT_EQ(0, store().removeCount());
    EXPECT_EQ(0, modified());

    manager.loadWatches();
    EXPECT_TRUE(manager.getWatches().empty());
}

// Answers are planted in the maps of the fake process, and the fake records the names it is asked
// for. Tests can so check both what the manager returns and what it passed on. No project is set,
// as these queries go to the process alone.
class WatchQueriesTest : public ::testing::Test {
protected:
    WatchQueriesTest() : manager(&accessor) { accessor.process = &process; }

    // Takes the flag and the text separately, so that a record can be invalid and still carry
    // text.
    static SObjectValue value(bool valid, const std::string& text)
    {
        SObjectValue v;
        v.valid = valid;
        v.text = text;
        return v;
    }

    CFakeSimulatorProcess process;
    CFakeAccessor accessor;
    CWatchManager manager;
};

// The records for "top:bad" are invalid but hold text, so a manager that passed the text on
// without looking at the flag would fail here. "top:absent" has no record at all and must give
// empty texts too.
TEST_F(WatchQueriesTest, ValueAndTypeTextsAreEmptyWhenInvalid)
{
    process.values["top:clk"] = value(true, "'1'");
    process.values["top:bad"] = value(false, "# ** Error: no object");
    SObjectType known;
    known.valid = true;
    known.kind = "Signal";
    known.type = "std_logic";
    process.types["top:clk"] = known;
    // The valid flag is left at its default, and the row for "top:bad" relies on that default
    // being false.
    SObjectType unknown;
    unknown.kind = "Signal";
    unknown.type = "no such object";
    process.types["top:bad"] = unknown;

    struct Case {
        const char* name;
        const char* value;
        const char* type;
    };
    const Case cases[] = {
        {"top:clk", "'1'", "std_logic"},
        {"top:bad", "", ""},
        {"top:absent", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value, manager.getObjectValue(c.name));
        EXPECT_EQ(c.type, manager.getObjectType(c.name));
        // The last recorded query must be the name just asked for, which shows that it reached the
        // back end unaltered, even when the answer is empty.
        EXPECT_EQ(c.name, process.valueQueries.back());
        EXPECT_EQ(c.name, process.typeQueries.back());
    }
}

// Unlike values and types, a resolved name is returned without regard to the valid flag: "odd" is
// marked invalid and its text still comes back. A name with no record, such as "top:rst", comes
// back as it was given.
TEST_F(WatchQueriesTest, ResolveReturnsTheRecordTextWhateverItsFlag)
{
    process.resolved["clk"] = value(true, "top:u1:clk");
    process.resolved["odd"] = value(false, "odd-as-reported");

    struct Case {
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {"clk", "top:u1:clk"},
        {"odd", "odd-as-reported"},
        {"top:rst", "top:rst"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, manager.resolveObjectName(c.name));
        EXPECT_EQ(c.name, process.resolveQueries.back());
    }
}

// The declared fields are set to recognisable contents and compared one by one, so a field lost on
// the way through the manager is noticed.
TEST_F(WatchQueriesTest, DeclarationIsPassedUnchanged)
{
    SLibraryUnitInfo declared;
    declared.valid = true;
    declared.file = "c:/src/top.vhd";
    declared.line = 42;
    declared.detail = "signal count : integer";
    declared.kind = okSignal;
    declared.mode = pmOut;
    declared.unit = "top";
    declared.secondaryUnit = "rtl";
    process.declarations["top:count"] = declared;

    const SLibraryUnitInfo got = manager.getObjectDeclaration("top:count");
    EXPECT_TRUE(got.valid);
    EXPECT_EQ(declared.file, got.file);
    EXPECT_EQ(declared.line, got.line);
    EXPECT_EQ(declared.detail, got.detail);
    EXPECT_EQ(declared.kind, got.kind);
    EXPECT_EQ(declared.mode, got.mode);
    EXPECT_EQ(declared.unit, got.unit);
    EXPECT_EQ(declared.secondaryUnit, got.secondaryUnit);

    EXPECT_FALSE(manager.getObjectDeclaration("top:none").valid);
}

// Mixes six kinds of object so that the filter meets some to keep and some to drop. Built anew on
// each call, so the callers share no data.
std::vector<SObject> mixedScope()
{
    const struct {
        const char* name;
        EObjectKind kind;
    } entries[] = {
        {"top:clk", okSignal}, {"top:u1", okComponentInstance}, {"top:p1", okProcess},
        {"top:width", okGeneric}, {"top:v", okVariable}, {"top:b1", okBlock},
    };
    std::vector<SObject> objects;
    for (const auto& e : entries) {
        SObject o;
        o.name = e.name;
        o.kind = e.kind;
        objects.push_back(o);
    }
    return objects;
}

// Reduces objects to their names in order; the object kinds take no part in the comparisons made
// with it.
std::vector<std::string> objectNames(const std::vector<SObject>& objects)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < objects.size(); ++i)
        names.push_back(objects[i].name);
    return names;
}

// The expected list comes from filterLocalObjects itself, so this checks that both object queries
// apply that filter, not which kinds it keeps. A change to the filter's choice of kinds needs no
// change here as long as it still drops something from mixedScope.
TEST_F(WatchQueriesTest, ObjectListsAreThoseTheUtilityFilterKeeps)
{
    process.currentScopeObjects = mixedScope();
    process.scopeObjects["top"] = mixedScope();
    const std::vector<std::string> filtered = objectNames(filterLocalObjects(mixedScope()));
    // The input must give the filter something to drop, or this proves nothing.
    ASSERT_LT(filtered.size(), mixedScope().size());

    EXPECT_EQ(filtered, objectNames(manager.getLocalObjects()));
    EXPECT_EQ(1, process.currentScopeObjectCalls);
    EXPECT_EQ(filtered, objectNames(manager.getScopeObjects("top")));
    EXPECT_EQ(std::vector<std::string>({"top"}), process.scopeObjectQueries);
    EXPECT_TRUE(manager.getScopeObjects("elsewhere").empty());
}

TEST_F(WatchQueriesTest, WithoutABackEndEveryAnswerIsEmpty)
{
    accessor.process = nullptr;
    EXPECT_EQ("", manager.getObjectValue("top:clk"));
    EXPECT_EQ("", manager.getObjectType("top:clk"));
    // The exception among these answers: with nobody to resolve it, the name itself is handed
    // back.
    EXPECT_EQ("clk", manager.resolveObjectName("clk"));
    EXPECT_FALSE(manager.getObjectDeclaration("top:clk").valid);
    EXPECT_TRUE(manager.getLocalObjects().empty());
    EXPECT_TRUE(manager.getScopeObjects("top").empty());
    EXPECT_TRUE(manager.getStructureNodes("").empty());
    EXPECT_TRUE(manager.getStructureNodes("top").empty());
}

TEST(WatchManagerWithoutAccessor, NothingCrashes)
{
    // With a null accessor there is neither a project nor a back end. The insert must be harmless,
    // the load must leave the list empty, and a value query must answer with an empty text.
    CWatchManager manager(nullptr);
    manager.insertWatch(0, "a");
    manager.loadWatches();
    EXPECT_TRUE(manager.getWatches().empty());
    EXPECT_EQ("", manager.getObjectValue("a"));
}

} // namespace
} // namespace NHdl
