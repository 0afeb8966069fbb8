// The break operation is offered to the host exactly while a scope lives.

#include "TestDoubles.h"

#include "managers/BreakOperationScope.h"
#include "apps/common/HostProject.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace NHdl {
namespace test {
namespace {

// Each test lets a CBreakOperationScope live in an inner block and then reads the call log of the
// project's register, where an entry holds the operation and whether it was taken back. The scope
// gets to the register through the accessor and its project, so the tests take either away, before
// or during the scope's life, to see what the scope does then.
class CCountingBreak : public IHdlBreakOperation {
public:
    int breaks = 0;
    bool canBreak() override { return true; }
    void doBreak() override { ++breaks; }
};

struct BreakScopeFixture : ::testing::Test {
    CHostProject project;
    CTestAccessor accessor;
    CCountingBreak operation;
    BreakScopeFixture() { accessor.project = &project; }
    const std::vector<CHostBreakOperationRegistry::SCall>& calls()
    {
        return project.breakOperationRegistry()->calls();
    }
};

TEST_F(BreakScopeFixture, RegisteredForTheScopeOnly)
{
    {
        CBreakOperationScope scope(&accessor, &operation);
        EXPECT_EQ(&operation, project.breakOperationRegistry()->current());
        EXPECT_TRUE(project.breakOperationRegistry()->pressBreak());
        EXPECT_EQ(1, operation.breaks);
    }
    EXPECT_EQ(nullptr, project.breakOperationRegistry()->current());
    ASSERT_EQ(2u, calls().size());
    EXPECT_EQ(&operation, calls()[0].operation);
    EXPECT_FALSE(calls()[0].unregister);
    EXPECT_EQ(&operation, calls()[1].operation);
    EXPECT_TRUE(calls()[1].unregister);
    // The register is looked up afresh on the way out.
    EXPECT_EQ(2, accessor.projectQueries);
}

TEST_F(BreakScopeFixture, UnregisteredWhenAnExceptionPasses)
{
    try {
        CBreakOperationScope scope(&accessor, &operation);
        // Unwinding destroys the scope before the handler is entered, so the unregistration is
        // already logged when the checks below run.
        throw std::runtime_error("simulator gone");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(nullptr, project.breakOperationRegistry()->current());
    ASSERT_EQ(2u, calls().size());
    EXPECT_TRUE(calls()[1].unregister);
}

TEST_F(BreakScopeFixture, WithoutProjectOrRegisterNothingHappens)
{
    struct Case {
        const char* what;
        bool project;
        bool withhold;
    } cases[] = {{"no project", false, false}, {"project without register", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        accessor.project = c.project ? &project : nullptr;
        project.setWithholdObjects(c.withhold);
        { CBreakOperationScope scope(&accessor, &operation); }
        // calls() reads the project member directly, not through the accessor, so the log can be
        // checked even when the accessor has no project.
        EXPECT_TRUE(calls().empty());
    }
}

TEST_F(BreakScopeFixture, ProjectGoneOnTheWayOut)
{
    {
        CBreakOperationScope scope(&accessor, &operation);
        // The registration has been logged by now; the destructor finds no project, so the count
        // stays at 1 instead of reaching 2.
        accessor.project = nullptr;
    }
    // Nothing to tell; the scope does not crash.
    EXPECT_EQ(1u, calls().size());
}

} // namespace
} // namespace test
} // namespace NHdl
