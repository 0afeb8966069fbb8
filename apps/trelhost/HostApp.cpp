#include "apps/trelhost/HostApp.h"

#include "apps/trelhost/ChildPrograms.h"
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
    : options_(options),
      terminal_(colourFor(options.colour), CMarkupRenderer::colourWanted(1) && options.interactive),
      renderer_(colourFor(options.colour)),
      session_(options.buildDir)
{
}

CHostApp::~CHostApp() { shutDown(); }

bool CHostApp::startUp(std::string& error)
{
    kvr::Logging::setSink(
        [this](const std::string& facility, const std::string& message) { onMessage(facility, message); });

    if (!options_.project.empty() && !session_.load(options_.project, error))
        return false;

    trel_ = CPluginRoot::open(plugin_,
                              CPluginRoot::candidates(options_.plugin, options_.programDir, options_.buildDir,
                                                      CPluginLibrary::fileName()),
                              factory_, error);
    if (!trel_)
        return false;
    processes_ = trel_->getSimulatorProcessManager();
    simulation_ = trel_->getSimulationManager();
    watches_ = trel_->getWatchManager();
    stack_ = trel_->getCallStackManager();
    breakpoints_ = trel_->getBreakpointsManager();
    events_ = trel_->getEventsManager();
    compilation_ = trel_->getCompilationManager();
    libraries_ = trel_->getLibrariesManager();
    waveforms_ = trel_->getWaveformsManager();
    kick_ = trel_->getKickEventManager();
    std::string missing;
    const std::pair<bool, const char*> present[] = {
        {bool(processes_), "simulator process"}, {bool(simulation_), "simulation"}, {bool(watches_), "watch"},
        {bool(stack_), "call stack"},           {bool(breakpoints_), "breakpoints"}, {bool(events_), "events"},
        {bool(compilation_), "compilation"},    {bool(libraries_), "libraries"},     {bool(waveforms_), "waveforms"},
        {bool(kick_), "kick-event"}};
    for (const auto& p : present) {
        if (!p.first)
            missing += (missing.empty() ? "" : ", ") + std::string(p.second);
    }
    if (!missing.empty()) {
        error = "the plug-in " + plugin_.path() + " offers no " + missing + " manager";
        return false;
    }

    printer_.reset(new CEventPrinter(
        events_, [this](const std::string& line) { terminal_.out(line); },
        [this](const std::string& file, int line) { showSource(file, line, 2, 2); },
        [this](const std::string& path) { return where(path); }));
    printer_->setMode(options_.events);
    // The shell simulator's call stack names the instance (top:u1:p_count);
    // back end A's names only the process, which says no more than the line.
    printer_->setScopeAtStop([this]() {
        const std::list<boost::shared_ptr<ICallStackItem> > frames = stack_->getCallStack();
        const std::string scope = frames.empty() || !frames.front() ? std::string() : frames.front()->getScope();
        return scope.find_first_of(":/") == std::string::npos ? std::string() : scope;
    });

    kvr::MessageLoop::setIdleHook([this]() { onIdle(); });
    CInterrupt::install();
    handledPresses_ = CInterrupt::count();

    // The managers read breakpoints, watches and traced signals from the
    // project's stores when told that the project changed.
    kick_->projectChanged();
    afterCommand();
    return true;
}

void CHostApp::shutDown()
{
    if (trel_ && simulation_) {
        // Ends the simulator program cleanly before the plug-in goes.
        simulation_->close();
        afterCommand();
    }
    printer_.reset();
    kvr::MessageLoop::setIdleHook(kvr::MessageLoop::WorkItem());
    kvr::MessageLoop::clear();
    processes_.reset();
    simulation_.reset();
    watches_.reset();
    stack_.reset();
    breakpoints_.reset();
    events_.reset();
    compilation_.reset();
    libraries_.reset();
    waveforms_.reset();
    kick_.reset();
    trel_ = nullptr;
    factory_.reset();
    kvr::Logging::setSink(kvr::Logging::Sink());
}

