// Objects, hierarchy, values, descriptions and the call stack against the
// scripted peer.

#include "CorvaneProcessFixture.h"

namespace NHdl {
namespace {

using Lines = std::vector<std::string>;

// Each test scripts the peer's replies with launch(), usually calls start(), runs queries on the
// back end, then checks both the parsed result and the exact commands the peer read. start()
// returns the transcript's length after startup, so transcriptSince(mark) holds only what the
// queries sent. It also empties the output window, so errors found there later come from the
// queries. The last test leaves start() out to see what queries do without a program.
TEST_F(CorvaneProcessTest, CurrentScopeFallsBackToTheEnclosingOne)
{
    // In these scripts "\\n" reaches the peer as a backslash and an n inside the print line, while
    // "\n" ends the script line itself.
    CCorvaneProcess& process = launch("on Show\n  echo\n  print # {{Architecture ..}}\\n\nend\n"
                                      "on Show ..\n  echo\n  print # {{Signal clk} {Variable n}}\\n\nend\n");
    const std::size_t mark = start(process);

    // The first reply holds only the ".." entry and no object, which makes the back end ask again
    // with "Show ..".
    const std::vector<SObject> objects = process.getCurrentScopeObjects();

    EXPECT_EQ("Show\nShow ..\n", peer().transcriptSince(mark));
    // ASSERT rather than EXPECT, because the lines below index into the vector.
    ASSERT_EQ(2u, objects.size());
    EXPECT_EQ("clk", objects[0].name);
    EXPECT_EQ(okSignal, objects[0].kind);
    EXPECT_EQ("n", objects[1].name);
}

TEST_F(CorvaneProcessTest, CurrentScopeWithObjectsAsksOnce)
{
    CCorvaneProcess& process = launch("on Show\n  echo\n  print # {{Signal clk}}\\n\nend\n");
    const std::size_t mark = start(process);
    EXPECT_EQ(1u, process.getCurrentScopeObjects().size());
    EXPECT_EQ("Show\n", peer().transcriptSince(mark));
}

TEST_F(CorvaneProcessTest, ScopeObjectsGetFullNames)
{
    // The blank before the closing brace is part of the command the back end sends, so the block
    // must have it too.
    CCorvaneProcess& process = launch("on Show {/top/u1 }\n  echo\n  print # {{Signal clk} {Signal q}}\\n\nend\n");
    const std::size_t mark = start(process);

    const std::vector<SObject> objects = process.getScopeObjects("/top/u1");

    EXPECT_EQ("Show {/top/u1 }\n", peer().transcriptSince(mark));
    ASSERT_EQ(2u, objects.size());
    // The reply holds the bare name clk; the scope and the peer's path separator "/" are put in
    // front of it.
    EXPECT_EQ("/top/u1/clk", objects[0].name);
    EXPECT_EQ("/top/u1/q", objects[1].name);
}

TEST_F(CorvaneProcessTest, AnUnknownScopeIsNamedNotListedEmpty)
{
    // The last block answers every other find with an empty list, so /top/leaf has no children and
    // a find blocks for /nope adds no second error.
    CCorvaneProcess& process =
        launch("on Show {/nope }\n  echo\n  print # ** Error: (Show) No scope named \"/nope\".\\n\nend\n"
               "on Show {/top/leaf }\n  echo\n  print # {}\\n\nend\n"
               "on find instances {/nope/*}\n  echo\n  print # ** Error: (find) No scope named \"/nope\".\\n\nend\n"
               "match ^find .*\n  echo\n  print # \\n\nend\n");
    start(process);
    EXPECT_TRUE(process.getScopeObjects("/top/leaf").empty());
    EXPECT_TRUE(process.getChildScopes("/top/leaf").empty());
    // An existing but empty scope must stay silent. This is checked before /nope is asked, since
    // error texts pile up in the window.
    EXPECT_TRUE(output().texts("error").empty());
    EXPECT_TRUE(process.getScopeObjects("/nope").empty());
    EXPECT_TRUE(process.getChildScopes("/nope").empty());
    EXPECT_EQ(Lines({"# ** Error: (Show) No scope named \"/nope\".", "# ** Error: (find) No scope named \"/nope\"."}),
              output().texts("error"));
}

TEST_F(CorvaneProcessTest, ChildScopesAreInstancesThenBlocks)
{
    const struct {
        const char* scope;
        const char* commands;
    } cases[] = {
        {"/top", "find instances {/top/*}\nfind blocks {/top/*}\n"},
        {"", "find instances {*}\nfind blocks {*}\n"},
    };
    CCorvaneProcess& process = launch("match ^find instances .*\n  echo\n  print # {/top/u1 (rtl)}\\n\nend\n"
                                      "match ^find blocks .*\n  echo\n  print # {/top/g1} {/top/g0}\\n\nend\n");
    start(process);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scope);
        const std::size_t mark = peer().transcript().size();
        // The "(rtl)" after an instance is dropped, and the blocks g1, g0 come back as g0, g1,
        // behind the instances.
        EXPECT_EQ(Lines({"/top/u1", "/top/g0", "/top/g1"}), process.getChildScopes(c.scope));
        EXPECT_EQ(c.commands, peer().transcriptSince(mark));
    }
}

