#pragma once
// trel-dap's request handlers: the Debug Adapter Protocol mapped onto the
// session core the host programs share (apps/common/SessionCore.h), which
// holds the plug-in. Every call into the plug-in is made on the main
// thread; while a compile, load, run or step waits, the plug-in turns the
// host's message loop, and the adapter's idle hook takes what the reader
// thread queued meanwhile: pause, terminate and disconnect are acted on at
// once, threads is answered, the rest waits until the call is back. The
// session's state and what each request may do in it are in
// DapSessionState.h.

#include "apps/dap/DapFraming.h"
#include "apps/dap/DapSessionState.h"
#include "apps/common/HostSession.h"
#include "apps/common/SessionCore.h"

#include <nlohmann/json.hpp>

#include <boost/shared_ptr.hpp>

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace NHdl {

class CDapQueue;
class CEventSubscriptions;
class IBreakpoint;
struct SObject;

struct SDapOptions {
    std::string programDir;  // where trel-dap lies: the plug-in is looked for there
    std::string buildDir;    // what ${TREL_BUILD} means unless the environment says
};

// The way out to the client, as the adapter drains it wherever it waits
// (apps/dap/DapOutput.h). By default everything sent is out at once.
struct SDapOutlet {
    // Writes what the client takes now; false once it is taken to be gone.
    std::function<bool()> drain = [] { return true; };
    std::function<bool()> pending = [] { return false; };
    std::function<std::string()> whyGone = [] { return std::string(); };
};

class CDapAdapter {
public:
    typedef std::function<void(const nlohmann::json& message)> Send;

    CDapAdapter(const SDapOptions& options, CDapQueue& queue, Send send, SDapOutlet outlet = SDapOutlet());
    ~CDapAdapter();
    CDapAdapter(const CDapAdapter&) = delete;
    CDapAdapter& operator=(const CDapAdapter&) = delete;

    // Answers what the queue brings until disconnect or the input's end;
    // the simulator is ended before it returns.
    void run();
    // One item of the reader: a message, an error of the framing, or the
    // input's end.
    void handle(const SDapIncoming& item);
    bool done() const { return m_state == EDapState::Disconnected; }
    EDapState state() const { return m_state; }

private:
    typedef nlohmann::json Json;
    typedef void (CDapAdapter::*FHandler)(const Json& request);
    struct SHandler {
        EDapRequest kind;
        FHandler handler;
    };
    static const std::map<std::string, SHandler>& handlers();

    // Messages out.
    void respond(const Json& request, const Json& body = Json::object());
    void fail(const Json& request, const std::string& message);
    void failSeq(long long seq, const std::string& command, const std::string& text);
    void event(const std::string& name, const Json& body = Json::object());
    void output(const std::string& category, const std::string& text, const std::string& file = std::string(),
                int line = 0);
    void diagnostic(const std::string& text);

    // The session's state: whether the request may be carried out now (a
    // refusal is answered here), and the state it leads to once it is.
    bool admit(const Json& request, EDapRequest kind, EDapState* next = nullptr);
    void enter(EDapState next) { m_state = next; }
    void reached(EDapOutcome outcome) { m_state = CDapSessionState::after(m_state, outcome); }
    // The ids the client names: the one thread, a frame of this stop.
    bool knownThread(const Json& request, bool required);
    bool knownFrame(const Json& request, int frame);

    // The requests.
    void onInitialize(const Json& request);
    void onLaunch(const Json& request);
    void onSetBreakpoints(const Json& request);
    void onSetExceptionBreakpoints(const Json& request);
    void onConfigurationDone(const Json& request);
    void onThreads(const Json& request);
    void onStackTrace(const Json& request);
    void onScopes(const Json& request);
    void onVariables(const Json& request);
    void onEvaluate(const Json& request);
    void onContinue(const Json& request);
    void onNext(const Json& request);
    void onStepIn(const Json& request);
    void onStepOut(const Json& request);
    void onPause(const Json& request);
    void onRunFor(const Json& request);
    void onTerminate(const Json& request);
    void onDisconnect(const Json& request);

    // The session: the project read, the plug-in opened through the core.
    bool readLaunchArguments(const Json& arguments, std::string& error);
    bool openPlugin(const Json& arguments, std::string& error);
    void closePlugin();
    bool compileProject(std::string& error);
    bool loadDesign(std::string& error);
    void announceBreakpointsAfterLoad(SCallOutcome outcome);
    const SPluginManagers& plugin() const { return m_core->managers(); }
    void processEvents();

    // Runs and steps, and what is said after them.
    enum EMotion { mContinue, mRunFor, mStepOver, mStepInto, mStepOut };
    void move(EMotion motion, const std::string& time = std::string(), const std::string& timeShown = std::string());
    bool endedByItself(EMotion motion, const std::string& timeShown, bool sent, bool paused,
                       bool beforeKnown, std::uint64_t before);
    void reportStop(EMotion motion, const std::string& timeShown, bool sent, bool paused);
    void endSession(bool byItself);
    void terminated();
    bool simulatorTime(const std::string& text, std::string& out, std::string& shown, std::string& error);
    // A debug console line that starts with ':'.
    void consoleCommand(const Json& request, const std::string& line);

    // While a call waits.
    void beginWait(CSessionCore::EWait kind, const std::string& title);
    void endWait();
    void onIdle();
    void lookAtTheClient(std::chrono::steady_clock::time_point now);
    void takeDuringCall(const SDapIncoming& item);
    void askToEnd();
    void insistOnEnd();
    // A client that stopped reading, or whose output is closed, is taken to
    // have gone: as at the end of its input, the session ends.
    void drainOutput();
    void pauseDuringCall(const Json& request);
    void answerPause(bool stopped, const std::string& why = std::string());
    void onLine(const SDisplayLine& line);
    void progress(const std::string& text);

    // Breakpoints and where the simulation stands.
    std::string clientPath(const std::string& file) const;
    // Lines as the client counts them, and back.
    int clientLine(int line) const { return line > 0 ? line - 1 + m_client.lineBase : line; }
    int ourLine(int line) const { return line + 1 - m_client.lineBase; }
    int breakpointId(const std::string& path, int line);
    Json breakpointJson(const std::string& path, int line, bool verified, const std::string& message);
    bool enabledAt(const std::string& path, int line);
    void removeUnwanted(const std::string& path, const std::vector<int>& wanted);
    void setWanted(const std::string& path, const std::vector<int>& wanted);
    Json breakpointAnswer(const std::string& path, int line);
    void listen();
    void forgetStop();

    // Variables: each reference names what its children are.
    struct SReference {
        enum EKind { Locals, DesignScope, Simulation } kind = Locals;
        std::string scope;  // the frame's or the design scope's name
        int frame = 0;
    };
    int reference(const SReference& r);
    Json objectVariables(const std::vector<std::pair<std::string, std::string> >& objects);
    Json designScopes(const std::string& scope);
    Json simulationVariables();
    std::string shortName(const std::string& name) const;

    SDapOptions m_options;
    CDapQueue& m_queue;
    Send m_send;
    SDapOutlet m_outlet;
    bool m_clientGone = false;
    long long m_seq = 0;
    EDapState m_state = EDapState::NotLaunched;
    bool m_terminatedSent = false;

    // What the client said in initialize.
    struct SClient {
        bool progress = false;
        bool types = false;
        int lineBase = 1;    // the client counts lines from 1, or from 0
        int columnBase = 1;  // and columns
    } m_client;

    // What launch asked for.
    struct SLaunch {
        bool compileFirst = false;
        bool stopOnEntry = false;
        std::string design;
    } m_launch;

    std::unique_ptr<CHostSession> m_session;
    std::unique_ptr<CSessionCore> m_core;
    std::unique_ptr<CEventSubscriptions> m_subscriptions;

    // What came for the call that waits.
    struct SAsked {
        bool pause = false;
        bool end = false;  // terminate, disconnect or the input's end
        bool forced = false;  // the simulator was ended after asking
        bool clientLeft = false;  // the input's end, or a client taken to have gone
        // A pause is answered once the run stands, or with why not once it
        // has not stopped in the time a break takes.
        Json pauseRequest;
        std::chrono::steady_clock::time_point pauseDeadline;
    } m_asked;
    std::deque<SDapIncoming> m_deferred;
    std::string m_progressId;
    std::chrono::steady_clock::time_point m_waitSince;
    std::chrono::steady_clock::time_point m_lookedAt;
    std::chrono::steady_clock::time_point m_lastProgress;

    // What the events said since the last call.
    struct SBreakpointNews {
        boost::shared_ptr<IBreakpoint> breakpoint;
        bool set;
    };
    struct SNews {
        bool placeKnown = false;
        std::string placeFile;
        int placeLine = 0;
        bool lineHidden = false;
        bool simulationEnded = false;
        std::vector<SBreakpointNews> breakpoints;
    } m_news;

    std::map<std::pair<std::string, int>, int> m_breakpointIds;
    std::map<std::pair<std::string, int>, std::string> m_refusals;

    // Valid until the simulation moves on.
    struct SFrame {
        std::string scope;
        std::string file;
        int line;
    };
    std::vector<SFrame> m_frames;
    std::vector<SReference> m_references;
    std::map<std::string, int> m_scopeReferences;
};

} // namespace NHdl
