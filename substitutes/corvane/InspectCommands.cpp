// Breakpoints, call stack, scopes, instances, values and descriptions.
#include "substitutes/corvane/CorvaneSim.h"
#include "substitutes/corvane/GlobMatch.h"

#include <cstdio>
#include <cstdlib>

namespace corvanesim {

using namespace hdlmodel;

namespace {

// Parses a positive decimal number; breakpoint numbers go through it as well as line numbers. A
// sign, blank or letter makes it fail, and so does "0", though *line has been written by then.
bool toLine(const std::string& text, int* line)
{
    // Nine digits at most: a longer number is no line of any file and
    // would not fit an int.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    *line = std::atoi(text.c_str());
    return *line > 0;
}

std::string hex(std::uintptr_t v)
{
    char buf[32];
    // The cast makes the argument fit %llx whatever the width of uintptr_t. With "0x", sixteen
    // digits and the terminator, a 64-bit address needs 19 of the 32 bytes.
    std::snprintf(buf, sizeof buf, "0x%llx", static_cast<unsigned long long>(v));
    return buf;
}

// Puts braces round an escaped identifier, one that starts with a backslash, so that a blank in it
// does not split the list entry.
std::string entryName(const std::string& name)
{
    return !name.empty() && name[0] == '\\' ? "{" + name + "}" : name;
}

// "{{Kind name} {Kind name}}", long listings continued with CR LF "# ".
void listing(const std::vector<std::pair<std::string, std::string>>& entries, Reply& r)
{
    std::string text = "# {";
    std::size_t lineStart = 0;
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const std::string e = "{" + entries[k].first + " " + entryName(entries[k].second) + "}";
        if (k > 0) {
            // With 60 characters on the line, an 18-character entry still fits (78) and a
            // 19-character one starts a new line. The joining blank is not counted, and an entry
            // is never split, however long.
            if (text.size() - lineStart + e.size() > 78) {
                text += "\r\n# ";
                // The line start is set back to the "# ", so those two characters count towards
                // the limit just as they do on the first line.
                lineStart = text.size() - 2;
            } else {
                text += " ";
            }
        }
        text += e;
    }
    text += "}";
    r.raw(text);
}

// Picks the kind word for an object entry, or nullptr for a constant, which instanceEntries then
// leaves out. Ports have no word of their own: they come out as signals in VHDL and by their net
// kind in Verilog.
const char* objectWord(const ObjectView& o, bool verilog)
{
    switch (o.kind) {
    case ScopeObjectKind::Generic: return "Generic";
    case ScopeObjectKind::Variable: return "Variable";
    case ScopeObjectKind::Constant: return nullptr;
    default: break;
    }
    if (!verilog)
        return "Signal";
    if (o.netKind == VerilogNetKind::Reg) return "Register";
    if (o.netKind == VerilogNetKind::Integer) return "Integer";
    return "Net";
}

// Appends what a design scope holds in a fixed order: "..", objects, child instances, processes.
// The root gets no "..", as there is nothing above it.
void instanceEntries(const Simulation& sim, const Instance& inst, std::vector<std::pair<std::string, std::string>>& out)
{
    if (inst.parent)
        out.push_back({inst.parent->isVerilog() ? "Module" : "Architecture", ".."});
    for (const ObjectView& o : sim.instanceObjects(inst))
        if (const char* w = objectWord(o, inst.isVerilog()))
            out.push_back({w, o.name});
    for (const auto& c : inst.children)
        out.push_back({c->isGenerate ? "Generate" : c->isVerilog() ? "Module" : "Architecture", c->name});
    for (const ProcessInst* p : inst.processes)
        out.push_back({"Process", p->name});
}

// Appends the locals of a process or subprogram frame. Unlike instanceEntries it adds ".." without
// a test, since a process lies inside an instance, and it keeps constants, shown as Variable.
void frameEntries(const std::vector<ObjectView>& objects, const Instance& inst,
                  std::vector<std::pair<std::string, std::string>>& out)
{
    out.push_back({inst.isVerilog() ? "Module" : "Architecture", ".."});
    // Parameters and loop constants are listed with the variables.
    for (const ObjectView& o : objects)
        out.push_back({o.kind == ScopeObjectKind::Signal ? "Signal" : "Variable", o.name});
}

// A generate block is labelled with its generate statement's label.
std::string unitLabel(const Instance& inst)
{
    return inst.isGenerate && inst.arch ? inst.arch->name : inst.unitName();
}

} // namespace

