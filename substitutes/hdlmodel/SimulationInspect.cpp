// Inspection of a loaded simulation: paths, objects, breakpoints, stack.
#include "substitutes/hdlmodel/Simulation.h"

#include "substitutes/hdlmodel/Elements.h"
#include "substitutes/hdlmodel/SimulationImpl.h"
#include "substitutes/hdlmodel/Vcd.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace hdlmodel {

namespace fs = std::filesystem;

// Splits at '/' and ':' and keeps empty parts: "/tb/u1" gives "", "tb" and "u1". The empty first
// part is how findInstance and findWholeObject recognise an absolute path. The result has at least
// one part, even for an empty path.
std::vector<std::string> splitPath(const std::string& path)
{
    std::vector<std::string> out;
    std::string cur;
    bool inside = false;
    for (char c : path) {
        // The backslash only switches the quoting and is then added to the part like any other
        // character. So "\a/b\" stays one part, with its backslashes, and can be compared with a
        // declared name.
        if (c == '\\')
            inside = !inside;
        if (!inside && (c == '/' || c == ':')) {
            out.push_back(cur);
            cur.clear();
            continue;
        }
        cur += c;
    }
    out.push_back(cur);
    return out;
}

namespace {

// Verilog names must match exactly. For VHDL only the given name is normalised, so the declared
// one has to be stored in its normal case already.
bool sameName(const std::string& declared, const std::string& given, bool verilog)
{
    if (declared == given)
        return true;
    if (verilog)
        return false;
    return declared == normaliseVhdlName(given);
}

// The first entry of an indexed list that a part of a path names (as
// sameName tells): the entry of that very name, or one of a VHDL scope
// whose name is the given one in its normal case. npos when none is.
template <class IsVerilog>
std::size_t firstNamed(const NameIndex& index, const std::string& given, IsVerilog isVerilog)
{
    const std::size_t exact = index.find(given);
    const std::string folded = normaliseVhdlName(given);
    // When folding changes nothing, a second lookup could only repeat the first.
    std::size_t vhdl = folded == given ? NameIndex::npos : index.find(folded);
    // The npos test must come first, since childNamed's isVerilog uses the position to index the
    // children. A Verilog entry found only through the folded name does not count.
    if (vhdl != NameIndex::npos && isVerilog(vhdl))
        vhdl = NameIndex::npos;
    // Picks the earlier entry when both lookups succeed; this relies on npos comparing greater
    // than a real position.
    return std::min(exact, vhdl);
}

// The language is asked of each child and not of the parent, because a Verilog instance can sit
// below a VHDL one and the other way round.
const Instance* childNamed(const Instance& inst, const std::string& given)
{
    const std::size_t k = firstNamed(inst.childIndex, given, [&](std::size_t at) { return inst.children[at]->isVerilog(); });
    return k == NameIndex::npos ? nullptr : inst.children[k].get();
}

// The objects of a scope share its language, so the position passed to the callback is not needed
// here.
const ScopeObject* objectNamed(const Instance& inst, const std::string& given)
{
    const std::size_t k = firstNamed(inst.objectIndex, given, [&](std::size_t) { return inst.isVerilog(); });
    return k == NameIndex::npos ? nullptr : inst.objects[k].get();
}

// The view is a snapshot: the value is copied, so a view kept while the simulation runs on does
// not follow the object. traceObject goes back to the instance for the live net for this reason.
ObjectView viewOf(const ScopeObject& o, const Instance* inst)
{
    ObjectView v;
    v.found = true;
    v.instance = inst;
    v.name = o.name;
    v.path = inst ? inst->path + "/" + o.name : o.name;
    v.kind = o.kind;
    v.netKind = o.netKind;
    v.mode = o.mode;
    v.type = o.type;
    // An object with a net has its present value there; o.value counts only for objects without
    // one.
    v.value = o.net ? o.net->value : o.value;
    v.file = o.file;
    v.line = o.line;
    return v;
}

ObjectView viewOf(const LocalVar& l, const ProcessInst* p, const std::string& scopePath, const std::string& file)
{
    ObjectView v;
    v.found = true;
    v.instance = p ? p->instance : nullptr;
    v.process = p;
    v.name = l.name;
    v.path = scopePath + "/" + l.name;
    // A local bound to a net is shown as a signal whatever its class says; the class decides only
    // between constant and variable.
    v.kind = l.net ? ScopeObjectKind::Signal : l.cls == ObjectClass::Constant ? ScopeObjectKind::Constant : ScopeObjectKind::Variable;
    v.mode = l.mode;
    v.type = l.type;
    v.value = l.net ? l.net->value : l.value;
    v.file = file;
    v.line = l.line;
    return v;
}

// A subprogram's locals are named below the process that called it, the
// way findObject reads them back: "/top/u1/p_count/bump/t".
std::vector<ObjectView> localsOf(const Frame& f, const ProcessInst* p)
{
    std::vector<ObjectView> out;
    // The process's own frame has no subprogram, so its locals sit directly below the process
    // name. Without a process the scope is empty.
    const std::string scope = p ? p->instance->path + "/" + p->name + (f.sub ? "/" + f.sub->name : "") : "";
    // Listed locals come first, in the order of localOrder; a listed name that has no entry in
    // locals is passed over.
    for (const std::string& n : f.localOrder) {
        auto it = f.locals.find(n);
        if (it != f.locals.end())
            out.push_back(viewOf(it->second, p, scope, f.file));
    }
    // Entries that localOrder does not name are added after the others, so they are still visible
    // to the lookups that go through this list.
    for (const auto& kv : f.locals) { // loop variables
        bool listed = false;
        for (const std::string& n : f.localOrder)
            listed = listed || n == kv.first;
        if (!listed)
            out.push_back(viewOf(kv.second, p, scope, f.file));
    }
    return out;
}

// Frames counted as callStack() lists them: 0 is the innermost.
const Frame* frameAt(const ProcessInst* p, std::size_t index)
{
    if (!p || index >= p->frames.size())
        return nullptr;
    // The vector has the outermost frame first, so the index is turned round: with three frames,
    // index 0 is frames[2] and index 2 is frames[0], the process itself.
    return &p->frames[p->frames.size() - 1 - index];
}

} // namespace

