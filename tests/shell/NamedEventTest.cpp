#include "backends/shell/NamedEvent.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace NHdl {
namespace {

// A name no other test run uses at the same time.
std::string uniqueName(const char* what)
{
    return std::string("TrelShellTest") + what + std::to_string(::getpid());
}

TEST(NamedEvent, CreatorsInitialStateHoldsAndAnOpenerSharesIt)
{
    const std::string name = uniqueName("Share");
    CNamedEvent owner;
    ASSERT_TRUE(owner.createOrOpen(name, true));
    EXPECT_TRUE(owner.isOwner());
    EXPECT_TRUE(owner.isSignalled());

    CNamedEvent other;
    // The settings of a second opener have no effect.
    ASSERT_TRUE(other.createOrOpen(name, false));
    EXPECT_FALSE(other.isOwner());
    EXPECT_TRUE(other.isSignalled());

    EXPECT_TRUE(other.reset());
    EXPECT_FALSE(owner.isSignalled());
    EXPECT_TRUE(owner.signal());
    // Manual reset: looking does not consume, a second signal keeps one state.
    EXPECT_TRUE(other.signal());
    EXPECT_TRUE(other.isSignalled());
    EXPECT_TRUE(other.isSignalled());
    EXPECT_TRUE(owner.reset());
    EXPECT_FALSE(other.isSignalled());
}

TEST(NamedEvent, TheOwnerRemovesTheNameWhenItCloses)
{
    const std::string name = uniqueName("Owner");
    CNamedEvent probe;
    {
        CNamedEvent owner;
        ASSERT_TRUE(owner.createOrOpen(name, false));
        EXPECT_TRUE(probe.openExisting(name));
        probe.close();
    }
    EXPECT_FALSE(probe.openExisting(name));
    EXPECT_FALSE(probe.isOpen());
}

TEST(NamedEvent, ClosedOrUnusableEventsRefuse)
{
    CNamedEvent event;
    EXPECT_FALSE(event.isOpen());
    EXPECT_FALSE(event.signal());
    EXPECT_FALSE(event.reset());
    EXPECT_FALSE(event.isSignalled());
    EXPECT_FALSE(event.openExisting(uniqueName("Missing")));
    EXPECT_FALSE(event.createOrOpen("", false));
    EXPECT_FALSE(event.createOrOpen("a/b", false));
    EXPECT_TRUE(event.name().empty());
}

} // namespace
} // namespace NHdl
