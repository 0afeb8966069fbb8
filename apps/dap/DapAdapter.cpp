// trel-dap's message handling: the messages out, the loop, and each
// request admitted by the session's state before its handler runs.

#include "apps/dap/DapAdapter.h"

#include "apps/dap/DapQueue.h"
#include "apps/common/EventSubscriptions.h"

#include <cstdio>
#include <filesystem>

namespace NHdl {

namespace {

// The simulation is shown to the client as this one thread: onThreads reports the number and
// knownThread accepts no other.
const int kThread = 1;
// An error message stays readable whatever the client sent: each text of
// the client's it quotes is cut (dapQuoted), and the whole at this length.
const std::size_t kMaxMessage = 2000;

} // namespace

const std::map<std::string, CDapAdapter::SHandler>& CDapAdapter::handlers()
{
    // evaluate admits itself once it knows what the expression asks.
    static const std::map<std::string, SHandler> table = {
        {"initialize", {EDapRequest::Initialize, &CDapAdapter::onInitialize}},
        {"launch", {EDapRequest::Launch, &CDapAdapter::onLaunch}},
        {"setBreakpoints", {EDapRequest::SetBreakpoints, &CDapAdapter::onSetBreakpoints}},
        {"setExceptionBreakpoints", {EDapRequest::SetExceptionBreakpoints, &CDapAdapter::onSetExceptionBreakpoints}},
        {"configurationDone", {EDapRequest::ConfigurationDone, &CDapAdapter::onConfigurationDone}},
        {"threads", {EDapRequest::Threads, &CDapAdapter::onThreads}},
        {"stackTrace", {EDapRequest::StackTrace, &CDapAdapter::onStackTrace}},
        {"scopes", {EDapRequest::Scopes, &CDapAdapter::onScopes}},
        {"variables", {EDapRequest::Variables, &CDapAdapter::onVariables}},
        {"evaluate", {EDapRequest::Evaluate, &CDapAdapter::onEvaluate}},
        {"continue", {EDapRequest::Continue, &CDapAdapter::onContinue}},
        {"next", {EDapRequest::Step, &CDapAdapter::onNext}},
        {"stepIn", {EDapRequest::Step, &CDapAdapter::onStepIn}},
        {"stepOut", {EDapRequest::Step, &CDapAdapter::onStepOut}},
        {"pause", {EDapRequest::Pause, &CDapAdapter::onPause}},
        {"runFor", {EDapRequest::Continue, &CDapAdapter::onRunFor}},
        {"terminate", {EDapRequest::Terminate, &CDapAdapter::onTerminate}},
        {"disconnect", {EDapRequest::Disconnect, &CDapAdapter::onDisconnect}},
    };
    return table;
}

// The queue is kept by reference and must outlive the adapter, while the options, the send
// function and the outlet are copied.
CDapAdapter::CDapAdapter(const SDapOptions& options, CDapQueue& queue, Send send, SDapOutlet outlet)
    : m_options(options), m_queue(queue), m_send(send), m_outlet(outlet)
{
}

// run() closes the plug-in too, and so does the end of the input, so closePlugin has to bear being
// called again.
CDapAdapter::~CDapAdapter() { closePlugin(); }

// ---- messages out

void CDapAdapter::respond(const Json& request, const Json& body)
{
    // Responses and events draw on the same counter, so each message out has a number of its own.
    // value() throws when a field has the wrong type, which is why handle() checks "seq" and
    // "command" before any handler runs.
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
    // This also answers messages that handle() found malformed, so nothing about the request is
    // taken for granted: one whose "seq" is the string "7" is answered with request_seq 0.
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
    while (!done()) {
        // Draining comes first because it may put an end item at the front of m_deferred, which
        // this same pass then handles.
        drainOutput();
        SDapIncoming item;
        // Requests kept back during a call arrived before those still in the queue, so they go
        // first to keep the client's order.
        if (!m_deferred.empty()) {
            item = m_deferred.front();
            m_deferred.pop_front();
        } else if (!m_queue.pop(item, std::chrono::milliseconds(m_outlet.pending() ? 10 : 200))) {
            continue;
        }
        handle(item);
    }
    closePlugin();
}

void CDapAdapter::drainOutput()
{
    // m_clientGone makes this happen once: later calls return here without draining or reporting
    // again.
    if (m_clientGone || m_outlet.drain())
        return;
    m_clientGone = true;
    // Written to stderr alone, since diagnostic() would also send to the client that has stopped
    // reading.
    std::fprintf(stderr, "trel-dap: %s; the session ends as if the client had gone\n", m_outlet.whyGone().c_str());
    std::fflush(stderr);
    SDapIncoming end;
    end.kind = SDapIncoming::End;
    // With a call waiting in the core, the end must go through takeDuringCall, because handle()
    // would close the plug-in underneath that call. Otherwise it goes ahead of the requests kept
    // back, whose answers nobody would read.
    if (m_core && m_core->waiting() != CSessionCore::wNone)
        takeDuringCall(end);
    else
        m_deferred.push_front(end);
}

void CDapAdapter::handle(const SDapIncoming& item)
{
    if (item.kind == SDapIncoming::End) {
        // The client went without a disconnect: the simulator goes too.
        if (m_state != EDapState::NotLaunched)
            std::fprintf(stderr, "trel-dap: the input ended; ending the simulator\n");
        closePlugin();
        // Disconnected is what done() tests, so this ends the loop in run().
        enter(EDapState::Disconnected);
        return;
    }
    if (item.kind == SDapIncoming::Error) {
        diagnostic(item.error);
        // No request can be named for a framing error, so the answer carries number 0 and no
        // command. The session goes on.
        failSeq(0, std::string(), item.error);
        return;
    }
    const Json& m = item.message;
    // find() on JSON that is no object gives end(), so an array or a bare number is refused here
    // as well.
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
    // The quoted name is for messages only. The lookup below takes the command as it was sent,
    // since a shortened name could miss or match wrongly.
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
    // An exception from a handler becomes a failed response instead of ending the loop:
    // "linesStartAt1" given as a string makes onInitialize throw, and the client reads "bad
    // arguments of 'initialize'". The JSON type is caught first because it derives from
    // std::exception.
    try {
        (this->*(handler->second.handler))(m);
    } catch (const nlohmann::json::exception& e) {
        // An argument of the wrong type.
        fail(m, "bad arguments of '" + name + "': " + dapQuoted(e.what(), 200));
    } catch (const std::exception& e) {
        fail(m, name + " failed: " + dapQuoted(e.what(), 200));
    }
}

bool CDapAdapter::admit(const Json& request, EDapRequest kind, EDapState* next)
{
    // This only asks; m_state stays as it is, and the caller enters the next state itself. After
    // false the request has already been answered, so the caller must not answer it again, and
    // `next` is untouched.
    const SDapStep step = CDapSessionState::step(m_state, kind);
    if (step.reply == EDapReply::Refuse) {
        fail(request, step.refusal);
        return false;
    }
    // Kept requests come back only once the call is over, when the state
    // is no longer Running.
    if (step.reply == EDapReply::Defer) {
        fail(request, "a call into the simulator is under way");
        return false;
    }
    if (next)
        *next = step.next;
    return true;
}

bool CDapAdapter::knownThread(const Json& request, bool required)
{
    const Json args = request.value("arguments", Json::object());
    const auto id = args.find("threadId");
    // A missing id passes where the caller does not require one, but an id that is given must be
    // the whole number 1: "1" as a string and 1.0 are both refused.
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

// ---- the requests that need no simulation

void CDapAdapter::onInitialize(const Json& request)
{
    const Json args = request.value("arguments", Json::object());
    m_client.progress = args.value("supportsProgressReporting", false);
    m_client.types = args.value("supportsVariableType", false);
    m_client.lineBase = args.value("linesStartAt1", true) ? 1 : 0;
    m_client.columnBase = args.value("columnsStartAt1", true) ? 1 : 0;
    // Clients go by these flags in choosing what to send, so a feature turned on here needs its
    // request in handlers(), as configurationDone and terminate have.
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

void CDapAdapter::onThreads(const Json& request)
{
    // Neither the state nor the plug-in is touched, so the answer is the same before launch and
    // during a run.
    respond(request, {{"threads", Json::array({{{"id", kThread}, {"name", "simulation"}}})}});
}

// onInitialize offers no exception filters, so there is nothing to set and the list of results is
// empty.
void CDapAdapter::onSetExceptionBreakpoints(const Json& request) { respond(request, {{"breakpoints", Json::array()}}); }

} // namespace NHdl