// Walks down from the root for an absolute path, which must begin with the root's own name, and
// from currentInstance() for a relative one. Null as soon as one part names no instance; processes
// and objects are not looked at.
const Instance* Simulation::findInstance(const std::string& path) const
{
    std::vector<std::string> parts = splitPath(path);
    const Instance* inst = nullptr;
    std::size_t i = 0;
    if (!parts.empty() && parts[0].empty()) {
        if (parts.size() < 2 || !sameName(design_->root->name, parts[1], design_->root->isVerilog()))
            return nullptr;
        inst = design_->root.get();
        i = 2;
    } else {
        inst = currentInstance();
    }
    for (; i < parts.size(); ++i) {
        // Empty parts and "." stay where they are, so "u1//u2" and "u1/u2/" both lead to u2.
        if (parts[i].empty() || parts[i] == ".")
            continue;
        if (parts[i] == "..") {
            // Going above the root is a failed lookup and does not stop at the root.
            if (!inst->parent)
                return nullptr;
            inst = inst->parent;
            continue;
        }
        const Instance* next = childNamed(*inst, parts[i]);
        if (!next)
            return nullptr;
        inst = next;
    }
    return inst;
}

const ProcessInst* Simulation::findProcess(const Instance& instance, const std::string& name) const
{
    const std::size_t k = firstNamed(instance.processIndex, name, [&](std::size_t) { return instance.isVerilog(); });
    return k == NameIndex::npos ? nullptr : instance.processes[k];
}

// Searches from the innermost frame outwards, so for a recursive subprogram the latest call is
// found. The result is an index for frameAt, or -1 when no process is stopped or no active call
// has the name.
int Simulation::findFrame(const std::string& subprogram) const
{
    if (!stoppedProcess())
        return -1;
    for (std::size_t k = 0; k < stoppedProcess()->frames.size(); ++k) {
        const Frame* f = frameAt(stoppedProcess(), k);
        // The process's own frame has no subprogram and can't match.
        if (f->sub && sameName(f->sub->name, subprogram, stoppedProcess()->instance->isVerilog()))
            return static_cast<int>(k);
    }
    return -1;
}

