// trel-dap's message handling, the session (launch, configuration, the
// end) and the idle hook that takes requests while the plug-in waits.

#include "apps/dap/DapAdapter.h"

#include "apps/dap/DapQueue.h"
#include "apps/common/EventSubscriptions.h"
#include "apps/common/PluginRoot.h"
#include "apps/common/SimulatorLines.h"
#include "apps/common/TimeText.h"

#include "events/IEventsManager.h"
#include "events/IKickEventManager.h"
#include "host/Logging.h"
#include "host/MessageLoop.h"
#include "managers/IBreakpointsManager.h"
#include "managers/ICallStackManager.h"
#include "managers/ICompilationManager.h"
#include "managers/ILibrariesManager.h"
#include "managers/ISimulationManager.h"
#include "managers/ISimulationTime.h"
#include "managers/IWatchManager.h"
#include "plugin/ITrel.h"
#include "plugin/ITrelFactory.h"
#include "process/ISimulatorProcessManager.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace NHdl {

namespace {

const char kFacility[] = "HDL Simulation";
const int kThread = 1;
// An error message stays readable whatever the client sent: each text of
// the client's it quotes is cut (dapQuoted), and the whole at this length.
const std::size_t kMaxMessage = 2000;

} // namespace

const std::map<std::string, CDapAdapter::FHandler>& CDapAdapter::handlers()
{
    static const std::map<std::string, FHandler> table = {
        {"initialize", &CDapAdapter::onInitialize},
        {"launch", &CDapAdapter::onLaunch},
        {"setBreakpoints", &CDapAdapter::onSetBreakpoints},
        {"setExceptionBreakpoints", &CDapAdapter::onSetExceptionBreakpoints},
        {"configurationDone", &CDapAdapter::onConfigurationDone},
        {"threads", &CDapAdapter::onThreads},
        {"stackTrace", &CDapAdapter::onStackTrace},
        {"scopes", &CDapAdapter::onScopes},
        {"variables", &CDapAdapter::onVariables},
        {"evaluate", &CDapAdapter::onEvaluate},
        {"continue", &CDapAdapter::onContinue},
        {"next", &CDapAdapter::onNext},
        {"stepIn", &CDapAdapter::onStepIn},
        {"stepOut", &CDapAdapter::onStepOut},
        {"pause", &CDapAdapter::onPause},
        {"runFor", &CDapAdapter::onRunFor},
        {"terminate", &CDapAdapter::onTerminate},
        {"disconnect", &CDapAdapter::onDisconnect},
    };
    return table;
}

CDapAdapter::CDapAdapter(const SDapOptions& options, CDapQueue& queue, Send send)
    : m_options(options), m_queue(queue), m_send(send)
{
}

CDapAdapter::~CDapAdapter() { closePlugin(); }

// ---- messages out

void CDapAdapter::respond(const Json& request, const Json& body)
{
    Json m = {{"seq", ++m_seq},
              {"type", "response"},
              {"request_seq", request.value("seq", 0LL)},
              {"command", request.value("command", std::string())},
              {"success", true}};
    if (!body.empty())
        m["body"] = body;
    m_send(m);
}

void CDapAdapter::fail(const Json& request, const std::string& message)
{
    long long seq = 0;
    std::string command;
    if (request.is_object()) {
        const auto s = request.find("seq");
        if (s != request.end() && s->is_number_integer())
            seq = s->get<long long>();
        const auto c = request.find("command");
        if (c != request.end() && c->is_string())
            command = c->get<std::string>();
    }
    failSeq(seq, command, message);
}

void CDapAdapter::failSeq(long long seq, const std::string& command, const std::string& text)
{
    // The message is shown to the user; the error object lets a client
    // tell it apart from its own texts.
    const std::string message = dapQuoted(text, kMaxMessage);
    m_send({{"seq", ++m_seq},
           {"type", "response"},
           {"request_seq", seq},
           {"command", dapQuoted(command)},
           {"success", false},
           {"message", message},
           {"body", {{"error", {{"id", 1}, {"format", message}, {"showUser", false}}}}}});
}

void CDapAdapter::event(const std::string& name, const Json& body)
{
    Json m = {{"seq", ++m_seq}, {"type", "event"}, {"event", name}};
    if (!body.empty())
        m["body"] = body;
    m_send(m);
}