// Lists, queries or sets breakpoints, chosen by the number of words and the -query flag. The
// -query reply has a fixed field order of enabled, hits, file, line and number, for example "1 3
// top.vhd 42 2".
void CorvaneSim::breakpoint(const std::vector<Word>& words, Reply& r)
{
    if (!needSimulation("bp", r))
        return;
    if (words.size() == 1) {
        for (const Breakpoint& b : sim_->breakpoints())
            r.msg(std::to_string(b.number) + " " + b.file + " " + std::to_string(b.line) + " "
                  + (b.enabled ? "enabled" : "disabled") + " hits " + std::to_string(b.hits));
        return;
    }
    int line = 0;
    if (words[1].text == "-query") {
        if (words.size() != 4 || !toLine(words[3].text, &line)) {
            r.error("(bp) Usage: bp -query <file> <line>");
            return;
        }
        const Breakpoint* b = sim_->findBreakpoint(words[2].text, line);
        if (!b) {
            r.error("(bp) No breakpoint at " + words[2].text + ":" + words[3].text + ".");
            return;
        }
        r.msg(std::string(b->enabled ? "1" : "0") + " " + std::to_string(b->hits) + " " + b->file + " "
              + std::to_string(b->line) + " " + std::to_string(b->number));
        return;
    }
    if (words.size() != 3 || !toLine(words[2].text, &line)) {
        r.error("(bp) Usage: bp <file> <line>");
        return;
    }
    std::string error;
    // A result of 0 means failure, with the reason in error; a success adds nothing to the reply.
    if (sim_->addBreakpoint(words[1].text, line, &error) == 0)
        r.error("(bp) " + error);
}

void CorvaneSim::deleteBreakpoint(const std::vector<Word>& words, Reply& r)
{
    if (!needSimulation("bd", r))
        return;
    int line = 0;
    // Two words are a file and a line only if the first has some character other than a digit: "bd
    // top.vhd 12" names a location, while "bd 3 12" deletes breakpoints 3 and 12. A file name made
    // of digits alone is therefore read as a number.
    if (words.size() == 3 && toLine(words[2].text, &line) && words[1].text.find_first_not_of("0123456789") != std::string::npos) {
        if (!sim_->removeBreakpointAt(words[1].text, line))
            r.error("(bd) No breakpoint at " + words[1].text + ":" + words[2].text + ".");
        return;
    }
    if (words.size() < 2) {
        r.error("(bd) Usage: bd <number> | bd <file> <line>");
        return;
    }
    // A bad number is reported and the loop goes on, so the other breakpoints named are still
    // deleted.
    for (std::size_t k = 1; k < words.size(); ++k) {
        int number = 0;
        if (!toLine(words[k].text, &number) || !sim_->removeBreakpoint(number))
            r.error("(bd) No breakpoint numbered " + words[k].text + ".");
    }
}

void CorvaneSim::traceback(Reply& r)
{
    if (!needSimulation("tb", r))
        return;
    const std::vector<StackFrame> frames = sim_->callStack();
    if (frames.empty()) {
        r.msg("No call stack: the simulation is not stopped in a process.");
        return;
    }
    // Frames run from the innermost call outwards: index 0 is where execution stopped, and each
    // later frame is the caller of the one before it.
    for (std::size_t k = 0; k < frames.size(); ++k) {
        const StackFrame& f = frames[k];
        r.msg(std::string(k == 0 ? "" : "called from ") + f.file + " " + std::to_string(f.line) + " [address "
              + hex(f.address) + "] " + f.kind + " " + f.name);
    }
}

// Lists the contents of a scope. While a process is stopped the starting point is its innermost
// frame, otherwise the current instance. One branch fills entries before listing writes it, and
// the error paths return without a listing.
void CorvaneSim::show(const std::vector<Word>& words, Reply& r)
{
    if (!needSimulation("Show", r))
        return;
    std::vector<std::pair<std::string, std::string>> entries;
    const ProcessInst* stopped = sim_->stoppedProcess();
    if (words.size() == 1) {
        if (stopped)
            frameEntries(sim_->currentFrameObjects(), *stopped->instance, entries);
        else
            instanceEntries(*sim_, *sim_->currentInstance(), entries);
        listing(entries, r);
        return;
    }
    const std::string target = trimmed(words[1].text);
    if (words.size() == 2 && target == "..") {
        // One step up depends on where execution stopped: from a subprogram (more than one frame)
        // to the process's own objects, from the process itself to its instance, and with nothing
        // stopped from the current instance to its parent.
        if (stopped && stopped->frames.size() > 1)
            frameEntries(sim_->processObjects(*stopped), *stopped->instance, entries);
        else if (stopped)
            instanceEntries(*sim_, *stopped->instance, entries);
        else if (sim_->currentInstance()->parent)
            instanceEntries(*sim_, *sim_->currentInstance()->parent, entries);
        else {
            r.error("(Show) The design root has no enclosing scope.");
            return;
        }
        listing(entries, r);
        return;
    }
    if (words.size() != 2) {
        r.error("(Show) Usage: Show [..|{<scope>}]");
        return;
    }
    const ObjectView v = lookup(target);
    if (!v.found || !v.isScope) {
        r.error("(Show) No scope named \"" + target + "\".");
        return;
    }
    // The frame test comes first because lookup sets process on a frame result as well; in the
    // other order a subprogram's scope would list the process's objects.
    if (v.frame >= 0)
        frameEntries(sim_->frameObjects(static_cast<std::size_t>(v.frame)), *v.instance, entries);
    else if (v.process)
        frameEntries(sim_->processObjects(*v.process), *v.instance, entries);
    else
        instanceEntries(*sim_, *v.instance, entries);
    listing(entries, r);
}