// The frame number is the one callStack() and findFrame use; a number without a frame gives an
// empty list.
std::vector<ObjectView> Simulation::frameObjects(std::size_t frame) const
{
    const Frame* f = frameAt(stoppedProcess(), frame);
    return f ? localsOf(*f, stoppedProcess()) : std::vector<ObjectView>();
}

ObjectView Simulation::findObject(const std::string& path) const { return findObject(path, 0); }

namespace {

// "/tb/mem(2)", "g(1, 2)", "g(1)(2)", "m[3]": the path of the object and
// the indexes after it; false when the path ends in no index.
bool indexedPath(const std::string& path, std::string& object, std::vector<std::int64_t>& indexes)
{
    std::size_t end = path.size();
    while (end > 0 && path[end - 1] == ' ')
        --end;
    if (end == 0 || (path[end - 1] != ')' && path[end - 1] != ']'))
        return false;
    // The search for a bracket starts at the last separator, so an index in an earlier part stays
    // in the object's path: "/tb/g(1)/m(2)" gives the object "/tb/g(1)/m" and the index 2.
    std::size_t open = path.find_first_of("([", path.find_last_of("/:") == std::string::npos ? 0 : path.find_last_of("/:"));
    // A path that is only an index has no object. A backslash anywhere rules out an index, since
    // brackets may then belong to a quoted name.
    if (open == std::string::npos || open == 0 || path.find('\\') != std::string::npos)
        return false;
    object = path.substr(0, open);
    std::string number;
    // A comma or a closing bracket ends a number. In "g(1, 2)" the comma stores 1, the blank is
    // skipped and the bracket stores 2; "g(1)(2)" gives the same two indexes.
    for (std::size_t k = open; k < end; ++k) {
        const char c = path[k];
        if (c == '(' || c == '[' || c == ' ')
            continue;
        if (c == ',' || c == ')' || c == ']') {
            if (number.empty() || number == "-")
                return false;
            indexes.push_back(std::stoll(number));
            number.clear();
            continue;
        }
        // A minus sign may only open a number. Letters end the attempt, so "m(3 downto 0)" is not
        // taken as an index and is looked up as a whole name.
        if (!std::isdigit(static_cast<unsigned char>(c)) && !(c == '-' && number.empty()))
            return false;
        number += c;
    }
    return !indexes.empty() && number.empty();
}

} // namespace

// Finds the whole object first, then narrows the view's value and type by one index at a time. If
// one index does not fit, the result is a view that is not found, never a half-narrowed one.
ObjectView Simulation::findObject(const std::string& path, std::size_t frame) const
{
    std::string object;
    std::vector<std::int64_t> indexes;
    // On failure object and indexes may be partly filled, so only the path as given is used then.
    if (!indexedPath(path, object, indexes))
        return findWholeObject(path, frame);
    ObjectView v = findWholeObject(object, frame);
    if (!v.found || v.isScope)
        return ObjectView();
    // The element: a row of a two-dimensional array, then its element.
    for (std::int64_t index : indexes) {
        std::size_t pos = 0;
        if (v.value.kind == Value::Kind::Array && arrayPosition(v.type, v.value, index, &pos)) {
            // The element is copied out first because it lives inside v.value, which is
            // overwritten two lines below.
            const Value element = v.value.elems[pos];
            v.type = v.type && v.type->isArray() ? v.type->element : element.type;
            v.value = element;
        } else if (v.value.kind == Value::Kind::Vector && elementRange(v.type, v.value, index, &pos)) {
            // One bit of a vector becomes a single logic value. A further index then fits neither
            // branch: on an array of vectors, "m(2)(0)" gives a bit and "m(2)(0)(0)" is not found.
            v.value = Value::logic(v.value.s[pos]);
            v.type = impl_->types.builtin(v.type && v.type->kind == TypeKind::BitVector ? TypeKind::Bit : TypeKind::Logic,
                                          v.type && v.type->kind == TypeKind::BitVector ? "bit" : "std_logic");
        } else {
            return ObjectView();
        }
    }
    // Adds the index text as it was typed, so the view's name becomes "m(2)" and no longer equals
    // the declared name.
    v.name = v.name + path.substr(object.size());
    v.path = v.path + path.substr(object.size());
    return v;
}