void CDapAdapter::output(const std::string& category, const std::string& text, const std::string& file, int line)
{
    Json body = {{"category", category}, {"output", text + "\n"}};
    if (!file.empty()) {
        const std::string path = clientPath(file);
        body["source"] = {{"name", std::filesystem::path(path).filename().string()}, {"path", path}};
        if (line > 0)
            body["line"] = clientLine(line);
    }
    event("output", body);
}

void CDapAdapter::diagnostic(const std::string& text)
{
    std::fprintf(stderr, "trel-dap: %s\n", dapValidUtf8(text).c_str());
    std::fflush(stderr);
    output("stderr", "trel-dap: " + text);
}

// ---- the loop

void CDapAdapter::run()
{
    while (!m_done) {
        SDapIncoming item;
        if (!m_deferred.empty()) {
            item = m_deferred.front();
            m_deferred.pop_front();
        } else if (!m_queue.pop(item, std::chrono::milliseconds(200))) {
            continue;
        }
        handle(item);
    }
    closePlugin();
}

void CDapAdapter::handle(const SDapIncoming& item)
{
    if (item.kind == SDapIncoming::End) {
        // The client went without a disconnect: the simulator goes too.
        if (m_launched)
            std::fprintf(stderr, "trel-dap: the input ended; ending the simulator\n");
        closePlugin();
        m_done = true;
        return;
    }
    if (item.kind == SDapIncoming::Error) {
        diagnostic(item.error);
        failSeq(0, std::string(), item.error);
        return;
    }
    const Json& m = item.message;
    const auto type = m.find("type");
    if (type == m.end() || !type->is_string()) {
        fail(m, "a message needs a \"type\"");
        return;
    }
    // Answers to requests of ours, and events, need nothing from us.
    if (*type != "request") {
        if (*type != "response" && *type != "event")
            fail(m, "unknown message type " + dapQuoted(type->dump()));
        return;
    }
    const auto seq = m.find("seq");
    const auto command = m.find("command");
    if (seq == m.end() || !seq->is_number_integer()) {
        fail(m, "a request needs a whole number \"seq\"");
        return;
    }
    if (command == m.end() || !command->is_string()) {
        fail(m, "a request needs a \"command\"");
        return;
    }
    const std::string name = dapQuoted(command->get<std::string>());
    const auto arguments = m.find("arguments");
    if (arguments != m.end() && !arguments->is_object()) {
        fail(m, "the arguments of '" + name + "' are no JSON object");
        return;
    }
    const auto handler = handlers().find(command->get<std::string>());
    if (handler == handlers().end()) {
        fail(m, "unknown request '" + name + "'");
        return;
    }
    try {
        (this->*(handler->second))(m);
    } catch (const nlohmann::json::exception& e) {
        // An argument of the wrong type.
        fail(m, "bad arguments of '" + name + "': " + dapQuoted(e.what(), 200));
    } catch (const std::exception& e) {
        fail(m, name + " failed: " + dapQuoted(e.what(), 200));
    }
}

// ---- the session

void CDapAdapter::onInitialize(const Json& request)
{
    const Json args = request.value("arguments", Json::object());
    m_clientProgress = args.value("supportsProgressReporting", false);
    m_clientTypes = args.value("supportsVariableType", false);
    m_lineBase = args.value("linesStartAt1", true) ? 1 : 0;
    m_columnBase = args.value("columnsStartAt1", true) ? 1 : 0;
    respond(request, {{"supportsConfigurationDoneRequest", true},
                      {"supportsEvaluateForHovers", true},
                      {"supportsTerminateRequest", true},
                      {"supportTerminateDebuggee", true},
                      {"supportsDelayedStackTraceLoading", false},
                      {"supportsConditionalBreakpoints", false},
                      {"supportsHitConditionalBreakpoints", false},
                      {"supportsFunctionBreakpoints", false},
                      {"supportsSetVariable", false},
                      {"supportsStepBack", false},
                      {"supportsRestartRequest", false},
                      {"supportsGotoTargetsRequest", false},
                      {"supportsStepInTargetsRequest", false},
                      {"supportsCompletionsRequest", false},
                      {"supportsValueFormattingOptions", false},
                      {"supportsLoadedSourcesRequest", false},
                      {"supportsTerminateThreadsRequest", false},
                      {"supportsExceptionInfoRequest", false},
                      {"exceptionBreakpointFilters", Json::array()}});
}

