// The design hierarchy one level at a time: the root query with its
// separator rules, child scopes, and the declared types.

#include "FakeAccessor.h"
#include "FakeSimulatorProcess.h"

#include "managers/StructureNode.h"
#include "managers/WatchManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace NHdl {
namespace {

using test::CFakeAccessor;
using test::CFakeSimulatorProcess;

typedef std::vector<std::string> Names;

// A plain value copy of a node, so that whole lists can be compared by content instead of by
// pointer.
struct SNode {
    std::string name;
    std::string type;
    bool operator==(const SNode& o) const { return name == o.name && type == o.type; }
};

// Found by googletest when it prints a failed comparison; it has to stay in the same namespace as
// SNode for that lookup to work.
std::ostream& operator<<(std::ostream& out, const SNode& n) { return out << n.name << " [" << n.type << "]"; }

// Copies names and types out in list order. The result does not depend on the node list any more,
// so a temporary list may be passed in.
std::vector<SNode> nodesOf(const CWatchManager::NodeList& nodes)
{
    std::vector<SNode> out;
    for (std::size_t i = 0; i < nodes.size(); ++i)
        out.push_back(SNode{nodes[i]->getName(), nodes[i]->getDeclaredType()});
    return out;
}

// The record is valid even when the detail is empty, which is how a test tells a known object
// without text from an unknown one.
SLibraryUnitInfo declaration(const std::string& detail)
{
    SLibraryUnitInfo d;
    d.valid = true;
    d.detail = detail;
    return d;
}

// The accessor is handed over by address and the process is attached to it afterwards. The manager
// is declared last, so both fakes exist before it and outlive it.
class StructureNodesTest : public ::testing::Test {
protected:
    StructureNodesTest() : manager(&accessor) { accessor.process = &process; }