// Splits each pattern at its last slash: "/top/u1/clk*" looks in scope /top/u1 for names matching
// clk*. The matches of all patterns gather in found, so an object that two patterns match is named
// twice. A scope path that finds no instance adds nothing and raises no error of its own.
void CorvaneSim::find(const std::vector<Word>& words, Reply& r)
{
    if (words.size() < 3) {
        r.error("(find) Usage: find instances|blocks|signals [-r] {<pattern>}");
        return;
    }
    if (!needSimulation("find", r))
        return;
    const std::string what = words[1].text;
    if (what != "instances" && what != "blocks" && what != "signals" && what != "nets") {
        r.error("(find) Unknown object class \"" + what + "\".");
        return;
    }
    bool recursive = false;
    std::vector<std::string> patterns;
    for (std::size_t k = 2; k < words.size(); ++k) {
        if (words[k].text == "-r" || words[k].text == "-recursive")
            recursive = true;
        else
            patterns.push_back(trimmed(words[k].text));
    }
    std::vector<std::string> found;
    for (const std::string& pattern : patterns) {
        // The pattern's last level may hold * and ?; the part before names a scope.
        const std::size_t slash = pattern.find_last_of('/');
        const std::string scopePath = slash == std::string::npos ? "" : pattern.substr(0, slash);
        const std::string leaf = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
        std::vector<const Instance*> scopes;
        // A pattern without a scope, such as "top" or "/top", starts at the level above the root,
        // written as a null pointer. For instances and blocks the root is the sole candidate
        // there.
        if (scopePath.empty() && (slash == std::string::npos || slash == 0)) {
            scopes.push_back(nullptr); // the design root level
        } else if (const Instance* s = sim_->findInstance(scopePath)) {
            scopes.push_back(s);
        }
        std::vector<const Instance*> todo = scopes;
        for (std::size_t next = 0; next < todo.size(); ++next) {
            const Instance* s = todo[next];
            if (what == "instances" || what == "blocks") {
                std::vector<const Instance*> candidates;
                if (s)
                    for (const auto& c : s->children)
                        candidates.push_back(c.get());
                else
                    candidates.push_back(&sim_->root());
                for (const Instance* c : candidates) {
                    // Generate blocks are scopes of their own kind: "find blocks" lists
                    // them, "find instances" the rest; both descend through either.
                    if (what == (c->isGenerate ? "blocks" : "instances") && globMatch(leaf, c->name))
                        found.push_back("{" + c->path + " (" + unitLabel(*c) + ")}");
                    // Descent does not depend on a match: with -r the children of an instance are
                    // searched even if its own name fails the pattern.
                    if (recursive)
                        todo.push_back(c);
                }
            } else if (s) {
                for (const ObjectView& o : sim_->instanceObjects(*s))
                    if ((o.kind == ScopeObjectKind::Port || o.kind == ScopeObjectKind::Signal)
                        && globMatch(leaf, o.name))
                        found.push_back(o.path);
                if (recursive)
                    for (const auto& c : s->children)
                        todo.push_back(c.get());
            } else if (recursive) {
                // There are no signals above the root, so a recursive search just moves on to the
                // root instance; without -r it ends here.
                todo.push_back(&sim_->root());
            }
        }
    }
    if (found.empty()) {
        r.msg("No matches");
        return;
    }
    std::string line;
    for (const std::string& f : found)
        line += (line.empty() ? "" : " ") + f;
    r.msg(line);
}

// Collects the values in out and sends them together at the end, so one bad path yields the error
// alone, without the values read before it.
void CorvaneSim::examine(const std::vector<Word>& words, Reply& r)
{
    if (!needSimulation("examine", r))
        return;
    std::string out;
    bool any = false;
    for (std::size_t k = 1; k < words.size(); ++k) {
        // These two options take an argument. Skipping it keeps "-radix hex" from looking up "hex"
        // as an object; other words with a leading '-' are dropped on their own.
        if (words[k].text == "-radix" || words[k].text == "-time") {
            ++k;
            continue;
        }
        if (!words[k].text.empty() && words[k].text[0] == '-')
            continue;
        const std::string path = trimmed(words[k].text);
        const ObjectView v = lookup(path);
        if (!v.found) {
            r.error("(examine) No object named \"" + path + "\".");
            return;
        }
        if (v.isScope) {
            r.error("(examine) \"" + path + "\" is a scope, not an object.");
            return;
        }
        out += (any ? " " : "") + formatValue(v.value);
        any = true;
    }
    if (!any) {
        r.error("(examine) Usage: examine {<object>}");
        return;
    }
    r.msg(out);
}