void CDapAdapter::onLaunch(const Json& request)
{
    if (m_launched) {
        fail(request, "the session is launched already");
        return;
    }
    const Json args = request.value("arguments", Json::object());
    const auto project = args.find("project");
    if (project == args.end() || !project->is_string() || project->get<std::string>().empty()) {
        fail(request, "launch needs \"project\": the project file");
        return;
    }
    std::string error;
    m_session.reset(new CHostSession(m_options.buildDir));
    if (!m_session->load(project->get<std::string>(), error)) {
        fail(request, error);
        return;
    }
    if (args.contains("simulator")) {
        const Json& s = args["simulator"];
        int kind = -1;
        if (s == "corvane" || s == 0)
            kind = 0;
        else if (s == "shell" || s == 1)
            kind = 1;
        if (kind < 0) {
            fail(request, "\"simulator\" is \"corvane\" (0) or \"shell\" (1), not " + dapQuoted(s.dump()));
            return;
        }
        if (!m_session->setKind(kind, error)) {
            fail(request, error);
            return;
        }
    }
    if (args.contains("workdir") && !m_session->setWorkdir(args["workdir"].get<std::string>(), error)) {
        fail(request, error);
        return;
    }
    m_designName = args.value("design", std::string());
    if (!m_session->findDesign(m_designName)) {
        std::string known;
        for (const boost::shared_ptr<CHostDesign>& d : m_session->designs())
            known += (known.empty() ? "" : ", ") + d->getName();
        fail(request, m_session->designs().empty() ? "the project has no design"
                                                  : "no design '" + dapQuoted(m_designName) + "' in the project (designs: "
                                                        + known + ")");
        return;
    }
    m_endAsked = false;
    m_compileFirst = args.value("compile", false);
    m_stopOnEntry = args.value("stopOnEntry", false);
    if (!openPlugin(args, error)) {
        closePlugin();
        fail(request, error);
        return;
    }
    m_launched = true;
    if (m_compileFirst && !compileProject(error)) {
        // The session is over before the client hears why.
        closePlugin();
        m_launched = false;
        terminated();
        fail(request, error);
        return;
    }
    respond(request);
    // Now breakpoints can be given; they are set when the design loads.
    event("initialized");
}

bool CDapAdapter::openPlugin(const Json& arguments, std::string& error)
{
    const std::string given = arguments.value("plugin", std::string());
    m_trel = CPluginRoot::open(
        m_plugin, CPluginRoot::candidates(given, m_options.programDir, m_options.buildDir, CPluginLibrary::fileName()),
        m_factory, error);
    if (!m_trel)
        return false;
    m_processes = m_trel->getSimulatorProcessManager();
    m_simulation = m_trel->getSimulationManager();
    m_watches = m_trel->getWatchManager();
    m_stack = m_trel->getCallStackManager();
    m_breakpoints = m_trel->getBreakpointsManager();
    m_events = m_trel->getEventsManager();
    m_compilation = m_trel->getCompilationManager();
    m_libraries = m_trel->getLibrariesManager();
    m_kick = m_trel->getKickEventManager();
    if (!m_processes || !m_simulation || !m_watches || !m_stack || !m_breakpoints || !m_events || !m_compilation
        || !m_libraries || !m_kick) {
        error = "the plug-in " + m_plugin.path() + " lacks a manager";
        return false;
    }
    kvr::Logging::setSink(
        [this](const std::string& facility, const std::string& message) { onMessage(facility, message); });
    kvr::MessageLoop::setIdleHook([this]() { onIdle(); });
    listen();
    // The managers read breakpoints, watches and the simulator's settings
    // from the project when told that it changed.
    m_kick->projectChanged();
    m_processes->applySettings(m_session->settings());
    processEvents();
    return true;
}

void CDapAdapter::closePlugin()
{
    if (m_trel && m_simulation) {
        // A launched simulator always ends, also when the client just went.
        if (m_simulation->isInitialized())
            m_simulation->finish();
        m_simulation->close();
        processEvents();
    }
    m_subscriptions.reset();
    kvr::MessageLoop::setIdleHook(kvr::MessageLoop::WorkItem());
    kvr::MessageLoop::clear();
    kvr::Logging::setSink(kvr::Logging::Sink());
    m_processes.reset();
    m_simulation.reset();
    m_watches.reset();
    m_stack.reset();
    m_breakpoints.reset();
    m_events.reset();
    m_compilation.reset();
    m_libraries.reset();
    m_kick.reset();
    m_trel = nullptr;
    m_factory.reset();
    m_loaded = false;
    m_stopped = false;
}

