// The command loop, loading, running and stepping.
#include "substitutes/corvane/CorvaneSim.h"

#include "substitutes/hdlmodel/Vcd.h"

#include <cstdlib>
#include <set>
#include <sstream>

namespace corvanesim {

using namespace hdlmodel;

// The prefix goes before the text once, so a text of several lines must be split by the caller, as
// onMessage() does.
void Reply::msg(const std::string& text) { text_ += "# " + text + "\r\n"; }
void Reply::error(const std::string& text) { text_ += "# ** Error: " + text + "\r\n"; }
void Reply::raw(const std::string& text) { text_ += text + "\r\n"; }

// The console is held by reference and must outlive this object.
CorvaneSim::CorvaneSim(Console& console, const std::string& programDir)
    : console_(console), programDir_(programDir)
{
}

CorvaneSim::~CorvaneSim() = default;

// Built anew on each call, so a "cd" given in between changes the directory the map starts from.
LibraryMap CorvaneSim::libraryMap() const
{
    return LibraryMap(currentDirectory(), programDir_ + "/std-libraries.ini");
}

// Answers a command that did not run the simulation: echo, reply and prompt go out together. A
// command that went through beginRun() must end with endRun() instead, or its echo would appear
// twice.
void CorvaneSim::send(const std::string& echo, const Reply& r)
{
    // An interrupt meant for this command is spent once its reply is out.
    console_.clearInterrupt();
    console_.write(echo + "\r\n" + r.text() + "> ");
}

// The echo goes out before the simulation moves, so that messages written during the run follow
// it. Setting running_ makes onMessage() write directly; messages still held in pending_ are
// dropped.
void CorvaneSim::beginRun(const std::string& echo)
{
    console_.write(echo + "\r\n");
    pending_.clear();
    running_ = true;
}

// Closes what beginRun() opened, at a stop as well as at the end of a run. It writes no echo,
// since beginRun() has done so, and from here on onMessage() collects messages again.
void CorvaneSim::endRun(const Reply& r)
{
    running_ = false;
    console_.clearInterrupt();
    console_.write(r.text() + "> ");
}

// Gives the time in the coarsest unit that divides the resolution, not the coarsest that fits the
// time: at a resolution of 100 ps the unit is ps, and 2500 ps reads "2500 ps", not "2.5 ns". With
// no design loaded the result is "0 ns".
std::string CorvaneSim::nowText() const
{
    static const struct { Time f; const char* u; } units[] = {
        {kSec, "sec"}, {kMs, "ms"}, {kUs, "us"}, {kNs, "ns"}, {kPs, "ps"}, {kFs, "fs"}};
    const Time res = sim_ ? sim_->resolution() : kNs;
    const Time now = sim_ ? sim_->now() : 0;
    for (const auto& u : units)
        if (res % u.f == 0) {
            if (now % u.f == 0)
                return std::to_string(now / u.f) + " " + u.u;
            // Reached only when the time is not a whole number of the chosen unit, and so not a
            // multiple of the resolution either.
            std::ostringstream s;
            s << static_cast<double>(now) / static_cast<double>(u.f) << " " << u.u;
            return s.str();
        }
    return std::to_string(now) + " fs";
}

// On false the error is already in r; the caller still has to send it.
bool CorvaneSim::needSimulation(const char* command, Reply& r) const
{
    if (sim_)
        return true;
    r.error(std::string("(") + command + ") No design is loaded.");
    return false;
}

int CorvaneSim::run()
{
    console_.clearInterrupt();
    console_.write("# Corvane simulator, command mode\r\n# Type commands; \"exit\" ends the program.\r\n> ");
    std::string line;
    while (!exitRequested_ && console_.readLine(line)) {
        if (handleTopLevel(line) == Outcome::Exit)
            break;
    }
    // Also covers the end of input without an "exit", so that VCD output is flushed. After an
    // "exit" the design is already gone and this does nothing.
    unload();
    return 0;
}

// Handles one line while no run is in progress. Each path except the one that exits ends with a
// prompt, even for an empty or unreadable line.
CorvaneSim::Outcome CorvaneSim::handleTopLevel(const std::string& line)
{
    std::vector<Word> words;
    Reply r;
    std::string error;
    if (!splitCommand(line, words, variables(), error)) {
        r.error(error);
        send(line, r);
        return Outcome::Done;
    }
    if (words.empty()) {
        send(line, r);
        return Outcome::Done;
    }
    const std::string& cmd = words[0].text;
    // "quit -sim" only unloads the design and is handled below; "quit" alone or with another first
    // argument ends the program like "exit".
    if (cmd == "exit" || (cmd == "quit" && (words.size() == 1 || words[1].text != "-sim"))) {
        unload();
        console_.write(line + "\r\n");
        exitRequested_ = true;
        return Outcome::Exit;
    }
    if (cmd == "quit") {
        unload();
        send(line, r);
        return Outcome::Done;
    }
    if (cmd == "run" || cmd == "step") {
        if (!needSimulation(cmd.c_str(), r)) {
            send(line, r);
            return Outcome::Done;
        }
        Resume resume;
        // Arguments are checked before beginRun(), while a refusal can still go out through send()
        // with its echo.
        if (!resumeFor(words, &resume, r)) {
            send(line, r);
            return Outcome::Done;
        }
        beginRun(line);
        RunEnd end;
        if (cmd == "step")
            end = sim_->step(resume.kind);
        else if (words.size() > 1 && words[1].text == "-next" && sim_->nextEventTime() < 0)
            end = RunEnd::NoMoreEvents;
        else
            end = sim_->run(resume.limit < 0 ? kForever : resume.limit);
        finishRun(end);
        // onStop() ends a run this way when "trel", "quit" or "exit" is typed at a stop. The run
        // has returned by now, so the design can be destroyed, and the kept line is then handled
        // as if typed at top level, which gives it its echo and reply. deferred_ is copied and
        // cleared first so that the line is not handled twice.
        if (end == RunEnd::Aborted) {
            const std::string deferred = deferred_;
            deferred_.clear();
            unload();
            if (!deferred.empty())
                return handleTopLevel(deferred);
        }
        return exitRequested_ ? Outcome::Exit : Outcome::Done;
    }
    if (cmd == "trel") {
        load(words, r);
        send(line, r);
        return Outcome::Done;
    }
    if (!handleQuery(line, words, r))
        r.error("invalid command name \"" + cmd + "\"");
    send(line, r);
    return Outcome::Done;
}

// Translates "run" or "step" into a kind and a limit, where the limit is an absolute simulation
// time, not a length. A design must be loaded. On false the error is in r and nothing has been
// echoed.
bool CorvaneSim::resumeFor(const std::vector<Word>& words, Resume* resume, Reply& r)
{
    const std::string& cmd = words[0].text;
    resume->limit = -1;
    if (cmd == "step") {
        if (words.size() == 1)
            resume->kind = Resume::Kind::StepInto;
        else if (words.size() == 2 && words[1].text == "-over")
            resume->kind = Resume::Kind::StepOver;
        else if (words.size() == 2 && words[1].text == "-out")
            resume->kind = Resume::Kind::StepOut;
        else if (words.size() == 2 && words[1].text == "-into")
            resume->kind = Resume::Kind::StepInto;
        else {
            r.error("(step) Unknown option \"" + words[1].text + "\". Use step, step -over or step -out.");
            return false;
        }
        resume->limit = kForever;
        return true;
    }
    resume->kind = Resume::Kind::Continue;
    if (words.size() == 1) {
        resume->limit = sim_->now() + 100 * kNs; // the default run length
        return true;
    }
    const std::string& a = words[1].text;
    if (a == "-all" || a == "-continue") {
        if (words.size() != 2) {
            r.error("(run) Too many arguments.");
            return false;
        }
        resume->limit = kForever;
        return true;
    }
    // With no event scheduled the limit is the current time, so the simulation is not asked to
    // advance.
    if (a == "-next") {
        const Time next = sim_->nextEventTime();
        resume->limit = next < 0 ? sim_->now() : next;
        return true;
    }
    Time t = 0;
    const std::string text = a + (words.size() > 2 ? " " + words[2].text : std::string());
    // A number without a unit counts in steps of the resolution: "run 100" at 1 ps means 100 ps.
    if (!parseTime(words, 1, sim_->resolution(), &t)) {
        r.error("(run) Bad time \"" + text + "\".");
        return false;
    }
    // Time moves in steps of the resolution: "run 1.5 ns" at 1 ns runs 2 ns.
    const Time res = sim_->resolution();
    // Rounds to the nearest multiple, halves upwards. At 1 ns, "run 1.4 ns" leaves a remainder of
    // 0.4 ns, which doubled is below 1 ns, so it runs 1 ns; "run 0.4 ns" becomes 0 and the limit
    // is the current time.
    if (res > 1)
        t = (t / res + (t % res * 2 >= res ? 1 : 0)) * res;
    // Compared by subtraction because now() + t could overflow. Using >= also keeps a finite limit
    // from becoming equal to kForever, which stands for no limit.
    if (t >= kForever - sim_->now()) {
        r.error("(run) Time \"" + text + "\" is out of range.");
        return false;
    }
    resume->limit = sim_->now() + t;
    return true;
}

// Reports why the run ended and writes the prompt. Reaching the time limit gives the prompt alone.
void CorvaneSim::finishRun(RunEnd end)
{
    // No prompt here: handleTopLevel() goes on to the deferred command, whose own reply brings it.
    if (end == RunEnd::Aborted) {
        running_ = false;
        return;
    }
    Reply r;
    switch (end) {
    case RunEnd::TimeLimit:
        break;
    case RunEnd::NoMoreEvents:
        r.msg("Simulation ended at " + nowText() + ": nothing more is scheduled.");
        break;
    case RunEnd::Finished:
        r.msg("Simulation finished at " + nowText() + ".");
        break;
    case RunEnd::Interrupted:
        r.msg("Run interrupted");
        break;
    case RunEnd::Failed:
        r.error("(run) The simulation is already running.");
        break;
    case RunEnd::Aborted:
        break;
    }
    endRun(r);
}

void CorvaneSim::stopReport(const StopEvent& event, Reply& r)
{
    if (event.reason == StopReason::Breakpoint)
        r.msg("Breakpoint " + std::to_string(event.breakpoint) + " hit");
    if (event.reason == StopReason::Interrupt) {
        r.msg("Run interrupted");
    }
    r.msg("Stopped at " + event.file + " line " + std::to_string(event.line));
}

// Called by the simulation in the middle of a run, which waits for the returned Resume. Until then
// this is a second command loop: queries are answered on the spot, "run" and "step" return to the
// simulation, and commands that would destroy it are put off.
Resume CorvaneSim::onStop(const StopEvent& event)
{
    Reply r;
    stopReport(event, r);
    endRun(r);
    std::string line;
    while (true) {
        // End of input at a stop is treated as a typed "exit", so the run is unwound and the
        // design unloaded in the usual way.
        if (!console_.readLine(line)) {
            deferred_ = "exit";
            Resume abort;
            abort.kind = Resume::Kind::Abort;
            return abort;
        }
        std::vector<Word> words;
        Reply q;
        std::string error;
        if (!splitCommand(line, words, variables(), error)) {
            q.error(error);
            send(line, q);
            continue;
        }
        if (words.empty()) {
            send(line, q);
            continue;
        }
        const std::string& cmd = words[0].text;
        if (cmd == "run" || cmd == "step") {
            Resume resume;
            if (!resumeFor(words, &resume, q)) {
                send(line, q);
                continue;
            }
            // Opens the new run's output here, since control goes back into the simulation and not
            // through handleTopLevel(). The next stop or the end of the run closes it.
            beginRun(line);
            return resume;
        }
        if (cmd == "trel" || cmd == "quit" || cmd == "exit") {
            // These end the run first; the command is answered afterwards.
            deferred_ = line;
            Resume abort;
            abort.kind = Resume::Kind::Abort;
            return abort;
        }
        if (!handleQuery(line, words, q))
            q.error("invalid command name \"" + cmd + "\"");
        send(line, q);
    }
}

// Splits the text so that each line gets its own "# " prefix: "a\r\nb" gives "a" and "b". The last
// piece is added even when empty, so lines[0] exists for an empty text too.
void CorvaneSim::onMessage(const ReportMessage& m)
{
    std::vector<std::string> lines;
    std::string cur;
    for (char c : m.text) {
        if (c == '\n') {
            lines.push_back(cur);
            cur.clear();
        } else if (c != '\r') {
            cur += c;
        }
    }
    lines.push_back(cur);
    Reply r;
    if (m.plain) {
        for (const std::string& l : lines)
            r.msg(l);
    } else {
        static const char* const words[] = {"Note", "Warning", "Error", "Failure"};
        // The severity indexes the table directly, so its values must run from 0 to 3 in this
        // order.
        r.msg(std::string("** ") + words[static_cast<int>(m.severity)] + ": " + lines[0]);
        for (std::size_t k = 1; k < lines.size(); ++k)
            r.msg("   " + lines[k]);
        r.msg("   at " + formatTime(m.time) + ", delta " + std::to_string(m.delta) + ", in " + m.instancePath);
    }
    // During a run each message goes out as it comes, as on a console.
    if (running_)
        console_.write(r.text());
    else
        pending_.append(r);
}

// The VCD output is reached through the simulation, so it is flushed, up to the current time,
// before the simulation is destroyed. Does nothing when no design is loaded.
void CorvaneSim::unload()
{
    if (!sim_)
        return;
    std::string error;
    sim_->vcd().flushAll(sim_->now(), &error);
    sim_.reset();
}

// Reads the options, splits the target, and only then replaces the loaded design. A bad option or
// a missing target leaves the old design in place; a failure in loading itself leaves none.
void CorvaneSim::load(const std::vector<Word>& words, Reply& r)
{
    LoadOptions options;
    std::string target;
    for (std::size_t k = 1; k < words.size(); ++k) {
        const std::string& w = words[k].text;
        if (w == "-t") {
            if (k + 1 >= words.size()) {
                r.error("(trel) -t needs a resolution.");
                r.msg("Error loading design");
                return;
            }
            // Just this one word is read, so a number and its unit must be joined: "ps" and "10ps"
            // work, and a bare "10" counts in ns.
            std::vector<Word> t{words[k + 1]};
            const std::string& text = words[k + 1].text;
            Time res = timeUnitFactor(text);
            if (res == 0 && !parseTime(t, 0, kNs, &res)) {
                r.error("(trel) Bad resolution \"" + text + "\".");
                r.msg("Error loading design");
                return;
            }
            options.resolution = res;
            ++k;
            continue;
        }
        // The library name after the option is skipped with it; otherwise it would be taken for
        // the design unit.
        if (w == "-L" || w == "-lib") {
            ++k;
            continue;
        }
        if (!w.empty() && w[0] == '-')
            continue; // options that change nothing here (-noquib and friends)
        // When several words could be the design unit, the last one counts.
        target = w;
    }
    if (target.empty()) {
        r.error("(trel) No design unit given.");
        r.msg("Error loading design");
        return;
    }
    // lib.unit(arch); the dot and the parenthesis count outside extended identifiers
    std::string lib = "work", unit = target, arch;
    // For "mylib.top(rtl)" the first loop gives the library "mylib" and the unit "top(rtl)"; the
    // second finds "(" at 3 in 8 characters and takes 8 - 3 - 2 = 3 of them, "rtl", leaving "top".
    // A backslash switches inside on or off, so the dot in "\a.b\" separates nothing. Without a
    // dot the library stays "work".
    bool inside = false;
    for (std::size_t k = 0; k < target.size(); ++k) {
        if (target[k] == '\\')
            inside = !inside;
        if (!inside && target[k] == '.') {
            lib = target.substr(0, k);
            unit = target.substr(k + 1);
            break;
        }
    }
    inside = false;
    for (std::size_t k = 0; k < unit.size(); ++k) {
        if (unit[k] == '\\')
            inside = !inside;
        if (!inside && unit[k] == '(' && unit.back() == ')') {
            arch = unit.substr(k + 1, unit.size() - k - 2);
            unit = unit.substr(0, k);
            break;
        }
    }
    unload();
    options.library = lib;
    options.top = unit;
    options.arch = arch;
    std::vector<Diagnostic> errors;
    const LibraryMap map = libraryMap();
    sim_ = Simulation::load(map, options, errors);
    if (!sim_) {
        for (const Diagnostic& d : errors) {
            if (d.file.empty())
                r.error("(trel) " + d.message);
            else
                r.error("(trel) " + d.file + "(" + std::to_string(d.line) + "): " + d.message);
        }
        r.msg("Error loading design");
        r.msg("Cannot start simulation.");
        return;
    }
    // A unit instantiated twice is loaded once, and said so once.
    std::set<std::string> said;
    for (const std::string& u : sim_->loadedUnits())
        if (said.insert(u).second)
            r.msg("Loading " + u);
    // A precision of 0 gives no warning. A design with 1 ps precision loaded at 1 ns does.
    if (sim_->precision() > 0 && sim_->precision() < sim_->resolution()) {
        const std::string resolution = formatTime(sim_->resolution());
        r.msg("** Warning: (trel) The design's precision " + formatTime(sim_->precision())
              + " is finer than the resolution " + resolution + "; delays are rounded to " + resolution + ".");
    }
    // From here on the simulation calls back into this object for stops and messages, and it
    // shares the console's interrupt flag, which is how Ctrl+C reaches a run.
    sim_->setHost(this);
    sim_->setInterruptFlag(&console_.interruptFlag());
    defaultVcd_ = "dump.vcd";
}

// Values are read when a line is split, so $Now gives the time of that moment. The function holds
// a pointer to this object and must not outlive it.
VariableReader CorvaneSim::variables() const
{
    return [this](const std::string& name, std::string& value) {
        if (name == "PathSeparator")
            value = "/";
        else if (name == "Now" || name == "now")
            value = nowText();
        else if (name == "delta")
            value = std::to_string(sim_ ? sim_->delta() : 0);
        else if (name == "resolution")
            value = formatTime(sim_ ? sim_->resolution() : kNs);
        else if (name.compare(0, 4, "env(") == 0 && name.back() == ')') {
            // Cuts the name out of "env(HOME)": 9 characters, so 9 - 5 = 4 from position 4. An
            // unset variable counts as unknown and makes the whole line fail; one set to an empty
            // text does not.
            const char* set = std::getenv(name.substr(4, name.size() - 5).c_str());
            if (!set)
                return false;
            value = set;
        } else
            return false;
        return true;
    };
}

// Words are joined by single blanks, so extra white space between them is lost unless it was
// quoted.
void CorvaneSim::echo(const std::vector<Word>& words, Reply& r)
{
    std::string out;
    for (std::size_t k = 1; k < words.size(); ++k) {
        if (k > 1)
            out += " ";
        out += words[k].text;
    }
    // The text ends with one blank: the separator query reads up to it.
    r.msg(out + " ");
}

// Holds the commands that neither resume nor replace the simulation, so both command loops can use
// it. The result only says whether the command name is known: a known command that fails returns
// true with its error in r. Sending the reply is left to the caller.
bool CorvaneSim::handleQuery(const std::string& line, const std::vector<Word>& words, Reply& r)
{
    (void)line;
    const std::string& cmd = words[0].text;
    if (cmd == "cd") {
        if (words.size() > 2) {
            r.error("(cd) Usage: cd <directory>");
            return true;
        }
        // Without an argument, or with an empty one, the directory stays as it is and the reply is
        // empty.
        const std::string dir = words.size() == 2 ? words[1].text : "";
        std::string error;
        if (!dir.empty() && !changeDirectory(dir, &error))
            r.error("(cd) Cannot change directory to \"" + dir + "\": " + error);
        return true;
    }
    if (cmd == "pwd") {
        r.msg(currentDirectory());
        return true;
    }
    if (cmd == "echo") { echo(words, r); return true; }
    if (cmd == "bp") { breakpoint(words, r); return true; }
    if (cmd == "bd") { deleteBreakpoint(words, r); return true; }
    if (cmd == "tb") { traceback(r); return true; }
    if (cmd == "Show" || cmd == "show") { show(words, r); return true; }
    if (cmd == "find") { find(words, r); return true; }
    if (cmd == "examine") { examine(words, r); return true; }
    if (cmd == "describe") { describe(words, r); return true; }
    if (cmd == "env") { environment(words, r); return true; }
    if (cmd == "pelk") { makeLibrary(words, r); return true; }
    if (cmd == "zund") { mapping(words, r); return true; }
    if (cmd == "yast") { listUnits(words, r); return true; }
    if (cmd == "dask") { compile(words, true, r); return true; }
    if (cmd == "mirv") { compile(words, false, r); return true; }
    if (cmd == "gorf") { deleteLibrary(words, r); return true; }
    if (cmd == "vcd") { vcd(words, r); return true; }
    return false;
}

} // namespace corvanesim
