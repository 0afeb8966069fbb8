#pragma once
// The plug-in's managers as a host program holds them: fetched from the
// root once, every one there, or the plug-in is not used.

#include <boost/shared_ptr.hpp>

#include <string>

namespace NHdl {

class ITrel;
class ISimulatorProcessManager;
class ISimulationManager;
class IWatchManager;
class ICallStackManager;
class IBreakpointsManager;
class IEventsManager;
class ICompilationManager;
class ILibrariesManager;
class IWaveformsManager;
class IKickEventManager;

struct SPluginManagers {
    boost::shared_ptr<ISimulatorProcessManager> processes;
    boost::shared_ptr<ISimulationManager> simulation;
    boost::shared_ptr<IWatchManager> watches;
    boost::shared_ptr<ICallStackManager> stack;
    boost::shared_ptr<IBreakpointsManager> breakpoints;
    boost::shared_ptr<IEventsManager> events;
    boost::shared_ptr<ICompilationManager> compilation;
    boost::shared_ptr<ILibrariesManager> libraries;
    boost::shared_ptr<IWaveformsManager> waveforms;
    boost::shared_ptr<IKickEventManager> kick;

    // All of them from the root; false with the missing ones named.
    bool fetch(ITrel& root, std::string& missing);
    void reset();
};

} // namespace NHdl
