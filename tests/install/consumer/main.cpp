// A host as small as can be: loads the installed plug-in by the path the
// package config gave, calls its exported factory, fetches the root by name
// from the interface manager and asks each manager for itself. Prints what
// it reached; exits non-zero at the first thing that fails.

#include "events/IEventsManager.h"
#include "host/InterfaceManager.h"
#include "managers/ISimulationManager.h"
#include "managers/ISimulationTime.h"
#include "plugin/ITrel.h"
#include "plugin/ITrelFactory.h"
#include "process/ISimulatorProcessManager.h"

#include <boost/shared_ptr.hpp>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <dlfcn.h>

namespace {

int failures = 0;

void check(bool ok, const std::string& what)
{
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what.c_str());
    if (!ok)
        ++failures;
}

typedef boost::shared_ptr<NHdl::ITrelFactory> (*FCreate)();

} // namespace

int main()
{
    // The plug-in is never linked; the host opens it where it was installed.
    void* plugin = ::dlopen(TREL_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!plugin) {
        const char* why = ::dlerror();
        std::printf("FAILED: cannot load %s: %s\n", TREL_PLUGIN_PATH, why ? why : "?");
        return 1;
    }
    std::printf("ok: loaded %s\n", TREL_PLUGIN_PATH);

    // The exported static NHdl::ITrelFactory::create().
    FCreate create = reinterpret_cast<FCreate>(::dlsym(plugin, "_ZN4NHdl12ITrelFactory6createEv"));
    if (!create) {
        std::printf("FAILED: the plug-in exports no NHdl::ITrelFactory::create\n");
        return 1;
    }
    boost::shared_ptr<NHdl::ITrelFactory> factory = create();
    check(bool(factory), "ITrelFactory::create gave a factory");
    check(create() == factory, "a second create gives the same factory");

    ZebD::InterfaceFactory* registered = ZebD::InterfaceManager::instance().getFactory("ITrel");
    check(registered != nullptr && registered == factory.get(), "the factory is registered as \"ITrel\"");
    if (!registered)
        return 1;
    ZebD::Interface* root = registered->createInterface();
    NHdl::ITrel* trel = static_cast<NHdl::ITrel*>(root);
    if (!trel || !trel->isAvailable()) {
        std::printf("FAILED: root not reached\n");
        return 1;
    }
    std::printf("root reached: ITrel is available\n");
    check(trel->getInfo().empty(), "the root's info is empty");

    check(bool(trel->getSimulatorProcessManager()), "simulator process manager");
    check(bool(trel->getWatchManager()), "watch manager");
    check(bool(trel->getCallStackManager()), "call stack manager");
    check(bool(trel->getBreakpointsManager()), "breakpoints manager");
    check(bool(trel->getCompilationManager()), "compilation manager");
    check(bool(trel->getLibrariesManager()), "libraries manager");
    check(bool(trel->getWaveformsManager()), "waveforms manager");
    check(bool(trel->getKickEventManager()), "kick-event manager");

    // A few calls through the interfaces, with no project and no simulator.
    boost::shared_ptr<NHdl::ISimulationManager> simulation = trel->getSimulationManager();
    check(bool(simulation), "simulation manager");
    if (simulation) {
        check(!simulation->isInitialized(), "no simulation is running");
        boost::shared_ptr<NHdl::ISimulationTime> time = simulation->getTime();
        check(time && time->toString().empty(), "the time has no value yet");
    }
    boost::shared_ptr<NHdl::IEventsManager> events = trel->getEventsManager();
    check(bool(events), "events manager");
    if (events)
        events->processEvents();
    registered->releaseInterface(root);

    std::printf("%d failed\n", failures);
    return failures == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
