// Every frame of a stopped call stack reachable from the HDL model, the
// modes of subprogram parameters, and the writer's name in VCD headers.
#include "tests/support/ScratchFolder.h"
#include "tests/support/VcdCheck.h"

#include "substitutes/hdlmodel/Library.h"
#include "substitutes/hdlmodel/Simulation.h"
#include "substitutes/hdlmodel/Vcd.h"

#include <gtest/gtest.h>

#include <functional>

using namespace hdlmodel;

namespace {

// A process calls a procedure that calls a function (three frames), and a
// recursive function; the "-- @" comments mark the breakpoint lines.
const char* const kFramesDesign = R"(package frame_pkg is
  function twice(x : integer) return integer;
  procedure bump(variable acc : inout integer; step : in integer);
  function fact(n : integer) return integer;
end package frame_pkg;

package body frame_pkg is
  function twice(x : integer) return integer is
    variable r : integer := 0;
  begin
    r := x + x; -- @twice
    return r;
  end function twice;

  procedure bump(variable acc : inout integer; step : in integer) is
    variable t : integer := 0;
  begin
    t := twice(step); -- @bump
    acc := acc + t;
  end procedure bump;

  function fact(n : integer) return integer is
  begin
    if n <= 1 then
      return 1; -- @fact
    end if;
    return n * fact(n - 1);
  end function fact;
end package body frame_pkg;

use work.frame_pkg.all;
entity frames is
end entity frames;

architecture sim of frames is
  signal s : integer := 0;
begin
  p : process
    variable acc : integer := 10;
    variable f : integer := 0;
  begin
    bump(acc, 3);
    f := fact(3);
    s <= acc + f;
    wait;
  end process p;
end architecture sim;
)";

// Turns a marker in the design text into its 1-based line number by counting the newlines before
// it. The raw string starts with the package line itself, so "twice" gives 11, "bump" 18 and
// "fact" 25. Lines added above a marker shift the breakpoint along with it.
int markedLine(const std::string& marker)
{
    const std::string text = kFramesDesign;
    // The newline in the pattern makes the marker name match as a whole and demands that it ends
    // its line.
    const std::size_t at = text.find("-- @" + marker + "\n");
    // Counting starts at 1, so 0 cannot be mistaken for a line of the design.
    if (at == std::string::npos)
        return 0;
    int line = 1;
    // The comparison yields 0 or 1, which is added to the count.
    for (std::size_t k = 0; k < at; ++k)
        line += text[k] == '\n';
    return line;
}

// Runs inspect at the first stop, then aborts the run: the frames exist
// only while the host is inside onStop.
class InspectingHost : public ISimulationHost {
public:
    explicit InspectingHost(std::function<void()> inspect) : inspect_(std::move(inspect)) {}
    int stops = 0;

    Resume onStop(const StopEvent&) override
    {
        // The counter goes up at each stop, but inspect runs at the first one, so a test can tell
        // no stop, one stop and several apart.
        if (stops++ == 0)
            inspect_();
        Resume r;
        // Abort ends the run from inside the stop, so run returns to stopAt without executing the
        // rest of the design.
        r.kind = Resume::Kind::Abort;
        return r;
    }
    void onMessage(const ReportMessage&) override {}

private:
    std::function<void()> inspect_;
};

// Compiles the design into a scratch library once per test; load then makes as many simulations
// from it as the test wants. A failed compile is kept in compiled_, which the tests check before
// loading.
class FrameAccess : public ::testing::Test {
protected:
    // The map receives the path of the ini file here, while the file itself is written in the body
    // below.
    FrameAccess() : map_(dir_.path(), dir_.file("std-libraries.ini"))
    {
        dir_.write("std-libraries.ini", "[Library]\nstd = $CORVANE/std\nieee = $CORVANE/ieee\n");
        std::string error;
        // The library is created before compileFile, which names it as its target.
        Library::create(dir_.file("work"), &error);
        dir_.write("frames.vhd", kFramesDesign);
        const CompileOutcome o = compileFile(map_, "work", dir_.file("frames.vhd"), Language::Vhdl);
        // A constructor cannot use the ASSERT macros, because they return from the function.
        // Diagnostics are therefore added as plain failures.
        for (const Diagnostic& d : o.diagnostics)
            ADD_FAILURE() << d.line << ": " << d.message;
        compiled_ = o.ok;
    }

