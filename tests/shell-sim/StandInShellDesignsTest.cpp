// The stand-in shell on the designs of tests/shell-sim/designs, driven through
// streams: reply forms for a deeper hierarchy, subprogram frames, several
// architectures and designs the examples do not cover.

#include "StandInShellTalk.h"
#include "StandInWorkspace.h"

#include "ShellInterpreter.h"

#include <gtest/gtest.h>

#include <sstream>

namespace NHdl {
namespace {

using namespace test;

struct StandInDesigns : ::testing::Test {
    StandInDesigns() { workspace.addDesigns(); }

    // The replies to the commands after a prologue that compiles every
    // good design into "work"; the prologue's replies are dropped.
    std::vector<std::string> talk(const std::string& commands)
    {
        std::string prologue = "cd \"" + workspace.directory() + "\"\npelk work\n";
        std::size_t skipped = 3;
        for (const char* name : {"calc_pkg.vhd", "leaf.vhd", "mid.vhd", "tb.vhd", "twoarch.vhd", "fin.vhd"}) {
            prologue += "dask \"" + workspace.source(name) + "\" -udebug -uindex -urange\n";
            ++skipped;
        }
        std::vector<std::string> replies = talkToShell(prologue + commands).replies;
        EXPECT_GE(replies.size(), skipped);
        // A second talk in the same workspace finds the files compiled.
        for (std::size_t i = 3; i < std::min(skipped, replies.size()); ++i)
            EXPECT_TRUE(replies[i].find("-- Successfully completed syntax and semantics analysis of ") == 0
                        || replies[i].find("-- Already done syntax and semantics analysis of ") == 0)
                << replies[i];
        replies.erase(replies.begin(), replies.begin() + std::min(skipped, replies.size()));
        return replies;
    }

    std::string line(const std::string& file, const std::string& text) const
    {
        return std::to_string(workspace.lineOf(file, text));
    }

