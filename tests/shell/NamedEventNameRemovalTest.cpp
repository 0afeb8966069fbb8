// A POSIX named semaphore outlives its name: the handles opened before the
// name was removed go on working. (A Windows event's name goes with its
// last handle instead.)

#include "backends/shell/NamedEvent.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace NHdl {
namespace {

std::string uniqueName(const char* what)
{
    return std::string("TrelShellTest") + what + std::to_string(::getpid());
}

TEST(NamedEvent, OpenersKeepWorkingAfterTheNameIsRemoved)
{
    const std::string name = uniqueName("Removed");
    CNamedEvent owner;
    ASSERT_TRUE(owner.createOrOpen(name, false));
    CNamedEvent opener;
    ASSERT_TRUE(opener.openExisting(name));
    EXPECT_TRUE(CNamedEvent::removeName(name));
    EXPECT_FALSE(CNamedEvent::removeName(name));
    EXPECT_TRUE(opener.signal());
    EXPECT_TRUE(owner.isSignalled());
}

} // namespace
} // namespace NHdl
