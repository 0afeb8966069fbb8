#pragma once
// trelhost: a command-line host for the plug-in. It loads the plug-in
// library at run time, gives it the project read from a project file, and
// offers everything the plug-in does as commands, typed at a prompt or read
// from a script. After every command it delivers the plug-in's events.

#include "apps/trelhost/EventPrinter.h"
#include "apps/trelhost/HostRunState.h"
#include "apps/trelhost/Terminal.h"
#include "apps/common/HostSession.h"
#include "apps/common/MarkupRenderer.h"
#include "apps/common/SessionCore.h"

#include <boost/shared_ptr.hpp>

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace NHdl {

struct SHostOptions {
    std::string project;
    std::string script;                 // "-" reads standard input
    std::vector<std::string> commands;  // run before the script or the prompt
    std::string plugin;
    std::string buildDir;               // what ${TREL_BUILD} means by default
    std::string programDir;             // where trelhost itself lies
    std::string historyFile;
    bool stopOnError = false;
    bool echo = true;                   // batch mode: show each command
    bool interactive = false;           // a person at a terminal
    enum EColour { Auto, Always, Never } colour = Auto;
    CEventPrinter::EMode events = CEventPrinter::Brief;
};

class CHostApp {
public:
    explicit CHostApp(const SHostOptions& options);
    ~CHostApp();
    CHostApp(const CHostApp&) = delete;
    CHostApp& operator=(const CHostApp&) = delete;

    // The whole session; the exit code: 0 when every command succeeded,
    // 1 when one failed, 2 when the session could not start, 130 when
    // Ctrl+C stopped a script.
    int run();

    // The command names, for completion and help.
    static std::vector<std::string> commandNames();

private:
    typedef std::vector<std::string> Args;
    typedef bool (CHostApp::*FHandler)(const Args& args);
    struct SCommand {
        const char* name;
        const char* usage;
        const char* help;
        FHandler handler;
        std::vector<const char*> subcommands;
    };
    static const std::vector<SCommand>& table();
    static const SCommand* findCommand(const std::string& name);
    // Commands that only make sense with a simulator program.
    static bool needsSimulator(const std::string& name);

    bool startUp(std::string& error);
    // Whether commands are read on; a signal that came ends the session.
    bool goesOn();
    void reach(EHostRunEvent event) { m_run = CHostRunState::after(m_run, event); }
    bool forcing() const { return m_run == EHostRun::Forcing || m_run == EHostRun::Leaving; }
    void shutDown();
    bool runLines(std::istream& in, const std::string& source, bool interactive);
    // One command line; false when it failed (and its failure counts).
    bool execute(const std::string& line);
    void afterCommand();
    std::vector<std::string> complete(const std::vector<std::string>& before, const std::string& word);

    // What runs while a call waits, and what Ctrl+C does to it.
    void onIdle();
    void postBreak();
    void beginBusy(CSessionCore::EWait kind, const std::string& what);
    void endBusy();
    const SPluginManagers& plugin() const { return m_core.managers(); }
    void showStatus(std::chrono::steady_clock::time_point now);
    void readTypedAhead();
    // Asked to end (a signal, or Ctrl+C pressed again and again) while a
    // call waits for a simulator that does not answer: the simulator is
    // ended so that the call returns; if even that does not help, the
    // project is saved and trelhost leaves at once.
    void forceEnd(int exitCode, std::chrono::steady_clock::time_point now);
    [[noreturn]] void leaveNow(int exitCode);
    void saveOnLeaving();
    bool fail(const std::string& text);
    // A time typed by the user as the simulator takes it; false (with the
    // message shown) when it is no time or finer than the resolution.
    bool simulatorTime(const std::string& text, std::string& out);
    // Whether the scope is there: a simulator lists nothing both for an
    // empty scope and for none.
    bool scopeExists(const std::string& scope);
    // Names of the design for completion, asked for once per scope and
    // forgotten when the simulation moves on.
    const std::vector<std::string>& designNames(const std::string& scope);
    void forgetDesignNames();
    void showWatchesAtStop();
    void hintAtStartFailure();
    bool usage(const std::string& command);
    void showSource(const std::string& file, int line, int before, int after);
    std::string where(const std::string& path) const { return m_session.display(path); }
    bool parsePlace(const std::string& given, const std::string& lineText, SFileLine& place);
    bool ensureSimulation(const char* what);

    // Commands, grouped as the help lists them.
    bool cmdHelp(const Args& args);
    bool cmdQuit(const Args& args);
    bool cmdEcho(const Args& args);
    bool cmdEvents(const Args& args);
    bool cmdProject(const Args& args);
    bool cmdSave(const Args& args);
    bool cmdSimulator(const Args& args);
    bool cmdLib(const Args& args);
    bool cmdCompile(const Args& args);
    bool cmdStart(const Args& args);
    bool cmdRun(const Args& args);
    bool cmdStep(const Args& args);
    bool cmdNext(const Args& args);
    bool cmdFinish(const Args& args);
    bool cmdClose(const Args& args);
    bool cmdBreak(const Args& args);
    bool cmdWatch(const Args& args);
    bool cmdPrint(const Args& args);
    bool cmdObjects(const Args& args);
    bool cmdTree(const Args& args);
    bool cmdStack(const Args& args);
    bool cmdWhere(const Args& args);
    bool cmdTime(const Args& args);
    bool cmdTrace(const Args& args);
    bool cmdWave(const Args& args);

    // The wave command.
    struct SWaveRequest;
    bool parseWaveArguments(const Args& args, SWaveRequest& request);
    std::string newestDump() const;
    bool drawWave(const std::string& file, SWaveRequest& request);

    bool listBreakpoints();
    bool listLibraries();
    bool listUnits(bool named, const std::string& library);
    bool listWatches();
    void warnUnknown(const std::string& name);
    void printTree(const std::string& scope, int depth, int maxDepth, std::set<std::string>& seen);

    SHostOptions m_options;
    CTerminal m_terminal;
    CMarkupRenderer m_renderer;
    CHostSession m_session;
    // After the project: the core gives the break command its operation.
    CSessionCore m_core;
    std::unique_ptr<CEventPrinter> m_printer;

    std::string m_source;        // where the current command came from
    int m_lineNumber = 0;
    int m_failures = 0;
    bool m_endHandled = false;       // SIGTERM or SIGHUP seen during a call
    EHostRun m_run = EHostRun::Reading;
    int m_forcedCode = 0;            // the exit code of a forced end
    std::chrono::steady_clock::time_point m_forceDeadline;
    bool m_startHintShown = false;
    bool m_watchesAfter = false;     // a run or step: the watches follow its stop
    bool m_failureExpected = false;  // the script's "-command"

    std::string m_busyWhat;
    bool m_compileStopAsked = false;
    bool m_typeAhead = false;              // lines typed during a call are taken
    std::deque<std::string> m_typedAhead;  // lines typed while a call ran
    std::string m_typedPartial;
    std::chrono::steady_clock::time_point m_busySince;
    std::chrono::steady_clock::time_point m_lastStatus;
    int m_handledPresses = 0;
    int m_pressesThisCommand = 0;
    bool m_forceWarned = false;

    std::set<std::string> m_waveFiles;  // the files of the last trace
    std::map<std::string, std::vector<std::string> > m_designNames;
};

} // namespace NHdl
