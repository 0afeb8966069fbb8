/*
 * Runs a command session around a loaded plug-in. startUp connects the plug-in to the terminal,
 * run feeds command lines to execute, and shutDown takes it all down. Lines come from the options
 * first, then from a script, standard input or the prompt; execute looks up the handler in the
 * command table, calls it and has afterCommand deliver the events. Between lines goesOn asks
 * m_run, which changes through reach, whether to read on, and the exit code is made from m_run and
 * m_failures. The plug-in's managers are reached through the core, so code that uses them belongs
 * between startUp and shutDown.
 */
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

const char kPrompt[] = "trel> ";

// An explicit choice overrides the renderer's own check, which decides for Auto alone.
bool colourFor(SHostOptions::EColour colour)
{
    if (colour == SHostOptions::Always)
        return true;
    if (colour == SHostOptions::Never)
        return false;
    return CMarkupRenderer::colourWanted(1);
}

} // namespace

// The core is constructed from the session, so m_session has to stay declared before m_core in the
// class. The terminal's second flag ignores the colour option: it needs both the renderer's check
// and an interactive session.
CHostApp::CHostApp(const SHostOptions& options)
    : m_options(options),
      m_terminal(colourFor(options.colour), CMarkupRenderer::colourWanted(1) && options.interactive),
      m_renderer(colourFor(options.colour)),
      m_session(options.buildDir),
      m_core(m_session)
{
}

CHostApp::~CHostApp() { shutDown(); }

// The order matters: the project is loaded before the plug-in is opened, the hooks are complete
// before open takes them, and the printer needs the opened plug-in's events manager. On false the
// set-up may be half done, which run tidies with shutDown.
bool CHostApp::startUp(std::string& error)
{
    if (!m_options.project.empty() && !m_session.load(m_options.project, error))
        return false;
    CSessionCore::SHooks hooks;
    hooks.line = [this](const SDisplayLine& line) { m_terminal.out(m_renderer.render(line)); };
    hooks.other = [this](const std::string& facility, const std::string& message) {
        // Plug-in messages may carry control characters, so they are escaped before they reach the
        // terminal.
        m_terminal.out("[" + facility + "] " + CSimulatorLines::escapeControls(message));
    };
    hooks.idle = [this]() { onIdle(); };
    if (!m_core.open(CPluginRoot::candidates(m_options.plugin, m_options.programDir, m_options.buildDir,
                                             CPluginLibrary::fileName()),
                     hooks, error))
        return false;

    m_printer.reset(new CEventPrinter(
        plugin().events, [this](const std::string& line) { m_terminal.out(line); },
        [this](const std::string& file, int line) { showSource(file, line, 2, 2); },
        [this](const std::string& path) { return where(path); }));
    m_printer->setMode(m_options.events);
    // The shell simulator's call stack names the instance (top:u1:p_count);
    // back end A's names only the process, which says no more than the line.
    m_printer->setScopeAtStop([this]() {
        const std::list<boost::shared_ptr<ICallStackItem> > frames = plugin().stack->getCallStack();
        // An empty stack or a null first frame gives an empty scope.
        const std::string scope = frames.empty() || !frames.front() ? std::string() : frames.front()->getScope();
        // Only a name with a separator is passed on: "top:u1:p_count" stays, while a bare
        // "p_count" becomes empty.
        return scope.find_first_of(":/") == std::string::npos ? std::string() : scope;
    });

    CInterrupt::install();
    // Takes the present count as the baseline, so that presses are judged by difference from here
    // on.
    m_handledPresses = CInterrupt::count();

    // The managers read breakpoints, watches and traced signals from the
    // project's stores when told that the project changed.
    plugin().kick->projectChanged();
    // Delivers the events raised by the project change before the first command can add its own.
    afterCommand();
    return true;
}

// The simulator's last events are delivered while the printer still exists, and the printer goes
// before the core because it was built on the plug-in's events manager. After a failed startUp the
// core may not be open, and then the first part is skipped.
void CHostApp::shutDown()
{
    if (m_core.isOpen()) {
        // Ends the simulator program cleanly before the plug-in goes.
        plugin().simulation->close();
        afterCommand();
    }
    m_printer.reset();
    m_core.close();
}

