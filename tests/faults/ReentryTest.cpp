// Host code re-enters the back end from a window message dispatched while
// the back end waits for a reply. Every public operation must then refuse
// without touching the program or the log, and the pending reply must
// still reach the operation that waits for it.

#include "FaultFixture.h"

#include "host/HdlFile.h"
#include "host/MessageLoop.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <functional>

namespace NHdl {
namespace test {
namespace {

class CVhdlFile : public IHdlFile {
public:
    kvr::filesystem::path getPath() override { return kvr::filesystem::path("/w/top.vhd"); }
    std::string getLibraryName() override { return "work"; }
    std::string getProperty(const std::string& name) override { return name == "HDL File Language" ? "VHDL" : ""; }
};

struct SOperation {
    const char* name;
    // True when the operation gave its failure value (or, for the pure
    // state operations, whatever it gives: only silence is required).
    std::function<bool(ISimulatorProcess&)> refuses;
};

bool empty(const std::string& text) { return text.empty(); }

const char* const kNeverWritten = "/tmp/trel-faults-never.vcd";

// Every operation of the contract but the three meant for a busy back end
// (breakRun, isBusy, exit: the fault tests cover them) and the destructor.
std::vector<SOperation> operations()
{
    SDesignTop design;
    design.library = "work";
    design.topLevel = "top";
    SFileLine place;
    place.file = "/w/top.vhd";
    place.line = 12;
    const boost::shared_ptr<IHdlFile> file = boost::make_shared<CVhdlFile>();
    const std::vector<std::string> names(1, "/top/clk");
    return {
        {"startSimulation", [=](ISimulatorProcess& p) { return !p.startSimulation(design); }},
        {"isStartPermitted", [](ISimulatorProcess& p) { p.isStartPermitted(); return true; }},
        {"isRunning", [](ISimulatorProcess& p) { return p.isRunning(); }},
        {"isSimulationLoaded", [](ISimulatorProcess& p) { p.isSimulationLoaded(); return true; }},
        {"setWorkingDirectory", [](ISimulatorProcess& p) { return p.setWorkingDirectory(kDirectory); }},
        {"getWorkingDirectory", [](ISimulatorProcess& p) { return empty(p.getWorkingDirectory()); }},
        {"stopSimulation", [](ISimulatorProcess& p) { return !p.stopSimulation(); }},
        {"run", [](ISimulatorProcess& p) { return !p.run(); }},
        {"runFor", [](ISimulatorProcess& p) { return !p.runFor("10 ns"); }},
        {"getCurrentTime", [](ISimulatorProcess& p) { p.getCurrentTime(); return true; }},
        {"stepInto", [](ISimulatorProcess& p) { return !p.stepInto(); }},
        {"stepOut", [](ISimulatorProcess& p) { return !p.stepOut(); }},
        {"stepOver", [](ISimulatorProcess& p) { return !p.stepOver(); }},
        {"getCurrentLocation", [](ISimulatorProcess& p) { p.getCurrentLocation(); return true; }},
        {"getLibraryUnits", [](ISimulatorProcess& p) { return p.getLibraryUnits("work").empty(); }},
        {"getLibraryUnitInfo", [](ISimulatorProcess& p) { return !p.getLibraryUnitInfo("top", "rtl", "work").valid; }},
        {"getCallStack", [](ISimulatorProcess& p) { return p.getCallStack().empty(); }},
        {"setBreakpoint", [=](ISimulatorProcess& p) { return !p.setBreakpoint(place).valid; }},
        {"deleteBreakpoint", [](ISimulatorProcess& p) { return !p.deleteBreakpoint(1); }},
        {"getCurrentScopeObjects", [](ISimulatorProcess& p) { return p.getCurrentScopeObjects().empty(); }},
        {"getScopeObjects", [](ISimulatorProcess& p) { return p.getScopeObjects("top").empty(); }},
        {"getChildScopes", [](ISimulatorProcess& p) { return p.getChildScopes("top").empty(); }},
        {"getObjectValue", [](ISimulatorProcess& p) { return !p.getObjectValue("/top/clk").valid; }},
        // Back end B takes a name it cannot ask about as resolved already:
        // it comes back unchanged.
        {"resolveObjectName",
         [](ISimulatorProcess& p) {
             const SObjectValue v = p.resolveObjectName("clk");
             return !v.valid || v.text == "clk";
         }},
        {"getObjectType", [](ISimulatorProcess& p) { return !p.getObjectType("/top/clk").valid; }},
        {"getObjectDeclaration", [](ISimulatorProcess& p) { return !p.getObjectDeclaration("/top/clk").valid; }},
        {"getStopLocation", [](ISimulatorProcess& p) { p.getStopLocation(); return true; }},
        {"createLibrary", [](ISimulatorProcess& p) { return !p.createLibrary("lib2"); }},
        {"deleteLibrary", [](ISimulatorProcess& p) { return !p.deleteLibrary("lib2"); }},
        {"removeLibrary", [](ISimulatorProcess& p) { return !p.removeLibrary("lib2"); }},
        {"mapLibrary", [](ISimulatorProcess& p) { return !p.mapLibrary("lib2", "/w/lib2"); }},
        {"setCurrentLibrary", [](ISimulatorProcess& p) { p.setCurrentLibrary("work"); return true; }},
        {"getCurrentLibrary", [](ISimulatorProcess& p) { p.getCurrentLibrary(); return true; }},
        {"getLibraryMappings",
         [](ISimulatorProcess& p) {
             const boost::shared_ptr<std::vector<SMapping> > m = p.getLibraryMappings();
             return !m || m->empty();
         }},
        {"compileFile", [=](ISimulatorProcess& p) { return p.compileFile(file) == 0; }},
        {"traceAllSignals", [](ISimulatorProcess& p) { return !p.traceAllSignals(); }},
        // Nothing could be sent, so nothing counts as traced (the run below
        // flushes no file of it).
        {"traceSignals", [=](ISimulatorProcess& p) { return p.traceSignals(names, kNeverWritten).empty(); }},
        {"isTracing", [](ISimulatorProcess& p) { p.isTracing(); return true; }},
        {"checkVersion", [](ISimulatorProcess& p) { p.checkVersion(); return true; }},
        {"getPathSeparator", [](ISimulatorProcess& p) { p.getPathSeparator(); return true; }},
        {"instanceExists", [](ISimulatorProcess& p) { return !p.instanceExists("/top"); }},
        {"getTopInstanceName", [](ISimulatorProcess& p) { p.getTopInstanceName(); return true; }},
        {"setMessagePumpSuspended", [](ISimulatorProcess& p) { p.setMessagePumpSuspended(false); return true; }},
    };
}

class Reentry : public FaultFixture {};

// Waits of two kinds: a long run, and a slow query. Each reply is held
// until the host work posted during its wait has run and released it.
TEST_P(Reentry, EveryOperationRefusesDuringAWaitAndWritesNothing)
{
    const SDialect& d = dialect();
    peer_.setScript(d.script(d.on(d.runCommand, print("running\n") + peer_.holdAction() + print(d.stopLine()))
                             + d.on("pwd", peer_.holdAction() + print(d.directoryLine(kDirectory)))));
    peer_.release();
    process_ = d.create(&accessor_, peer_);
    ISimulatorProcess& process = *process_;
    ASSERT_NO_FATAL_FAILURE(expectHealthyAnswers(d, process));
    // The healthy check asked pwd (slow now) after the listing; both came.

    const struct Wait {
        const char* name;
        std::string command;
        std::function<void()> call;
        std::function<void()> expectAnswered;
    } waits[] = {
        // The run is followed by its time reading.
        // A trace refused while busy is no trace: no file of it is flushed.
        {"run", std::string(d.runCommand) + (d.backEnd == EBackEnd::corvane ? "\necho $Now $delta\n" : "\ncurrenttime\n"), [&]() { EXPECT_TRUE(process.run()); },
         [&]() {
             EXPECT_TRUE(process.getStopLocation().valid);
             EXPECT_EQ(12, process.getStopLocation().line);
         }},
        {"query", "pwd\n", [&]() { EXPECT_EQ(kDirectory, process.getWorkingDirectory()); }, []() {}},
    };
    for (const Wait& wait : waits) {
        SCOPED_TRACE(wait.name);
        bool dispatched = false;
        const std::size_t mark = peer_.transcriptSize();
        peer_.hold();
        kvr::MessageLoop::post([&]() {
            dispatched = true;
            peer_.release();
            ASSERT_TRUE(process.isBusy(false));
            const std::size_t commands = accessor_.log->commandCount;
            const std::size_t replies = accessor_.log->replyCount;
            for (const SOperation& operation : operations()) {
                SCOPED_TRACE(operation.name);
                const std::size_t outputBefore = accessor_.output->count;
                EXPECT_TRUE(operation.refuses(process));
                EXPECT_EQ(commands, accessor_.log->commandCount);
                EXPECT_EQ(replies, accessor_.log->replyCount);
                EXPECT_EQ(outputBefore, accessor_.output->count);
                EXPECT_TRUE(process.isBusy(false));
            }
            // Asked with the report flag, the back end says why it refuses.
            const std::size_t outputBefore = accessor_.output->count;
            EXPECT_TRUE(process.isBusy(true));
            ASSERT_EQ(outputBefore + 1, accessor_.output->count);
            EXPECT_EQ("blue: Simulator busy", accessor_.output->lines.back());
        });
        wait.call();
        peer_.release();
        EXPECT_TRUE(dispatched);
        // The program got the command it answered and nothing else.
        EXPECT_EQ(wait.command, peer_.transcript().substr(mark));
        wait.expectAnswered();
        EXPECT_FALSE(process.isBusy(false));
        // The next request lines up with its own reply.
        expectHealthyAnswers(d, process);
    }
    EXPECT_EQ(1, peer_.starts());
}

INSTANTIATE_TEST_SUITE_P(BothBackEnds, Reentry, ::testing::ValuesIn(bothDialects()),
                         [](const ::testing::TestParamInfo<SDialect>& info) { return std::string(info.param.name); });

} // namespace
} // namespace test
} // namespace NHdl
