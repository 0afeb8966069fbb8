// Simulation control through the root: breakpoints toggled before and
// during a simulation, a start, a run to a breakpoint, a step, an endless
// run ended by the host's break command, the end. Each step is checked by
// what the host's listeners hear through processEvents, by the status
// lines in the output and by the host project's breakpoint store.

#include "TrelSession.h"

#include "events/IEventsManager.h"
#include "host/HdlBreakOperation.h"
#include "host/MessageLoop.h"
#include "managers/IBreakpointsManager.h"
#include "managers/ISimulationManager.h"
#include "managers/ISimulationTime.h"
#include "managers/IWatchManager.h"
#include "process/ISimulatorProcessManager.h"

#include <algorithm>

namespace NHdl {
namespace test {
namespace {

typedef std::vector<std::string> Lines;

std::string at(const SFileLine& place) { return place.file + ":" + std::to_string(place.line); }

bool holds(const Lines& lines, const std::string& part)
{
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

// "<file>:<line>" of the simulator's "# Stopped at <file> line <n>" after
// its "# Run interrupted"; empty when the interrupt came between processes.
std::string interruptedAt(const Lines& output)
{
    const std::string marker = "# Stopped at ";
    bool broken = false;
    for (const std::string& line : output) {
        if (line == "# Run interrupted") {
            broken = true;
            continue;
        }
        if (!broken || line.compare(0, marker.size(), marker) != 0)
            continue;
        const std::string rest = line.substr(marker.size());
        const std::string::size_type word = rest.rfind(" line ");
        return word == std::string::npos ? rest : rest.substr(0, word) + ":" + rest.substr(word + 6);
    }
    return std::string();
}

// The host's break command, as a work item of the host's message loop. The
// child-process layer dispatches it while the run waits for its reply; it
// comes again on every turn until the run's reply is in, because the
// stand-in ignores an interrupt that reaches it before it has read the
// command. A breakpoint toggled on the first turn (when one is given)
// meets a busy simulator; the events the host asks for on every turn stay
// queued while the simulator is busy.
struct SBreakCommand {
    CHostBreakOperationRegistry* registry = nullptr;
    ITrel* trel = nullptr;
    CHostListeners* listeners = nullptr;
    SFileLine toggleOnFirstTurn;

    int turns = 0;
    int breaks = 0;
    bool refusedOnce = false;
    std::vector<IHdlBreakOperation*> operations;
    // The time text of each break's own stop report.
    Lines reportedTimes;
    std::size_t breakpointsAfterToggle = 0;
    std::size_t heardInside = 0;

    // A turn still pending would outlive the command.
    ~SBreakCommand() { kvr::MessageLoop::clear(); }

    void post() { kvr::MessageLoop::post([this] { turn(); }); }

    void turn()
    {
        // The run's reply is in the output window once it has ended.
        if (holds(CorvaneThroughTrel::simulationOutput(), "Run interrupted"))
            return;
        if (turns++ == 0 && !toggleOnFirstTurn.file.empty()) {
            trel->getBreakpointsManager()->toggleBreakpoint(toggleOnFirstTurn);
            breakpointsAfterToggle = trel->getBreakpointsManager()->getBreakpoints().size();
        }
        IHdlBreakOperation* operation = registry->current();
        operations.push_back(operation);
        if (operation) {
            if (operation->canBreak()) {
                operation->doBreak();
                ++breaks;
                reportedTimes.push_back(trel->getSimulationManager()->getTime()->toString());
            } else {
                refusedOnce = true;
            }
        }
        trel->getEventsManager()->processEvents();
        heardInside += listeners->take().size();
        post();
    }
};

TEST_F(CorvaneThroughTrel, BreakpointsRunStepBreakAndFinish)
{
    ASSERT_NE(nullptr, trel);
    compileExamples();
    const boost::shared_ptr<ISimulationManager> simulation = trel->getSimulationManager();
    const boost::shared_ptr<IBreakpointsManager> breakpoints = trel->getBreakpointsManager();
    CHostProject& project = host.project();
    const boost::shared_ptr<CHostBreakOperationRegistry> registry = project.breakOperationRegistry();
    ASSERT_TRUE(deliver().empty());

    const SFileLine increment = place("counter.vhd", "next_value := increment(value);");
    const SFileLine ticks = place("top.vhd", "ticks <= ticks + 1;");
    const SFileLine inside = place("util_pkg.vhd", "r := v + 1;");
    const SFileLine blink = place("blink.v", "led <= ~led;");
    ASSERT_EQ(27, increment.line);
    ASSERT_EQ(44, ticks.line);

    // Before the simulation the breakpoints live in the list and the store
    // only.
    breakpoints->toggleBreakpoint(increment);
    EXPECT_EQ(Lines({"BreakpointSet " + at(increment)}), deliver());
    EXPECT_EQ(Lines({recordText(increment)}), storedBreakpoints(project));
    breakpoints->toggleBreakpointEnabled(ticks);
    EXPECT_EQ(Lines({"BreakpointDisabled " + at(ticks)}), deliver());
    SFileLine ticksOff = ticks;
    ticksOff.enabled = false;
    EXPECT_EQ(Lines({recordText(increment), recordText(ticksOff)}), storedBreakpoints(project));

    // The start applies them, each announced before the start itself.
    const std::size_t callsBeforeStart = registry->calls().size();
    ASSERT_TRUE(simulation->initialize(topDesign()));
    EXPECT_EQ(Lines({"BreakpointSet " + at(increment), "BreakpointDisabled " + at(ticks), "SimulationStarted"}),
              deliver());
    EXPECT_EQ(Lines({"Simulation initialized"}), statusLines());
    EXPECT_EQ(callsBeforeStart + 2, registry->calls().size());
    EXPECT_EQ(nullptr, registry->current());

    // Reset ends at 12 ns; the first rising edge after it, at 15 ns, takes
    // the counter to the increment.
    ASSERT_TRUE(simulation->run());
    EXPECT_EQ(Lines({"CurrectLineChanged " + at(increment), "SimulationTimeChanged 15 ns + 0"}), deliver());
    EXPECT_EQ(Lines({"Simulation initialized", "Simulation stopped at time 15 ns + 0"}), statusLines());

    ASSERT_TRUE(simulation->stepInto());
    EXPECT_EQ(Lines({"CurrectLineChanged " + at(inside), "SimulationTimeChanged 15 ns + 0"}), deliver());
    EXPECT_EQ(2u, statusLines().size()) << "a step writes no status line";

    // Toggles while the simulation is loaded go through the simulator.
    struct SToggle {
        const char* what;
        SFileLine where;
        bool enabledOnly;
        Lines heard;
        Lines stored;
    };
    SFileLine blinkOn = blink;
    // The simulator refuses a line without a statement: nothing is added.
    SFileLine noStatement = increment;
    noStatement.line = 22;
    const SToggle whileLoaded[] = {
        {"erase the increment breakpoint", increment, false, {"BreakpointErased " + at(increment)},
         {recordText(ticksOff)}},
        {"enable the ticks breakpoint", ticks, false, {"BreakpointSet " + at(ticks)}, {recordText(ticks)}},
        {"disable it again", ticks, true, {"BreakpointDisabled " + at(ticks)}, {recordText(ticksOff)}},
        {"set one in the Verilog blinker", blink, false, {"BreakpointSet " + at(blink)},
         {recordText(ticksOff), recordText(blinkOn)}},
        {"erase that one", blink, false, {"BreakpointErased " + at(blink)}, {recordText(ticksOff)}},
        {"a line without a statement", noStatement, false, {}, {recordText(ticksOff)}},
    };
    for (const SToggle& toggle : whileLoaded) {
        const int writesBefore = project.breakpointStore()->writeCount();
        if (toggle.enabledOnly)
            breakpoints->toggleBreakpointEnabled(toggle.where);
        else
            breakpoints->toggleBreakpoint(toggle.where);
        EXPECT_EQ(toggle.heard, deliver()) << toggle.what;
        EXPECT_EQ(toggle.stored, storedBreakpoints(project)) << toggle.what;
        EXPECT_EQ(writesBefore + 1, project.breakpointStore()->writeCount()) << toggle.what;
    }

    // No enabled breakpoint is left: only the host's break ends this run.
    SBreakCommand command;
    command.registry = registry.get();
    command.trel = trel;
    command.listeners = listeners.get();
    command.toggleOnFirstTurn = increment;
    command.post();
    const std::string timeBefore = simulation->getTime()->toString();
    const std::size_t callsBeforeRun = registry->calls().size();
    ASSERT_TRUE(simulation->run());

    ASSERT_GE(command.breaks, 1);
    EXPECT_FALSE(command.refusedOnce) << "canBreak said no while the run waited";
    EXPECT_EQ(0u, command.heardInside) << "events were delivered while the simulator was busy";
    ASSERT_FALSE(command.operations.empty());
    IHdlBreakOperation* const operation = command.operations.front();
    EXPECT_NE(nullptr, operation);
    for (IHdlBreakOperation* seen : command.operations)
        EXPECT_EQ(operation, seen);
    EXPECT_EQ(nullptr, registry->current());
    // Registered on entry and unregistered on exit, nothing in between.
    ASSERT_EQ(callsBeforeRun + 2, registry->calls().size());
    EXPECT_EQ(operation, registry->calls()[callsBeforeRun].operation);
    EXPECT_FALSE(registry->calls()[callsBeforeRun].unregister);
    EXPECT_EQ(operation, registry->calls()[callsBeforeRun + 1].operation);
    EXPECT_TRUE(registry->calls()[callsBeforeRun + 1].unregister);

    // The busy simulator refused the breakpoint toggled during the run:
    // nothing was added, the store was written as it was.
    EXPECT_EQ(1u, command.breakpointsAfterToggle);
    EXPECT_EQ(Lines({recordText(ticksOff)}), storedBreakpoints(project));

    // A break only asks the simulator to stop (it cannot be asked for the
    // time while it runs); the run then reports once, with the simulator's
    // answer to the time query after it stopped.
    const boost::shared_ptr<ISimulationTime> time = simulation->getTime();
    const std::string timeAfter = time->toString();
    ASSERT_NE("", time->getValue());
    const Lines timeReply = lastLoggedReply(commandLog(), "echo $Now $delta");
    const std::string answer = "# " + time->getValue() + " " + time->getUnit() + " " + time->getDelta();
    EXPECT_TRUE(std::any_of(timeReply.begin(), timeReply.end(),
                            [&](const std::string& l) { return l == answer || l == answer + " "; }))
        << answer << "\n" << commandLog();
    // Where the interrupt met the simulation decides the run's first
    // event: inside a process the simulator names the line it stopped at.
    Lines expected;
    const std::string stoppedAt = interruptedAt(simulationOutput());
    if (stoppedAt.empty()) {
        expected.push_back("CurrentLineHidden");
        expected.push_back("CurrentTimeChanged");
    } else {
        expected.push_back("CurrectLineChanged " + stoppedAt);
    }
    expected.push_back("SimulationTimeChanged " + timeAfter);
    EXPECT_EQ(expected, deliver());
    // During the run the time object kept the reading from before it.
    for (const std::string& reported : command.reportedTimes)
        EXPECT_EQ(timeBefore, reported);
    const Lines status = {"Simulation initialized", "Simulation stopped at time 15 ns + 0",
                          "Simulation stopped at time " + timeAfter};
    EXPECT_EQ(status, statusLines());
    EXPECT_TRUE(simulation->isInitialized());

    // Set again after the break, where the simulator placed it.
    breakpoints->toggleBreakpoint(increment);
    EXPECT_EQ(Lines({"BreakpointSet " + at(increment)}), deliver());
    EXPECT_EQ(Lines({recordText(ticksOff), recordText(increment)}), storedBreakpoints(project));

    // The end re-announces every breakpoint, then hides the line.
    ASSERT_TRUE(simulation->finish());
    EXPECT_EQ(Lines({"BreakpointDisabled " + at(ticks), "BreakpointSet " + at(increment), "CurrentLineHidden",
                     "SimulationStopped"}),
              deliver());
    EXPECT_EQ("Simulation finished", statusLines().back());
    EXPECT_FALSE(simulation->isInitialized());
    EXPECT_FALSE(simulation->getDesign());
    EXPECT_EQ(Lines({recordText(ticksOff), recordText(increment)}), storedBreakpoints(project));
}

// A second start of the same project finds the breakpoints where the first
// simulation left them, and a run stops at the one still enabled.
TEST_F(CorvaneThroughTrel, BreakpointsSurviveTheEndOfASimulation)
{
    ASSERT_NE(nullptr, trel);
    compileExamples();
    const boost::shared_ptr<ISimulationManager> simulation = trel->getSimulationManager();
    const boost::shared_ptr<IBreakpointsManager> breakpoints = trel->getBreakpointsManager();
    const SFileLine ticks = place("top.vhd", "ticks <= ticks + 1;");

    ASSERT_TRUE(simulation->initialize(topDesign()));
    breakpoints->toggleBreakpoint(ticks);
    ASSERT_TRUE(simulation->finish());
    deliver();

    ASSERT_TRUE(simulation->initialize(topDesign()));
    EXPECT_EQ(Lines({"BreakpointSet " + at(ticks), "SimulationStarted"}), deliver());
    ASSERT_TRUE(simulation->run());
    const Lines heard = deliver();
    ASSERT_EQ(2u, heard.size());
    EXPECT_EQ("CurrectLineChanged " + at(ticks), heard[0]);
    // The checker's first rising edge is at 5 ns.
    EXPECT_EQ("SimulationTimeChanged 5 ns + 0", heard[1]);
    EXPECT_EQ(Lines({recordText(ticks)}), storedBreakpoints(host.project()));
}

// Asking whether an instance exists stops the host's messages during the
// waits that follow, until the host turns them on again: only then does
// its break command reach an endless run.
TEST_F(CorvaneThroughTrel, InstanceQueryHoldsTheHostsMessagesUntilResumed)
{
    ASSERT_NE(nullptr, trel);
    startTop();
    const boost::shared_ptr<ISimulationManager> simulation = trel->getSimulationManager();
    deliver();

    ASSERT_TRUE(simulation->instanceExists("/top/u1"));
    EXPECT_FALSE(simulation->instanceExists("/top/u9"));
    bool ran = false;
    kvr::MessageLoop::post([&ran] { ran = true; });
    EXPECT_EQ("0", trel->getWatchManager()->getObjectValue("/top/clk"));
    EXPECT_FALSE(ran);
    EXPECT_TRUE(kvr::MessageLoop::hasPending());

    trel->getSimulatorProcessManager()->setMessagePumpSuspended(false);
    SBreakCommand command;
    command.registry = host.project().breakOperationRegistry().get();
    command.trel = trel;
    command.listeners = listeners.get();
    command.post();
    ASSERT_TRUE(simulation->run());
    EXPECT_TRUE(ran);
    EXPECT_GE(command.breaks, 1);
    EXPECT_EQ(0u, command.heardInside);
    EXPECT_TRUE(simulation->isInitialized());
}

} // namespace
} // namespace test
} // namespace NHdl