    // An empty vcdVersion selects the default writer name. Load errors become test failures here,
    // but the pointer still goes back to the caller, who has to check it before use.
    std::unique_ptr<Simulation> load(const std::string& vcdVersion = std::string())
    {
        LoadOptions options;
        options.top = "frames";
        options.vcdVersion = vcdVersion;
        std::vector<Diagnostic> errors;
        std::unique_ptr<Simulation> sim = Simulation::load(map_, options, errors);
        for (const Diagnostic& d : errors)
            ADD_FAILURE() << d.line << ": " << d.message;
        return sim;
    }

    // Loads the design, stops at the marked line and inspects it there.
    void stopAt(const std::string& marker, const std::function<void(const Simulation&)>& inspect)
    {
        // A failed ASSERT leaves stopAt, not the test that called it, so a test with two stopAt
        // calls still runs the second.
        ASSERT_TRUE(compiled_);
        std::unique_ptr<Simulation> sim = load();
        ASSERT_TRUE(sim);
        std::string error;
        ASSERT_GT(sim->addBreakpoint("frames.vhd", markedLine(marker), &error), 0) << error;
        const Simulation& view = *sim;
        // An ASSERT that fails inside inspect returns from that lambda alone; onStop then carries
        // on and aborts the run as usual.
        InspectingHost host([&] { inspect(view); });
        sim->setHost(&host);
        sim->run(kForever);
        // Without this check a breakpoint that is not reached would let the test pass, since none
        // of the expectations in inspect would have run.
        EXPECT_EQ(host.stops, 1);
    }

    // Must stay declared before map_, whose initializer calls dir_; members are initialized in the
    // order of declaration.
    NHdl::support::CScratchFolder dir_;
    LibraryMap map_;
    bool compiled_ = false;
};

// Keeps the order of the views, so comparing the result also checks the order in which the locals
// are listed.
std::vector<std::string> names(const std::vector<ObjectView>& views)
{
    std::vector<std::string> out;
    for (const ObjectView& v : views)
        out.push_back(v.name);
    return out;
}

// Returns a pointer into views, or null when the name is missing. The vector has to outlive the
// pointer, so callers that use it over several statements keep the vector in a local.
const ObjectView* named(const std::vector<ObjectView>& views, const std::string& name)
{
    for (const ObjectView& v : views)
        if (v.name == name)
            return &v;
    return nullptr;
}

TEST_F(FrameAccess, EveryFrameOfTheStackListsItsOwnLocals)
{
    // The process calls bump, which calls twice, so frame 0 is twice, frame 1 is bump and frame 2
    // is the process body.
    stopAt("twice", [](const Simulation& sim) {
        ASSERT_EQ(sim.callStack().size(), 3u);
        struct Case { std::size_t frame; std::vector<std::string> names; };
        const Case cases[] = {
            {0, {"x", "r"}},
            {1, {"acc", "step", "t"}},
            {2, {"acc", "f"}},
            {3, {}}, // past the process body
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.frame);
            EXPECT_EQ(names(sim.frameObjects(c.frame)), c.names);
        }
        // The innermost frame stays the default.
        EXPECT_EQ(names(sim.currentFrameObjects()), names(sim.frameObjects(0)));
        const std::vector<ObjectView> bump = sim.frameObjects(1);
        ASSERT_NE(named(bump, "step"), nullptr);
        EXPECT_EQ(formatValue(named(bump, "step")->value), "3");
        // The process variable is still 10, because the stop comes before bump reaches acc := acc
        // + t.
        EXPECT_EQ(formatValue(named(sim.frameObjects(2), "acc")->value), "10");
    });
}

