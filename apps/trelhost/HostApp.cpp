#include "apps/trelhost/HostApp.h"

#include "apps/common/ChildPrograms.h"
#include "apps/trelhost/CommandLine.h"
#include "apps/trelhost/Interrupt.h"
#include "apps/trelhost/LineReader.h"
#include "apps/trelhost/ScopeOrder.h"
#include "apps/common/HostText.h"
#include "apps/common/SimulatorLines.h"
#include "apps/common/PluginRoot.h"
#include "apps/common/TimeText.h"

#include "events/IEventsManager.h"
#include "events/IKickEventManager.h"
#include "host/InterfaceManager.h"
#include "host/Logging.h"
#include "host/MessageLoop.h"
#include "managers/IBreakpointsManager.h"
#include "managers/ICallStackManager.h"
#include "managers/ICompilationManager.h"
#include "managers/ILibrariesManager.h"
#include "managers/ISimulationManager.h"
#include "managers/IWatchManager.h"
#include "managers/IWaveformsManager.h"
#include "plugin/ITrel.h"
#include "plugin/ITrelFactory.h"
#include "process/ISimulatorProcessManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

namespace NHdl {

namespace {

const char kFacility[] = "HDL Simulation";
const char kPrompt[] = "trel> ";

bool colourFor(SHostOptions::EColour colour)
{
    if (colour == SHostOptions::Always)
        return true;
    if (colour == SHostOptions::Never)
        return false;
    return CMarkupRenderer::colourWanted(1);
}

} // namespace

const std::vector<CHostApp::SCommand>& CHostApp::table()
{
    static const std::vector<SCommand> commands = {
        {"help", "help [COMMAND]", "list the commands, or explain one", &CHostApp::cmdHelp, {}},
        {"quit", "quit", "end trelhost (the project is saved first when it changed)", &CHostApp::cmdQuit, {}},
        {"exit", "exit", "the same as quit", &CHostApp::cmdQuit, {}},
        {"echo", "echo TEXT", "print a text (headings in scripts)", &CHostApp::cmdEcho, {}},
        {"events", "events [off|brief|all]", "how much of the plug-in's events to show", &CHostApp::cmdEvents,
         {"off", "brief", "all"}},
        {"project", "project", "show the project: simulator, files, designs", &CHostApp::cmdProject, {}},
        {"save", "save", "write breakpoints, watches and settings back to the project file", &CHostApp::cmdSave, {}},
        {"simulator", "simulator [kind 0|1] [exe PATH] [workdir DIR]",
         "show or change the simulator settings (0 Corvane stand-in, 1 shell stand-in)", &CHostApp::cmdSimulator,
         {"kind", "exe", "workdir"}},
        {"lib", "lib create|delete|remove|map|list|units|names|info|current|exists ...",
         "libraries: 'lib create work', 'lib map work DIR', 'lib list', 'lib units [LIB]', 'lib names',\n"
         "          'lib info UNIT [SECONDARY [LIB]]', 'lib current [LIB]', 'lib exists LIB', 'lib delete LIB',\n"
         "          'lib remove LIB'",
         &CHostApp::cmdLib,
         {"create", "delete", "remove", "map", "list", "units", "names", "info", "current", "exists"}},
        {"compile", "compile [all | FILE|NUMBER ...]",
         "compile files of the project (all of them in project order when none is named)", &CHostApp::cmdCompile,
         {"all"}},
        {"start", "start [DESIGN]", "load a design of the project into the simulator", &CHostApp::cmdStart, {}},
        {"run", "run [TIME]",
         "run until the simulation stops, or for a time ('run 100 ns', 'run 1.5us'); Ctrl+C breaks",
         &CHostApp::cmdRun, {}},
        {"step", "step [into|over|out]", "one step (into by default)", &CHostApp::cmdStep, {"into", "over", "out"}},
        {"next", "next", "step over", &CHostApp::cmdNext, {}},
        {"finish", "finish", "end the simulation (the simulator keeps running)", &CHostApp::cmdFinish, {}},
        {"close", "close", "end the simulation and the simulator", &CHostApp::cmdClose, {}},
        {"break", "break FILE:LINE | break enable|disable FILE:LINE | break list",
         "toggle a breakpoint, enable or disable one, or list them", &CHostApp::cmdBreak,
         {"list", "enable", "disable"}},
        {"watch", "watch [list] | watch add NAME [POS] | watch replace POS NAME | watch remove POS",
         "the watch list with values and types (positions count from 1)", &CHostApp::cmdWatch,
         {"list", "add", "replace", "remove"}},
        {"print", "print NAME", "an object's value, type and declaration", &CHostApp::cmdPrint, {}},
        {"objects", "objects [SCOPE]", "the objects of the current scope or of a named one", &CHostApp::cmdObjects, {}},
        {"tree", "tree [SCOPE] [DEPTH]", "the design hierarchy", &CHostApp::cmdTree, {}},
        {"stack", "stack", "the call stack", &CHostApp::cmdStack, {}},
        {"where", "where", "where the simulation stands, with the source lines around", &CHostApp::cmdWhere, {}},
        {"time", "time", "the simulation time", &CHostApp::cmdTime, {}},
        {"trace", "trace [SIGNAL ...] [-file VCD]",
         "record signals into a VCD file (the project's traced signals when none is named)", &CHostApp::cmdTrace,
         {}},
        {"wave", "wave [VCD] [SIGNAL ...] [-from T] [-to T] [-width N] [-radix hex|dec|bin] [-ascii]",
         "draw recorded signals as a text waveform (times as '50ns', '50 ns', or bare in the file's units)",
         &CHostApp::cmdWave, {}},
    };
    return commands;
}

bool CHostApp::needsSimulator(const std::string& name)
{
    static const std::set<std::string> names = {"lib",   "compile", "start", "run",  "step",  "next",
                                                "print", "objects", "tree",  "stack", "where", "trace"};
    return names.count(name) != 0;
}

const CHostApp::SCommand* CHostApp::findCommand(const std::string& name)
{
    for (const SCommand& c : table()) {
        if (name == c.name)
            return &c;
    }
    return nullptr;
}

std::vector<std::string> CHostApp::commandNames()
{
    std::vector<std::string> names;
    for (const SCommand& c : table())
        names.push_back(c.name);
    return names;
}

CHostApp::CHostApp(const SHostOptions& options)
    : m_options(options),
      m_terminal(colourFor(options.colour), CMarkupRenderer::colourWanted(1) && options.interactive),
      m_renderer(colourFor(options.colour)),
      m_session(options.buildDir)
{
}

CHostApp::~CHostApp() { shutDown(); }

bool CHostApp::startUp(std::string& error)
{
    kvr::Logging::setSink(
        [this](const std::string& facility, const std::string& message) { onMessage(facility, message); });

    if (!m_options.project.empty() && !m_session.load(m_options.project, error))
        return false;

    m_trel = CPluginRoot::open(m_plugin,
                              CPluginRoot::candidates(m_options.plugin, m_options.programDir, m_options.buildDir,
                                                      CPluginLibrary::fileName()),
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
    m_waveforms = m_trel->getWaveformsManager();
    m_kick = m_trel->getKickEventManager();
    std::string missing;
    const std::pair<bool, const char*> present[] = {
        {bool(m_processes), "simulator process"}, {bool(m_simulation), "simulation"}, {bool(m_watches), "watch"},
        {bool(m_stack), "call stack"},           {bool(m_breakpoints), "breakpoints"}, {bool(m_events), "events"},
        {bool(m_compilation), "compilation"},    {bool(m_libraries), "libraries"},     {bool(m_waveforms), "waveforms"},
        {bool(m_kick), "kick-event"}};
    for (const auto& p : present) {
        if (!p.first)
            missing += (missing.empty() ? "" : ", ") + std::string(p.second);
    }
    if (!missing.empty()) {
        error = "the plug-in " + m_plugin.path() + " offers no " + missing + " manager";
        return false;
    }

    m_printer.reset(new CEventPrinter(
        m_events, [this](const std::string& line) { m_terminal.out(line); },
        [this](const std::string& file, int line) { showSource(file, line, 2, 2); },
        [this](const std::string& path) { return where(path); }));
    m_printer->setMode(m_options.events);
    // The shell simulator's call stack names the instance (top:u1:p_count);
    // back end A's names only the process, which says no more than the line.
    m_printer->setScopeAtStop([this]() {
        const std::list<boost::shared_ptr<ICallStackItem> > frames = m_stack->getCallStack();
        const std::string scope = frames.empty() || !frames.front() ? std::string() : frames.front()->getScope();
        return scope.find_first_of(":/") == std::string::npos ? std::string() : scope;
    });

    kvr::MessageLoop::setIdleHook([this]() { onIdle(); });
    CInterrupt::install();
    m_handledPresses = CInterrupt::count();

    // The managers read breakpoints, watches and traced signals from the
    // project's stores when told that the project changed.
    m_kick->projectChanged();
    afterCommand();
    return true;
}

void CHostApp::shutDown()
{
    if (m_trel && m_simulation) {
        // Ends the simulator program cleanly before the plug-in goes.
        m_simulation->close();
        afterCommand();
    }
    m_printer.reset();
    kvr::MessageLoop::setIdleHook(kvr::MessageLoop::WorkItem());
    kvr::MessageLoop::clear();
    m_processes.reset();
    m_simulation.reset();
    m_watches.reset();
    m_stack.reset();
    m_breakpoints.reset();
    m_events.reset();
    m_compilation.reset();
    m_libraries.reset();
    m_waveforms.reset();
    m_kick.reset();
    m_trel = nullptr;
    m_factory.reset();
    kvr::Logging::setSink(kvr::Logging::Sink());
}

int CHostApp::run()
{
    std::string error;
    if (!startUp(error)) {
        m_terminal.error(error);
        shutDown();
        return 2;
    }

    bool ok = true;
    m_source = "command line";
    m_lineNumber = 0;
    for (const std::string& command : m_options.commands) {
        ++m_lineNumber;
        if (!execute(command) && m_options.stopOnError) {
            ok = false;
            break;
        }
        if (m_quit || m_interrupted || CInterrupt::endRequested() || m_forcedExitCode)
            break;
    }

    if (ok && !m_quit && !m_interrupted && !CInterrupt::endRequested() && !m_forcedExitCode) {
        if (!m_options.script.empty() && m_options.script != "-") {
            std::ifstream script(m_options.script.c_str());
            if (!script) {
                m_terminal.error("cannot read the script '" + m_options.script + "'");
                shutDown();
                return 2;
            }
            runLines(script, m_options.script, false);
        } else if (!m_options.script.empty() || m_options.commands.empty() || m_options.interactive) {
            runLines(std::cin, m_options.script.empty() && m_options.interactive ? "" : "<stdin>",
                     m_options.interactive);
        }
    }

    if (CInterrupt::endRequested())
        m_terminal.note("ended by signal " + std::to_string(CInterrupt::endRequested())
                       + ": closing the simulator");
    if (m_trel && m_simulation) {
        // The simulator ends first, so that its last words come before
        // the note about the project.
        m_simulation->close();
        afterCommand();
    }
    saveOnLeaving();
    shutDown();
    if (m_forcedExitCode)
        return m_forcedExitCode;
    if (CInterrupt::endRequested())
        return 128 + CInterrupt::endRequested();
    if (m_interrupted)
        return 130;
    return m_failures ? 1 : 0;
}

bool CHostApp::runLines(std::istream& in, const std::string& source, bool interactive)
{
    m_source = source;
    m_lineNumber = 0;
    CLineReader reader(in, interactive, interactive ? m_options.historyFile : std::string(),
                       [this](const std::vector<std::string>& before, const std::string& word) {
                           return complete(before, word);
                       });
    if (interactive) {
        m_terminal.out("trelhost: type 'help' for the commands, Ctrl+D or 'quit' to leave.");
    }
    m_typeAhead = reader.editing();
    std::string line;
    while (!m_quit && !CInterrupt::endRequested() && !m_forcedExitCode) {
        const int presses = CInterrupt::count();
        if (!m_typedAhead.empty()) {
            // Typed while the last command ran: shown as if typed now.
            line = m_typedAhead.front();
            m_typedAhead.pop_front();
            m_terminal.out(m_terminal.bold(kPrompt) + line);
            reader.remember(line);
        } else {
            reader.setPendingText(m_typedPartial);
            m_typedPartial.clear();
            if (!reader.read(kPrompt, line))
                break;
        }
        if (CInterrupt::endRequested())
            break;
        ++m_lineNumber;
        if (!interactive && CInterrupt::count() != presses) {
            m_interrupted = true;
            m_terminal.note("interrupted: the script stops here");
            return false;
        }
        const bool ok = execute(line);
        reader.forgetInterrupts();
        if (CInterrupt::endRequested() || m_forcedExitCode)
            break;
        if (!interactive && m_interrupted) {
            m_terminal.note("interrupted: the script stops here");
            return false;
        }
        if (!ok && m_options.stopOnError && !interactive)
            return false;
    }
    return true;
}

bool CHostApp::execute(const std::string& rawLine)
{
    std::string line = CHostText::trimmed(rawLine);
    if (line.empty() || line[0] == '#')
        return true;
    // "-compile broken.vhd": a failure that the script expects.
    bool failureExpected = false;
    if (line[0] == '-') {
        failureExpected = true;
        line = CHostText::trimmed(line.substr(1));
    }
    m_failureExpected = failureExpected;
    // A script's echo is its own heading; repeating the command adds nothing.
    if (!m_options.interactive && m_options.echo && line.compare(0, 5, "echo ") != 0 && line != "echo")
        m_terminal.out(m_terminal.bold(kPrompt + line));

    std::vector<std::string> words;
    std::string error;
    if (!CCommandLine::split(line, words, error)) {
        fail(error);
        if (!failureExpected)
            ++m_failures;
        return failureExpected;
    }
    if (words.empty())
        return true;
    const SCommand* command = findCommand(words[0]);
    if (!command) {
        fail("unknown command '" + words[0] + "' (type 'help' for the list)");
        if (!failureExpected)
            ++m_failures;
        return failureExpected;
    }
    const Args args(words.begin() + 1, words.end());
    m_handledPresses = CInterrupt::count();
    m_pressesThisCommand = 0;
    m_pluginErrors = 0;
    m_outputLines = 0;
    m_forceWarned = false;
    m_compileStopAsked = false;
    bool ok = false;
    try {
        ok = (this->*(command->handler))(args);
    } catch (const std::exception& e) {
        fail(std::string(command->name) + " failed: " + e.what());
        ok = false;
    }
    endBusy();
    // The plug-in's empty answers look like success; what it or the
    // simulator reported as an error says otherwise, and so does a
    // simulator it cannot start.
    if (ok && m_pluginErrors > 0)
        ok = false;
    if (needsSimulator(command->name) && m_session.kind() == 0 && !m_processes->isStartPermitted()) {
        ok = false;
        hintAtStartFailure();
    }
    afterCommand();
    if (m_watchesAfter) {
        m_watchesAfter = false;
        showWatchesAtStop();
    }
    // In a script, Ctrl+C breaks the running call and then ends the script.
    if (!m_options.interactive && (CInterrupt::count() != m_handledPresses || m_pressesThisCommand > 0))
        m_interrupted = true;
    if (!ok && !failureExpected)
        ++m_failures;
    return ok || failureExpected;
}

// The plug-in says once that it cannot start the program, and where the
// host's settings would change it; trelhost says where it is set here.
void CHostApp::hintAtStartFailure()
{
    if (m_pluginErrors == 0)
        fail("the Corvane simulator could not be started (" + m_session.executable()
             + "); set its program with 'simulator exe PATH'");
    else if (!m_startHintShown)
        m_terminal.note("here the simulator's program is set with 'simulator exe PATH' (now: '"
                       + m_session.executable() + "')");
    m_startHintShown = true;
}

void CHostApp::afterCommand()
{
    if (m_events)
        m_events->processEvents();
    if (m_printer)
        m_printer->flush();
    // Everything shown is on the terminal already; the stand-in logging
    // would otherwise keep every line of a long session.
    kvr::Logging::resetAll();
}

std::vector<std::string> CHostApp::complete(const std::vector<std::string>& before, const std::string& word)
{
    std::vector<std::string> out;
    auto offer = [&](const std::string& candidate) {
        if (candidate.compare(0, word.size(), word) == 0)
            out.push_back(candidate);
    };
    if (before.empty()) {
        for (const SCommand& c : table())
            offer(c.name);
        return out;
    }
    const SCommand* command = findCommand(before[0]);
    if (!command)
        return out;
    if (before.size() == 1) {
        for (const char* sub : command->subcommands)
            offer(sub);
        if (std::string(command->name) == "help") {
            for (const SCommand& c : table())
                offer(c.name);
        }
        if (std::string(command->name) == "start") {
            for (const boost::shared_ptr<CHostDesign>& d : m_session.designs())
                offer(d->getName());
        }
    }
    const std::string name = command->name;
    const bool objectName = name == "watch" || name == "print" || name == "trace";
    if (objectName || name == "objects" || name == "tree") {
        if (objectName) {
            for (const boost::shared_ptr<IWatchItem>& w : m_watches->getWatches())
                offer(w->getName());
        }
        // The design's own names below the scope typed so far ("/top/u"
        // lists /top), asked for when wanted and kept until the simulation
        // moves on.
        const std::size_t cut = word.find_last_of(":/");
        const std::string scope = cut == std::string::npos || cut == 0 ? std::string() : word.substr(0, cut);
        const bool slashes = word.find('/') != std::string::npos;
        for (const std::string& candidate : designNames(scope)) {
            if (std::find(out.begin(), out.end(), candidate) == out.end())
                offer(candidate);
            const std::string spelled = slashes ? slashName(candidate) : candidate;
            if (spelled != candidate && std::find(out.begin(), out.end(), spelled) == out.end())
                offer(spelled);
        }
    }
    if (name == "compile" || name == "break") {
        for (const boost::shared_ptr<CHostFile>& f : m_session.files()) {
            const std::string path = f->getPath().string();
            offer(path.substr(path.find_last_of('/') + 1));
        }
    }
    return out;
}

void CHostApp::onMessage(const std::string& facility, const std::string& message)
{
    if (facility != kFacility) {
        m_terminal.out("[" + facility + "] " + CSimulatorLines::escapeControls(message));
        return;
    }
    for (const std::string& part : CSimulatorLines::split(message)) {
        SDisplayLine line = CMarkupRenderer::parse(part);
        CSimulatorLines::classify(line, breakable());
        line.text = CSimulatorLines::escapeControls(line.text);
        if (line.style == SDisplayLine::Error)
            ++m_pluginErrors;
        ++m_outputLines;
        m_terminal.out(m_renderer.render(line));
    }
}

void CHostApp::beginBusy(EBusy kind, const std::string& what)
{
    m_busy = true;
    m_busyKind = kind;
    m_busyWhat = what;
    m_busySince = std::chrono::steady_clock::now();
    m_lastStatus = m_busySince;
}

void CHostApp::endBusy()
{
    m_busy = false;
    m_terminal.clearStatus();
}

void CHostApp::showStatus(std::chrono::steady_clock::time_point now)
{
    const double seconds = std::chrono::duration<double>(now - m_busySince).count();
    if (seconds < 0.5 || now - m_lastStatus < std::chrono::milliseconds(100))
        return;
    m_lastStatus = now;
    // Ctrl+C is offered only where it does something: a run or a step can
    // be broken, a compile of several files stops after the current one;
    // a load or a single file cannot be cut short.
    const char* offer = "";
    switch (m_busyKind) {
    case busyRunning:
        offer = "  (Ctrl+C breaks the run)";
        break;
    case busyStepping:
        offer = "  (Ctrl+C breaks the step)";
        break;
    case busyCompiling:
        offer = m_compileStopAsked ? "  (stopping after this file)" : "  (Ctrl+C stops after this file)";
        break;
    case busyLoading:
    case busyCompilingOne:
        break;
    }
    char text[200];
    std::snprintf(text, sizeof text, "%s, %.1f s%s%s", m_busyWhat.c_str(), seconds, offer,
                  m_typedAhead.empty() ? "" : "  [typed lines wait]");
    m_terminal.status(m_terminal.dim(text));
}

// A line typed while a call runs would be lost to the Ctrl+C that breaks
// it (the terminal drops its input then): complete lines are taken as
// they come and run once the call is over.
void CHostApp::readTypedAhead()
{
    // Only beside the line editor, which keeps no input of its own between
    // lines (a stream would, and the order would be lost).
    if (!m_typeAhead)
        return;
    while (CLineReader::takeTypedAhead(m_typedPartial)) {
        std::size_t newline;
        while ((newline = m_typedPartial.find('\n')) != std::string::npos) {
            std::string line = m_typedPartial.substr(0, newline);
            m_typedPartial.erase(0, newline + 1);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (CHostText::trimmed(line).empty())
                continue;
            m_typedAhead.push_back(line);
            m_terminal.note("'" + CSimulatorLines::escapeControls(line) + "' runs when this command is done");
        }
    }
}

void CHostApp::onIdle()
{
    const std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
    CHostBreakOperationRegistry& registry = *m_session.project().breakOperationRegistry();
    if (CInterrupt::endRequested()) {
        if (!m_endHandled) {
            // A running simulation is broken like by Ctrl+C; the command
            // loop then stops and the simulator is closed.
            m_endHandled = true;
            if (!m_breakPosted && registry.current() && breakable()) {
                m_breakPosted = true;
                kvr::MessageLoop::post([this]() { breakNow(); });
            }
            m_forceDeadline = now + std::chrono::seconds(3);
        } else if (m_forcedExitCode == 0 && now >= m_forceDeadline) {
            forceEnd(128 + CInterrupt::endRequested(), now);
        }
    }
    if (m_forcedExitCode != 0)
        forceEnd(m_forcedExitCode, now);

    const int presses = CInterrupt::count();
    if (presses != m_handledPresses) {
        m_pressesThisCommand += presses - m_handledPresses;
        m_handledPresses = presses;
        if (breakable()) {
            // Like a window message of the host's break command: handled
            // on the next round of the message loop, not inside the idle
            // call.
            if (!m_breakPosted) {
                m_breakPosted = true;
                kvr::MessageLoop::post([this]() { breakNow(); });
            }
        } else if (m_busy && m_busyKind == busyCompiling) {
            if (!m_compileStopAsked)
                m_terminal.note("the compile stops after the file being compiled");
            m_compileStopAsked = true;
        } else if (m_busy && m_pressesThisCommand == 1) {
            m_terminal.note(m_busyWhat + " cannot be cut short; it ends when the simulator is done");
        }
        if (m_pressesThisCommand >= 4 && m_forcedExitCode == 0) {
            m_terminal.note("ending the simulator and trelhost");
            forceEnd(130, now);
        } else if (m_pressesThisCommand == 3 && !m_forceWarned) {
            m_forceWarned = true;
            m_terminal.error("the simulator does not stop; press Ctrl+C once more to end it and trelhost");
        }
    }
    if (m_busy) {
        readTypedAhead();
        if (m_terminal.statusLine())
            showStatus(now);
    }
}

void CHostApp::forceEnd(int exitCode, std::chrono::steady_clock::time_point now)
{
    if (m_forcedExitCode == 0) {
        m_forcedExitCode = exitCode;
        m_forceDeadline = now;
    }
    if (now < m_forceDeadline)
        return;
    if (!m_childrenEnded) {
        // Ending the program makes the waiting read return: the call comes
        // back, and trelhost closes and saves as usual.
        m_childrenEnded = true;
        m_terminal.note("the simulator does not answer; ending it");
        CChildPrograms::endAll(1000);
        m_forceDeadline = now + std::chrono::seconds(2);
        return;
    }
    // The call did not come back even so.
    CChildPrograms::endAll(200);
    saveOnLeaving();
    leaveNow(m_forcedExitCode);
}

void CHostApp::saveOnLeaving()
{
    if (!m_session.modified())
        return;
    std::string saveError;
    if (m_session.save(saveError))
        m_terminal.note("project saved to " + where(m_session.path()));
    else {
        m_terminal.error(saveError);
        ++m_failures;
    }
}

void CHostApp::leaveNow(int exitCode)
{
    m_terminal.clearStatus();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(exitCode);
}

void CHostApp::breakNow()
{
    m_breakPosted = false;
    CHostBreakOperationRegistry& registry = *m_session.project().breakOperationRegistry();
    if (!breakable() || !registry.current())
        return;
    m_terminal.note("break: asking the simulator to stop");
    if (!registry.pressBreak())
        m_terminal.note("the simulator cannot be broken right now");
}

bool CHostApp::fail(const std::string& text)
{
    // The plug-in or the simulator has said what went wrong already; a
    // second complaint about the same thing would only bury it.
    if (m_pluginErrors > 0)
        return false;
    if (m_failureExpected) {
        // The script said this may fail: no alarm, only the reason.
        m_terminal.note(text + " (as expected)");
        return false;
    }
    if (!m_options.interactive && !m_source.empty() && m_lineNumber > 0)
        m_terminal.error(m_source + ":" + std::to_string(m_lineNumber) + ": " + text);
    else
        m_terminal.error(text);
    return false;
}

bool CHostApp::usage(const std::string& command)
{
    const SCommand* c = findCommand(command);
    return fail(std::string("usage: ") + (c ? c->usage : command.c_str()));
}

void CHostApp::showSource(const std::string& file, int line, int before, int after)
{
    std::string path = m_session.sourcePath(file);
    if (path.empty())
        path = file;
    std::ifstream in(path.c_str());
    if (!in || line <= 0)
        return;
    std::set<int> marked;
    for (const boost::shared_ptr<IBreakpoint>& b : m_breakpoints->getBreakpoints()) {
        if (b && b->isEnabled() && m_session.sourcePath(b->getFile()) == path)
            marked.insert(b->getLine());
    }
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        if (number < line - before)
            continue;
        if (number > line + after)
            break;
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        char head[32];
        std::snprintf(head, sizeof head, "%s%c%5d | ", number == line ? "  -> " : "     ",
                      marked.count(number) ? '*' : ' ', number);
        std::string shown = std::string(head) + text;
        m_terminal.out(number == line ? m_terminal.bold(shown) : shown);
    }
}

bool CHostApp::ensureSimulation(const char* what)
{
    if (m_simulation->isInitialized())
        return true;
    return fail(std::string(what) + ": no design is loaded; use 'start' first");
}

// ---- general commands

bool CHostApp::cmdHelp(const Args& args)
{
    if (!args.empty()) {
        const SCommand* c = findCommand(args[0]);
        if (!c)
            return fail("unknown command '" + args[0] + "' (type 'help' for the list)");
        m_terminal.out(std::string("usage: ") + c->usage);
        std::string help = std::string("  ") + c->help;
        for (std::size_t at = help.find('\n'); at != std::string::npos; at = help.find('\n', at + 3))
            help.insert(at + 1, "  ");
        m_terminal.out(help);
        return true;
    }
    m_terminal.out("Commands (a line starting with '#' is a comment; in a script, a leading '-' lets a");
    m_terminal.out("command fail without failing the script):");
    for (const SCommand& c : table()) {
        std::string name = c.name;
        name.resize(10, ' ');
        std::string help = c.help;
        std::size_t newline = help.find('\n');
        m_terminal.out("  " + m_terminal.bold(name) + " " + help.substr(0, newline));
        while (newline != std::string::npos) {
            const std::size_t next = help.find('\n', newline + 1);
            m_terminal.out("  " + std::string(10, ' ') + help.substr(newline + 1, next - newline - 1));
            newline = next;
        }
    }
    m_terminal.out("Ctrl+C breaks a running simulation; 'help COMMAND' shows how to call a command.");
    return true;
}

bool CHostApp::cmdQuit(const Args& args)
{
    if (!args.empty())
        return usage("quit");
    m_quit = true;
    return true;
}

bool CHostApp::cmdEcho(const Args& args)
{
    m_terminal.out(m_terminal.heading(CCommandLine::join(args, 0)));
    return true;
}

bool CHostApp::cmdEvents(const Args& args)
{
    if (args.empty()) {
        const CEventPrinter::EMode mode = m_printer->mode();
        m_terminal.out(std::string("events: ") + (mode == CEventPrinter::Off ? "off" : mode == CEventPrinter::All ? "all" : "brief"));
        return true;
    }
    if (args.size() != 1)
        return usage("events");
    if (args[0] == "off")
        m_printer->setMode(CEventPrinter::Off);
    else if (args[0] == "brief")
        m_printer->setMode(CEventPrinter::Brief);
    else if (args[0] == "all")
        m_printer->setMode(CEventPrinter::All);
    else
        return usage("events");
    return true;
}

bool CHostApp::cmdProject(const Args& args)
{
    if (!args.empty())
        return usage("project");
    if (!m_session.loaded()) {
        m_terminal.out("no project file (start trelhost with --project FILE)");
        return true;
    }
    m_terminal.out(m_terminal.bold("project ") + where(m_session.path()) + (m_session.modified() ? "  (changed, not saved)" : ""));
    const SSimulatorSettings s = m_session.settings();
    m_terminal.out("  simulator kind " + std::to_string(s.kind) + (s.kind == 0 ? " (Corvane)" : " (shell)"));
    if (s.kind == 0)
        m_terminal.out("  executable     " + s.executablePath);
    m_terminal.out("  workdir        " + s.workingDirectory);
    m_terminal.out("  files:");
    int n = 0;
    for (const boost::shared_ptr<CHostFile>& f : m_session.files()) {
        char number[16];
        std::snprintf(number, sizeof number, "%4d  ", ++n);
        m_terminal.out(number + where(f->getPath().string()) + "  (" + f->getProperty("HDL File Language") + ", library "
                      + f->getLibraryName() + ")");
    }
    m_terminal.out("  designs:");
    for (const boost::shared_ptr<CHostDesign>& d : m_session.designs()) {
        boost::shared_ptr<IHdlDesignUnit> top = d->getTopLevelUnit();
        m_terminal.out("        " + d->getName() + "  (top " + (top ? top->getLibraryName() + "." + top->getName() : "?")
                      + ")");
    }
    return true;
}

bool CHostApp::cmdSave(const Args& args)
{
    if (!args.empty())
        return usage("save");
    std::string error;
    if (!m_session.save(error))
        return fail(error);
    m_terminal.note("project saved to " + where(m_session.path()));
    return true;
}

bool CHostApp::cmdSimulator(const Args& args)
{
    if (args.size() % 2 != 0)
        return usage("simulator");
    std::string error;
    for (std::size_t i = 0; i < args.size(); i += 2) {
        const std::string& key = args[i];
        const std::string& value = args[i + 1];
        bool ok = false;
        if (key == "kind") {
            if (value != "0" && value != "1")
                return fail("simulator kind is 0 (Corvane stand-in) or 1 (shell stand-in), not '" + value + "'");
            ok = m_session.setKind(std::atoi(value.c_str()), error);
        } else if (key == "exe") {
            ok = m_session.setExecutable(value, error);
        } else if (key == "workdir") {
            ok = m_session.setWorkdir(value, error);
        } else {
            return usage("simulator");
        }
        if (!ok)
            return fail(error);
    }
    const SSimulatorSettings s = m_session.settings();
    if (!args.empty()) {
        m_waveFiles.clear();
        forgetDesignNames();
        m_startHintShown = false;
        m_processes->applySettings(s);
    }
    m_terminal.out("simulator kind " + std::to_string(s.kind)
                  + (s.kind == 0 ? " (Corvane stand-in): " + s.executablePath
                                 : std::string(" (shell stand-in): $QTA_HOME/jw/$QTA_PLATFORM/bin/zebshell.exe")));
    m_terminal.out("working directory " + s.workingDirectory);
    return true;
}

} // namespace NHdl