void CorvaneSim::describe(const std::vector<Word>& words, Reply& r)
{
    if (!needSimulation("describe", r))
        return;
    if (words.size() != 2) {
        r.error("(describe) Usage: describe {<object>}");
        return;
    }
    const std::string path = trimmed(words[1].text);
    const ObjectView v = lookup(path);
    if (!v.found) {
        r.error("(describe) No object named \"" + path + "\".");
        return;
    }
    if (v.isScope) {
        const std::vector<StackFrame> frames = sim_->callStack();
        // Tried before the process case, as lookup sets both for a frame. The bounds check
        // protects the index into the stack fetched here; a frame outside it falls through to the
        // cases below.
        if (v.frame >= 0 && static_cast<std::size_t>(v.frame) < frames.size())
            r.msg(frames[static_cast<std::size_t>(v.frame)].kind + " " + v.path);
        else if (v.process)
            r.msg("Process " + v.path);
        else if (v.instance->isGenerate)
            r.msg("Generate block " + v.instance->path + " in entity " + v.instance->unitName());
        else if (v.instance->isVerilog())
            r.msg("Module instance " + v.instance->path + " of module " + v.instance->unitName());
        else
            r.msg("Instance " + v.instance->path + " of entity " + v.instance->unitName() + "("
                  + (v.instance->arch ? v.instance->arch->name : "") + ")");
        return;
    }
    // An object is described by its type name, with the literals added for an enumeration: a type
    // state with idle and run gives "state (idle, run)".
    std::string text = v.type ? v.type->name : "unknown";
    if (v.type && v.type->kind == TypeKind::Enum) {
        text += " (";
        for (std::size_t k = 0; k < v.type->literals.size(); ++k)
            text += (k ? ", " : "") + v.type->literals[k];
        text += ")";
    }
    r.msg(text);
}

// Resolves a path for examine, describe and show. While a process is stopped, a path that begins
// with a frame's kind and name, as the traceback prints them, is looked up in that frame; other
// paths go to findObject. A matching frame settles the answer, so a name that is not a local there
// gives not found and outer frames are not tried.
ObjectView CorvaneSim::lookup(const std::string& path) const
{
    // Innermost first: a subprogram on the stack twice names its last call.
    const std::vector<StackFrame> frames = sim_->callStack();
    const ProcessInst* stopped = sim_->stoppedProcess();
    for (std::size_t k = 0; stopped && k < frames.size(); ++k) {
        const std::string scope = frames[k].kind + " " + frames[k].name;
        if (path.compare(0, scope.size(), scope) != 0)
            continue;
        const std::string rest = path.substr(scope.size());
        if (rest.empty()) {
            ObjectView v;
            v.found = true;
            v.isScope = true;
            v.instance = stopped->instance;
            v.process = stopped;
            v.name = frames[k].name;
            // The last frame stands for the process itself, so its path ends at the process name;
            // the frames inside it append their own name.
            v.path = stopped->instance->path + "/" + stopped->name
                + (k + 1 < frames.size() ? "/" + frames[k].name : std::string());
            v.file = frames[k].file;
            v.line = frames[k].line;
            v.frame = static_cast<int>(k);
            return v;
        }
        // The frame's name must end here: for a frame named get, a path with get_all leaves "_all"
        // and means something else.
        if (rest[0] != '/' && rest[0] != ':')
            continue;
        // Only the frame's own locals: a packaged subprogram sees no
        // signals of the instance that called it.
        const std::string name = rest.substr(1);
        // A further '/' or ':' points deeper than a local, so it gives an empty result without a
        // search.
        const ObjectView v = name.find_first_of("/:") == std::string::npos ? sim_->findObject(name, k) : ObjectView();
        return v.found && v.process && !v.isScope ? v : ObjectView();
    }
    return sim_->findObject(path);
}

void CorvaneSim::environment(const std::vector<Word>& words, Reply& r)
{
    if (!needSimulation("env", r))
        return;
    // Moves only when exactly one path is given. The reply is read after the move, so it shows the
    // new instance.
    if (words.size() == 2 && !sim_->setCurrentInstance(trimmed(words[1].text))) {
        r.error("(env) No instance named \"" + trimmed(words[1].text) + "\".");
        return;
    }
    r.msg(sim_->currentInstance()->path);
}

} // namespace corvanesim
