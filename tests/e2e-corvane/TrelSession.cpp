/*
 * Puts a test in the place of a host that opens a project, compiles the example sources and starts
 * the design. The constructor fills the host project, fetches the root and switches it to this
 * workspace; compileExamples and startTop then drive it through its managers, and deliver turns
 * queued events into the listeners' text. The root is not released here, so the destructor closes
 * the simulation and delivers the events left.
 */
#include "TrelSession.h"

#include "events/IEventsManager.h"
#include "host/InterfaceManager.h"
#include "host/Logging.h"
#include "host/MessageLoop.h"
#include "events/IKickEventManager.h"
#include "managers/ICompilationManager.h"
#include "managers/ILibrariesManager.h"
#include "managers/ISimulationManager.h"
#include "process/ISimulatorProcessManager.h"

#include <boost/make_shared.hpp>

namespace NHdl {
namespace test {

namespace {

const char* const kFacility = "HDL Simulation";

struct SSource {
    const char* name;
    const char* language;
};

// Compiled from first to last: a VHDL unit must be in the library before a unit that uses it is
// analysed, so top.vhd stays at the end.
const SSource kCompileOrder[] = {
    {"util_pkg.vhd", "VHDL"}, {"counter.vhd", "VHDL"}, {"blink.v", "Verilog"}, {"top.vhd", "VHDL"}};

} // namespace

CorvaneThroughTrel::CorvaneThroughTrel()
{
    host.project().simulatorSettings()->setSimulatorKind(0);
    host.project().simulatorSettings()->setSettingsText("corvane stand-in, kind 0");
    host.project().projectSettings()->setSimulatorPath(CORVANESIM_PATH);
    host.project().projectSettings()->setWorkingDirectory(workspace.directory());

    factory = ITrelFactory::create();
    ZebD::InterfaceFactory* registered = ZebD::InterfaceManager::instance().getFactory("ITrel");
    if (registered)
        trel = static_cast<ITrel*>(registered->createInterface());
    // Google Test does not allow ASSERT macros in a constructor, so a missing root stays null here
    // and compileExamples reports it.
    if (!trel)
        return;

    // An earlier session of this program may have left the root on another
    // project and another folder.
    trel->getSimulatorProcessManager()->applySettings(settingsFor(workspace.directory()));
    // The project change is delivered and the log reset before the listeners exist, so the switch
    // is not in what the first deliver returns.
    trel->getKickEventManager()->projectChanged();
    trel->getEventsManager()->processEvents();
    kvr::MessageLoop::clear();
    kvr::Logging::resetAll();
    listeners.reset(new CHostListeners(trel->getEventsManager()));
}

CorvaneThroughTrel::~CorvaneThroughTrel()
{
    if (trel) {
        trel->getSimulationManager()->close();
        // Delivered while the listeners are still there, as they are destroyed next.
        trel->getEventsManager()->processEvents();
    }
    listeners.reset();
    kvr::MessageLoop::clear();
}

SSimulatorSettings CorvaneThroughTrel::settingsFor(const std::string& workingDirectory)
{
    SSimulatorSettings settings;
    settings.kind = 0;
    settings.executablePath = CORVANESIM_PATH;
    settings.workingDirectory = workingDirectory;
    return settings;
}

void CorvaneThroughTrel::compileExamples()
{
    ASSERT_NE(nullptr, trel);
    ASSERT_FALSE(workspace.directory().empty());
    const boost::shared_ptr<ILibrariesManager> libraries = trel->getLibrariesManager();
    ASSERT_TRUE(libraries->createLibrary("work"));
    ASSERT_TRUE(libraries->setCurrentLibrary("work"));
    for (const SSource& source : kCompileOrder) {
        const boost::shared_ptr<CHostFile> file = boost::make_shared<CHostFile>(workspace.source(source.name), "work");
        file->setProperty("HDL File Language", source.language);
        // Only VHDL sources get a dialect; blink.v is compiled with its language alone.
        if (std::string(source.language) == "VHDL")
            file->setProperty("HDL File Dialect", "VHDL93");
        ASSERT_EQ(1, trel->getCompilationManager()->compileFile(file)) << source.name;
    }
}

void CorvaneThroughTrel::startTop()
{
    compileExamples();
    ASSERT_TRUE(trel->getSimulationManager()->initialize(topDesign()));
}

boost::shared_ptr<CHostDesign> CorvaneThroughTrel::topDesign() const
{
    return boost::make_shared<CHostDesign>("sim", "work", "top");
}

SFileLine CorvaneThroughTrel::place(const std::string& name, const std::string& statement, bool enabled) const
{
    SFileLine record;
    record.file = workspace.source(name);
    record.line = workspace.lineOf(name, statement);
    record.enabled = enabled;
    return record;
}

std::vector<std::string> CorvaneThroughTrel::deliver()
{
    trel->getEventsManager()->processEvents();
    return listeners->take();
}

std::vector<std::string> CorvaneThroughTrel::simulationOutput() { return kvr::Logging::messages(kFacility); }

std::vector<std::string> CorvaneThroughTrel::statusLines()
{
    std::vector<std::string> status;
    // compare takes at most 11 characters, the length of "Simulation " with its blank, so a
    // shorter line simply does not match.
    for (const std::string& line : simulationOutput())
        if (line.compare(0, 11, "Simulation ") == 0)
            status.push_back(line);
    return status;
}

std::string CorvaneThroughTrel::commandLog() const
{
    // Takes the last entry as the newest log; with no log the text is empty, as back() needs an
    // element.
    const std::vector<std::string> logs = CCorvaneWorkspace::commandLogs(workspace.directory());
    return logs.empty() ? std::string() : support::readFile(logs.back());
}

std::string recordText(const SFileLine& record)
{
    return record.file + ":" + std::to_string(record.line) + (record.enabled ? " on" : " off");
}

std::vector<std::string> storedBreakpoints(CHostProject& project)
{
    std::vector<std::string> out;
    for (const SFileLine& record : project.breakpointStore()->stored())
        out.push_back(recordText(record));
    return out;
}

} // namespace test
} // namespace NHdl