TEST_F(CorvaneProcessTest, ARefusalOfTheBlocksKeepsTheInstancesAndSaysWhy)
{
    CCorvaneProcess& process = launch("match ^find instances .*\n  echo\n  print # {/top/u1 (rtl)} {/top/u2 (rtl)}\\n\nend\n"
                                      "match ^find blocks .*\n  echo\n"
                                      "  print # ** Error: (find) Blocks cannot be listed here.\\n\nend\n");
    start(process);
    // Names come back in the reverse of the reply's order, not sorted: u1, u2 gives u2, u1.
    EXPECT_EQ(Lines({"/top/u2", "/top/u1"}), process.getChildScopes("/top"));
    EXPECT_EQ(Lines({"# ** Error: (find) Blocks cannot be listed here."}), output().texts("error"));
}

TEST_F(CorvaneProcessTest, InstanceExists)
{
    CCorvaneProcess& process = launch("on find instances {/top/u1 }\n  echo\n  print # {/top/u1 (rtl)}\\n\nend\n"
                                      "on find instances {/top/u9 }\n  echo\n  print # \\n\nend\n");
    const std::size_t mark = start(process);
    EXPECT_TRUE(process.instanceExists("/top/u1"));
    EXPECT_FALSE(process.instanceExists("/top/u9"));
    EXPECT_EQ("find instances {/top/u1 }\nfind instances {/top/u9 }\n", peer().transcriptSince(mark));
    // The pumping stays off, and reads still work without it.
    EXPECT_TRUE(process.instanceExists("/top/u1"));
}

TEST_F(CorvaneProcessTest, ValuesAndDescriptions)
{
    CCorvaneProcess& process = launch("on examine {/top/n }\n  echo\n  print # 42\\n\nend\n"
                                      "on examine {/top/x }\n  echo\n  print # can't read \"/top/x\"\\n\nend\n"
                                      "on describe {/top/s }\n  echo\n  print # Enum state_t\\n\n"
                                      "  print # (idle, busy)\\n\nend\n");
    const std::size_t mark = start(process);

    const SObjectValue n = process.getObjectValue("/top/n");
    EXPECT_TRUE(n.valid);
    EXPECT_EQ("42", n.text);
    EXPECT_FALSE(process.getObjectValue("/top/x").valid);
    const SObjectType s = process.getObjectType("/top/s");
    EXPECT_TRUE(s.valid);
    // The two reply lines are joined with nothing between them.
    EXPECT_EQ("Enum state_t(idle, busy)", s.type);
    EXPECT_EQ(s.type, s.kind);

    EXPECT_EQ("examine {/top/n }\nexamine {/top/x }\ndescribe {/top/s }\n", peer().transcriptSince(mark));
    // Even the failed read of /top/x writes nothing to the output window, unlike a refused Show or
    // find.
    EXPECT_TRUE(output().lines.empty());
}

TEST_F(CorvaneProcessTest, CallStack)
{
    // The innermost frame comes first; the "called from" of the outer one must not end up in its
    // file name.
    CCorvaneProcess& process = launch("on tb\n  echo\n"
                                      "  print # /h/cpu.vhd 42 [address 0x2c] Function inc\\n\n"
                                      "  print #    called from /h/cpu.vhd 57 [address 0x1f] Process :top:stim\\n\n"
                                      "end\n");
    const std::size_t mark = start(process);
    const std::vector<SBoolStrIntStr> frames = process.getCallStack();
    EXPECT_EQ("tb\n", peer().transcriptSince(mark));
    ASSERT_EQ(2u, frames.size());
    EXPECT_EQ(42, frames[0].line);
    EXPECT_EQ("Function inc", frames[0].scope);
    EXPECT_EQ(57, frames[1].line);
    EXPECT_EQ("/h/cpu.vhd", frames[1].file);
}

TEST_F(CorvaneProcessTest, QueriesNeedARunningProgram)
{
    // Without start() each query gives an empty or invalid result, and none of them launches the
    // program or logs a command.
    CCorvaneProcess& process = launch("");
    EXPECT_TRUE(process.getCurrentScopeObjects().empty());
    EXPECT_TRUE(process.getScopeObjects("/top").empty());
    EXPECT_TRUE(process.getChildScopes("").empty());
    EXPECT_FALSE(process.instanceExists("/top"));
    EXPECT_FALSE(process.getObjectValue("/top/n").valid);
    EXPECT_FALSE(process.getObjectType("/top/n").valid);
    EXPECT_TRUE(process.getCallStack().empty());
    EXPECT_FALSE(process.isRunning());
    EXPECT_TRUE(log().commands.empty());
}

} // namespace
} // namespace NHdl