int CHostApp::run()
{
    std::string error;
    if (!startUp(error)) {
        m_terminal.error(error);
        shutDown();
        return 2;
    }

    // Becomes false only when a command fails under stopOnError; the script and the prompt are
    // then skipped, but the closing steps below still run.
    bool ok = true;
    // Gives these commands a position for fail: in batch mode a failure in the second one is
    // reported as "command line:2: ...".
    m_source = "command line";
    m_lineNumber = 0;
    for (const std::string& command : m_options.commands) {
        ++m_lineNumber;
        if (!execute(command) && m_options.stopOnError) {
            ok = false;
            break;
        }
        if (!goesOn())
            break;
    }

    if (ok && goesOn()) {
        // A named script wins. Otherwise standard input is read for "-", when no commands were
        // given, or when the session is interactive; a batch call with commands alone ends here
        // without touching it.
        if (!m_options.script.empty() && m_options.script != "-") {
            std::ifstream script(m_options.script.c_str());
            if (!script) {
                m_terminal.error("cannot read the script '" + m_options.script + "'");
                shutDown();
                return 2;
            }
            runLines(script, m_options.script, false);
        } else if (!m_options.script.empty() || m_options.commands.empty() || m_options.interactive) {
            // The prompt gets an empty source name, since a line number means nothing to someone
            // typing.
            runLines(std::cin, m_options.script.empty() && m_options.interactive ? "" : "<stdin>",
                     m_options.interactive);
        }
    }

    if (CInterrupt::endRequested())
        m_terminal.note("ended by signal " + std::to_string(CInterrupt::endRequested())
                       + ": closing the simulator");
    if (m_core.isOpen()) {
        // The simulator ends first, so that its last words come before
        // the note about the project.
        plugin().simulation->close();
        afterCommand();
    }
    saveOnLeaving();
    shutDown();
    // Called for its side effect: a signal that came during the closing steps still gets into
    // m_run before the exit code is worked out.
    goesOn();
    return CHostRunState::exitCode(m_run, m_failures, CInterrupt::endRequested(), m_forcedCode);
}

// Signals are looked up here rather than acted on when they arrive, so each loop has to ask again
// before it starts another command.
bool CHostApp::goesOn()
{
    if (CInterrupt::endRequested())
        reach(EHostRunEvent::EndSignal);
    return CHostRunState::goesOn(m_run);
}

// Returns false when a script was interrupted or stopped at a failure; end of input, quit and an
// end signal return true.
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
    while (goesOn()) {
        // Counted before the read, so that a Ctrl+C pressed while a script line is being fetched
        // shows up as a difference below.
        const int presses = CInterrupt::count();
        if (!m_typedAhead.empty()) {
            // Typed while the last command ran: shown as if typed now.
            line = m_typedAhead.front();
            m_typedAhead.pop_front();
            m_terminal.out(m_terminal.bold(kPrompt) + line);
            // This line did not pass through read, so the reader has to be told of it separately.
            reader.remember(line);
        } else {
            // An unfinished line typed during the last call becomes the start of the next input;
            // clearing it keeps it from turning up twice.
            reader.setPendingText(m_typedPartial);
            m_typedPartial.clear();
            if (!reader.read(kPrompt, line))
                break;
        }
        if (!goesOn())
            break;
        // Counted before execute sorts out blank lines and comments, so the number matches the
        // line in the script file.
        ++m_lineNumber;
        if (!interactive && CInterrupt::count() != presses)
            reach(EHostRunEvent::ScriptInterrupted);
        // Once the script counts as interrupted, the line just read is not run.
        const bool ok = m_run == EHostRun::Interrupted ? false : execute(line);
        reader.forgetInterrupts();
        if (!goesOn()) {
            // Quit and end signals leave quietly; only an interrupted script gets the note and the
            // false result.
            if (m_run != EHostRun::Interrupted || interactive)
                break;
            m_terminal.note("interrupted: the script stops here");
            return false;
        }
        // A failure marked as expected comes back from execute as true, so it does not stop the
        // script.
        if (!ok && m_options.stopOnError && !interactive)
            return false;
    }
    return true;
}

bool CHostApp::execute(const std::string& rawLine)
{
    std::string line = CHostText::trimmed(rawLine);
    // Trimming comes first, so an indented '#' is a comment too.
    if (line.empty() || line[0] == '#')
        return true;
    // "-compile broken.vhd": a failure that the script expects.
    bool failureExpected = false;
    if (line[0] == '-') {
        failureExpected = true;
        line = CHostText::trimmed(line.substr(1));
    }
    // Has to be set before the first call of fail, which reads it to choose between an error and a
    // note.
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
    // A lone "-" leaves nothing to split and counts as success.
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
    // Presses and warnings are counted per command, so the state of the last one is cleared before
    // the handler runs. beginCall belongs here as well, because the outcome read below has to be
    // about this command.
    m_handledPresses = CInterrupt::count();
    m_pressesThisCommand = 0;
    m_core.beginCall();
    m_forceWarned = false;
    m_compileStopAsked = false;
    bool ok = false;
    // A handler that throws becomes an ordinary failed command, so the clean-up below still runs
    // and the session goes on.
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
    if (ok && m_core.outcome().failed())
        ok = false;
    // Overrides even a handler that returned true. The check applies to simulator kind 0 and to
    // the commands listed in needsSimulator.
    if (needsSimulator(command->name) && m_session.kind() == 0 && !plugin().processes->isStartPermitted()) {
        ok = false;
        hintAtStartFailure();
    }
    afterCommand();
    // The flag is cleared before the watches are shown, and they come after afterCommand so that
    // the stop is printed above the values it led to.
    if (m_watchesAfter) {
        m_watchesAfter = false;
        showWatchesAtStop();
    }
    // In a script, Ctrl+C breaks the running call and then ends the script.
    if (!m_options.interactive && (CInterrupt::count() != m_handledPresses || m_pressesThisCommand > 0))
        reach(EHostRunEvent::ScriptInterrupted);
    if (!ok && !failureExpected)
        ++m_failures;
    // With a leading '-' the result is true whether the command failed or not.
    return ok || failureExpected;
}

