// The break event on Win32: a named, manual-reset kernel event.

#include "backends/shell/NamedEvent.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace NHdl {
namespace {

std::string uniqueName(const char* what)
{
    return std::string("TrelWinTest") + what + std::to_string(::GetCurrentProcessId());
}

TEST(NamedEventWin32, TheFirstCreatorsSettingsHoldAndLaterOpenersShareTheState)
{
    const std::string name = uniqueName("Share");
    CNamedEvent first;
    ASSERT_TRUE(first.createOrOpen(name, true));
    EXPECT_TRUE(first.isOwner());
    EXPECT_TRUE(first.isSignalled());

    // The back end's way: created or opened, manual reset, signalled.
    // The event exists, so those settings have no effect.
    CNamedEvent second;
    ASSERT_TRUE(second.createOrOpen(name, false));
    EXPECT_FALSE(second.isOwner());
    EXPECT_TRUE(second.isSignalled());

    EXPECT_TRUE(second.reset());
    EXPECT_FALSE(first.isSignalled());
    EXPECT_TRUE(first.signal());
    // Manual reset: a look does not take the state away.
    EXPECT_TRUE(second.isSignalled());
    EXPECT_TRUE(second.isSignalled());
    EXPECT_TRUE(second.reset());
    EXPECT_FALSE(first.isSignalled());
}

TEST(NamedEventWin32, AnotherModuleSeesTheSameKernelObject)
{
    // What the shell simulator does on its side: the plain Win32 calls.
    const std::string name = uniqueName("Kernel");
    HANDLE shell = ::CreateEventA(nullptr, TRUE, FALSE, name.c_str());
    ASSERT_NE(nullptr, shell);
    CNamedEvent backEnd;
    ASSERT_TRUE(backEnd.createOrOpen(name, true));
    EXPECT_FALSE(backEnd.isOwner());
    EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), ::WaitForSingleObject(shell, 0));
    EXPECT_TRUE(backEnd.signal());
    EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), ::WaitForSingleObject(shell, 0));
    EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), ::WaitForSingleObject(shell, 0));
    ::ResetEvent(shell);
    EXPECT_FALSE(backEnd.isSignalled());
    ::CloseHandle(shell);
}

TEST(NamedEventWin32, TheNameLivesAsLongAsItsHandles)
{
    const std::string name = uniqueName("Lifetime");
    CNamedEvent probe;
    {
        CNamedEvent owner;
        ASSERT_TRUE(owner.createOrOpen(name, false));
        EXPECT_TRUE(probe.openExisting(name));
        probe.close();
        EXPECT_TRUE(probe.openExisting(name));
    }
    // The probe still holds it: the name is still there.
    CNamedEvent again;
    EXPECT_TRUE(again.openExisting(name));
    again.close();
    probe.close();
    // No handle left: the kernel has forgotten the name; there is nothing
    // for removeName to do.
    EXPECT_FALSE(probe.openExisting(name));
    EXPECT_FALSE(CNamedEvent::removeName(name));
}

TEST(NamedEventWin32, ClosedOrUnusableEventsRefuse)
{
    CNamedEvent event;
    EXPECT_FALSE(event.isOpen());
    EXPECT_FALSE(event.signal());
    EXPECT_FALSE(event.reset());
    EXPECT_FALSE(event.isSignalled());
    EXPECT_FALSE(event.openExisting(uniqueName("Missing")));
    const char* bad[] = {"", "a/b", "Global\\x"};
    for (const char* name : bad) {
        EXPECT_FALSE(event.createOrOpen(name, false)) << name;
        EXPECT_FALSE(event.isOpen()) << name;
    }
    EXPECT_TRUE(event.name().empty());
}

} // namespace
} // namespace NHdl
