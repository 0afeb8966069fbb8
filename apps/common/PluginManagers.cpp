/*
 * Collects the managers of a loaded plug-in from its root and checks that none is missing. fetch()
 * asks for all ten before it judges, so one message can name every gap. A false result leaves the
 * managers that were found in place, and reset() lets go of them.
 */
#include "apps/common/PluginManagers.h"

#include "events/IEventsManager.h"
#include "events/IKickEventManager.h"
#include "managers/IBreakpointsManager.h"
#include "managers/ICallStackManager.h"
#include "managers/ICompilationManager.h"
#include "managers/ILibrariesManager.h"
#include "managers/ISimulationManager.h"
#include "managers/IWatchManager.h"
#include "managers/IWaveformsManager.h"
#include "plugin/ITrel.h"
#include "process/ISimulatorProcessManager.h"

namespace NHdl {

bool SPluginManagers::fetch(ITrel& root, std::string& missing)
{
    processes = root.getSimulatorProcessManager();
    simulation = root.getSimulationManager();
    watches = root.getWatchManager();
    stack = root.getCallStackManager();
    breakpoints = root.getBreakpointsManager();
    events = root.getEventsManager();
    compilation = root.getCompilationManager();
    libraries = root.getLibrariesManager();
    waveforms = root.getWaveformsManager();
    kick = root.getKickEventManager();
    const std::pair<bool, const char*> present[] = {
        {bool(processes), "simulator process"}, {bool(simulation), "simulation"}, {bool(watches), "watch"},
        {bool(stack), "call stack"},           {bool(breakpoints), "breakpoints"}, {bool(events), "events"},
        {bool(compilation), "compilation"},    {bool(libraries), "libraries"},     {bool(waveforms), "waveforms"},
        {bool(kick), "kick-event"}};
    missing.clear();
    for (const auto& p : present) {
        // The separator goes in only once something is listed, so missing watch and events
        // managers give "watch, events".
        if (!p.first)
            missing += (missing.empty() ? "" : ", ") + std::string(p.second);
    }
    return missing.empty();
}

// Assigning a fresh struct also clears managers added to it later, with no list to keep up here.
void SPluginManagers::reset() { *this = SPluginManagers(); }

} // namespace NHdl
