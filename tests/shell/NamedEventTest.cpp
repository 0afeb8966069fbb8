// The break event, one suite for every platform: a named, manual-reset
// event two processes reach by one name (a POSIX named semaphore, a Win32
// kernel event). Where the platforms differ, in how long a name lives and
// which names are refused, the platform's rules say what to expect.

#include "backends/shell/NamedEvent.h"

#include "BreakEvent.h"
#include "NamedEventPlatform.h"

#include <gtest/gtest.h>

#include <string>

namespace NHdl {
namespace {

// A name no other test run uses at the same time.
std::string uniqueName(const char* what)
{
    return std::string("TrelShellTest") + what + std::to_string(test::namedEventProcessId());
}

TEST(NamedEvent, CreatorsInitialStateHoldsAndAnOpenerSharesIt)
{
    const std::string name = uniqueName("Share");
    CNamedEvent owner;
    ASSERT_TRUE(owner.createOrOpen(name, true));
    EXPECT_TRUE(owner.isOwner());
    EXPECT_TRUE(owner.isSignalled());

    CNamedEvent other;
    // The back end's way: created or opened. The event exists, so the
    // settings of a second opener have no effect.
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

TEST(NamedEvent, TheNameGoesWithItsOwnerOrItsLastHandle)
{
    const test::SNamedEventRules rules = test::namedEventRules();
    const std::string name = uniqueName("Owner");
    CNamedEvent probe;
    {
        CNamedEvent owner;
        ASSERT_TRUE(owner.createOrOpen(name, false));
        EXPECT_TRUE(probe.openExisting(name));
    }
    // The owner has closed; the probe still holds the event.
    CNamedEvent again;
    EXPECT_EQ(again.openExisting(name), !rules.ownerTakesTheName);
    again.close();
    probe.close();
    // Nobody holds it: the name is gone everywhere.
    EXPECT_FALSE(probe.openExisting(name));
    EXPECT_FALSE(probe.isOpen());
}

TEST(NamedEvent, OpenersKeepWorkingAfterTheNameIsRemoved)
{
    const test::SNamedEventRules rules = test::namedEventRules();
    const std::string name = uniqueName("Removed");
    CNamedEvent owner;
    ASSERT_TRUE(owner.createOrOpen(name, false));
    CNamedEvent opener;
    ASSERT_TRUE(opener.openExisting(name));
    // A killed shell cannot take its name away; where names outlive their
    // handles, removeName does it, once.
    EXPECT_EQ(CNamedEvent::removeName(name), rules.namesCanBeRemoved);
    EXPECT_FALSE(CNamedEvent::removeName(name));
    EXPECT_TRUE(opener.signal());
    EXPECT_TRUE(owner.isSignalled());
}

TEST(NamedEvent, ClosedOrUnusableEventsRefuse)
{
    CNamedEvent event;
    EXPECT_FALSE(event.isOpen());
    EXPECT_FALSE(event.signal());
    EXPECT_FALSE(event.reset());
    EXPECT_FALSE(event.isSignalled());
    EXPECT_FALSE(event.openExisting(uniqueName("Missing")));
    for (const std::string& name : test::namedEventRules().badNames) {
        EXPECT_FALSE(event.createOrOpen(name, false)) << name;
        EXPECT_FALSE(event.isOpen()) << name;
    }
    EXPECT_TRUE(event.name().empty());
}

// The shell makes the event with its own code; the back end opens it with
// the product's: one object, both ways.
TEST(NamedEvent, TheShellsEndAndTheBackEndsEndAreOneObject)
{
    const std::string name = uniqueName("Ends");
    zebshell::CBreakEvent shell;
    ASSERT_TRUE(shell.create(name));
    EXPECT_FALSE(shell.isSignalled());
    CNamedEvent backEnd;
    // The back end's own call: created or opened, signalled if created.
    ASSERT_TRUE(backEnd.createOrOpen(name, true));
    EXPECT_FALSE(backEnd.isOwner());
    EXPECT_FALSE(backEnd.isSignalled());
    EXPECT_TRUE(backEnd.signal());
    EXPECT_TRUE(shell.isSignalled());
    EXPECT_TRUE(shell.isSignalled());
    shell.reset();
    EXPECT_FALSE(backEnd.isSignalled());
    EXPECT_FALSE(shell.isSignalled());
    shell.close();
    backEnd.close();
    CNamedEvent probe;
    EXPECT_FALSE(probe.openExisting(name));
}

} // namespace
} // namespace NHdl