int CHostApp::run()
{
    std::string error;
    if (!startUp(error)) {
        terminal_.error(error);
        shutDown();
        return 2;
    }

    bool ok = true;
    source_ = "command line";
    lineNumber_ = 0;
    for (const std::string& command : options_.commands) {
        ++lineNumber_;
        if (!execute(command) && options_.stopOnError) {
            ok = false;
            break;
        }
        if (quit_ || interrupted_ || CInterrupt::endRequested() || forcedExitCode_)
            break;
    }

    if (ok && !quit_ && !interrupted_ && !CInterrupt::endRequested() && !forcedExitCode_) {
        if (!options_.script.empty() && options_.script != "-") {
            std::ifstream script(options_.script.c_str());
            if (!script) {
                terminal_.error("cannot read the script '" + options_.script + "'");
                shutDown();
                return 2;
            }
            runLines(script, options_.script, false);
        } else if (!options_.script.empty() || options_.commands.empty() || options_.interactive) {
            runLines(std::cin, options_.script.empty() && options_.interactive ? "" : "<stdin>",
                     options_.interactive);
        }
    }

    if (CInterrupt::endRequested())
        terminal_.note("ended by signal " + std::to_string(CInterrupt::endRequested())
                       + ": closing the simulator");
    if (trel_ && simulation_) {
        // The simulator ends first, so that its last words come before
        // the note about the project.
        simulation_->close();
        afterCommand();
    }
    saveOnLeaving();
    shutDown();
    if (forcedExitCode_)
        return forcedExitCode_;
    if (CInterrupt::endRequested())
        return 128 + CInterrupt::endRequested();
    if (interrupted_)
        return 130;
    return failures_ ? 1 : 0;
}

bool CHostApp::runLines(std::istream& in, const std::string& source, bool interactive)
{
    source_ = source;
    lineNumber_ = 0;
    CLineReader reader(in, interactive, interactive ? options_.historyFile : std::string(),
                       [this](const std::vector<std::string>& before, const std::string& word) {
                           return complete(before, word);
                       });
    if (interactive) {
        terminal_.out("trelhost: type 'help' for the commands, Ctrl+D or 'quit' to leave.");
    }
    typeAhead_ = reader.editing();
    std::string line;
    while (!quit_ && !CInterrupt::endRequested() && !forcedExitCode_) {
        const int presses = CInterrupt::count();
        if (!typedAhead_.empty()) {
            // Typed while the last command ran: shown as if typed now.
            line = typedAhead_.front();
            typedAhead_.pop_front();
            terminal_.out(terminal_.bold(kPrompt) + line);
            reader.remember(line);
        } else {
            reader.setPendingText(typedPartial_);
            typedPartial_.clear();
            if (!reader.read(kPrompt, line))
                break;
        }
        if (CInterrupt::endRequested())
            break;
        ++lineNumber_;
        if (!interactive && CInterrupt::count() != presses) {
            interrupted_ = true;
            terminal_.note("interrupted: the script stops here");
            return false;
        }
        const bool ok = execute(line);
        reader.forgetInterrupts();
        if (CInterrupt::endRequested() || forcedExitCode_)
            break;
        if (!interactive && interrupted_) {
            terminal_.note("interrupted: the script stops here");
            return false;
        }
        if (!ok && options_.stopOnError && !interactive)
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
    failureExpected_ = failureExpected;
    // A script's echo is its own heading; repeating the command adds nothing.
    if (!options_.interactive && options_.echo && line.compare(0, 5, "echo ") != 0 && line != "echo")
        terminal_.out(terminal_.bold(kPrompt + line));

    std::vector<std::string> words;
    std::string error;
    if (!CCommandLine::split(line, words, error)) {
        fail(error);
        if (!failureExpected)
            ++failures_;
        return failureExpected;
    }
    if (words.empty())
        return true;
    const SCommand* command = findCommand(words[0]);
    if (!command) {
        fail("unknown command '" + words[0] + "' (type 'help' for the list)");
        if (!failureExpected)
            ++failures_;
        return failureExpected;
    }
    const Args args(words.begin() + 1, words.end());
    handledPresses_ = CInterrupt::count();
    pressesThisCommand_ = 0;
    pluginErrors_ = 0;
    outputLines_ = 0;
    forceWarned_ = false;
    compileStopAsked_ = false;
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
    if (ok && pluginErrors_ > 0)
        ok = false;
    if (needsSimulator(command->name) && session_.kind() == 0 && !processes_->isStartPermitted()) {
        ok = false;
        hintAtStartFailure();
    }
    afterCommand();
    if (watchesAfter_) {
        watchesAfter_ = false;
        showWatchesAtStop();
    }
    // In a script, Ctrl+C breaks the running call and then ends the script.
    if (!options_.interactive && (CInterrupt::count() != handledPresses_ || pressesThisCommand_ > 0))
        interrupted_ = true;
    if (!ok && !failureExpected)
        ++failures_;
    return ok || failureExpected;
}

// The plug-in says once that it cannot start the program, and where the
// host's settings would change it; trelhost says where it is set here.
void CHostApp::hintAtStartFailure()
{
    if (pluginErrors_ == 0)
        fail("the Corvane simulator could not be started (" + session_.executable()
             + "); set its program with 'simulator exe PATH'");
    else if (!startHintShown_)
        terminal_.note("here the simulator's program is set with 'simulator exe PATH' (now: '"
                       + session_.executable() + "')");
    startHintShown_ = true;
}

void CHostApp::afterCommand()
{
    if (events_)
        events_->processEvents();
    if (printer_)
        printer_->flush();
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
            for (const boost::shared_ptr<CHostDesign>& d : session_.designs())
                offer(d->getName());
        }
    }
    const std::string name = command->name;
    const bool objectName = name == "watch" || name == "print" || name == "trace";
    if (objectName || name == "objects" || name == "tree") {
        if (objectName) {
            for (const boost::shared_ptr<IWatchItem>& w : watches_->getWatches())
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
        for (const boost::shared_ptr<CHostFile>& f : session_.files()) {
            const std::string path = f->getPath().string();
            offer(path.substr(path.find_last_of('/') + 1));
        }
    }
    return out;
}