TEST_F(FrameAccess, FramesAreFoundByTheirSubprogramInnermostFirst)
{
    stopAt("twice", [](const Simulation& sim) {
        struct Case { const char* name; int frame; };
        const Case cases[] = {
            {"twice", 0}, {"bump", 1}, {"BUMP", 1}, // VHDL names in any case
            {"p", -1},                               // the process body is no subprogram
            {"fact", -1}, {"", -1},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(sim.findFrame(c.name), c.frame);
        }
    });
    // The marked return runs only for n <= 1, so the stop comes when three calls of fact are
    // active. With the process body that makes four frames.
    stopAt("fact", [](const Simulation& sim) {
        // fact(3) → fact(2) → fact(1): the innermost call of a recursion.
        ASSERT_EQ(sim.callStack().size(), 4u);
        EXPECT_EQ(sim.findFrame("fact"), 0);
        // Frame k belongs to the call fact(k + 1): n is 1 in frame 0, 2 in frame 1 and 3 in frame
        // 2.
        for (std::size_t k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            const ObjectView n = sim.findObject("n", k);
            ASSERT_TRUE(n.found);
            EXPECT_EQ(formatValue(n.value), std::to_string(k + 1));
        }
    });
}

TEST_F(FrameAccess, PathsReachTheLocalsOfOuterFrames)
{
    stopAt("twice", [](const Simulation& sim) {
        struct Case { const char* path; std::size_t frame; bool found; const char* value; };
        // A bare name is looked up in the given frame, while a path through the process names its
        // subprogram and works from frame 0. The values are those before the marked line runs: x
        // and step are 3, and r and t still hold their initial 0.
        const Case cases[] = {
            {"x", 0, true, "3"},
            {"step", 0, false, ""},   // a local of bump, not of twice
            {"step", 1, true, "3"},
            {"acc", 1, true, "10"},   // bump's parameter before the process variable
            {"acc", 2, true, "10"},
            {"t", 1, true, "0"},
            {"r", 1, false, ""},
            {"x", 3, false, ""},      // no such frame
            {"s", 1, true, "0"},      // the instance's signal is still in reach
            {"/frames/p/bump/step", 0, true, "3"},
            {"/frames/p/bump/t", 0, true, "0"},
            {"/frames/p/twice/r", 0, true, "0"},
            {":frames:p:bump:step", 0, true, "3"},
            {"/frames/p/acc", 0, true, "10"},
            {"p/bump/step", 0, true, "3"},
            {"/frames/p/bump/nosuch", 0, false, ""},
            {"/frames/p/fact/n", 0, false, ""}, // not on the stack now
            {"/frames/p/bump/step/more", 0, false, ""},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.path) + " in frame " + std::to_string(c.frame));
            const ObjectView v = sim.findObject(c.path, c.frame);
            // The value column has no meaning for paths that are not found, so those cases end
            // after this check.
            ASSERT_EQ(v.found, c.found);
            if (!c.found)
                continue;
            EXPECT_FALSE(v.isScope);
            EXPECT_EQ(formatValue(v.value), c.value);
        }
        // Each local's path leads back to it.
        for (std::size_t k = 0; k < 3; ++k)
            for (const ObjectView& v : sim.frameObjects(k)) {
                SCOPED_TRACE(v.path);
                // No frame is passed, so the path alone has to identify the local, even for the
                // locals of frames 1 and 2.
                const ObjectView again = sim.findObject(v.path);
                ASSERT_TRUE(again.found);
                EXPECT_EQ(again.name, v.name);
                // The name cannot tell the acc of bump from the acc of the process, so the line is
                // compared too.
                EXPECT_EQ(again.line, v.line);
            }
    });
}

TEST_F(FrameAccess, AFrameNamedAsAScopeSaysWhichFrameItIs)
{
    stopAt("twice", [](const Simulation& sim) {
        struct Case { const char* path; bool found; int frame; };
        // A subprogram scope carries its index in the call stack; the process scope carries -1,
        // although its body is frame 2 of that stack.
        const Case cases[] = {
            {"/frames/p/bump", true, 1},
            {"/frames/p/twice", true, 0},
            {"/frames/p", true, -1}, // the process itself, as before
            {"/frames/p/fact", false, -1},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.path);
            const ObjectView v = sim.findObject(c.path);
            ASSERT_EQ(v.found, c.found);
            if (!c.found)
                continue;
            EXPECT_TRUE(v.isScope);
            EXPECT_EQ(v.frame, c.frame);
        }
        const ObjectView bump = sim.findObject("/frames/p/bump");
        EXPECT_EQ(bump.path, "/frames/p/bump");
        EXPECT_EQ(bump.file, sim.callStack()[1].file);
    });
}