    CFakeSimulatorProcess process;
    CFakeAccessor accessor;
    CWatchManager manager;
};

// The search for a separator starts at index 1, so a leading separator belongs to the name. In
// ":top:u1" the match is at index 4 and leaves ":top"; in "::top" it is at index 1 and leaves ":".
TEST_F(StructureNodesTest, RootIsCutBeforeTheFirstSeparatorFromTheSecondCharacter)
{
    struct Case {
        const char* separator;
        Names topScopes;
        Names expected;  // no entry: no root node at all
    };
    // Each character of the separator text counts by itself, so ":/" cuts "top/u1:u2" at the slash
    // and "top:u1/u2" at the colon. Only the first entry decides: "other:u3" adds no second root,
    // and an empty first entry gives no root even though "top" follows it.
    const Case cases[] = {
        {":", {"top:u1"}, {"top"}},
        {":", {":top:u1"}, {":top"}},
        {":", {"top"}, {"top"}},
        {":", {":top"}, {":top"}},
        {":", {":"}, {":"}},
        {":", {"::top"}, {":"}},
        {":", {"top:u1:u2", "other:u3"}, {"top"}},
        {"/", {"/top/u1/u2"}, {"/top"}},
        {"/", {"top/u1"}, {"top"}},
        {"/", {"top:u1"}, {"top:u1"}},
        {":/", {"top/u1:u2"}, {"top"}},
        {":/", {"top:u1/u2"}, {"top"}},
        {":/", {"/top:u1"}, {"/top"}},
        {"./", {"top.u1/u2"}, {"top"}},
        {"", {"top:u1"}, {"top:u1"}},
        {":", {}, {}},
        {":", {"", "top"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("separator '") + c.separator + "', first entry '"
                     + (c.topScopes.empty() ? std::string("(none)") : c.topScopes[0]) + "'");
        // Assigned in place because the accessor holds this object's address. It also wipes the
        // query logs, which are compared as a whole for each case.
        process = CFakeSimulatorProcess();
        process.separator = c.separator;
        // The empty scope name is the key under which the top scopes are asked for.
        process.childScopes[""] = c.topScopes;

        const std::vector<SNode> nodes = nodesOf(manager.getStructureNodes(""));

        std::vector<SNode> expected;
        for (const std::string& name : c.expected)
            expected.push_back(SNode{name, name});
        // No declaration is set up here, so the type falls back to the cut name.
        EXPECT_EQ(expected, nodes);
        EXPECT_EQ(Names({""}), process.childScopeQueries);
        // The declaration is asked for the cut name, and only when there is one.
        EXPECT_EQ(c.expected, process.declarationQueries);
    }
}

// The same cutting rule through the free function. With ":/" the entry "a/b:c" is cut at index 1,
// where the slash comes before the colon. An empty entry gives an empty text here, while the
// hierarchy makes no node of it.
TEST(RootScopeName, CutsAsTheHierarchyDoes)
{
    struct Case {
        const char* entry;
        const char* separators;
        const char* expected;
    };
    const Case cases[] = {
        {"top:u1", ":", "top"}, {":top:u1", ":", ":top"}, {"top", ":", "top"},
        {"", ":", ""},          {"a/b:c", ":/", "a"},     {"top:u1", "", "top:u1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, rootScopeName(c.entry, c.separators)) << c.entry << " / " << c.separators;
}

// Unlike the root, child scopes are neither cut nor sorted: "top:u2" stays ahead of "top:u1", and
// each keeps its full path.
TEST_F(StructureNodesTest, ChildrenKeepTheirPathsAndOrder)
{
    struct Case {
        const char* separator;
        const char* scope;
        Names children;
    };
    const Case cases[] = {
        {":", "top", {"top:u2", "top:u1", "top:p_clk"}},
        {"/", "/top", {"/top/u1"}},
        {":", "top:u1", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scope);
        process = CFakeSimulatorProcess();
        process.separator = c.separator;
        process.childScopes[c.scope] = c.children;

        const std::vector<SNode> nodes = nodesOf(manager.getStructureNodes(c.scope));

        std::vector<SNode> expected;
        for (const std::string& child : c.children)
            expected.push_back(SNode{child, child});
        EXPECT_EQ(expected, nodes);
        EXPECT_EQ(Names({c.scope}), process.childScopeQueries);
        // One declaration lookup for each child, in list order, and none when the scope has no
        // children.
        EXPECT_EQ(c.children, process.declarationQueries);
    }
}

// Walks down the tree by feeding a returned node name back in as the next scope, which works only
// because names are full paths.
TEST_F(StructureNodesTest, WithoutDeclarationsEveryTypeIsTheNodeName)
{
    // Back end A answers every declaration query with an invalid record.
    process.childScopes[""] = {"top:u1"};
    process.childScopes["top"] = {"top:u1", "top:u2"};
    process.childScopes["top:u1"] = {"top:u1:alu", "top:u1:regs"};

    std::vector<SNode> all;
    const CWatchManager::NodeList root = manager.getStructureNodes("");
    // Fatal on purpose, since root[0] is read next.
    ASSERT_EQ(1u, root.size());
    for (const SNode& n : nodesOf(root))
        all.push_back(n);
    const CWatchManager::NodeList level1 = manager.getStructureNodes(root[0]->getName());
    ASSERT_EQ(2u, level1.size());
    for (const SNode& n : nodesOf(level1))
        all.push_back(n);
    for (const SNode& n : nodesOf(manager.getStructureNodes(level1[0]->getName())))
        all.push_back(n);

    const std::vector<SNode> expected = {
        {"top", "top"}, {"top:u1", "top:u1"}, {"top:u2", "top:u2"},
        {"top:u1:alu", "top:u1:alu"}, {"top:u1:regs", "top:u1:regs"},
    };
    EXPECT_EQ(expected, all);
}

// Covers three outcomes side by side: a valid record gives its detail, a name with no record
// (":top:mem") falls back to the name, and a valid record with empty detail (":top:io") stays
// empty.
TEST_F(StructureNodesTest, ValidDeclarationsGiveTheirDetail)
{
    process.childScopes[""] = {":top:cpu"};
    process.childScopes[":top"] = {":top:cpu", ":top:mem", ":top:io"};
    process.declarations[":top"] = declaration("entity work.top(rtl)");
    process.declarations[":top:cpu"] = declaration("component cpu");
    // Known but without text: the empty detail is what the simulator said.
    process.declarations[":top:io"] = declaration("");

    EXPECT_EQ(std::vector<SNode>({{":top", "entity work.top(rtl)"}}), nodesOf(manager.getStructureNodes("")));
    const std::vector<SNode> expected = {{":top:cpu", "component cpu"}, {":top:mem", ":top:mem"}, {":top:io", ""}};
    EXPECT_EQ(expected, nodesOf(manager.getStructureNodes(":top")));
}

// A refined declaration lookup refines the tree too.
class CAnnotatingWatchManager : public CWatchManager {
public:
    explicit CAnnotatingWatchManager(IAccessor* accessor) : CWatchManager(accessor) {}
    // Answers without calling the base class, so a query seen by the back end would mean the tree
    // had bypassed this override.
    SLibraryUnitInfo getObjectDeclaration(const std::string& name) override
    {
        asked.push_back(name);
        return declaration("declared " + name);
    }
    Names asked;
};

// The tree has to ask through the virtual getObjectDeclaration and not go to the process directly.
// The root lookup uses the cut name "top", the child lookup the full "top:u1".
TEST_F(StructureNodesTest, DeclarationsComeThroughTheManagersOwnOperation)
{
    CAnnotatingWatchManager annotating(&accessor);
    process.childScopes[""] = {"top:u1"};
    process.childScopes["top"] = {"top:u1"};

    EXPECT_EQ(std::vector<SNode>({{"top", "declared top"}}), nodesOf(annotating.getStructureNodes("")));
    EXPECT_EQ(std::vector<SNode>({{"top:u1", "declared top:u1"}}), nodesOf(annotating.getStructureNodes("top")));
    EXPECT_EQ(Names({"top", "top:u1"}), annotating.asked);
    EXPECT_TRUE(process.declarationQueries.empty());
}

// Neither the root query nor a child query may invent a node, and without a node there is nothing
// to look up a declaration for.
TEST_F(StructureNodesTest, EmptyAnswersGiveNoNodes)
{
    // No simulation loaded: the back end knows no scopes at all.
    for (const char* scope : {"", "top", ":top:u1"}) {
        SCOPED_TRACE(scope);
        EXPECT_TRUE(manager.getStructureNodes(scope).empty());
    }
    EXPECT_TRUE(process.declarationQueries.empty());
}

// The two constructor arguments are both strings, so distinct texts are used to catch a swap.
TEST(StructureNode, KeepsWhatItWasMadeWith)
{
    CStructureNode node("top:u1", "entity work.cpu");
    EXPECT_EQ("top:u1", node.getName());
    EXPECT_EQ("entity work.cpu", node.getDeclaredType());
}

} // namespace
} // namespace NHdl