void CHostApp::onMessage(const std::string& facility, const std::string& message)
{
    if (facility != kFacility) {
        terminal_.out("[" + facility + "] " + CSimulatorLines::escapeControls(message));
        return;
    }
    for (const std::string& part : CSimulatorLines::split(message)) {
        SOutputLine line = CMarkupRenderer::parse(part);
        CSimulatorLines::classify(line, breakable());
        line.text = CSimulatorLines::escapeControls(line.text);
        if (line.style == SOutputLine::Error)
            ++pluginErrors_;
        ++outputLines_;
        terminal_.out(renderer_.render(line));
    }
}

void CHostApp::beginBusy(EBusy kind, const std::string& what)
{
    busy_ = true;
    busyKind_ = kind;
    busyWhat_ = what;
    busySince_ = std::chrono::steady_clock::now();
    lastStatus_ = busySince_;
}

void CHostApp::endBusy()
{
    busy_ = false;
    terminal_.clearStatus();
}

void CHostApp::showStatus(std::chrono::steady_clock::time_point now)
{
    const double seconds = std::chrono::duration<double>(now - busySince_).count();
    if (seconds < 0.5 || now - lastStatus_ < std::chrono::milliseconds(100))
        return;
    lastStatus_ = now;
    // Ctrl+C is offered only where it does something: a run or a step can
    // be broken, a compile of several files stops after the current one;
    // a load or a single file cannot be cut short.
    const char* offer = "";
    switch (busyKind_) {
    case busyRunning:
        offer = "  (Ctrl+C breaks the run)";
        break;
    case busyStepping:
        offer = "  (Ctrl+C breaks the step)";
        break;
    case busyCompiling:
        offer = compileStopAsked_ ? "  (stopping after this file)" : "  (Ctrl+C stops after this file)";
        break;
    case busyLoading:
    case busyCompilingOne:
        break;
    }
    char text[200];
    std::snprintf(text, sizeof text, "%s, %.1f s%s%s", busyWhat_.c_str(), seconds, offer,
                  typedAhead_.empty() ? "" : "  [typed lines wait]");
    terminal_.status(terminal_.dim(text));
}

// A line typed while a call runs would be lost to the Ctrl+C that breaks
// it (the terminal drops its input then): complete lines are taken as
// they come and run once the call is over.
void CHostApp::readTypedAhead()
{
    // Only beside the line editor, which keeps no input of its own between
    // lines (a stream would, and the order would be lost).
    if (!typeAhead_)
        return;
    while (CLineReader::takeTypedAhead(typedPartial_)) {
        std::size_t newline;
        while ((newline = typedPartial_.find('\n')) != std::string::npos) {
            std::string line = typedPartial_.substr(0, newline);
            typedPartial_.erase(0, newline + 1);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (CHostText::trimmed(line).empty())
                continue;
            typedAhead_.push_back(line);
            terminal_.note("'" + CSimulatorLines::escapeControls(line) + "' runs when this command is done");
        }
    }
}