bool CDapAdapter::compileProject(std::string& error)
{
    // The libraries the files go to are made first, each in a folder of
    // its name in the simulator's working directory.
    std::set<std::string> libraries;
    for (const boost::shared_ptr<CHostFile>& f : m_session->files())
        libraries.insert(f->getLibraryName());
    for (const std::string& library : libraries) {
        if (!m_libraries->libraryExists(library)) {
            m_libraries->createLibrary(library);
            m_libraries->mapLibrary(library, library);
        }
    }
    m_kick->kickLibrariesChanged();
    int bad = 0;
    int notCompiled = 0;
    const std::size_t total = m_session->files().size();
    beginBusy(bCompiling, "Compiling " + std::to_string(total) + " files");
    for (const boost::shared_ptr<CHostFile>& f : m_session->files()) {
        if (m_endAsked)
            break;
        const boost::shared_ptr<IHdlFile> file = f;
        progress(std::filesystem::path(f->getPath().string()).filename().string());
        m_kick->kickBeforeFileCompilation(file);
        const int result = m_compilation->compileFile(file);
        m_kick->kickFileCompiled(file);
        if (result == 3)
            ++bad;
        else if (result != 1)
            ++notCompiled;
    }
    endBusy();
    m_kick->kickLibrariesChanged();
    processEvents();
    if (m_endAsked) {
        error = "the compile was stopped";
        return false;
    }
    if (bad || notCompiled) {
        error = std::to_string(bad + notCompiled) + " of " + std::to_string(total) + " files did not compile"
                + " (the compiler's messages are in the debug console)";
        return false;
    }
    return true;
}

bool CDapAdapter::loadDesign(std::string& error)
{
    const boost::shared_ptr<CHostDesign> design = m_session->findDesign(m_designName);
    const boost::shared_ptr<IHdlDesign> chosen = design;
    if (!design || !m_simulation->canInitialize(chosen)) {
        error = "the design '" + m_designName + "' cannot be started";
        return false;
    }
    beginBusy(bLoading, "Loading " + design->getName());
    m_errorsDuringCall.clear();
    const bool ok = m_simulation->initialize(chosen);
    endBusy();
    if (!ok || !m_simulation->isInitialized()) {
        processEvents();
        error = "the simulator did not load the design '" + design->getName() + "'";
        if (!m_errorsDuringCall.empty())
            error += ": " + m_errorsDuringCall.front();
        return false;
    }
    m_loaded = true;
    const std::vector<std::string> errors = m_errorsDuringCall;
    processEvents();
    // Every breakpoint the client gave is now set or refused: the refused
    // ones come back enabled in a disabled-event, the simulator's reason
    // among the error lines of the load (in the same order).
    std::vector<std::string> unclaimed = errors;
    for (const SBreakpointNews& news : m_breakpointNews) {
        if (!news.breakpoint)
            continue;
        const std::string path = m_session->sourcePath(news.breakpoint->getFile());
        const int line = news.breakpoint->getLine();
        const std::string key = path.empty() ? news.breakpoint->getFile() : path;
        const bool verified = news.set && news.breakpoint->isEnabled();
        std::string message;
        if (!verified) {
            const std::string name = std::filesystem::path(key).filename().string();
            const std::string lineText = "line " + std::to_string(line) + " ";
            auto match = std::find_if(unclaimed.begin(), unclaimed.end(), [&](const std::string& e) {
                return e.find(lineText) != std::string::npos && e.find(name) != std::string::npos;
            });
            if (match != unclaimed.end()) {
                message = *match;
                unclaimed.erase(match);
            } else {
                message = "the simulator did not set the breakpoint";
            }
            m_refusals[std::make_pair(key, line)] = message;
        } else {
            m_refusals.erase(std::make_pair(key, line));
        }
        event("breakpoint", {{"reason", "changed"}, {"breakpoint", breakpointJson(key, line, verified, message)}});
    }
    m_breakpointNews.clear();
    return true;
}

