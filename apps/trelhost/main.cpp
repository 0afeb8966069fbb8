// trelhost: our command-line host for the plug-in. See README.md next to
// this file.

#include "apps/trelhost/HostApp.h"
#include "apps/trelhost/LineReader.h"
#include "apps/common/PluginLibrary.h"
#include "apps/common/PluginRoot.h"
#include "apps/common/TerminalStreams.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#ifndef TREL_HOSTAPP_BUILD_DIR
// Has to stay a string literal, whatever the build defines: the usage text joins it with its
// neighbours at compile time, which a variable would not allow.
#define TREL_HOSTAPP_BUILD_DIR ""
#endif
// The installed plug-in's folder, relative to the installed trelhost's.
#ifndef TREL_HOSTAPP_TOOLS_DIR
#define TREL_HOSTAPP_TOOLS_DIR ""
#endif

namespace {

// Keep this in step with the option chain in readOptions, which does not read it. It is printed
// with fputs, so a percent sign in it needs no doubling.
const char kUsage[] =
    "usage: trelhost [options] [PROJECT]\n"
    "\n"
    "A command-line host for the trel simulation plug-in: it loads libtrel.so,\n"
    "gives it the project, and offers compiling, simulating and debugging as\n"
    "commands ('help' lists them).\n"
    "\n"
    "options:\n"
    "  -p, --project FILE     the project file (INFO format; see examples/project)\n"
    "  -s, --script FILE      read the commands from FILE ('-' for standard input)\n"
    "  -c, --command TEXT     run one command (may be repeated); without --script,\n"
    "                         trelhost ends after them\n"
    "  -e, --stop-on-error    in a script, stop at the first failed command\n"
    "  -q, --quiet            do not repeat script commands in the output\n"
    "  -i, --interactive      prompt for commands even when input is no terminal\n"
    "      --plugin FILE      the plug-in library (default: libtrel.so next to\n"
    "                         trelhost, then in the build folder)\n"
    "      --color WHEN       auto (default: on a terminal, unless NO_COLOR is set),\n"
    "                         always or never\n"
    "      --no-color         the same as --color never\n"
    "      --events MODE      off, brief (default) or all: how much of the plug-in's\n"
    "                         events to show after each command\n"
    "  -h, --help             this text\n"
    "\n"
    "With no script and a terminal, trelhost prompts (line editing, history in\n"
    "$TRELHOST_HISTORY or ~/.trelhost_history, Tab completes). Without a terminal\n"
    "it reads commands from standard input.\n"
    "\n"
    "Exit status: 0 when every command succeeded, 1 when one failed (a refusal\n"
    "of the simulator counts), 2 when the session could not start (bad option,\n"
    "project or plug-in), 130 when Ctrl+C ended a script, 143 (SIGTERM) or 129\n"
    "(SIGHUP) when asked to end: a running simulation is broken and the\n"
    "simulator closed (ended, when it does not answer) and the project saved\n"
    "first.\n"
    "\n"
    "The transcript of the dialogue with the simulator is kept in\n"
    "<workdir>/log/ZebShellCommands<seconds>.log.\n"
    "\n"
    "In the project file, ${NAME} is an environment variable; ${TREL_BUILD} is the\n"
    "build folder (" TREL_HOSTAPP_BUILD_DIR " unless TREL_BUILD says otherwise).\n"
    "An installed trelhost takes the installed plug-in's folder for it, which\n"
    "holds the stand-in simulators as the build folder does.\n";

// Hands back the exit status for a session that could not start, so that a caller can report and
// return in one statement.
int usageError(const std::string& text)
{
    std::fprintf(stderr, "trelhost: %s (see trelhost --help)\n", text.c_str());
    return 2;
}

// Only the exact lower-case words count. On any other word the options stay as they were and the
// caller reports the error, as it knows which option was typed.
bool colourOption(const std::string& v, NHdl::SHostOptions& options)
{
    if (v == "auto")
        options.colour = NHdl::SHostOptions::Auto;
    else if (v == "always")
        options.colour = NHdl::SHostOptions::Always;
    else if (v == "never")
        options.colour = NHdl::SHostOptions::Never;
    else
        return false;
    return true;
}

bool eventsOption(const std::string& v, NHdl::SHostOptions& options)
{
    if (v == "off")
        options.events = NHdl::CEventPrinter::Off;
    else if (v == "brief")
        options.events = NHdl::CEventPrinter::Brief;
    else if (v == "all")
        options.events = NHdl::CEventPrinter::All;
    else
        return false;
    return true;
}

// Reads the options into `options`; -1 to go on, or the exit code.
int readOptions(int argc, char** argv, NHdl::SHostOptions& options, bool& forceInteractive)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next argument as the option's value and moves the loop's own index past it, so
        // the value is not read again as an option. It fails only when no argument is left; a
        // value may begin with a dash, which is what lets "-s -" name standard input.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc)
                return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        // Ends the reading at once: arguments after it are not looked at, but a bad option before
        // it has already been reported.
        if (a == "-h" || a == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "-p" || a == "--project") {
            if (!value(options.project))
                return usageError(a + " needs a file");
        } else if (a == "-s" || a == "--script") {
            if (!value(options.script))
                return usageError(a + " needs a file");
        } else if (a == "-c" || a == "--command") {
            if (!value(v))
                return usageError(a + " needs a command");
            // Appended rather than assigned, so that repeated options keep all their commands in
            // the order given.
            options.commands.push_back(v);
        } else if (a == "--plugin") {
            if (!value(options.plugin))
                return usageError(a + " needs a file");
        } else if (a == "-e" || a == "--stop-on-error") {
            options.stopOnError = true;
        } else if (a == "-q" || a == "--quiet") {
            options.echo = false;
        } else if (a == "-i" || a == "--interactive") {
            forceInteractive = true;
        } else if (a == "--no-color") {
            options.colour = NHdl::SHostOptions::Never;
        } else if (a == "--color" || a == "--events") {
            if (!value(v))
                return usageError(a + (a == "--color" ? " needs auto, always or never" : " needs off, brief or all"));
            // Both options take one word from a fixed set and share the error text; the option's
            // name picks the parser. "--color red" ends with "--color is auto, always or never,
            // not 'red'".
            if (!(a == "--color" ? colourOption(v, options) : eventsOption(v, options)))
                return usageError(a + (a == "--color" ? " is auto, always or never" : " is off, brief or all")
                                  + ", not '" + v + "'");
        } else if (!a.empty() && a[0] == '-' && a != "-") {
            // Values come only as a separate argument, so "--script=FILE" ends here as unknown. A
            // lone dash is let through and counts as the project argument.
            return usageError("unknown option '" + a + "'");
        } else if (options.project.empty()) {
            // Shares its field with --project, so after "-p a" a bare "b" does not replace the
            // project but is refused below.
            options.project = a;
        } else {
            return usageError("one project only ('" + options.project + "' and '" + a + "')");
        }
    }
    // Cannot be mistaken for an exit status, as those returned above are 0 and 2; main goes on
    // only when the result is negative.
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    NHdl::SHostOptions options;
    options.programDir = NHdl::CPluginLibrary::programFolder(argv[0]);
    // Needs the program's folder from the line above, so the two cannot change places.
    options.buildDir = NHdl::CPluginRoot::toolsDir(options.programDir, TREL_HOSTAPP_BUILD_DIR, TREL_HOSTAPP_TOOLS_DIR);
    // The variable wins as soon as it is set, even to nothing; the home folder is asked only when
    // it is missing. With neither, the history file keeps the default of the options structure.
    if (const char* history = std::getenv("TRELHOST_HISTORY"))
        options.historyFile = history;
    else if (const char* home = std::getenv("HOME"))
        options.historyFile = std::string(home) + "/.trelhost_history";
    bool forceInteractive = false;
    const int early = readOptions(argc, argv, options, forceInteractive);
    // Help and usage errors leave here, before the host object exists.
    if (early >= 0)
        return early;
    // Decided only after all options are read, since a script or command may come anywhere among
    // them. "trelhost -c help" on a terminal does not prompt, while adding -i makes it do so; the
    // terminal test matters only when neither script, command nor -i was given. Descriptor 0 is
    // standard input.
    options.interactive = forceInteractive || (options.script.empty() && options.commands.empty()
                                               && NHdl::CTerminalStreams::isTerminal(0));
    // The options are complete by now, so further defaults belong above this line. What run
    // returns becomes the exit status of the process.
    NHdl::CHostApp app(options);
    return app.run();
}
