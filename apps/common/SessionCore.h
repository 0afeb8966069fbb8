#pragma once
// What trelhost and trel-dap share of a session with the plug-in: the
// plug-in opened and its managers in one record, the output facility's
// lines classified and handed on, and the call in progress with its
// outcome (the error lines written during it) and, while it waits inside
// the plug-in, its kind, the idle hook and the host's break command. Each
// program maps its own commands or requests onto it; nothing here speaks
// to a terminal or a client.

#include "apps/common/CallOutcome.h"
#include "apps/common/MarkupRenderer.h"
#include "apps/common/PluginLibrary.h"
#include "apps/common/PluginManagers.h"

#include <boost/shared_ptr.hpp>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace NHdl {

class CHostSession;
class ITrel;
class ITrelFactory;

class CSessionCore {
public:
    // What a call waits for inside the plug-in, which turns the host's
    // message loop meanwhile.
    enum EWait { wNone, wLoading, wRunning, wStepping, wCompiling, wCompilingOne };

    struct SHooks {
        // Each line of the "HDL Simulation" facility, classified and with
        // its control bytes escaped.
        std::function<void(const SDisplayLine& line)> line;
        // A message of any other facility, as it came.
        std::function<void(const std::string& facility, const std::string& message)> other;
        // After each message the loop dispatched during a wait.
        std::function<void()> idle;
    };

    // The project gives the break command its operation.
    explicit CSessionCore(CHostSession& project);
    ~CSessionCore();
    CSessionCore(const CSessionCore&) = delete;
    CSessionCore& operator=(const CSessionCore&) = delete;

    // The library opened from the first candidate that exists, its factory
    // called, the root "ITrel" fetched and every manager taken from it;
    // from then on the output facility and the idle hook come to `hooks`.
    // False with a message at the first step that fails.
    bool open(const std::vector<std::string>& candidates, const SHooks& hooks, std::string& error);
    // Lets go of the managers, the root and the hooks. The program's
    // listeners go first; the simulator is the program's to end before.
    void close();
    bool isOpen() const { return m_root != nullptr; }
    const SPluginManagers& managers() const { return m_managers; }
    const std::string& pluginPath() const { return m_library.path(); }

    // Delivers what the events manager queued; what the stand-in logging
    // kept of the lines shown is dropped.
    void processEvents();

    // A call of the program (a command, a request): its outcome starts
    // empty and gathers every line the plug-in writes until the next.
    void beginCall();
    const SCallOutcome& outcome() const { return m_outcome; }

    void beginWait(EWait kind);
    void endWait();
    EWait waiting() const { return m_wait; }
    // A run or a step waits: the break command can stop it.
    bool breakable() const { return m_wait == wRunning || m_wait == wStepping; }

    // The host's break command, as its window message would be: handled on
    // the loop's next round, not inside the idle hook. If a run or a step
    // still waits then, `asking` is told just before the simulator is
    // asked, and `asked` whether it could be. False when nothing can be
    // broken now or a break is on its way already.
    bool postBreak(std::function<void()> asking = std::function<void()>(),
                   std::function<void(bool asked)> asked = std::function<void(bool)>());

    // The end of the waiting call, insisted on: the break now, and when the
    // call is not back kEndGrace later the simulator's programs are ended,
    // which makes the waiting read return. Whether a break reached the
    // simulator the plug-in does not say (a break that cannot be typed
    // into a windowless Windows console reaches nothing): the call not
    // coming back says it.
    static const std::chrono::milliseconds kEndGrace;
    void insistOnEnd();
    enum EInsistence { eNone, eAsked, eProgramsEnded, eStuck };
    // From the idle hook, on every round: how far the insistence has gone.
    // eStuck: even with its programs ended the call is not back.
    EInsistence pursueEnd(std::chrono::steady_clock::time_point now);

private:
    void onMessage(const std::string& facility, const std::string& message);

    CHostSession& m_project;
    CPluginLibrary m_library;
    boost::shared_ptr<ITrelFactory> m_factory;
    ITrel* m_root = nullptr;
    SPluginManagers m_managers;
    SHooks m_hooks;
    SCallOutcome m_outcome;
    EWait m_wait = wNone;
    bool m_breakPosted = false;
    EInsistence m_insistence = eNone;
    std::chrono::steady_clock::time_point m_insistedAt;
};

} // namespace NHdl
