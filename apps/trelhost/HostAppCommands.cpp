// trelhost's command table and its general commands: help, quit, echo,
// events, project, save and simulator.

#include "apps/trelhost/HostApp.h"

#include "apps/trelhost/CommandLine.h"

#include "process/ISimulatorProcessManager.h"

#include <cstdio>
#include <cstdlib>
#include <set>

namespace NHdl {

// The one place where a command is made known: execute finds its handler here, complete offers the
// names and subcommands, and help prints the entries in this order. A new command that cannot work
// without the simulator program also has to be named in needsSimulator. A '\n' in a help text
// starts a continuation line, which cmdHelp indents.
const std::vector<CHostApp::SCommand>& CHostApp::table()
{
    // Built on the first call and constant afterwards, so the pointers that findCommand returns
    // into it stay valid until the program ends.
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

// execute asks this after the handler has run: for simulator kind 0 a listed command fails if the
// program may not be started, even when the handler reported success. Commands left out, such as
// watch, break and time, can succeed without it.
bool CHostApp::needsSimulator(const std::string& name)
{
    // The spelling has to match the table's names exactly; a name that differs is simply taken as
    // needing no simulator.
    static const std::set<std::string> names = {"lib",   "compile", "start", "run",  "step",  "next",
                                                "print", "objects", "tree",  "stack", "where", "trace"};
    return names.count(name) != 0;
}

// Compares whole names with case, so "comp" does not find "compile". An unknown name gives null,
// which callers have to check.
const CHostApp::SCommand* CHostApp::findCommand(const std::string& name)
{
    for (const SCommand& c : table()) {
        if (name == c.name)
            return &c;
    }
    return nullptr;
}

// Keeps the table's order and includes aliases such as "exit".
std::vector<std::string> CHostApp::commandNames()
{
    std::vector<std::string> names;
    for (const SCommand& c : table())
        names.push_back(c.name);
    return names;
}

// ---- general commands

bool CHostApp::cmdHelp(const Args& args)
{
    // Only the first word is looked up; further ones are ignored.
    if (!args.empty()) {
        const SCommand* c = findCommand(args[0]);
        if (!c)
            return fail("unknown command '" + args[0] + "' (type 'help' for the list)");
        m_terminal.out(std::string("usage: ") + c->usage);
        std::string help = std::string("  ") + c->help;
        // Indents each continuation line by two spaces to match the first. The newline stays at
        // position at and the inserted spaces take at + 1 and at + 2, so the search goes on at at
        // + 3.
        for (std::size_t at = help.find('\n'); at != std::string::npos; at = help.find('\n', at + 3))
            help.insert(at + 1, "  ");
        m_terminal.out(help);
        return true;
    }
    m_terminal.out("Commands (a line starting with '#' is a comment; in a script, a leading '-' lets a");
    m_terminal.out("command fail without failing the script):");
    for (const SCommand& c : table()) {
        std::string name = c.name;
        // Pads the name to a fixed column. resize would also cut a longer name, so the width has
        // to stay above the longest one, "simulator" with 9 characters.
        name.resize(10, ' ');
        std::string help = c.help;
        std::size_t newline = help.find('\n');
        // Without a newline the position is npos, and substr then takes the whole text.
        m_terminal.out("  " + m_terminal.bold(name) + " " + help.substr(0, newline));
        while (newline != std::string::npos) {
            const std::size_t next = help.find('\n', newline + 1);
            // On the last part next is npos, so the length comes out far too large and substr
            // stops at the end of the text.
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
    // Only changes the run state. The command finishes normally, the reading loop then stops at
    // goesOn, and run does the saving and closing.
    reach(EHostRunEvent::QuitCommand);
    return true;
}

bool CHostApp::cmdEcho(const Args& args)
{
    // The line was split into words before it got here, so the text is put together again from the
    // first argument on.
    m_terminal.out(m_terminal.heading(CCommandLine::join(args, 0)));
    return true;
}

bool CHostApp::cmdEvents(const Args& args)
{
    if (args.empty()) {
        // The printer exists whenever a handler runs, because startUp creates it before the first
        // command.
        const CEventPrinter::EMode mode = m_printer->mode();
        m_terminal.out(std::string("events: ") + (mode == CEventPrinter::Off ? "off" : mode == CEventPrinter::All ? "all" : "brief"));
        return true;
    }
    // More than one word is refused as a whole, and the mode stays as it was.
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
    // Having no project is a valid state and not a failure, so a script goes on after this.
    if (!m_session.loaded()) {
        m_terminal.out("no project file (start trelhost with --project FILE)");
        return true;
    }
    m_terminal.out(m_terminal.bold("project ") + where(m_session.path()) + (m_session.modified() ? "  (changed, not saved)" : ""));
    const SSimulatorSettings s = m_session.settings();
    m_terminal.out("  simulator kind " + std::to_string(s.kind) + (s.kind == 0 ? " (Corvane)" : " (shell)"));
    // The executable is a setting of kind 0; for kind 1 the line is left out.
    if (s.kind == 0)
        m_terminal.out("  executable     " + s.executablePath);
    m_terminal.out("  workdir        " + s.workingDirectory);
    m_terminal.out("  files:");
    int n = 0;
    for (const boost::shared_ptr<CHostFile>& f : m_session.files()) {
        char number[16];
        // Numbers count from 1 in the order in which the session lists the files. The buffer holds
        // even the longest int with its two spaces.
        std::snprintf(number, sizeof number, "%4d  ", ++n);
        m_terminal.out(number + where(f->getPath().string()) + "  (" + f->getProperty("HDL File Language") + ", library "
                      + f->getLibraryName() + ")");
    }
    m_terminal.out("  designs:");
    for (const boost::shared_ptr<CHostDesign>& d : m_session.designs()) {
        // A design may come without a top-level unit; it is then listed with "?" instead.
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
    // The reason for a refusal comes from the session and is passed on as it is. The save is
    // attempted whether or not the project is marked as changed.
    if (!m_session.save(error))
        return fail(error);
    m_terminal.note("project saved to " + where(m_session.path()));
    return true;
}

// The arguments are pairs of key and value, handled from left to right, so "kind 0 exe PATH" sets
// two things in one call. Without arguments the settings are shown and nothing is changed.
bool CHostApp::cmdSimulator(const Args& args)
{
    // An odd count means a key without its value; it is refused before any pair is applied, which
    // also makes args[i + 1] valid in the loop.
    if (args.size() % 2 != 0)
        return usage("simulator");
    std::string error;
    for (std::size_t i = 0; i < args.size(); i += 2) {
        const std::string& key = args[i];
        const std::string& value = args[i + 1];
        bool ok = false;
        if (key == "kind") {
            // Compares the text itself, so "01" or "1x" is refused and atoi below meets nothing
            // but a single digit.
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
    // Read back after the loop, so that what the plug-in receives and what is printed are the
    // settings the session now holds.
    const SSimulatorSettings s = m_session.settings();
    if (!args.empty()) {
        // What was remembered belongs to the previous settings: the files of the last trace and
        // the design names kept for completion. The start hint may appear again too, since a new
        // program path can fail in its own right.
        m_waveFiles.clear();
        forgetDesignNames();
        m_startHintShown = false;
        // Changing the session alone does not reach the process manager; it is handed the new
        // settings here.
        plugin().processes->applySettings(s);
    }
    // For kind 1 the text is fixed: the variable names are printed as they stand and not replaced
    // by their values.
    m_terminal.out("simulator kind " + std::to_string(s.kind)
                  + (s.kind == 0 ? " (Corvane stand-in): " + s.executablePath
                                 : std::string(" (shell stand-in): $QTA_HOME/jw/$QTA_PLATFORM/bin/zebshell.exe")));
    m_terminal.out("working directory " + s.workingDirectory);
    return true;
}

} // namespace NHdl