// The simulation is loaded but not run, so there is no stack. Process variables and signals belong
// to the instance and stay reachable by plain lookup, whereas a frame index of 1 fails even for
// the signal s.
TEST_F(FrameAccess, NothingOfAFrameIsReachableWhileNotStopped)
{
    ASSERT_TRUE(compiled_);
    std::unique_ptr<Simulation> sim = load();
    ASSERT_TRUE(sim);
    EXPECT_TRUE(sim->frameObjects(0).empty());
    EXPECT_EQ(sim->findFrame("bump"), -1);
    EXPECT_FALSE(sim->findObject("/frames/p/bump").found);
    EXPECT_FALSE(sim->findObject("s", 1).found);
    EXPECT_TRUE(sim->findObject("s", 0).found); // frame 0 is the plain lookup
    EXPECT_TRUE(sim->findObject("/frames/p/acc").found);
}

TEST_F(FrameAccess, ParametersCarryTheirModes)
{
    stopAt("twice", [](const Simulation& sim) {
        struct Case { std::size_t frame; const char* name; PortMode mode; ScopeObjectKind kind; };
        // A parameter of mode in shows up as a constant and an inout one as a variable. The name
        // acc occurs twice: as a parameter with a mode in frame 1 and as a process variable
        // without one in frame 2.
        const Case cases[] = {
            {0, "x", PortMode::In, ScopeObjectKind::Constant}, // no mode written: in
            {0, "r", PortMode::None, ScopeObjectKind::Variable},
            {1, "acc", PortMode::Inout, ScopeObjectKind::Variable},
            {1, "step", PortMode::In, ScopeObjectKind::Constant},
            {1, "t", PortMode::None, ScopeObjectKind::Variable},
            {2, "acc", PortMode::None, ScopeObjectKind::Variable},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " in frame " + std::to_string(c.frame));
            const std::vector<ObjectView> objects = sim.frameObjects(c.frame);
            const ObjectView* v = named(objects, c.name);
            ASSERT_NE(v, nullptr);
            EXPECT_EQ(v->mode, c.mode);
            EXPECT_EQ(v->kind, c.kind);
            // Lookup by name has to report the same mode as the frame listing.
            EXPECT_EQ(sim.findObject(c.name, c.frame).mode, c.mode);
        }
    });
}

TEST_F(FrameAccess, TheVcdHeaderNamesTheWriterTheFrontEndChose)
{
    ASSERT_TRUE(compiled_);
    struct Case { const char* given; const char* written; };
    // A line break inside the name becomes a space, which keeps the name on one header line, and a
    // name of nothing but white space counts as not given.
    const Case cases[] = {
        {"", kDefaultVcdVersion},
        {"zebshell VCD writer", "zebshell VCD writer"},
        {"two\nlines", "two lines"},
        {"  \n", kDefaultVcdVersion},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        // The writer name is a load option, so each case needs a simulation of its own, and k
        // gives it a separate file, v0.vcd to v3.vcd.
        std::unique_ptr<Simulation> sim = load(c.given);
        ASSERT_TRUE(sim);
        const std::string file = dir_.file("v" + std::to_string(k++) + ".vcd");
        std::string error;
        ASSERT_TRUE(sim->traceObject(file, "/frames/s", &error)) << error;
        // The header is read back from disk below, so the writer has to be flushed first. The
        // simulation does not have to run for this.
        ASSERT_TRUE(sim->vcd().flushAll(sim->now(), &error)) << error;
        const std::string text = NHdl::support::readText(file);
        // The search covers the entire version section up to its end mark, so extra text before or
        // after the name would fail.
        EXPECT_NE(text.find(std::string("$version\n   ") + c.written + "\n$end\n"), std::string::npos) << text;
        EXPECT_TRUE(NHdl::support::checkVcd(text).valid());
    }
    // The cases above compare against the constant itself and would follow a changed text; this
    // line pins the wording.
    EXPECT_STREQ(kDefaultVcdVersion, "Corvane simulator VCD writer");
}

} // namespace