ObjectView Simulation::findWholeObject(const std::string& path, std::size_t frame) const
{
    ObjectView none;
    // Frame 0 is accepted even when nothing is stopped, since signals and scopes can be looked up
    // at any time; a higher number must name an existing frame.
    if (frame > 0 && !frameAt(stoppedProcess(), frame))
        return none;
    std::vector<std::string> parts = splitPath(path);
    // Trailing separators are dropped, so "/tb/" means "/tb". For "/" alone nothing remains, and
    // nothing is found.
    while (!parts.empty() && parts.back().empty())
        parts.pop_back();
    if (parts.empty())
        return none;
    const Instance* inst = nullptr;
    std::size_t i = 0;
    if (parts[0].empty()) {
        if (parts.size() < 2 || !sameName(design_->root->name, parts[1], design_->root->isVerilog()))
            return none;
        inst = design_->root.get();
        i = 2;
        // The path names only the root, which no later step would find, as they look below an
        // instance.
        if (i == parts.size()) {
            ObjectView v;
            v.found = true;
            v.isScope = true;
            v.instance = inst;
            v.name = inst->name;
            v.path = inst->path;
            return v;
        }
    } else {
        // A bare name is first a local of the stopped frame or process.
        if (parts.size() == 1 && frameAt(stoppedProcess(), frame)) {
            // Locals are tried before the instance's objects, so a variable hides a signal of the
            // same name. A name missing from this frame goes on to the current instance.
            for (const ObjectView& v : localsOf(*frameAt(stoppedProcess(), frame), stoppedProcess()))
                if (sameName(v.name, parts[0], stoppedProcess()->instance->isVerilog()))
                    return v;
        }
        inst = currentInstance();
    }
    // Takes every part except the last, which may name an object, a child or a process and is
    // resolved after the loop. A child instance is preferred to a process of the same name.
    for (; i + 1 < parts.size(); ++i) {
        const Instance* next = parts[i] == ".." ? inst->parent : nullptr;
        if (!next)
            next = childNamed(*inst, parts[i]);
        if (next) {
            inst = next;
            continue;
        }
        const ProcessInst* p = findProcess(*inst, parts[i]);
        // A local of the process itself, as in "/tb/p_count/n". It is read from the outermost
        // frame, so the process need not be the stopped one.
        if (p && i + 2 == parts.size()) {
            for (const ObjectView& v : processObjects(*p))
                if (sameName(v.name, parts[i + 1], inst->isVerilog()))
                    return v;
        }
        // Below the stopped process: a subprogram frame, or a local of it.
        const int k = p && p == stoppedProcess() ? findFrame(parts[i + 1]) : -1;
        if (k < 0)
            return none;
        // The path ends at a subprogram that is being called: the view is a scope, and its frame
        // number lets the caller ask frameObjects for the locals.
        if (i + 2 == parts.size()) {
            const Frame& f = *frameAt(stoppedProcess(), static_cast<std::size_t>(k));
            ObjectView v;
            v.found = true;
            v.isScope = true;
            v.instance = inst;
            v.process = p;
            v.name = f.sub->name;
            v.path = inst->path + "/" + p->name + "/" + f.sub->name;
            v.file = f.file;
            v.line = f.sub->line;
            v.frame = k;
            return v;
        }
        // One part more names a local of that call; anything deeper is not found.
        if (i + 3 == parts.size())
            for (const ObjectView& v : frameObjects(static_cast<std::size_t>(k)))
                if (sameName(v.name, parts[i + 2], inst->isVerilog()))
                    return v;
        return none;
    }
    // For the last part objects come first, then child instances, then processes, so a signal
    // hides a scope of the same name.
    const std::string& last = parts.back();
    if (const ScopeObject* o = objectNamed(*inst, last))
        return viewOf(*o, inst);
    if (const Instance* c = childNamed(*inst, last)) {
        ObjectView v;
        v.found = true;
        v.isScope = true;
        v.instance = c;
        v.name = c->name;
        v.path = c->path;
        return v;
    }
    if (const ProcessInst* p = findProcess(*inst, last)) {
        ObjectView v;
        v.found = true;
        v.isScope = true;
        v.instance = inst;
        v.process = p;
        v.name = p->name;
        v.path = inst->path + "/" + p->name;
        v.file = p->file;
        v.line = p->decl->line;
        return v;
    }
    return none;
}