void CDapAdapter::onConfigurationDone(const Json& request)
{
    if (!needLaunch(request))
        return;
    if (m_configured) {
        fail(request, "the configuration is done already");
        return;
    }
    m_configured = true;
    std::string error;
    if (!loadDesign(error)) {
        fail(request, error);
        endSession(false);
        return;
    }
    respond(request);
    if (m_stopOnEntry) {
        m_stopped = true;
        const std::string now = m_simulation->getTime()->toString();
        event("stopped", {{"reason", "entry"},
                          {"threadId", kThread},
                          {"allThreadsStopped", true},
                          {"description", "Loaded, at " + (now.empty() ? std::string("0 ns") : now)}});
        return;
    }
    move(mContinue);
}

void CDapAdapter::onThreads(const Json& request)
{
    respond(request, {{"threads", Json::array({{{"id", kThread}, {"name", "simulation"}}})}});
}

void CDapAdapter::onSetExceptionBreakpoints(const Json& request) { respond(request, {{"breakpoints", Json::array()}}); }

void CDapAdapter::onTerminate(const Json& request)
{
    m_endAsked = false;
    if (m_launched)
        endSession(false);
    respond(request);
}

void CDapAdapter::onDisconnect(const Json& request)
{
    m_endAsked = false;
    if (m_launched)
        endSession(false);
    closePlugin();
    respond(request);
    m_done = true;
}

// Ends the simulation and the simulator; terminated is said once.
void CDapAdapter::endSession(bool byItself)
{
    if (m_simulation) {
        if (m_simulation->isInitialized())
            m_simulation->finish();
        m_simulation->close();
        processEvents();
    }
    m_loaded = false;
    m_stopped = false;
    if (byItself)
        event("exited", {{"exitCode", 0}});
    terminated();
}

void CDapAdapter::terminated()
{
    if (m_terminatedSent)
        return;
    m_terminatedSent = true;
    event("terminated");
}

bool CDapAdapter::needLaunch(const Json& request)
{
    if (m_launched && m_simulation)
        return true;
    fail(request, "no session: launch first");
    return false;
}

bool CDapAdapter::knownThread(const Json& request, bool required)
{
    const Json args = request.value("arguments", Json::object());
    const auto id = args.find("threadId");
    if (id == args.end()) {
        if (!required)
            return true;
        fail(request, request.value("command", std::string()) + " needs arguments.threadId");
        return false;
    }
    if (id->is_number_integer() && id->get<long long>() == kThread)
        return true;
    fail(request, "no thread " + dapQuoted(id->dump()) + " (the simulation is thread " + std::to_string(kThread) + ")");
    return false;
}

bool CDapAdapter::knownFrame(const Json& request, int frame)
{
    // Before any stackTrace of this stop, the innermost frame is 1.
    if (frame >= 1 && static_cast<std::size_t>(frame) <= std::max<std::size_t>(m_frames.size(), 1))
        return true;
    fail(request, "no frame " + std::to_string(frame) + " (ask stackTrace first)");
    return false;
}

bool CDapAdapter::needStopped(const Json& request)
{
    if (!needLaunch(request))
        return false;
    if (!m_loaded) {
        fail(request, "no simulation is loaded");
        return false;
    }
    return true;
}

// ---- events of the plug-in

void CDapAdapter::listen()
{
    m_subscriptions.reset(new CEventSubscriptions(m_events));
    typedef const boost::shared_ptr<IBreakpoint>& BreakpointArg;
    m_subscriptions->add2<IEventCurrectLineChanged>(&IEventsManager::registerCurrectLineChanged,
                                                   [this](const std::string& file, int line) {
                                                       m_placeKnown = true;
                                                       m_placeFile = file;
                                                       m_placeLine = line;
                                                       m_lineHidden = false;
                                                   });
    m_subscriptions->add0<IEventCurrentLineHidden>(&IEventsManager::registerCurrentLineHidden, [this]() {
        m_placeKnown = false;
        m_lineHidden = true;
    });
    m_subscriptions->add1<IEventBreakpointSet, BreakpointArg>(
        &IEventsManager::registerBreakpointSet, [this](BreakpointArg b) { m_breakpointNews.push_back({b, true}); });
    m_subscriptions->add1<IEventBreakpointDisabled, BreakpointArg>(
        &IEventsManager::registerBreakpointDisabled, [this](BreakpointArg b) { m_breakpointNews.push_back({b, false}); });
    m_subscriptions->add0<IEventSimulationStopped>(&IEventsManager::registerSimulationStopped,
                                                  [this]() { m_simulationEnded = true; });
}

void CDapAdapter::processEvents()
{
    if (m_events)
        m_events->processEvents();
    // The stand-in logging would otherwise keep every line of a session;
    // each one went out as an output event already.
    kvr::Logging::resetAll();
}