// The plug-in says once that it cannot start the program, and where the
// host's settings would change it; trelhost says where it is set here.
void CHostApp::hintAtStartFailure()
{
    // If nothing has been reported yet, this is the error itself. Otherwise the error is already
    // on screen and a note adds the setting; it bypasses fail, which would stay silent, and is
    // shown until the first hint has been given.
    if (!m_core.outcome().failed())
        fail("the Corvane simulator could not be started (" + m_session.executable()
             + "); set its program with 'simulator exe PATH'");
    else if (!m_startHintShown)
        m_terminal.note("here the simulator's program is set with 'simulator exe PATH' (now: '"
                       + m_session.executable() + "')");
    m_startHintShown = true;
}

void CHostApp::afterCommand()
{
    // Events are processed first, because they are what gives the printer something to flush.
    m_core.processEvents();
    if (m_printer)
        m_printer->flush();
}

// The words in before choose the candidates: none means a command name, one adds the subcommands,
// and object, scope and file names are offered at later positions too.
std::vector<std::string> CHostApp::complete(const std::vector<std::string>& before, const std::string& word)
{
    std::vector<std::string> out;
    auto offer = [&](const std::string& candidate) {
        // A prefix test: an empty word accepts every candidate, and a candidate shorter than the
        // word fails.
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
            for (const boost::shared_ptr<IWatchItem>& w : plugin().watches->getWatches())
                offer(w->getName());
        }
        // The design's own names below the scope typed so far ("/top/u"
        // lists /top), asked for when wanted and kept until the simulation
        // moves on.
        const std::size_t cut = word.find_last_of(":/");
        // For "top:u1:p" the last separator is at 6 and the scope is "top:u1"; for "/u" it is at
        // 0, so the scope is empty, as it is for a word without separators.
        const std::string scope = cut == std::string::npos || cut == 0 ? std::string() : word.substr(0, cut);
        const bool slashes = word.find('/') != std::string::npos;
        for (const std::string& candidate : designNames(scope)) {
            if (std::find(out.begin(), out.end(), candidate) == out.end())
                offer(candidate);
            // A word typed with '/' is also compared with the slash spelling, since the plain one
            // would not share its prefix.
            const std::string spelled = slashes ? slashName(candidate) : candidate;
            if (spelled != candidate && std::find(out.begin(), out.end(), spelled) == out.end())
                offer(spelled);
        }
    }
    if (name == "compile" || name == "break") {
        for (const boost::shared_ptr<CHostFile>& f : m_session.files()) {
            const std::string path = f->getPath().string();
            // Offers the bare file name: "src/cpu.vhd" gives "cpu.vhd". Without a slash, npos + 1
            // wraps to 0 and the whole path is kept.
            offer(path.substr(path.find_last_of('/') + 1));
        }
    }
    return out;
}

// Returns false on every path, so that a handler can report and fail in one statement. Counting
// the failure is left to execute.
bool CHostApp::fail(const std::string& text)
{
    // The plug-in or the simulator has said what went wrong already; a
    // second complaint about the same thing would only bury it.
    if (m_core.outcome().failed())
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
    // This goes through fail, so a wrong call counts as a failed command.
    return fail(std::string("usage: ") + (c ? c->usage : command.c_str()));
}

void CHostApp::showSource(const std::string& file, int line, int before, int after)
{
    std::string path = m_session.sourcePath(file);
    if (path.empty())
        path = file;
    std::ifstream in(path.c_str());
    // Source lines are an extra: without a readable file or a positive line number nothing is
    // shown and nothing is reported.
    if (!in || line <= 0)
        return;
    std::set<int> marked;
    for (const boost::shared_ptr<IBreakpoint>& b : plugin().breakpoints->getBreakpoints()) {
        // Both paths go through sourcePath, so different spellings of one file can still match;
        // disabled breakpoints get no mark.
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
        // Files with CRLF line ends keep the '\r' after getline, and printing it would disturb the
        // terminal line.
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        char head[32];
        std::snprintf(head, sizeof head, "%s%c%5d | ", number == line ? "  -> " : "     ",
                      marked.count(number) ? '*' : ' ', number);
        std::string shown = std::string(head) + text;
        m_terminal.out(number == line ? m_terminal.bold(shown) : shown);
    }
}

// A guard for handlers: on false the message has been dealt with by fail, so the caller just
// returns.
bool CHostApp::ensureSimulation(const char* what)
{
    if (plugin().simulation->isInitialized())
        return true;
    return fail(std::string(what) + ": no design is loaded; use 'start' first");
}

} // namespace NHdl