std::vector<ObjectView> Simulation::instanceObjects(const Instance& instance) const
{
    std::vector<ObjectView> out;
    for (const auto& o : instance.objects)
        out.push_back(viewOf(*o, &instance));
    return out;
}

std::vector<ObjectView> Simulation::processObjects(const ProcessInst& p) const
{
    if (p.frames.empty())
        return {};
    // The first frame is the process's own, so its variables are listed even while it is inside a
    // subprogram; currentFrameObjects takes the last, innermost frame.
    return localsOf(p.frames[0], &p);
}

std::vector<ObjectView> Simulation::currentFrameObjects() const
{
    if (!stoppedProcess() || stoppedProcess()->frames.empty())
        return {};
    return localsOf(stoppedProcess()->frames.back(), stoppedProcess());
}

// While a process is stopped, its instance takes precedence over the one chosen with
// setCurrentInstance. The choice is kept and counts again after the stop; without one the root is
// used.
const Instance* Simulation::currentInstance() const
{
    if (stoppedProcess())
        return stoppedProcess()->instance;
    return currentInstance_ ? currentInstance_ : design_->root.get();
}

bool Simulation::setCurrentInstance(const std::string& path)
{
    // A relative path starts from the present instance, and a failed lookup leaves the earlier
    // choice unchanged.
    const Instance* inst = findInstance(path);
    if (!inst)
        return false;
    currentInstance_ = inst;
    return true;
}

// Lists the innermost frame first, so an entry's position is also the frame number that frameAt
// and frameObjects expect. Empty unless a process is stopped.
std::vector<StackFrame> Simulation::callStack() const
{
    std::vector<StackFrame> out;
    if (!stoppedProcess())
        return out;
    for (std::size_t k = stoppedProcess()->frames.size(); k > 0; --k) {
        const Frame& f = stoppedProcess()->frames[k - 1];
        StackFrame s;
        s.file = f.file;
        s.line = f.current ? f.current->line : 0;
        s.kind = f.sub ? (f.sub->isFunction ? "Function" : "Procedure") : "Process";
        s.name = f.sub ? f.sub->name : stoppedProcess()->name;
        // This is where the statement object lies in memory: it identifies the statement within
        // this load and is no machine code address.
        s.address = reinterpret_cast<std::uintptr_t>(f.current);
        out.push_back(s);
    }
    return out;
}

// Tries the name as given, then as a normalised absolute path, then by file name alone. The last
// step ignores directories and succeeds only for a single match: with "/a/x.vhd" and "/b/x.vhd"
// loaded, "x.vhd" is ambiguous and gives an empty string.
std::string Simulation::resolveSourceFile(const std::string& given) const
{
    if (design_->sources.count(given))
        return given;
    std::error_code ec;
    const std::string absolute = fs::absolute(given, ec).lexically_normal().string();
    if (design_->sources.count(absolute))
        return absolute;
    std::string match;
    int count = 0;
    for (const auto& kv : design_->sources)
        if (fs::path(kv.first).filename().string() == fs::path(given).filename().string()) {
            match = kv.first;
            ++count;
        }
    return count == 1 ? match : "";
}

