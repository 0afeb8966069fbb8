// Back end B against the stand-in shell on designs of its own: a testbench
// over a three-level hierarchy (tb → mid with an FSM → leaf) whose leaf
// calls a procedure of a package that calls a function, several
// architectures and a configuration, a design that ends by itself, and
// files with syntax errors.
#include "ShellDesignsFixture.h"

namespace NHdl {
namespace {

TEST_F(ShellDesigns, SyntaxErrorsAreMarkedAtTheirLinesAndGiveCodeThree)
{
    ASSERT_TRUE(shell.createLibrary("work"));
    ASSERT_TRUE(shell.setCurrentLibrary("work"));
    struct Case {
        const char* file;
        const char* badLine; // text of the line the error is reported at
    } cases[] = {
        {"bad1.vhd", "port (a : in bit)"},
        {"bad2.vhd", "s <= undefined_thing + 1;"},
        {"bad3.vhd", "v <= \"0101\""},
        // A unit that uses an entity not compiled yet.
        {"mid.vhd", "u_leaf : entity work.leaf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        accessor.output->writes.clear();
        EXPECT_EQ(3, compile(c.file));
        const std::string suffix = "<!#!><filepath>" + workspace.source(c.file) + "</filepath><fileline>"
            + std::to_string(workspace.lineOf(c.file, c.badLine)) + "</fileline><severity>3</severity>";
        const auto marked = std::count_if(accessor.output->writes.begin(), accessor.output->writes.end(),
                                          [&](const SWrite& w) {
                                              return w.kind == EWrite::Plain && w.text.size() > suffix.size()
                                                  && w.text.compare(w.text.size() - suffix.size(), suffix.size(),
                                                                    suffix)
                                                  == 0;
                                          });
        EXPECT_EQ(1, marked);
        EXPECT_EQ(std::vector<std::string>{"-- Error found during syntax and semantics analysis of "
                                           + workspace.source(c.file)},
                  accessor.output->texts(EWrite::Error));
    }
    // A file compiled with errors is compiled again, not "Already done".
    EXPECT_EQ(3, compile("bad1.vhd"));
    EXPECT_EQ(1, compile("calc_pkg.vhd"));
    accessor.output->writes.clear();
    EXPECT_EQ(1, compile("calc_pkg.vhd"));
    EXPECT_EQ(std::vector<std::string>{"-- Already done syntax and semantics analysis of "
                                       + workspace.source("calc_pkg.vhd")},
              accessor.output->texts(EWrite::Green));
    // A file that is not there is not compiled.
    EXPECT_EQ(0, compile("nothing_here.vhd"));
}

TEST_F(ShellDesigns, AMappingWithoutALibraryIsWarnedAndSkipped)
{
    ASSERT_TRUE(shell.createLibrary("work"));
    ASSERT_TRUE(shell.mapLibrary("other", workspace.directory() + "/nowhere"));
    ASSERT_TRUE(shell.createLibrary("mine"));
    ASSERT_TRUE(shell.setCurrentLibrary("mine"));
    const boost::shared_ptr<std::vector<SMapping> > mappings = shell.getLibraryMappings();
    std::vector<std::string> names;
    for (const SMapping& m : *mappings) {
        names.push_back(m.name);
        EXPECT_EQ(m.name == "mine", m.isWork) << m.name;
        EXPECT_EQ(m.name == "std" || m.name == "ieee", m.isStandard) << m.name;
    }
    EXPECT_EQ((std::vector<std::string>{"work", "other", "mine", "std", "ieee"}), names);
}

TEST_F(ShellDesigns, ADesignThatEndsByItselfAndOneThatCannotStart)
{
    compileAll();
    SDesignTop missing;
    missing.topLevel = "nothing_here";
    EXPECT_FALSE(shell.startSimulation(missing));
    EXPECT_FALSE(shell.isSimulationLoaded());

    load("fin");
    EXPECT_EQ("3", shell.getObjectValue("fin:n").text);
    EXPECT_TRUE(shell.run());
    EXPECT_FALSE(shell.getStopLocation().valid);
    EXPECT_EQ("6001", shell.getCurrentTime().time);
    EXPECT_EQ("ns", shell.getCurrentTime().unit);
    EXPECT_EQ("true", shell.getObjectValue("fin:flag").text);
    // A run after the end changes nothing.
    EXPECT_TRUE(shell.run());
    EXPECT_EQ("6001", shell.getCurrentTime().time);

    // Another architecture, chosen through a configuration; the time unit
    // is passed as the user wrote it.
    load("dual_cfg");
    EXPECT_TRUE(shell.runFor("1 NS"));
    EXPECT_EQ("1", shell.getCurrentTime().time);
    EXPECT_EQ("ns", shell.getCurrentTime().unit);
    EXPECT_EQ("'1'", shell.getObjectValue("dual:y").text);
}

} // namespace
} // namespace NHdl