    CStandInWorkspace workspace;
};

TEST_F(StandInDesigns, BreakpointsOnLinesWithAndWithoutStatements)
{
    const std::string leaf = workspace.source("leaf.vhd");
    const std::vector<std::string> replies = talk("simstart -d tb\nbreakat " + line("leaf.vhd", "bump(acc, 1);")
                                                  + " " + leaf + "\nbreakat 2 " + leaf + "\ndelete 7\ndelete 1\n");
    ASSERT_EQ(5u, replies.size());
    EXPECT_EQ("Breakpoint (1) set at line " + line("leaf.vhd", "bump(acc, 1);") + " of '" + leaf + "'\n",
              replies[1]);
    EXPECT_EQ(0u, replies[2].find("Cannot set breakpoint at line 2 of '" + leaf + "'"));
    EXPECT_EQ("No breakpoint (7).\n", replies[3]);
    EXPECT_EQ("Breakpoint (1) removed at line " + line("leaf.vhd", "bump(acc, 1);") + " of '" + leaf + "'\n",
              replies[4]);
}

TEST_F(StandInDesigns, BlanksAroundTheBreakpointFileAreNotPartOfIt)
{
    const std::string leaf = workspace.source("leaf.vhd");
    const std::string at = line("leaf.vhd", "bump(acc, 1);");
    const std::vector<std::string> replies = talk("simstart -d tb\nbreakat " + at + "   " + leaf + "  \nbreakat " + at
                                                  + "   \nrun\n");
    ASSERT_EQ(4u, replies.size());
    EXPECT_EQ("Breakpoint (1) set at line " + at + " of '" + leaf + "'\n", replies[1]);
    // Without a file word there is no file: the command is refused whole.
    EXPECT_EQ("Error: usage: breakat <line> <file>\n", replies[2]);
    EXPECT_EQ(0u, replies[3].find("Hit breakpoint at line " + at + " of " + leaf + ", process "));
}

// Time units are identifiers, so their case does not matter.
TEST_F(StandInDesigns, RunForATimeTakesUnitsInAnyCase)
{
    struct Case {
        const char* time;
        const char* reply;
    } cases[] = {
        {"10 NS", "Run ended at 10 ns.\n"},    {"10 Ns", "Run ended at 10 ns.\n"},
        {"10ns", "Run ended at 10 ns.\n"},     {"3 US", "Run ended at 3 us.\n"},
        {"7 PS", "Run ended at 7 ps.\n"},      {"10", "Run ended at 10 ns.\n"},
        {"1.5 ns", "Error: '1.5 ns' is no time\n"}, {"10 parsecs", "Error: '10 parsecs' is no time\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        const std::vector<std::string> replies = talk(std::string("simstart -d fin\nrun ") + c.time + "\n");
        ASSERT_EQ(2u, replies.size());
        EXPECT_EQ(c.reply, replies[1]);
    }
}

// A library that was deleted and made again holds none of the units that
// were compiled into it: the file is compiled anew, not "Already done".
TEST_F(StandInDesigns, AFileIsCompiledAgainIntoALibraryMadeAgain)
{
    const std::string file = workspace.source("twoarch.vhd");
    const std::string dask = "dask \"" + file + "\" -udebug -uindex -urange\n";
    const std::vector<std::string> replies =
        talk(dask + "gorf -r work\npelk work\n" + dask + "yast\n" + dask + "simstart -d dual_cfg\n");
    ASSERT_EQ(7u, replies.size());
    EXPECT_EQ("-- Already done syntax and semantics analysis of " + file + "\n", replies[0]);
    EXPECT_EQ("-- Successfully completed syntax and semantics analysis of " + file + "\n", replies[3]);
    EXPECT_EQ("entity: 'dual' architecture(s): 'one' 'two'\nconfiguration: 'dual_cfg'\n", replies[4]);
    EXPECT_EQ("-- Already done syntax and semantics analysis of " + file + "\n", replies[5]);
    EXPECT_EQ("Simulation of 'work.dual_cfg' loaded at 0 ns.\n", replies[6]);
}

// The locals of a process or subprogram frame include its constants (in
// parameters, loop parameters); an architecture's constants are not listed.
TEST_F(StandInDesigns, FrameListingsShowParametersAndLoopParameters)
{
    const std::string pkg = workspace.source("calc_pkg.vhd");
    const std::string fin = workspace.source("fin.vhd");
    const std::vector<std::string> replies = talk(
        "simstart -d tb\nbreakat " + line("calc_pkg.vhd", "r := x + x;") + " " + pkg
        + "\nrun\nshowobjects tb:u_mid:u_leaf:p_leaf:twice\nstepout\nshowobjects tb:u_mid:u_leaf:p_leaf:bump\n"
          "value tb:u_mid:u_leaf:p_leaf:bump:step\n"
          "simstart -d fin\nbreakat "
        + line("fin.vhd", "k <= k + 1;") + " " + fin + "\nrun\nshowobjects fin:p_main\nshowobjects fin\n");
    ASSERT_EQ(12u, replies.size());
    EXPECT_EQ("variable tb:u_mid:u_leaf:p_leaf:twice:x\nvariable tb:u_mid:u_leaf:p_leaf:twice:r\n", replies[3]);
    EXPECT_EQ("variable tb:u_mid:u_leaf:p_leaf:bump:acc\nvariable tb:u_mid:u_leaf:p_leaf:bump:step\n"
              "variable tb:u_mid:u_leaf:p_leaf:bump:t\n",
              replies[5]);
    EXPECT_EQ("1\n", replies[6]);
    EXPECT_EQ("variable fin:p_main:i\n", replies[10]);
    EXPECT_EQ("generic fin:n\ngeneric fin:name\nsignal fin:k\nsignal fin:flag\nsignal fin:v\n", replies[11]);
}

// However a scope is asked for, its objects come back with the names the
// shell gives them, which the next command (and the plug-in) can read.
TEST_F(StandInDesigns, ObjectsAreNamedBelowTheScopeAsTheShellSpellsIt)
{
    struct Case {
        const char* scope;
    };
    for (const Case c : {Case{"fin"}, Case{"/fin"}, Case{":fin"}}) {
        const std::vector<std::string> replies = talk(std::string("simstart -d fin\nshowobjects ") + c.scope + "\n");
        ASSERT_EQ(2u, replies.size()) << c.scope;
        EXPECT_EQ("generic fin:n\ngeneric fin:name\nsignal fin:k\nsignal fin:flag\nsignal fin:v\n", replies[1])
            << c.scope;
    }
}

// "current" names the library compilation goes into (the plug-in asks this
// way until a library is chosen); a library mapped under that name wins.
TEST_F(StandInDesigns, UnitInformationInTheCurrentLibrary)
{
    const std::string leaf = workspace.source("leaf.vhd");
    const std::string pkg = workspace.source("calc_pkg.vhd");
    struct Case {
        const char* command;
        std::string reply;
    };
    const Case cases[] = {
        {"unitinfo leaf current", leaf + ", 5\n"},
        {"unitinfo leaf work", leaf + ", 5\n"},
        {"unitinfo calc_pkg current", pkg + ", 4\n"},
        {"unitinfo nothing current", "Unit 'nothing' not found in library 'current'.\n"},
    };
    // The folder is left out: on Windows the shell names it its own way.
    auto fromFileName = [](const std::string& text) { return text.substr(text.find_last_of("/\\") + 1); };
    for (const Case& c : cases) {
        const std::vector<std::string> replies = talk(std::string(c.command) + "\n");
        ASSERT_EQ(1u, replies.size()) << c.command;
        EXPECT_EQ(fromFileName(c.reply), fromFileName(replies[0])) << c.command;
    }
    // A library really called "current" is asked itself: here it is empty.
    const std::vector<std::string> mapped = talk("pelk current\nunitinfo leaf current\n");
    ASSERT_EQ(2u, mapped.size());
    EXPECT_EQ("Unit 'leaf' not found in library 'current'.\n", mapped[1]);
}

TEST_F(StandInDesigns, ALoadedTopIsNamedAsTheUnitThatLoaded)
{
    const std::vector<std::string> replies =
        talk("simstart -d DUAL\nsimstop\nsimstart -d work.Dual(TWO)\nrun 1 ns\nvalue dual:y\n");
    ASSERT_EQ(5u, replies.size());
    EXPECT_EQ("Simulation of 'work.dual' loaded at 0 ns.\n", replies[0]);
    EXPECT_EQ("Simulation of 'work.dual' stopped.\n", replies[1]);
    EXPECT_EQ("Simulation of 'work.dual' loaded at 0 ns.\n", replies[2]);
    EXPECT_EQ("'1'\n", replies[4]);
}

} // namespace
} // namespace NHdl