bool Simulation::hasStatement(const std::string& file, int line) const
{
    const std::string f = resolveSourceFile(file);
    auto it = design_->sources.find(f);
    return it != design_->sources.end() && it->second.statements.count(line) != 0;
}

// Returns the breakpoint's number, or 0 with the reason in *error, which must not be null.
int Simulation::addBreakpoint(const std::string& file, int line, std::string* error)
{
    const std::string f = resolveSourceFile(file);
    if (f.empty()) {
        *error = "No source file \"" + file + "\" in the loaded design.";
        return 0;
    }
    if (!hasStatement(f, line)) {
        *error = "No statement at line " + std::to_string(line) + " of \"" + file + "\".";
        return 0;
    }
    // The resolved names are compared, so another spelling of the same file gives back the
    // existing number and no second breakpoint.
    for (const Breakpoint& b : breakpoints_)
        if (b.file == f && b.line == line)
            return b.number;
    Breakpoint b;
    b.number = nextBreakpoint_++;
    b.file = f;
    b.line = line;
    // The step control refers to this same vector, so the change reaches it without being passed
    // on.
    breakpoints_.push_back(b);
    return b.number;
}

bool Simulation::removeBreakpoint(int number)
{
    for (auto it = breakpoints_.begin(); it != breakpoints_.end(); ++it)
        if (it->number == number) {
            // Erasing invalidates the iterator, so the loop must be left at once.
            breakpoints_.erase(it);
            return true;
        }
    return false;
}

bool Simulation::removeBreakpointAt(const std::string& file, int line)
{
    const Breakpoint* b = findBreakpoint(file, line);
    return b && removeBreakpoint(b->number);
}

// The pointer goes into the breakpoints' vector and holds only until one is added or removed.
const Breakpoint* Simulation::findBreakpoint(const std::string& file, int line) const
{
    const std::string f = resolveSourceFile(file);
    for (const Breakpoint& b : breakpoints_)
        if (b.file == f && b.line == line)
            return &b;
    return nullptr;
}

bool Simulation::traceObject(const std::string& file, const std::string& path, std::string* error)
{
    const ObjectView v = findObject(path);
    if (!v.found || v.isScope || !v.instance || (v.kind != ScopeObjectKind::Port && v.kind != ScopeObjectKind::Signal)) {
        *error = "No signal named \"" + path + "\".";
        return false;
    }
    // The view holds only copies, so the live net is fetched from the instance by name. An element
    // such as "q(2)" carries its index in the name and is normally not found here: whole signals
    // are traced.
    auto it = v.instance->byName.find(v.name);
    if (it == v.instance->byName.end() || !it->second->net) {
        *error = "No signal named \"" + path + "\".";
        return false;
    }
    return vcd_->addSignal(file, v.instance->path, v.name, *it->second->net, it->second->netKind, now(), error);
}

// Returns how many signals were added, or -1 with the reason in *error. A signal that addSignal
// refuses is not counted, and the walk goes on.
int Simulation::traceScope(const std::string& file, const std::string& scopePath, bool recursive, std::string* error)
{
    // "/" is handled here because splitPath makes two empty parts of it, and findInstance would
    // compare the second with the root's name.
    const Instance* start = scopePath.empty() || scopePath == "/" ? design_->root.get() : findInstance(scopePath);
    if (!start) {
        *error = "No scope named \"" + scopePath + "\".";
        return -1;
    }
    // Opened before the walk, so the file is also set up for a scope without any net.
    if (!vcd_->openFile(file, now(), error))
        return -1;
    int count = 0;
    std::vector<const Instance*> todo{start};
    // The list grows while it is walked, which is why it is indexed: push_back could invalidate
    // iterators. Instances are visited level by level, each before its children.
    for (std::size_t next = 0; next < todo.size(); ++next) {
        const Instance* inst = todo[next];
        for (const auto& o : inst->objects)
            if (o->net && vcd_->addSignal(file, inst->path, o->name, *o->net, o->netKind, now(), error))
                ++count;
        if (recursive)
            for (const auto& c : inst->children)
                todo.push_back(c.get());
    }
    return count;
}

} // namespace hdlmodel
