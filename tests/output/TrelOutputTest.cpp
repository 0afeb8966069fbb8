// What reaches the host facility "HDL Simulation", with which markup, and
// when nothing does.

#include "tests/support/FakeAccessor.h"

#include "host/Logging.h"
#include "output/OutputConventions.h"
#include "output/TrelOutput.h"
#include "apps/common/HostProject.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace NHdl;

namespace {

const char* const kFacility = "HDL Simulation";

// Gives the lines the facility holds at this moment, in order, so after a clear it is empty.
std::vector<std::string> shown() { return kvr::Logging::messages(kFacility); }

// The log is shared by the whole test program, so it is reset before and after each test to keep
// lines from passing from one test to the next. The output asks the accessor for the project,
// which is how a test turns output off or removes the project.
class TrelOutput : public ::testing::Test {
protected:
    TrelOutput() : output(&accessor)
    {
        kvr::Logging::resetAll();
        accessor.project = &project;
    }
    ~TrelOutput() override { kvr::Logging::resetAll(); }

    support::CFakeAccessor accessor;
    CHostProject project;
    CTrelOutput output;
};

// Holds a write operation as a callable, so one loop can put all of them through the same checks.
// The suffix is the exact markup expected after the text.
struct SWrite {
    const char* operation;
    std::function<void(ITrelOutput&, int, const std::string&)> call;
    const char* suffix;
};

// Four tests loop over this table, so a new row is at once checked for panes, unchanged text,
// disabled output and a missing project.
const SWrite kWrites[] = {
    {"write", [](ITrelOutput& o, int p, const std::string& t) { o.write(p, t); }, ""},
    {"writeGreen", [](ITrelOutput& o, int p, const std::string& t) { o.writeGreen(p, t); }, "<!#!><color>green</color>"},
    {"writeBlue", [](ITrelOutput& o, int p, const std::string& t) { o.writeBlue(p, t); }, "<!#!><color>blue</color>"},
    {"writeError", [](ITrelOutput& o, int p, const std::string& t) { o.writeError(p, t); }, "<!#!><severity>3</severity>"},
};

// The pane must make no difference to the destination or the markup. The log is reset for each
// pair, so comparing with a list of one line also proves that nothing was written twice.
TEST_F(TrelOutput, EachWriteAppendsItsSuffixOnEveryPaneToTheOneFacility)
{
    for (const SWrite& w : kWrites) {
        for (int pane : {paneCompiler, paneDialogue, paneVersionCheck}) {
            kvr::Logging::resetAll();
            w.call(output, pane, "line of pane " + std::to_string(pane));
            EXPECT_EQ(std::vector<std::string>{"line of pane " + std::to_string(pane) + w.suffix}, shown())
                << w.operation << " pane " << pane;
        }
    }
}

// Nothing is trimmed, split or escaped. An empty text still makes one message, a line break does
// not make two, and "<!#!>" written in blue gives "<!#!><!#!><color>blue</color>".
TEST_F(TrelOutput, TextIsSentUnchanged)
{
    struct SCase {
        const char* text;
    };
    const SCase cases[] = {{""}, {"two\nlines"}, {"ends with\r\n"}, {"  padded  "}, {"<!#!>"}};
    for (const SWrite& w : kWrites) {
        for (const SCase& c : cases) {
            kvr::Logging::resetAll();
            w.call(output, paneDialogue, c.text);
            EXPECT_EQ(std::vector<std::string>{std::string(c.text) + w.suffix}, shown()) << w.operation;
        }
    }
}

// The plain write must leave markup already in the text alone: the error line brings its own
// severity and must not get a second one.
TEST_F(TrelOutput, KnownLinesExactly)
{
    output.writeGreen(paneCompiler, "-- Successfully completed syntax");
    output.writeBlue(paneDialogue, "");
    // A compiler error with its place goes through the plain write.
    output.write(paneCompiler, "** Error: top.vhd(12): near \"end\"<!#!><filepath>top.vhd</filepath><fileline>12</fileline>"
                    "<severity>3</severity>");
    const std::vector<std::string> expected = {
        "-- Successfully completed syntax<!#!><color>green</color>",
        "<!#!><color>blue</color>",
        "** Error: top.vhd(12): near \"end\"<!#!><filepath>top.vhd</filepath><fileline>12</fileline>"
        "<severity>3</severity>",
    };
    EXPECT_EQ(expected, shown());
}

TEST_F(TrelOutput, DisabledOutputWritesNothingButClearStillEmpties)
{
    output.write(paneDialogue, "before");
    project.setOutputEnabled(false);
    for (const SWrite& w : kWrites)
        w.call(output, paneDialogue, "lost");
    EXPECT_EQ(std::vector<std::string>{"before"}, shown());

    // Compared as a difference, so the check does not depend on clears made earlier.
    const int clears = kvr::Logging::clearCount(kFacility);
    output.clear(paneDialogue);
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(clears + 1, kvr::Logging::clearCount(kFacility));
}

TEST_F(TrelOutput, NoProjectMeansNoOutput)
{
    accessor.project = nullptr;
    for (const SWrite& w : kWrites)
        w.call(output, paneDialogue, "lost");
    // Takes a path of its own and is not in kWrites, so it is checked separately.
    output.writeErrorOnce(paneDialogue, "lost too");
    EXPECT_TRUE(shown().empty());
}

TEST_F(TrelOutput, EnabledIsAskedOnEveryWrite)
{
    output.write(paneDialogue, "a");
    project.setOutputEnabled(false);
    output.write(paneDialogue, "b");
    project.setOutputEnabled(true);
    output.write(paneDialogue, "c");
    EXPECT_EQ((std::vector<std::string>{"a", "c"}), shown());
    // The suppressed write of "b" asks as well, which makes three. An answer remembered from the
    // first write would let "b" through.
    EXPECT_EQ(3, accessor.projectQueries);
}

// The panes share one facility, so clearing any of them removes everything.
TEST_F(TrelOutput, ClearOfAnyPaneEmptiesTheFacility)
{
    for (int pane : {paneCompiler, paneDialogue, paneVersionCheck}) {
        output.write(pane, "x");
        output.clear(pane);
        EXPECT_TRUE(shown().empty()) << "pane " << pane;
    }
    EXPECT_EQ(3, accessor.projectQueries) << "only the writes ask the project";
}

// "first" is written and "second" is held back until the rearm lets "third" through. After the
// next rearm, "while off" is dropped because output is disabled, but it must not use up the one
// permitted error: once output is enabled again, "fifth" still appears and "sixth" does not.
TEST_F(TrelOutput, ErrorOnceWritesOnceUntilRearmed)
{
    struct SStep {
        enum { once, rearm, disable, enable } action;
        const char* text;
    };
    const SStep steps[] = {
        {SStep::once, "first"},  {SStep::once, "second"},  {SStep::rearm, ""},      {SStep::once, "third"},
        {SStep::once, "fourth"}, {SStep::rearm, ""},       {SStep::disable, ""},    {SStep::once, "while off"},
        {SStep::enable, ""},     {SStep::once, "fifth"},   {SStep::once, "sixth"},
    };
    for (const SStep& s : steps) {
        switch (s.action) {
        case SStep::once: output.writeErrorOnce(paneVersionCheck, s.text); break;
        case SStep::rearm: output.rearmErrorOnce(); break;
        case SStep::disable: project.setOutputEnabled(false); break;
        case SStep::enable: project.setOutputEnabled(true); break;
        }
    }
    const std::vector<std::string> expected = {
        "first<!#!><severity>3</severity>",
        "third<!#!><severity>3</severity>",
        "fifth<!#!><severity>3</severity>",
    };
    EXPECT_EQ(expected, shown());
}

// The override replaces the severity markup with a prefix. Seeing "marked:" and no suffix proves
// that writeErrorOnce calls the virtual writeError, so a derived class that changes how errors
// look changes these too.
TEST_F(TrelOutput, ErrorOnceGoesThroughTheErrorOperation)
{
    struct SMarked : CTrelOutput {
        explicit SMarked(IAccessor* a) : CTrelOutput(a) {}
        void writeError(int pane, const std::string& text) override { CTrelOutput::write(pane, "marked:" + text); }
    } marked(&accessor);
    marked.writeErrorOnce(paneDialogue, "Cannot start 'x'");
    EXPECT_EQ(std::vector<std::string>{"marked:Cannot start 'x'"}, shown());
}

} // namespace