void CHostApp::onIdle()
{
    const std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
    CHostBreakOperationRegistry& registry = *session_.project().breakOperationRegistry();
    if (CInterrupt::endRequested()) {
        if (!endHandled_) {
            // A running simulation is broken like by Ctrl+C; the command
            // loop then stops and the simulator is closed.
            endHandled_ = true;
            if (!breakPosted_ && registry.current() && breakable()) {
                breakPosted_ = true;
                kvr::MessageLoop::post([this]() { breakNow(); });
            }
            forceDeadline_ = now + std::chrono::seconds(3);
        } else if (forcedExitCode_ == 0 && now >= forceDeadline_) {
            forceEnd(128 + CInterrupt::endRequested(), now);
        }
    }
    if (forcedExitCode_ != 0)
        forceEnd(forcedExitCode_, now);

    const int presses = CInterrupt::count();
    if (presses != handledPresses_) {
        pressesThisCommand_ += presses - handledPresses_;
        handledPresses_ = presses;
        if (breakable()) {
            // Like a window message of the host's break command: handled
            // on the next round of the message loop, not inside the idle
            // call.
            if (!breakPosted_) {
                breakPosted_ = true;
                kvr::MessageLoop::post([this]() { breakNow(); });
            }
        } else if (busy_ && busyKind_ == busyCompiling) {
            if (!compileStopAsked_)
                terminal_.note("the compile stops after the file being compiled");
            compileStopAsked_ = true;
        } else if (busy_ && pressesThisCommand_ == 1) {
            terminal_.note(busyWhat_ + " cannot be cut short; it ends when the simulator is done");
        }
        if (pressesThisCommand_ >= 4 && forcedExitCode_ == 0) {
            terminal_.note("ending the simulator and trelhost");
            forceEnd(130, now);
        } else if (pressesThisCommand_ == 3 && !forceWarned_) {
            forceWarned_ = true;
            terminal_.error("the simulator does not stop; press Ctrl+C once more to end it and trelhost");
        }
    }
    if (busy_) {
        readTypedAhead();
        if (terminal_.statusLine())
            showStatus(now);
    }
}

void CHostApp::forceEnd(int exitCode, std::chrono::steady_clock::time_point now)
{
    if (forcedExitCode_ == 0) {
        forcedExitCode_ = exitCode;
        forceDeadline_ = now;
    }
    if (now < forceDeadline_)
        return;
    if (!childrenEnded_) {
        // Ending the program makes the waiting read return: the call comes
        // back, and trelhost closes and saves as usual.
        childrenEnded_ = true;
        terminal_.note("the simulator does not answer; ending it");
        CChildPrograms::endAll(1000);
        forceDeadline_ = now + std::chrono::seconds(2);
        return;
    }
    // The call did not come back even so.
    CChildPrograms::endAll(200);
    saveOnLeaving();
    leaveNow(forcedExitCode_);
}

void CHostApp::saveOnLeaving()
{
    if (!session_.modified())
        return;
    std::string saveError;
    if (session_.save(saveError))
        terminal_.note("project saved to " + where(session_.path()));
    else {
        terminal_.error(saveError);
        ++failures_;
    }
}

void CHostApp::leaveNow(int exitCode)
{
    terminal_.clearStatus();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(exitCode);
}

void CHostApp::breakNow()
{
    breakPosted_ = false;
    CHostBreakOperationRegistry& registry = *session_.project().breakOperationRegistry();
    if (!breakable() || !registry.current())
        return;
    terminal_.note("break: asking the simulator to stop");
    if (!registry.pressBreak())
        terminal_.note("the simulator cannot be broken right now");
}

bool CHostApp::fail(const std::string& text)
{
    // The plug-in or the simulator has said what went wrong already; a
    // second complaint about the same thing would only bury it.
    if (pluginErrors_ > 0)
        return false;
    if (failureExpected_) {
        // The script said this may fail: no alarm, only the reason.
        terminal_.note(text + " (as expected)");
        return false;
    }
    if (!options_.interactive && !source_.empty() && lineNumber_ > 0)
        terminal_.error(source_ + ":" + std::to_string(lineNumber_) + ": " + text);
    else
        terminal_.error(text);
    return false;
}

bool CHostApp::usage(const std::string& command)
{
    const SCommand* c = findCommand(command);
    return fail(std::string("usage: ") + (c ? c->usage : command.c_str()));
}

void CHostApp::showSource(const std::string& file, int line, int before, int after)
{
    std::string path = session_.sourcePath(file);
    if (path.empty())
        path = file;
    std::ifstream in(path.c_str());
    if (!in || line <= 0)
        return;
    std::set<int> marked;
    for (const boost::shared_ptr<IBreakpoint>& b : breakpoints_->getBreakpoints()) {
        if (b && b->isEnabled() && session_.sourcePath(b->getFile()) == path)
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
        terminal_.out(number == line ? terminal_.bold(shown) : shown);
    }
}

