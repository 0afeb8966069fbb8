// trel-dap's session: launch (the project read, the plug-in opened through
// the session core, the project compiled when asked), the configuration
// that loads the design, and the end.

#include "apps/dap/DapAdapter.h"

#include "apps/common/EventSubscriptions.h"
#include "apps/common/PluginRoot.h"

#include "events/IEventsManager.h"
#include "events/IKickEventManager.h"
#include "managers/IBreakpointsManager.h"
#include "managers/ICompilationManager.h"
#include "managers/ILibrariesManager.h"
#include "managers/ISimulationManager.h"
#include "managers/ISimulationTime.h"
#include "process/ISimulatorProcessManager.h"

#include <cstdio>
#include <filesystem>
#include <set>

namespace NHdl {

namespace {

// The thread id of the entry stop, equal to the one reportStop sends, so that the client sees one
// thread throughout.
const int kThread = 1;

} // namespace

// A failure before enter leaves the session unlaunched, and a failed compile puts it back there,
// so the state table accepts another launch. The initialized event comes last because breakpoints
// are refused until the session is launched.
void CDapAdapter::onLaunch(const Json& request)
{
    if (!admit(request, EDapRequest::Launch))
        return;
    std::string error;
    if (!readLaunchArguments(request.value("arguments", Json::object()), error)) {
        fail(request, error);
        return;
    }
    // An end asked for earlier would otherwise stop this launch's compile before its first file.
    m_asked = SAsked();
    if (!openPlugin(request.value("arguments", Json::object()), error)) {
        closePlugin();
        fail(request, error);
        return;
    }
    enter(EDapState::Configuring);
    if (m_launch.compileFirst && !compileProject(error)) {
        // The session is over before the client hears why.
        closePlugin();
        // Moves the state from Configuring back to NotLaunched.
        reached(EDapOutcome::LaunchFailed);
        terminated();
        fail(request, error);
        return;
    }
    respond(request);
    // Now breakpoints can be given; they are set when the design loads.
    event("initialized");
}

// Checks the arguments and fills m_session and m_launch from them. It opens nothing of the
// plug-in, so a false result needs no closePlugin.
bool CDapAdapter::readLaunchArguments(const Json& args, std::string& error)
{
    const auto project = args.find("project");
    if (project == args.end() || !project->is_string() || project->get<std::string>().empty()) {
        error = "launch needs \"project\": the project file";
        return false;
    }
    // openPlugin builds the core from *m_session, so the core goes before that session is
    // replaced.
    m_core.reset();
    m_session.reset(new CHostSession(m_options.buildDir));
    if (!m_session->load(project->get<std::string>(), error))
        return false;
    if (args.contains("simulator")) {
        const Json& s = args["simulator"];
        // -1 stands for a value that is neither. The name "shell" and the number 1 are both taken,
        // but the string "1" is refused. Without the argument the session keeps the kind it has
        // after load.
        int kind = -1;
        if (s == "corvane" || s == 0)
            kind = 0;
        else if (s == "shell" || s == 1)
            kind = 1;
        if (kind < 0) {
            error = "\"simulator\" is \"corvane\" (0) or \"shell\" (1), not " + dapQuoted(s.dump());
            return false;
        }
        if (!m_session->setKind(kind, error))
            return false;
    }
    if (args.contains("workdir") && !m_session->setWorkdir(args["workdir"].get<std::string>(), error))
        return false;
    m_launch.design = args.value("design", std::string());
    if (!m_session->findDesign(m_launch.design)) {
        std::string known;
        for (const boost::shared_ptr<CHostDesign>& d : m_session->designs())
            known += (known.empty() ? "" : ", ") + d->getName();
        error = m_session->designs().empty() ? "the project has no design"
                                              : "no design '" + dapQuoted(m_launch.design)
                                                    + "' in the project (designs: " + known + ")";
        return false;
    }
    m_launch.compileFirst = args.value("compile", false);
    m_launch.stopOnEntry = args.value("stopOnEntry", false);
    return true;
}

// Opens the plug-in and brings it up to date with the project. On false the core may be left
// unopened, and onLaunch then calls closePlugin.
bool CDapAdapter::openPlugin(const Json& arguments, std::string& error)
{
    m_core.reset(new CSessionCore(*m_session));
    CSessionCore::SHooks hooks;
    hooks.line = [this](const SDisplayLine& line) { onLine(line); };
    hooks.other = [this](const std::string& facility, const std::string& message) {
        output("console", "[" + facility + "] " + message);
    };
    // Runs while the plug-in keeps the main thread waiting, which is how a pause or an end gets
    // noticed during a call.
    hooks.idle = [this]() { onIdle(); };
    const std::string given = arguments.value("plugin", std::string());
    if (!m_core->open(CPluginRoot::candidates(given, m_options.programDir, m_options.buildDir,
                                              CPluginLibrary::fileName()),
                      hooks, error))
        return false;
    // Subscribing needs the open plug-in's events, and comes before projectChanged so that no
    // event raised by it is missed.
    listen();
    // The managers read breakpoints, watches and the simulator's settings
    // from the project when told that it changed.
    plugin().kick->projectChanged();
    plugin().processes->applySettings(m_session->settings());
    processEvents();
    return true;
}

// Works at any stage, with no core or with one that never opened, so a failed launch and a
// disconnect can both use it.
void CDapAdapter::closePlugin()
{
    if (m_core && m_core->isOpen()) {
        // A launched simulator always ends, also when the client just went.
        if (plugin().simulation->isInitialized())
            plugin().simulation->finish();
        plugin().simulation->close();
        // Delivers the last events while the subscriptions still exist.
        processEvents();
    }
    // The subscriptions were made on the plug-in's event manager, so they go before the core
    // closes.
    m_subscriptions.reset();
    if (m_core)
        m_core->close();
}

void CDapAdapter::processEvents()
{
    if (m_core)
        m_core->processEvents();
}

// Compiles every file even after one fails, so that the client sees the messages of all of them;
// one bad file is enough for false. An end asked for meanwhile stops it between two files.
bool CDapAdapter::compileProject(std::string& error)
{
    // The libraries the files go to are made first, each in a folder of
    // its name in the simulator's working directory.
    std::set<std::string> libraries;
    // The set keeps each name once, however many files share a library.
    for (const boost::shared_ptr<CHostFile>& f : m_session->files())
        libraries.insert(f->getLibraryName());
    for (const std::string& library : libraries) {
        if (!plugin().libraries->libraryExists(library)) {
            plugin().libraries->createLibrary(library);
            plugin().libraries->mapLibrary(library, library);
        }
    }
    plugin().kick->kickLibrariesChanged();
    int bad = 0;
    const std::size_t total = m_session->files().size();
    beginWait(CSessionCore::wCompiling, "Compiling " + std::to_string(total) + " files");
    for (const boost::shared_ptr<CHostFile>& f : m_session->files()) {
        if (m_asked.end)
            break;
        const boost::shared_ptr<IHdlFile> file = f;
        progress(std::filesystem::path(f->getPath().string()).filename().string());
        // The two kicks surround each compile, and the second is sent for a failed file too.
        plugin().kick->kickBeforeFileCompilation(file);
        // Only a result of 1 counts as compiled.
        if (plugin().compilation->compileFile(file) != 1)
            ++bad;
        plugin().kick->kickFileCompiled(file);
    }
    endWait();
    plugin().kick->kickLibrariesChanged();
    processEvents();
    // Tested before the count, because a stopped compile has not tried every file and "2 of 10
    // files" would mislead.
    if (m_asked.end) {
        error = "the compile was stopped";
        return false;
    }
    if (bad) {
        error = std::to_string(bad) + " of " + std::to_string(total) + " files did not compile"
                + " (the compiler's messages are in the debug console)";
        return false;
    }
    return true;
}

// Loads the design, then either stops at the entry or starts the first run. A failed load is
// answered before endSession sends the terminated event.
void CDapAdapter::onConfigurationDone(const Json& request)
{
    EDapState next = m_state;
    if (!admit(request, EDapRequest::ConfigurationDone, &next))
        return;
    // The state is Running during the load too, so that requests which need the plug-in are
    // deferred until it is back.
    enter(next);
    std::string error;
    if (!loadDesign(error)) {
        reached(EDapOutcome::LoadFailed);
        fail(request, error);
        endSession(false);
        return;
    }
    respond(request);
    if (m_launch.stopOnEntry) {
        // Leaves Running before the event goes out, since the client's questions about the stop
        // are answered only in Stopped.
        reached(EDapOutcome::StoppedAtEntry);
        const std::string now = plugin().simulation->getTime()->toString();
        event("stopped", {{"reason", "entry"},
                          {"threadId", kThread},
                          {"allThreadsStopped", true},
                          {"description", "Loaded, at " + (now.empty() ? std::string("0 ns") : now)}});
        return;
    }
    // An end asked for during the load is noticed at the top of move, and nothing runs.
    move(mContinue);
}

bool CDapAdapter::loadDesign(std::string& error)
{
    const boost::shared_ptr<CHostDesign> design = m_session->findDesign(m_launch.design);
    const boost::shared_ptr<IHdlDesign> chosen = design;
    if (!design || !plugin().simulation->canInitialize(chosen)) {
        error = "the design '" + m_launch.design + "' cannot be started";
        return false;
    }
    beginWait(CSessionCore::wLoading, "Loading " + design->getName());
    m_core->beginCall();
    const bool ok = plugin().simulation->initialize(chosen);
    endWait();
    // Taken for the call just made; it explains a failed load here and each refused breakpoint
    // below.
    const SCallOutcome outcome = m_core->outcome();
    processEvents();
    // A true result alone is not enough: the simulation must also say that it is initialized.
    if (!ok || !plugin().simulation->isInitialized()) {
        error = "the simulator did not load the design '" + design->getName() + "'";
        if (outcome.failed())
            error += ": " + outcome.reason();
        return false;
    }
    // Comes after processEvents, which lets the breakpoint events of the load reach m_news.
    announceBreakpointsAfterLoad(outcome);
    return true;
}

// Every breakpoint the client gave is now set or refused: the refused ones
// come back enabled in a disabled-event, each with the simulator's reason
// among the load's errors.
void CDapAdapter::announceBreakpointsAfterLoad(SCallOutcome outcome)
{
    // Entries are handled in order of arrival, so when one breakpoint has two, the later one
    // decides what m_refusals holds.
    for (const SBreakpointNews& news : m_news.breakpoints) {
        if (!news.breakpoint)
            continue;
        const std::string path = m_session->sourcePath(news.breakpoint->getFile());
        const int line = news.breakpoint->getLine();
        // A file the session has no source path for keeps the plug-in's own name as its key.
        const std::string key = path.empty() ? news.breakpoint->getFile() : path;
        const bool verified = news.set && news.breakpoint->isEnabled();
        std::string message;
        if (!verified) {
            // The reason is looked up by the bare file name and the line: "/src/top.vhd" is asked
            // for as "top.vhd".
            message = outcome.takeReasonAbout(std::filesystem::path(key).filename().string(), line);
            if (message.empty())
                message = "the simulator did not set the breakpoint";
            m_refusals[std::make_pair(key, line)] = message;
        } else {
            m_refusals.erase(std::make_pair(key, line));
        }
        event("breakpoint", {{"reason", "changed"}, {"breakpoint", breakpointJson(key, line, verified, message)}});
    }
    // Emptied so that the same news is not announced twice.
    m_news.breakpoints.clear();
}

void CDapAdapter::onTerminate(const Json& request)
{
    EDapState next = m_state;
    admit(request, EDapRequest::Terminate, &next);
    // The ask is being carried out now; left set, it would make the next move return at once.
    m_asked.end = false;
    // Every launched state leads to Ended. Before a launch the state stays as it is, and the
    // request is only answered.
    if (next == EDapState::Ended)
        endSession(false);
    respond(request);
}

void CDapAdapter::onDisconnect(const Json& request)
{
    admit(request, EDapRequest::Disconnect);
    m_asked.end = false;
    if (m_state != EDapState::NotLaunched)
        endSession(false);
    // endSession closes the simulation but leaves the plug-in open; this call also drops the
    // subscriptions and the core. The reply follows, so the client hears it when the simulator has
    // been closed.
    closePlugin();
    respond(request);
    enter(EDapState::Disconnected);
}

// Ends the simulation and the simulator; terminated is said once.
void CDapAdapter::endSession(bool byItself)
{
    if (m_core && m_core->isOpen()) {
        if (plugin().simulation->isInitialized())
            plugin().simulation->finish();
        plugin().simulation->close();
        processEvents();
    }
    // Both outcomes lead to Ended; only a design that ended by itself also sends exited, ahead of
    // terminated.
    reached(byItself ? EDapOutcome::EndedByItself : EDapOutcome::Ended);
    if (byItself)
        event("exited", {{"exitCode", 0}});
    terminated();
}

// A failed compile and endSession both come here, and endSession can run more than once; the flag
// keeps the event single.
void CDapAdapter::terminated()
{
    if (m_terminatedSent)
        return;
    m_terminatedSent = true;
    event("terminated");
}

// ---- events of the plug-in

void CDapAdapter::listen()
{
    // The handlers below only note what happened in m_news. They send nothing to the client; move
    // and loadDesign judge the notes once their call is back and the events are processed.
    m_subscriptions.reset(new CEventSubscriptions(plugin().events));
    typedef const boost::shared_ptr<IBreakpoint>& BreakpointArg;
    m_subscriptions->add2<IEventCurrectLineChanged>(&IEventsManager::registerCurrectLineChanged,
                                                    [this](const std::string& file, int line) {
                                                        m_news.placeKnown = true;
                                                        m_news.placeFile = file;
                                                        m_news.placeLine = line;
                                                        m_news.lineHidden = false;
                                                    });
    // Withdraws a line told earlier in the same motion, so the stop is not reported at a place
    // that no longer holds.
    m_subscriptions->add0<IEventCurrentLineHidden>(&IEventsManager::registerCurrentLineHidden, [this]() {
        m_news.placeKnown = false;
        m_news.lineHidden = true;
    });
    m_subscriptions->add1<IEventBreakpointSet, BreakpointArg>(
        &IEventsManager::registerBreakpointSet, [this](BreakpointArg b) { m_news.breakpoints.push_back({b, true}); });
    m_subscriptions->add1<IEventBreakpointDisabled, BreakpointArg>(
        &IEventsManager::registerBreakpointDisabled,
        [this](BreakpointArg b) { m_news.breakpoints.push_back({b, false}); });
    // Makes endedByItself say yes at once, whatever the motion was.
    m_subscriptions->add0<IEventSimulationStopped>(&IEventsManager::registerSimulationStopped,
                                                   [this]() { m_news.simulationEnded = true; });
}

// Drops all that belongs to one stop: the news, the frames and the variable references. m_refusals
// and m_breakpointIds are kept, as they outlast a stop.
void CDapAdapter::forgetStop()
{
    m_news = SNews();
    m_frames.clear();
    m_references.clear();
    m_scopeReferences.clear();
}

} // namespace NHdl
