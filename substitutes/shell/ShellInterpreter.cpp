/*
 * Answers command lines: each is split into words, dispatched to a handler, and answered with the
 * text and the prompt. run() is the outer loop, and a stop inside a simulation run opens a second
 * one in onStop(), which reads the same input through the same execute() with atStop set. There, a
 * command that goes on or ends the run only leaves its request in afterStop_, resume_ or
 * commandAfterRun_, and onStop() turns it into the value the model gets back. The break event and
 * the interrupt flag are shared with the watcher, which is disarmed while a stop waits for
 * commands.
 */
#include "ShellInterpreter.h"

#include "ShellWords.h"

#include <unistd.h>

namespace zebshell {

namespace {

const char* const kPrompt = "shl> ";

bool isResumeWord(const std::string& word)
{
    return word == "run" || word == "stepin" || word == "stepout" || word == "stepover";
}

// Commands that need the stopped run to end before they act.
bool endsTheRun(const std::string& word) { return word == "simstop" || word == "simstart" || word == "exit"; }

} // namespace

CShellInterpreter::CShellInterpreter(std::istream& in, std::ostream& out, const SShellOptions& options)
    : in_(in), out_(out), options_(options)
{
    watcher_.reset(new CBreakWatcher(breakEvent_, interrupt_));
}

// The event lives while a design is loaded: a shell that is killed with
// no design leaves no name behind, and the back end, which opened the
// event after the load, forgets the name of a shell it killed.
void CShellInterpreter::openBreakEvent()
{
    // The process id keeps shells running side by side apart. The command kivhdl_proc_id answers
    // with the same number, so the name can be built from it.
    breakEvent_.create("TrelBreakEvent" + std::to_string(::getpid()));
}

void CShellInterpreter::closeBreakEvent() { breakEvent_.close(); }

CShellInterpreter::~CShellInterpreter()
{
    // The order matters: the watcher holds references to the event and the flag, so it goes before
    // the event is closed.
    watcher_.reset();
    simulation_.reset();
    breakEvent_.close();
}

bool CShellInterpreter::readLine(std::string& line)
{
    if (!std::getline(in_, line))
        return false;
    // Only blanks and tabs separate words, so a "\r" left from a "\r\n" line end would stick to
    // the last word and "run\r" would be unknown.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

void CShellInterpreter::reply(const std::string& text)
{
    // A non-empty text gets a line end only if it lacks one, and an empty text gives the prompt
    // alone: "a" and "a\n" both come out as "a", a line end and "shl> ".
    std::string all = text;
    if (!all.empty() && all.back() != '\n')
        all += '\n';
    // A command ends here: a break that came for it is spent.
    breakEvent_.reset();
    interrupt_.store(false);
    // The prompt has no line end after it, so the flush is what gets it to a reader that waits for
    // it.
    out_ << all << kPrompt << std::flush;
}

int CShellInterpreter::run()
{
    reply("zebshell stand-in " + options_.shellVersion);
    std::string line;
    while (!exitRequested_ && readLine(line)) {
        if (!execute(line, false))
            break;
    }
    return 0;
}

namespace {

// How many words a command takes after its own, and its usage otherwise.
struct SArity {
    const char* word;
    std::size_t least;
    std::size_t most;
    const char* usage;
};

// Both bounds are inclusive. The least counts are what lets execute() read args[0] and args[1]
// without a test of its own, as for breakat, zund and unitinfo. The -1 of dask becomes the largest
// size_t, so it has no upper limit.
const SArity kArities[] = {
    {"cd", 0, 1, "cd \"<directory>\""},
    {"breakat", 2, 2, "breakat <line> <file>"},
    {"delete", 1, 1, "delete <number>"},
    {"showscopes", 0, 1, "showscopes [<scope>]"},
    {"showobjects", 1, 1, "showobjects <scope>"},
    {"value", 1, 1, "value <path>"},
    {"showtype", 1, 1, "showtype <path>"},
    {"showdeclaration", 1, 1, "showdeclaration <path>"},
    {"dumpvars", 0, 1, "dumpvars [<name>]"},
    {"pelk", 1, 1, "pelk <library>"},
    {"gorf", 1, 2, "gorf [-r] <library>"},
    {"zund", 2, 2, "zund <library> <directory>"},
    {"setcurrentlibrary", 1, 1, "setcurrentlibrary <library>"},
    {"unitinfo", 2, 2, "unitinfo <unit>[(<secondary unit>)] <library>"},
    {"dask", 1, static_cast<std::size_t>(-1), "dask \"<file>\" [options]"},
};

// A null result means that the word is not in the table and its argument count goes unchecked
// here.
const SArity* arityOf(const std::string& word)
{
    for (const SArity& a : kArities)
        if (word == a.word)
            return &a;
    return nullptr;
}

std::string joined(const std::vector<std::string>& words)
{
    std::string text;
    for (const std::string& w : words)
        text += (text.empty() ? "" : " ") + w;
    return text;
}

} // namespace

// The return value matters to run() only; onStop() ignores it and watches afterStop_ instead.
// Commands that neither go on nor end the run take the same path at a stop as without one.
bool CShellInterpreter::execute(const std::string& line, bool atStop)
{
    std::vector<std::string> args;
    if (!splitWords(line, args)) {
        reply("Error: missing closing quote");
        return true;
    }
    const std::string word = args.empty() ? std::string() : args.front();
    if (!args.empty())
        args.erase(args.begin());
    // The words of a run time, "10" "ns", make one time text.
    const std::string time = joined(args);
    // The stopped run is still waiting further up the call stack, so these words must not reach
    // runCommand() or stepCommand() below, which would start from the outside. They only record
    // what onStop() is to return.
    if (atStop && isResumeWord(word)) {
        if (word == "run") {
            hdlmodel::Time span = 0;
            resume_ = hdlmodel::Resume();
            if (!time.empty()) {
                // Subtracting on the right keeps now + span from overflowing and the limit below
                // kForever, which stands for no limit. If kForever were 100 and the time 30, a
                // span of 69 would give 99 and a span of 70 would be refused. After a refusal
                // afterStop_ is still None, so the stop goes on reading commands.
                if (!parseTime(time, span) || span >= hdlmodel::kForever - simulation_->now()) {
                    reply("Error: '" + time + "' is no time");
                    return true;
                }
                // The limit is a point in simulation time, not a length: "run 10 ns" at 50 ns
                // gives 60 ns.
                resume_.limit = simulation_->now() + span;
            } else {
                resume_.limit = hdlmodel::kForever;
            }
        } else {
            resume_ = hdlmodel::Resume();
            resume_.kind = word == "stepin" ? hdlmodel::Resume::Kind::StepInto
                : word == "stepout"         ? hdlmodel::Resume::Kind::StepOut
                                            : hdlmodel::Resume::Kind::StepOver;
        }
        // No reply is given here, since the prompt must not appear until the run stops again or
        // ends.
        afterStop_ = EAfterStop::Resume;
        return true;
    }
    if (atStop && endsTheRun(word)) {
        // The whole line is kept, arguments included, because it has to be read again once the run
        // has ended.
        commandAfterRun_ = line;
        afterStop_ = EAfterStop::EndRun;
        return true;
    }
    if (const SArity* arity = arityOf(word)) {
        if (args.size() < arity->least || args.size() > arity->most) {
            reply(std::string("Error: usage: ") + arity->usage);
            return true;
        }
    }
    const std::string first = args.empty() ? std::string() : args.front();

    if (word.empty())
        reply("");
    else if (word == "exit") {
        exitRequested_ = true;
        return false;
    } else if (word == "shell_version")
        reply(options_.shellVersion);
    else if (word == "elwox_version")
        reply(options_.compilerVersion);
    else if (word == "kivhdl_version")
        reply(options_.simulatorVersion);
    else if (word == "cd") {
        // This moves the whole process, and with it the directory in which the library commands
        // look for mappings, new library folders and compile stamps.
        if (first.empty() || ::chdir(first.c_str()) != 0)
            reply("cd: cannot change to '" + first + "'");
        else
            reply("");
    } else if (word == "pwd")
        reply(workingDirectory());
    else if (word == "kivhdl_proc_id")
        reply(std::to_string(::getpid()));
    else if (word == "simstart") {
        // The "-d" may be left out: "simstart -d top" and "simstart top" both pass "top" on.
        if (!args.empty() && args[0] == "-d")
            args.erase(args.begin());
        reply(args.size() > 1 ? std::string("Error: usage: simstart -d <top>\nCannot start simulation.")
                              : simStart(args.empty() ? std::string() : args[0]));
    } else if (word == "simstop")
        reply(simStop());
    else if (word == "run")
        runCommand(time, false);
    else if (word == "stepin")
        stepCommand(hdlmodel::Resume::Kind::StepInto, false);
    else if (word == "stepout")
        stepCommand(hdlmodel::Resume::Kind::StepOut, false);
    else if (word == "stepover")
        stepCommand(hdlmodel::Resume::Kind::StepOver, false);
    else if (word == "where")
        reply(where());
    else if (word == "currenttime")
        reply(currentTime());
    else if (word == "breakat")
        reply(breakAt(args[0], args[1]));
    else if (word == "delete")
        reply(deleteBreakpoint(first));
    else if (word == "showscopes")
        reply(showScopes(first));
    else if (word == "showobjects")
        reply(showObjects(first));
    else if (word == "value")
        reply(value(first));
    else if (word == "showtype")
        reply(showType(first));
    else if (word == "showdeclaration")
        reply(showDeclaration(first));
    else if (word == "dumpvars")
        reply(args.empty() ? dumpVars(std::string()) : first.empty() ? "dbg ERROR : no signal " : dumpVars(first));
    else if (word == "pelk")
        reply(createLibrary(first));
    else if (word == "gorf")
        reply(removeLibrary(args));
    else if (word == "zund")
        reply(mapLibrary(args[0], args[1]));
    else if (word == "setcurrentlibrary")
        reply(setCurrentLibrary(first));
    else if (word == "showlibraries")
        reply(showLibraries());
    else if (word == "yast")
        reply(listUnits());
    else if (word == "unitinfo")
        reply(unitInfo(args[0], args[1]));
    else if (word == "dask")
        reply(compile(args));
    else
        reply("Error: unknown command '" + word + "'");
    // An exit requested while a run or step was in progress must end the loop in run() as well, so
    // the member is asked instead of returning true.
    return !exitRequested_;
}

hdlmodel::Resume CShellInterpreter::onStop(const hdlmodel::StopEvent& event)
{
    watcher_->disarm();
    flushWaveforms();
    stopped_ = true;
    // The EndRun path below leaves afterStop_ set, so without this the first stop of a later run
    // could skip the loop and be aborted at once.
    afterStop_ = EAfterStop::None;
    reply(stopReport(event));
    std::string line;
    while (afterStop_ == EAfterStop::None) {
        if (!readLine(line)) {
            // The input ended while the run waited: end it and the shell.
            commandAfterRun_ = "exit";
            afterStop_ = EAfterStop::EndRun;
            break;
        }
        execute(line, true);
    }
    stopped_ = false;
    if (afterStop_ == EAfterStop::EndRun) {
        hdlmodel::Resume abort;
        abort.kind = hdlmodel::Resume::Kind::Abort;
        return abort;
    }
    afterStop_ = EAfterStop::None;
    // Armed last, when no more commands are read and the model is about to go on. The abort path
    // above leaves the watcher disarmed.
    watcher_->arm();
    return resume_;
}

void CShellInterpreter::onMessage(const hdlmodel::ReportMessage& message)
{
    // Out at once, as on a console: a long run shows its messages as they
    // come. A Verilog $display line is the design's own text, as it
    // printed it.
    if (message.plain) {
        out_ << message.text << "\n" << std::flush;
        return;
    }
    // The severity's numeric value is the index, so the words must keep the order of that
    // enumeration.
    static const char* const words[] = {"Note", "Warning", "Error", "Failure"};
    // Messages bypass reply(): they bring no prompt, which would look like the end of the command,
    // and they leave a pending break in place.
    out_ << std::string(words[static_cast<int>(message.severity)]) + ": " + message.text + " (at "
                + hdlmodel::formatTime(message.time) + " in " + shellName(message.instancePath) + ")\n"
         << std::flush;
}

} // namespace zebshell