bool CHostApp::ensureSimulation(const char* what)
{
    if (simulation_->isInitialized())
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
        terminal_.out(std::string("usage: ") + c->usage);
        std::string help = std::string("  ") + c->help;
        for (std::size_t at = help.find('\n'); at != std::string::npos; at = help.find('\n', at + 3))
            help.insert(at + 1, "  ");
        terminal_.out(help);
        return true;
    }
    terminal_.out("Commands (a line starting with '#' is a comment; in a script, a leading '-' lets a");
    terminal_.out("command fail without failing the script):");
    for (const SCommand& c : table()) {
        std::string name = c.name;
        name.resize(10, ' ');
        std::string help = c.help;
        std::size_t newline = help.find('\n');
        terminal_.out("  " + terminal_.bold(name) + " " + help.substr(0, newline));
        while (newline != std::string::npos) {
            const std::size_t next = help.find('\n', newline + 1);
            terminal_.out("  " + std::string(10, ' ') + help.substr(newline + 1, next - newline - 1));
            newline = next;
        }
    }
    terminal_.out("Ctrl+C breaks a running simulation; 'help COMMAND' shows how to call a command.");
    return true;
}

bool CHostApp::cmdQuit(const Args& args)
{
    if (!args.empty())
        return usage("quit");
    quit_ = true;
    return true;
}

bool CHostApp::cmdEcho(const Args& args)
{
    terminal_.out(terminal_.heading(CCommandLine::join(args, 0)));
    return true;
}

bool CHostApp::cmdEvents(const Args& args)
{
    if (args.empty()) {
        const CEventPrinter::EMode mode = printer_->mode();
        terminal_.out(std::string("events: ") + (mode == CEventPrinter::Off ? "off" : mode == CEventPrinter::All ? "all" : "brief"));
        return true;
    }
    if (args.size() != 1)
        return usage("events");
    if (args[0] == "off")
        printer_->setMode(CEventPrinter::Off);
    else if (args[0] == "brief")
        printer_->setMode(CEventPrinter::Brief);
    else if (args[0] == "all")
        printer_->setMode(CEventPrinter::All);
    else
        return usage("events");
    return true;
}

bool CHostApp::cmdProject(const Args& args)
{
    if (!args.empty())
        return usage("project");
    if (!session_.loaded()) {
        terminal_.out("no project file (start trelhost with --project FILE)");
        return true;
    }
    terminal_.out(terminal_.bold("project ") + where(session_.path()) + (session_.modified() ? "  (changed, not saved)" : ""));
    const SSimulatorSettings s = session_.settings();
    terminal_.out("  simulator kind " + std::to_string(s.kind) + (s.kind == 0 ? " (Corvane)" : " (shell)"));
    if (s.kind == 0)
        terminal_.out("  executable     " + s.executablePath);
    terminal_.out("  workdir        " + s.workingDirectory);
    terminal_.out("  files:");
    int n = 0;
    for (const boost::shared_ptr<CHostFile>& f : session_.files()) {
        char number[16];
        std::snprintf(number, sizeof number, "%4d  ", ++n);
        terminal_.out(number + where(f->getPath().string()) + "  (" + f->getProperty("HDL File Language") + ", library "
                      + f->getLibraryName() + ")");
    }
    terminal_.out("  designs:");
    for (const boost::shared_ptr<CHostDesign>& d : session_.designs()) {
        boost::shared_ptr<IHdlDesignUnit> top = d->getTopLevelUnit();
        terminal_.out("        " + d->getName() + "  (top " + (top ? top->getLibraryName() + "." + top->getName() : "?")
                      + ")");
    }
    return true;
}

bool CHostApp::cmdSave(const Args& args)
{
    if (!args.empty())
        return usage("save");
    std::string error;
    if (!session_.save(error))
        return fail(error);
    terminal_.note("project saved to " + where(session_.path()));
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
            ok = session_.setKind(std::atoi(value.c_str()), error);
        } else if (key == "exe") {
            ok = session_.setExecutable(value, error);
        } else if (key == "workdir") {
            ok = session_.setWorkdir(value, error);
        } else {
            return usage("simulator");
        }
        if (!ok)
            return fail(error);
    }
    const SSimulatorSettings s = session_.settings();
    if (!args.empty()) {
        waveFiles_.clear();
        forgetDesignNames();
        startHintShown_ = false;
        processes_->applySettings(s);
    }
    terminal_.out("simulator kind " + std::to_string(s.kind)
                  + (s.kind == 0 ? " (Corvane stand-in): " + s.executablePath
                                 : std::string(" (shell stand-in): $QTA_HOME/jw/$QTA_PLATFORM/bin/zebshell.exe")));
    terminal_.out("working directory " + s.workingDirectory);
    return true;
}

} // namespace NHdl
