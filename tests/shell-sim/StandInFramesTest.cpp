// The stand-in shell stopped three calls deep (p_leaf → bump → twice, in
// tests/shell-sim/designs): every frame "where" names can be inspected by its
// scope, parameters report their modes, and its VCD file names this shell
// as the writer.
#include "StandInFramesFixture.h"

namespace NHdl {
namespace {

// Each frame's scope lists that frame's locals, whichever frame is innermost.
TEST_F(StandInFrames, EveryFrameScopeListsItsOwnObjects)
{
    struct Case { std::string scope; std::string listing; };
    const Case cases[] = {
        {kTwice, "variable " + kTwice + ":x\nvariable " + kTwice + ":r\n"},
        {kBump, "variable " + kBump + ":acc\nvariable " + kBump + ":step\nvariable " + kBump + ":t\n"},
        {kProcess, "variable " + kProcess + ":acc\n"},
        {kProcess + ":nosuch", "unknown scope " + kProcess + ":nosuch\n"},
        {kProcess + ":twice:bump", "unknown scope " + kProcess + ":twice:bump\n"}, // frames do not nest in names
    };
    std::string commands;
    for (const Case& c : cases)
        commands += "showobjects " + c.scope + "\n";
    const std::vector<std::string> replies = talkInTwice(commands);
    ASSERT_EQ(sizeof cases / sizeof cases[0], replies.size());
    for (std::size_t k = 0; k < replies.size(); ++k)
        EXPECT_EQ(cases[k].listing, replies[k]) << cases[k].scope;
}

// Once the run has left the subprograms, their scopes are gone again.
TEST_F(StandInFrames, FrameScopesEndWithTheirCalls)
{
    const std::vector<std::string> replies = talkInTwice("stepout\nshowobjects " + kTwice + "\nvalue " + kBump
                                                         + ":step\nstepout\nshowobjects " + kBump + "\n");
    ASSERT_EQ(5u, replies.size());
    EXPECT_EQ("unknown scope " + kTwice + "\n", replies[1]);
    EXPECT_EQ("1\n", replies[2]);
    EXPECT_EQ("unknown scope " + kBump + "\n", replies[4]);
}

} // namespace
} // namespace NHdl
