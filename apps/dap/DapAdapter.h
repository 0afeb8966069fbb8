#pragma once
// trel-dap's request handlers: the Debug Adapter Protocol on one side, the
// plug-in on the other, reached only as a host reaches it (the library
// opened at run time, ITrelFactory::create, the root "ITrel" and its
// managers). Every call into the plug-in is made on the main thread; while
// a load, run or step waits, the plug-in turns the host's message loop, and
// the adapter's idle hook takes what the reader thread queued meanwhile:
// pause, terminate and disconnect are acted on at once, threads is
// answered, the rest waits until the call is back.

#include "apps/dap/DapFraming.h"
#include "apps/common/HostSession.h"
#include "apps/common/MarkupRenderer.h"
#include "apps/common/PluginLibrary.h"

#include <nlohmann/json.hpp>

#include <boost/shared_ptr.hpp>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace NHdl {

class CDapQueue;
class CEventSubscriptions;
class IBreakpoint;
class ITrel;
class ITrelFactory;
class ISimulatorProcessManager;
class ISimulationManager;
class IWatchManager;
class ICallStackManager;
class IBreakpointsManager;
class IEventsManager;
class ICompilationManager;
class ILibrariesManager;
class IKickEventManager;

struct SDapOptions {
    std::string programDir;  // where trel-dap lies: the plug-in is looked for there
    std::string buildDir;    // what ${TREL_BUILD} means unless the environment says
};

class CDapAdapter {
public:
    typedef std::function<void(const nlohmann::json& message)> Send;

    CDapAdapter(const SDapOptions& options, CDapQueue& queue, Send send);
    ~CDapAdapter();
    CDapAdapter(const CDapAdapter&) = delete;
    CDapAdapter& operator=(const CDapAdapter&) = delete;

    // Answers what the queue brings until disconnect or the input's end;
    // the simulator is ended before it returns.
    void run();
    // One item of the reader: a message, an error of the framing, or the
    // input's end.
    void handle(const SDapIncoming& item);
    bool done() const { return m_done; }

private:
    typedef nlohmann::json Json;
    typedef void (CDapAdapter::*FHandler)(const Json& request);
    static const std::map<std::string, FHandler>& handlers();

    // Messages out.
    void respond(const Json& request, const Json& body = Json::object());
    void fail(const Json& request, const std::string& message);
    void failSeq(long long seq, const std::string& command, const std::string& text);
    void event(const std::string& name, const Json& body = Json::object());
    void output(const std::string& category, const std::string& text, const std::string& file = std::string(),
                int line = 0);
    void diagnostic(const std::string& text);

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

    // The plug-in.
    bool openPlugin(const Json& arguments, std::string& error);
    bool compileProject(std::string& error);
    bool loadDesign(std::string& error);
    void closePlugin();
    void processEvents();
    bool needLaunch(const Json& request);
    bool needStopped(const Json& request);
    // The ids the client names: the one thread, a frame of this stop.
    bool knownThread(const Json& request, bool required);
    bool knownFrame(const Json& request, int frame);

    // Runs and steps, and what is said after them.
    enum EMotion { mContinue, mRunFor, mStepOver, mStepInto, mStepOut };
    void move(EMotion motion, const std::string& time = std::string(), const std::string& timeShown = std::string());
    void reportStop(EMotion motion, const std::string& timeShown, bool sent, bool paused);
    void endSession(bool byItself);
    void terminated();
    bool simulatorTime(const std::string& text, std::string& out, std::string& shown, std::string& error);
    std::string replCommand(const std::string& line, bool& handled);

    // While a call waits.
    enum EBusy { bIdle, bCompiling, bLoading, bRunning, bStepping };
    void beginBusy(EBusy kind, const std::string& title);
    void endBusy();
    void onIdle();
    void takeDuringCall(const SDapIncoming& item);
    void postBreak();
    void onMessage(const std::string& facility, const std::string& message);
    void progress(const std::string& text);

    // Breakpoints and where the simulation stands.
    std::string clientPath(const std::string& file) const;
    // Lines as the client counts them, and back.
    int clientLine(int line) const { return line > 0 ? line - 1 + m_lineBase : line; }
    int ourLine(int line) const { return line + 1 - m_lineBase; }
    int breakpointId(const std::string& path, int line);
    Json breakpointJson(const std::string& path, int line, bool verified, const std::string& message);
    bool enabledAt(const std::string& path, int line);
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
    std::string shortName(const std::string& name) const;

    SDapOptions m_options;
    CDapQueue& m_queue;
    Send m_send;
    long long m_seq = 0;
    bool m_done = false;

    // What the client said in initialize.
    bool m_clientProgress = false;
    bool m_clientTypes = false;
    int m_lineBase = 1;    // the client counts lines from 1, or from 0
    int m_columnBase = 1;  // and columns

    std::unique_ptr<CHostSession> m_session;
    CPluginLibrary m_plugin;
    boost::shared_ptr<ITrelFactory> m_factory;
    ITrel* m_trel = nullptr;
    boost::shared_ptr<ISimulatorProcessManager> m_processes;
    boost::shared_ptr<ISimulationManager> m_simulation;
    boost::shared_ptr<IWatchManager> m_watches;
    boost::shared_ptr<ICallStackManager> m_stack;
    boost::shared_ptr<IBreakpointsManager> m_breakpoints;
    boost::shared_ptr<IEventsManager> m_events;
    boost::shared_ptr<ICompilationManager> m_compilation;
    boost::shared_ptr<ILibrariesManager> m_libraries;
    boost::shared_ptr<IKickEventManager> m_kick;
    std::unique_ptr<CEventSubscriptions> m_subscriptions;

    // The session.
    bool m_launched = false;
    bool m_configured = false;
    bool m_loaded = false;       // the design is in the simulator
    bool m_stopped = false;      // loaded and standing still
    bool m_terminatedSent = false;
    bool m_compileFirst = false;
    bool m_stopOnEntry = false;
    std::string m_designName;

    // A blocking call under way.
    EBusy m_busy = bIdle;
    bool m_pauseAsked = false;
    bool m_breakPosted = false;
    bool m_endAsked = false;       // terminate, disconnect or the input's end during a call
    std::deque<SDapIncoming> m_deferred;
    std::vector<std::string> m_errorsDuringCall;
    std::string m_progressId;
    std::chrono::steady_clock::time_point m_busySince;
    std::chrono::steady_clock::time_point m_lastProgress;

    // What the events said since the last call.
    bool m_placeKnown = false;
    std::string m_placeFile;
    int m_placeLine = 0;
    bool m_lineHidden = false;
    bool m_simulationEnded = false;
    struct SBreakpointNews {
        boost::shared_ptr<IBreakpoint> breakpoint;
        bool set;
    };
    std::vector<SBreakpointNews> m_breakpointNews;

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