void CDapAdapter::forgetStop()
{
    m_placeKnown = false;
    m_lineHidden = false;
    m_simulationEnded = false;
    m_breakpointNews.clear();
    m_frames.clear();
    m_references.clear();
    m_scopeReferences.clear();
}

void CDapAdapter::onMessage(const std::string& facility, const std::string& message)
{
    if (facility != kFacility) {
        output("console", "[" + facility + "] " + message);
        return;
    }
    for (const std::string& part : CSimulatorLines::split(message)) {
        SDisplayLine line = CMarkupRenderer::parse(part);
        CSimulatorLines::classify(line, m_busy == bRunning || m_busy == bStepping);
        line.text = CSimulatorLines::escapeControls(line.text);
        const bool error = line.style == SDisplayLine::Error || line.style == SDisplayLine::Report;
        if (line.style == SDisplayLine::Error)
            m_errorsDuringCall.push_back(line.text);
        output(error ? "stderr" : "console", line.text, line.file, line.line);
    }
}

// ---- breakpoints

std::string CDapAdapter::clientPath(const std::string& file) const
{
    if (!m_session)
        return file;
    const std::string path = m_session->sourcePath(file);
    return path.empty() ? file : path;
}

int CDapAdapter::breakpointId(const std::string& path, int line)
{
    const auto key = std::make_pair(path, line);
    const auto found = m_breakpointIds.find(key);
    if (found != m_breakpointIds.end())
        return found->second;
    const int id = static_cast<int>(m_breakpointIds.size()) + 1;
    m_breakpointIds[key] = id;
    return id;
}

nlohmann::json CDapAdapter::breakpointJson(const std::string& path, int line, bool verified,
                                           const std::string& message)
{
    Json b = {{"id", breakpointId(path, line)},
              {"verified", verified},
              {"line", clientLine(line)},
              {"source", {{"name", std::filesystem::path(path).filename().string()}, {"path", path}}}};
    if (!message.empty())
        b["message"] = message;
    if (!verified && !m_loaded)
        b["reason"] = "pending";
    else if (!verified)
        b["reason"] = "failed";
    return b;
}

bool CDapAdapter::enabledAt(const std::string& path, int line)
{
    for (const boost::shared_ptr<IBreakpoint>& b : m_breakpoints->getBreakpoints()) {
        if (b && b->isEnabled() && b->getLine() == line && clientPath(b->getFile()) == path)
            return true;
    }
    return false;
}

void CDapAdapter::onSetBreakpoints(const Json& request)
{
    const Json args = request.value("arguments", Json::object());
    if (!args.contains("source") || !args["source"].is_object() || !args["source"].contains("path")
        || !args["source"]["path"].is_string()) {
        fail(request, "setBreakpoints needs arguments.source.path");
        return;
    }
    const std::string given = args["source"]["path"].get<std::string>();
    std::vector<int> lines;
    if (args.contains("breakpoints")) {
        for (const Json& b : args["breakpoints"])
            lines.push_back(ourLine(b.at("line").get<int>()));
    } else if (args.contains("lines")) {
        for (const Json& l : args["lines"])
            lines.push_back(ourLine(l.get<int>()));
    }
    if (!needLaunch(request))
        return;
    const std::string path = m_session->sourcePath(given);
    Json out = Json::array();
    if (path.empty()) {
        for (int line : lines)
            out.push_back(breakpointJson(given, line, false, "no such source file: " + dapQuoted(given, 400)));
        respond(request, {{"breakpoints", out}});
        return;
    }
    // The plug-in toggles: what is there and not wanted goes, what is
    // wanted and not there comes.
    std::set<int> wanted;
    for (int line : lines) {
        if (line > 0)
            wanted.insert(line);
    }
    std::set<int> present;
    for (const boost::shared_ptr<IBreakpoint>& b : m_breakpoints->getBreakpoints()) {
        if (b && clientPath(b->getFile()) == path)
            present.insert(b->getLine());
    }
    for (int line : present) {
        if (wanted.count(line))
            continue;
        SFileLine place;
        place.file = path;
        place.line = line;
        // A disabled one is enabled by the first toggle, erased by the second.
        if (!enabledAt(path, line))
            m_breakpoints->toggleBreakpoint(place);
        m_breakpoints->toggleBreakpoint(place);
        m_refusals.erase(std::make_pair(path, line));
    }
    for (int line : wanted) {
        if (enabledAt(path, line))
            continue;
        SFileLine place;
        place.file = path;
        place.line = line;
        m_errorsDuringCall.clear();
        m_breakpoints->toggleBreakpoint(place);
        if (m_loaded && !enabledAt(path, line)) {
            m_refusals[std::make_pair(path, line)] =
                m_errorsDuringCall.empty() ? std::string("the simulator did not set the breakpoint")
                                          : m_errorsDuringCall.front();
        }
    }
    processEvents();
    m_breakpointNews.clear();
    for (int line : lines) {
        if (line <= 0) {
            out.push_back(breakpointJson(path, line, false, "no line " + std::to_string(line)));
        } else if (!m_loaded) {
            out.push_back(breakpointJson(path, line, false, "pending: set when the design is loaded"));
        } else if (enabledAt(path, line)) {
            out.push_back(breakpointJson(path, line, true, std::string()));
        } else {
            const auto refusal = m_refusals.find(std::make_pair(path, line));
            out.push_back(breakpointJson(path, line, false,
                                         refusal == m_refusals.end() ? "the simulator did not set the breakpoint"
                                                                    : refusal->second));
        }
    }
    respond(request, {{"breakpoints", out}});
}

