// The stand-in shell's simulation commands: load and stop a design, run
// and step, where it stands, breakpoints, scopes, objects and dumps.

#include "ShellInterpreter.h"
#include "ShellWords.h"

#include "substitutes/hdlmodel/Vcd.h"

#include <filesystem>
#include <functional>

namespace zebshell {

namespace {

// Commands that need a loaded design answer with this text, but showScopes says Noobject and
// simStop has a wording of its own.
const char* const kNotStarted = "send_sim_cmd: simulator not started";
const char* const kVcdVersion = "zebshell VCD writer";

std::string timeText(hdlmodel::Time t) { return hdlmodel::formatTime(t); }

const char* kindWord(hdlmodel::ScopeObjectKind kind)
{
    switch (kind) {
    case hdlmodel::ScopeObjectKind::Port: return "port";
    case hdlmodel::ScopeObjectKind::Signal: return "signal";
    case hdlmodel::ScopeObjectKind::Generic: return "generic";
    case hdlmodel::ScopeObjectKind::Constant: return "constant";
    case hdlmodel::ScopeObjectKind::Variable: return "variable";
    }
    return "signal";
}

const char* modeWord(hdlmodel::PortMode mode)
{
    switch (mode) {
    case hdlmodel::PortMode::In: return "in";
    case hdlmodel::PortMode::Out: return "out";
    case hdlmodel::PortMode::Inout: return "inout";
    case hdlmodel::PortMode::Buffer: return "buffer";
    case hdlmodel::PortMode::None: break;
    }
    // PortMode::None leaves the switch and ends here, so showDeclaration closes its line with
    // "default" for an object that has no port direction.
    return "default";
}

// A record reads as a named aggregate, its fields as values read alone:
// (lo => 1, hi => "0101"); an array of records as those in braces.
std::string valueText(const hdlmodel::Value& v)
{
    // Scalars and vectors of logic are told apart by their quotes alone: '1' is one element, "1" a
    // vector of length one.
    if (v.kind == hdlmodel::Value::Kind::Logic)
        return "'" + v.s + "'";
    if (v.kind == hdlmodel::Value::Kind::Vector)
        return "\"" + v.s + "\"";
    if (v.kind == hdlmodel::Value::Kind::Record) {
        std::string out = "(";
        for (std::size_t k = 0; k < v.elems.size(); ++k) {
            // A field without a name in the type, or a value without a type, is named by its
            // position: (0 => 1, 1 => '0').
            const std::string field = v.type && k < v.type->fieldNames.size() ? v.type->fieldNames[k] : std::to_string(k);
            out += (k ? ", " : "") + field + " => " + valueText(v.elems[k]);
        }
        return out + ")";
    }
    // The first element decides for the whole array. An empty array has none to look at, so it
    // goes to formatValue with the plain arrays.
    if (v.kind == hdlmodel::Value::Kind::Array && !v.elems.empty()
        && v.elems[0].kind == hdlmodel::Value::Kind::Record) {
        std::string out = "{";
        for (std::size_t k = 0; k < v.elems.size(); ++k)
            out += (k ? " " : "") + valueText(v.elems[k]);
        return out + "}";
    }
    return hdlmodel::formatValue(v);
}

std::string endReport(hdlmodel::RunEnd end, hdlmodel::Time now)
{
    switch (end) {
    case hdlmodel::RunEnd::TimeLimit: return "Run ended at " + timeText(now) + ".";
    case hdlmodel::RunEnd::NoMoreEvents: return "Simulation ended at " + timeText(now) + ": nothing left to simulate.";
    case hdlmodel::RunEnd::Finished: return "Simulation finished at " + timeText(now) + ".";
    case hdlmodel::RunEnd::Interrupted: return "Simulation interrupted at " + timeText(now) + ".";
    case hdlmodel::RunEnd::Aborted: return "Run aborted at " + timeText(now) + ".";
    case hdlmodel::RunEnd::Failed: return "Simulation failed at " + timeText(now) + ".";
    }
    return "";
}

} // namespace

// Replaces the loaded design by the one that top names, as [library.]unit[(architecture)]. An
// empty name is refused before anything is touched, so a design already loaded stays.
std::string CShellInterpreter::simStart(const std::string& top)
{
    if (top.empty())
        return "Error: no top-level unit given\nCannot start simulation.";
    // The old design goes before the new one is loaded, so a failed load leaves no simulation at
    // all. The breakpoint numbers belong to the old design, and their table must be emptied with
    // it.
    simulation_.reset();
    closeBreakEvent();
    breakpointFiles_.clear();
    hdlmodel::LoadOptions options;
    std::string unit = top;
    // "work.dual(rtl)" is cut at the first dot into library "work" and "dual(rtl)"; the
    // parenthesis at 4 of 9 characters then gives 9 - 4 - 2 = 3 characters, "rtl", and leaves the
    // unit "dual". Without a dot the current library is used.
    const std::size_t dot = unit.find('.');
    options.library = currentLibrary_;
    if (dot != std::string::npos) {
        options.library = unit.substr(0, dot);
        unit = unit.substr(dot + 1);
    }
    const std::size_t paren = unit.find('(');
    if (paren != std::string::npos && unit.back() == ')') {
        options.arch = hdlmodel::normaliseVhdlName(unit.substr(paren + 1, unit.size() - paren - 2));
        unit = unit.substr(0, paren);
    }
    options.top = unit;
    options.vcdVersion = kVcdVersion;
    std::vector<hdlmodel::Diagnostic> errors;
    std::unique_ptr<hdlmodel::Simulation> loaded = hdlmodel::Simulation::load(libraryMap(), options, errors);
    if (!loaded) {
        // A VHDL name may have been given in capitals.
        options.top = hdlmodel::normaliseVhdlName(unit);
        // The second attempt's messages go into a list of their own that is dropped: when both
        // attempts fail, the reply explains the name as it was typed.
        std::vector<hdlmodel::Diagnostic> again;
        loaded = hdlmodel::Simulation::load(libraryMap(), options, again);
    }
    if (!loaded) {
        std::string text;
        for (const hdlmodel::Diagnostic& d : errors)
            text += "Error: " + (d.file.empty() ? std::string() : d.file + "(" + std::to_string(d.line) + "): ")
                + d.message + "\n";
        return text + "Cannot start simulation.";
    }
    simulation_ = std::move(loaded);
    // The host and the interrupt flag are handed over before a run can start. Both are members of
    // this interpreter or the interpreter itself, so they must stay in place as long as the
    // simulation uses them.
    simulation_->setHost(this);
    simulation_->setInterruptFlag(&interrupt_);
    openBreakEvent();
    // VHDL names are case-insensitive: "DUAL" reports the unit "dual".
    loadedTop_ = options.library + "."
        + (simulation_->root().isVerilog() ? options.top : hdlmodel::normaliseVhdlName(options.top));
    // The path is made absolute at load time, so a later change of the working directory does not
    // alter where this path points.
    vcdFile_ = (std::filesystem::current_path() / "zebshell.vcd").string();
    return "Simulation of '" + loadedTop_ + "' loaded at " + timeText(simulation_->now()) + ".";
}

std::string CShellInterpreter::simStop()
{
    if (!simulation_)
        return "No simulation to stop.";
    // The waveforms belong to the simulation, so they must be written out before the reset;
    // afterwards flushWaveforms would find nothing to flush.
    flushWaveforms();
    simulation_.reset();
    closeBreakEvent();
    breakpointFiles_.clear();
    // loadedTop_ is not cleared with the simulation, which is why the reply can still name the
    // design.
    return "Simulation of '" + loadedTop_ + "' stopped.";
}

// Turns the span into an absolute limit, runs up to it and leaves the reply to finishRun. At 5 ns,
// a span of 10 ns gives the limit 15 ns; an empty text keeps kForever, so only the design or a
// stop ends the run.
void CShellInterpreter::runCommand(const std::string& time, bool)
{
    if (!simulation_) {
        reply(kNotStarted);
        return;
    }
    hdlmodel::Time limit = hdlmodel::kForever;
    if (!time.empty()) {
        hdlmodel::Time span = 0;
        // The span is compared with what is left before kForever, because adding first could
        // overflow. Equality is refused too, so a limit given by the user never becomes kForever,
        // which stands for no limit.
        if (!parseTime(time, span) || span >= hdlmodel::kForever - simulation_->now()) {
            reply("Error: '" + time + "' is no time");
            return;
        }
        limit = simulation_->now() + span;
    }
    if (simulation_->hasEnded()) {
        reply("Simulation has ended at " + timeText(simulation_->now()) + ".");
        return;
    }
    // The watcher is armed only while the model runs. It must be off again before finishRun, which
    // may execute another command.
    watcher_->arm();
    const hdlmodel::RunEnd end = simulation_->run(limit);
    watcher_->disarm();
    finishRun(end);
}

// Works like runCommand but without a time limit: kind tells the model how far the step goes, and
// finishRun replies in the same way.
void CShellInterpreter::stepCommand(hdlmodel::Resume::Kind kind, bool)
{
    if (!simulation_) {
        reply(kNotStarted);
        return;
    }
    if (simulation_->hasEnded()) {
        reply("Simulation has ended at " + timeText(simulation_->now()) + ".");
        return;
    }
    watcher_->arm();
    const hdlmodel::RunEnd end = simulation_->step(kind);
    watcher_->disarm();
    finishRun(end);
}

void CShellInterpreter::finishRun(hdlmodel::RunEnd end)
{
    // Flushed before any reply or follow-up command, so that whoever reads the dump file next
    // finds it written up to the current time.
    flushWaveforms();
    if (afterStop_ == EAfterStop::EndRun) {
        // The run waited at a stop and a command asked to end it.
        afterStop_ = EAfterStop::None;
        // The command is copied and the pending state cleared before it is executed. It may itself
        // start a run that comes back to finishRun, which would otherwise see EndRun again and
        // repeat the command.
        const std::string command = commandAfterRun_;
        commandAfterRun_.clear();
        execute(command, false);
        // The executed command answers in place of the run, so no end report is given here.
        return;
    }
    reply(endReport(end, simulation_->now()));
}

std::string CShellInterpreter::processScope(const hdlmodel::ProcessInst& process) const
{
    // A process "p1" in the instance "/top/u1" becomes "top:u1:p1"; without an instance the bare
    // process name is returned.
    const std::string instance = process.instance ? shellName(process.instance->path) : std::string();
    return instance.empty() ? process.name : instance + ":" + process.name;
}

// Frames are innermost first; the last is the process body, those before
// it are subprograms called from it.
std::string CShellInterpreter::frameScope(std::size_t index) const
{
    const hdlmodel::ProcessInst* process = simulation_->stoppedProcess();
    if (!process)
        return std::string();
    const std::vector<hdlmodel::StackFrame> frames = simulation_->callStack();
    // With two frames, a subprogram "f" called from the process "top:u1:p1", index 0 gives
    // "top:u1:p1:f" and index 1 the process itself. An index past the end also gives the process.
    // The caller must have made sure that a simulation is loaded.
    const std::string base = processScope(*process);
    if (index + 1 >= frames.size())
        return base;
    return base + ":" + frames[index].name;
}

std::string CShellInterpreter::stopReport(const hdlmodel::StopEvent& event)
{
    const std::string scope = event.process ? processScope(*event.process) : std::string();
    const std::string at = " at " + timeText(simulation_->now());
    switch (event.reason) {
    case hdlmodel::StopReason::Breakpoint: {
        // The file is reported as the user spelled it in breakAt, not as the model knows it;
        // event.file serves for a number that is not in the table.
        const auto asked = breakpointFiles_.find(event.breakpoint);
        const std::string file = asked != breakpointFiles_.end() ? asked->second : event.file;
        return "Hit breakpoint at line " + std::to_string(event.line) + " of " + file + ", process " + scope + at;
    }
    case hdlmodel::StopReason::Step:
        return "Stepped to line " + std::to_string(event.line) + " of " + event.file + ", process " + scope + at;
    case hdlmodel::StopReason::Interrupt:
        return "Break at line " + std::to_string(event.line) + " of " + event.file + ", process " + scope + at;
    }
    return "";
}

std::string CShellInterpreter::where()
{
    if (!simulation_)
        return kNotStarted;
    // Both conditions are needed: the shell must be waiting at a stop, and that stop must lie in a
    // process. Otherwise there are no frames to list.
    if (!stopped_ || !simulation_->stoppedProcess())
        return "No process is stopped at " + timeText(simulation_->now()) + ".";
    const std::vector<hdlmodel::StackFrame> frames = simulation_->callStack();
    std::string text;
    // The index runs over the same innermost-first stack that frameScope reads, so each line's
    // position and scope belong to the same frame.
    for (std::size_t i = 0; i < frames.size(); ++i)
        text += "At line " + std::to_string(frames[i].line) + ", file '" + frames[i].file + "' [Break at "
            + frameScope(i) + "]\n";
    return text;
}

std::string CShellInterpreter::currentTime()
{
    if (!simulation_)
        return kNotStarted;
    return "Current Simulation Time is " + timeText(simulation_->now()) + ". Current Simulation Cycle is {"
        + std::to_string(simulation_->delta()) + "}.";
}

std::string CShellInterpreter::breakAt(const std::string& lineText, const std::string& file)
{
    if (!simulation_)
        return kNotStarted;
    int line = 0;
    try {
        // std::stoi stops quietly at the first character that is no digit: "12x" gives 12 with
        // used 2 of 3, and the length check refuses it. Text without a number, or one too large
        // for int, throws by itself and ends in the same usage message.
        std::size_t used = 0;
        line = std::stoi(lineText, &used);
        if (used != lineText.size())
            throw std::invalid_argument(lineText);
    } catch (...) {
        return "Error: usage: breakat <line> <file>";
    }
    std::string error;
    const int number = simulation_->addBreakpoint(file, line, &error);
    if (number <= 0)
        return "Cannot set breakpoint at line " + std::to_string(line) + " of '" + file + "': " + error;
    // The spelling is kept under the breakpoint's number, for stopReport and deleteBreakpoint to
    // repeat.
    breakpointFiles_[number] = file;
    return "Breakpoint (" + std::to_string(number) + ") set at line " + std::to_string(line) + " of '" + file + "'";
}

std::string CShellInterpreter::deleteBreakpoint(const std::string& numberText)
{
    if (!simulation_)
        return kNotStarted;
    int number = 0;
    try {
        number = std::stoi(numberText);
    } catch (...) {
        return "Error: usage: delete <number>";
    }
    for (const hdlmodel::Breakpoint& b : simulation_->breakpoints()) {
        if (b.number != number)
            continue;
        const auto asked = breakpointFiles_.find(number);
        const std::string file = asked != breakpointFiles_.end() ? asked->second : b.file;
        // File and line are taken out before the removal, since b may no longer be valid after it.
        // For the same reason the function returns at once instead of going on with the loop.
        const int line = b.line;
        simulation_->removeBreakpoint(number);
        breakpointFiles_.erase(number);
        return "Breakpoint (" + std::to_string(number) + ") removed at line " + std::to_string(line) + " of '" + file
            + "'";
    }
    return "No breakpoint (" + std::to_string(number) + ").";
}

std::string CShellInterpreter::showScopes(const std::string& scope)
{
    // Without a design there is no scope to show, which is what Noobject
    // says; the back ends read scope lists for it, not for other errors.
    if (!simulation_)
        return "Noobject";
    if (scope.empty())
        return shellName(simulation_->root().path);
    // modelPath adds the leading ":" that makes the model search from the root, so "top:u1" and
    // "/top/u1" are both accepted.
    const hdlmodel::Instance* instance = simulation_->findInstance(modelPath(scope));
    if (!instance) {
        // What is no instance may still be a process or a subprogram frame. Such a scope is known
        // but has no scopes below it, hence Noobject; only a name that scopeObjects does not find
        // either is unknown.
        bool known = false;
        scopeObjects(scope, known);
        return known ? "Noobject" : "unknown scope " + scope;
    }
    std::string text;
    for (const std::unique_ptr<hdlmodel::Instance>& child : instance->children)
        text += shellName(child->path) + "\n";
    // Processes marked implicit, and those without a declaration, are left out of the list; scopes
    // are listed one level deep only.
    for (const hdlmodel::ProcessInst* process : instance->processes)
        if (process->decl && !process->decl->implicit)
            text += processScope(*process) + "\n";
    return text.empty() ? "Noobject" : text;
}

// Tries the name as an instance, then as a process, then as a frame of the stopped process. The
// flag known tells a scope without objects from a name that is no scope, as both give an empty
// list. A simulation must be loaded.
std::vector<hdlmodel::ObjectView> CShellInterpreter::scopeObjects(const std::string& scope, bool& known)
{
    known = true;
    if (const hdlmodel::Instance* instance = simulation_->findInstance(modelPath(scope)))
        return simulation_->instanceObjects(*instance);
    // The last colon separates the process from its instance: "top:u1:p1" is looked up as "p1" in
    // "top:u1".
    const std::size_t cut = scope.rfind(':');
    if (cut != std::string::npos) {
        if (const hdlmodel::Instance* instance = simulation_->findInstance(modelPath(scope.substr(0, cut)))) {
            if (const hdlmodel::ProcessInst* process = simulation_->findProcess(*instance, scope.substr(cut + 1)))
                return simulation_->processObjects(*process);
        }
    }
    // A subprogram frame as "where" names it; the innermost of that name
    // when a subprogram is on the stack more than once.
    const std::size_t frames = stopped_ ? simulation_->callStack().size() : 0;
    // The last frame is the process body, which the search above covers already. Writing i + 1 <
    // frames also keeps zero frames from wrapping round, as frames - 1 would.
    for (std::size_t i = 0; i + 1 < frames; ++i)
        if (scope == frameScope(i))
            return simulation_->frameObjects(i);
    known = false;
    return std::vector<hdlmodel::ObjectView>();
}

std::string CShellInterpreter::showObjects(const std::string& scope)
{
    if (!simulation_)
        return kNotStarted;
    bool known = false;
    const std::vector<hdlmodel::ObjectView> objects = scopeObjects(scope, known);
    if (!known)
        return "unknown scope " + scope;
    // The objects are named below the scope as this shell spells it, not
    // as it was asked for ("/top/u1" is found, but its objects are top:u1:x).
    std::string named = scope;
    if (const hdlmodel::Instance* instance = simulation_->findInstance(modelPath(scope)))
        named = shellName(instance->path);
    std::string text;
    for (const hdlmodel::ObjectView& object : objects) {
        const char* word = kindWord(object.kind);
        if (object.kind == hdlmodel::ScopeObjectKind::Constant) {
            // Constants of an architecture have no word in this listing;
            // those of a process or subprogram (in-parameters, loop
            // parameters, local constants) are locals like its variables.
            if (!object.process)
                continue;
            word = "variable";
        }
        text += std::string(word) + " " + named + ":" + object.name + "\n";
    }
    return text;
}

// Asks the model first, then searches the objects of the scope before the last colon, which also
// reaches the locals of processes and subprograms. On failure view may have been overwritten, so
// only the result tells whether it can be used.
bool CShellInterpreter::lookupObject(const std::string& path, hdlmodel::ObjectView& view)
{
    view = simulation_->findObject(modelPath(path));
    if (view.found && !view.isScope)
        return true;
    const std::size_t cut = path.rfind(':');
    if (cut == std::string::npos)
        return false;
    bool known = false;
    // For "top:u1:p1:v" the objects of "top:u1:p1" are compared with "v", case included. An
    // unknown scope gives an empty list, so known need not be checked.
    for (const hdlmodel::ObjectView& object : scopeObjects(path.substr(0, cut), known)) {
        if (object.name == path.substr(cut + 1)) {
            view = object;
            return true;
        }
    }
    return false;
}

std::string CShellInterpreter::value(const std::string& path)
{
    if (!simulation_)
        return kNotStarted;
    hdlmodel::ObjectView view;
    if (!lookupObject(path, view))
        return "dbg ERROR : no such object " + path;
    return valueText(view.value);
}

std::string CShellInterpreter::showType(const std::string& path)
{
    if (!simulation_)
        return kNotStarted;
    hdlmodel::ObjectView view;
    if (!lookupObject(path, view))
        return "dbg ERROR : no such object " + path;
    return std::string(kindWord(view.kind)) + " " + (view.type ? view.type->name : std::string("unknown"));
}

std::string CShellInterpreter::showDeclaration(const std::string& path)
{
    if (!simulation_)
        return kNotStarted;
    hdlmodel::ObjectView view;
    if (!lookupObject(path, view))
        return "dbg ERROR : no such object " + path;
    // The base name is preferred here where the type has one, whereas showType gives the type's
    // own name; the two can differ for the same object.
    std::string type = "unknown";
    if (view.type)
        type = view.type->baseName.empty() ? view.type->name : view.type->baseName;
    return view.file + ", " + std::to_string(view.line) + ", " + type + ", " + kindWord(view.kind) + ", "
        + modeWord(view.mode);
}

std::string CShellInterpreter::dumpVars(const std::string& name)
{
    if (!simulation_)
        return kNotStarted;
    std::string error;
    int added = 0;
    // Only an object with a net can be dumped. False means that there is no such object or net,
    // with error left empty, or that the writer refused it; added counts the signals accepted.
    const auto add = [&](const hdlmodel::Instance& instance, const std::string& objectName) -> bool {
        const auto found = instance.byName.find(objectName);
        if (found == instance.byName.end() || !found->second->net)
            return false;
        hdlmodel::ScopeObject& object = *found->second;
        if (!simulation_->vcd().addSignal(vcdFile_, instance.path, objectName, *object.net, object.netKind,
                                          simulation_->now(), &error))
            return false;
        ++added;
        return true;
    };
    if (name.empty()) {
        // A std::function rather than auto, because the lambda has to call itself for the child
        // instances. Refused signals are passed over in this walk and are merely missing from the
        // count.
        std::function<void(const hdlmodel::Instance&)> walk = [&](const hdlmodel::Instance& instance) {
            for (const std::unique_ptr<hdlmodel::ScopeObject>& object : instance.objects)
                if (object->net)
                    add(instance, object->name);
            for (const std::unique_ptr<hdlmodel::Instance>& child : instance.children)
                walk(*child);
        };
        walk(simulation_->root());
    } else {
        hdlmodel::ObjectView view;
        // Being found is not enough: the object must also be listed by name in its instance and
        // have a net, so a process variable ends in this error.
        if (!lookupObject(name, view) || !view.instance || !add(*view.instance, view.name))
            return "dbg ERROR : no signal " + name + (error.empty() ? std::string() : ": " + error);
    }
    return "Dumping " + std::to_string(added) + " signal(s) into '" + vcdFile_ + "'";
}

// Writes all dumps up to the current time. It does nothing without a simulation, so callers need
// not check for one.
void CShellInterpreter::flushWaveforms()
{
    if (!simulation_)
        return;
    std::string error;
    simulation_->vcd().flushAll(simulation_->now(), &error);
}

} // namespace zebshell
