// The scripted peer's reactions to an interrupt: printed, an exit, or the
// default death.

#include "tests/support/ScriptedPeer.h"

#include "process/ChildProcess.h"

#include <gtest/gtest.h>

using NHdl::CChildProcess;
using NHdl::support::CScriptedPeer;

namespace {

// Each row runs in a peer of its own, because two of the three reactions end the process.
TEST(ScriptedPeer, InterruptReactions)
{
    struct Case {
        const char* name;
        const char* script;
        bool survives;
        const char* text;
    } cases[] = {
        {"printed", "interrupt\n  print ^C> \nend\n", true, "^C> "},
        {"exit", "interrupt\n  print bye\\n\n  exit 4\nend\n", false, "bye"},
        {"default: dies", "", false, ""},
    };
    for (const Case& c : cases) {
        CScriptedPeer files;
        CChildProcess child;
        ASSERT_TRUE(child.start(CScriptedPeer::program(), files.script(c.script), std::string()));
        // The first prompt is consumed here, so the read after the interrupt returns only what the
        // interrupt brought about.
        child.readUntil("> ");
        EXPECT_TRUE(child.sendInterrupt()) << c.name;
        // Where no prompt follows, the read ends with the peer, and bye is expected without its
        // line break.
        EXPECT_EQ(c.text, child.readUntil("> ").text) << c.name;
        EXPECT_EQ(c.survives, child.isRunning()) << c.name;
    }
}

} // namespace