// ---- while a call waits

void CDapAdapter::beginBusy(EBusy kind, const std::string& title)
{
    m_busy = kind;
    m_pauseAsked = false;
    m_breakPosted = false;
    m_busySince = std::chrono::steady_clock::now();
    m_lastProgress = m_busySince;
    if (m_clientProgress) {
        m_progressId = "trel-" + std::to_string(m_seq + 1);
        event("progressStart", {{"progressId", m_progressId}, {"title", title}, {"cancellable", false}});
    }
}

void CDapAdapter::endBusy()
{
    m_busy = bIdle;
    if (m_clientProgress && !m_progressId.empty())
        event("progressEnd", {{"progressId", m_progressId}});
    m_progressId.clear();
}

void CDapAdapter::progress(const std::string& text)
{
    if (m_clientProgress && !m_progressId.empty())
        event("progressUpdate", {{"progressId", m_progressId}, {"message", text}});
}

void CDapAdapter::onIdle()
{
    if (m_busy == bIdle)
        return;
    SDapIncoming item;
    while (m_queue.tryPop(item))
        takeDuringCall(item);
    if (m_busy == bRunning && m_clientProgress) {
        const auto now = std::chrono::steady_clock::now();
        if (now - m_lastProgress >= std::chrono::seconds(1)) {
            m_lastProgress = now;
            const double seconds = std::chrono::duration<double>(now - m_busySince).count();
            char text[64];
            std::snprintf(text, sizeof text, "running, %.0f s", seconds);
            progress(text);
        }
    }
}

void CDapAdapter::takeDuringCall(const SDapIncoming& item)
{
    if (item.kind == SDapIncoming::End) {
        m_endAsked = true;
        postBreak();
        m_deferred.push_back(item);
        return;
    }
    if (item.kind == SDapIncoming::Error) {
        handle(item);
        return;
    }
    const Json& m = item.message;
    const std::string command = m.value("type", std::string()) == "request" && m.contains("command")
                                        && m["command"].is_string()
                                    ? m["command"].get<std::string>()
                                    : std::string();
    if (command == "threads") {
        handle(item);
    } else if (command == "pause") {
        if (!knownThread(m, false))
            return;
        if (m_busy == bRunning || m_busy == bStepping) {
            m_pauseAsked = true;
            postBreak();
        }
        respond(m);
    } else if (command == "terminate" || command == "disconnect") {
        // Broken now, ended once the call is back.
        m_endAsked = true;
        postBreak();
        m_deferred.push_back(item);
    } else {
        m_deferred.push_back(item);
    }
}

void CDapAdapter::postBreak()
{
    if (m_breakPosted || !(m_busy == bRunning || m_busy == bStepping) || !m_session)
        return;
    m_breakPosted = true;
    // Like the host's break command: a message handled on the next round
    // of the loop, not inside the idle call.
    kvr::MessageLoop::post([this]() {
        m_breakPosted = false;
        CHostBreakOperationRegistry& registry = *m_session->project().breakOperationRegistry();
        if ((m_busy == bRunning || m_busy == bStepping) && registry.current())
            registry.pressBreak();
    });
}

} // namespace NHdl
