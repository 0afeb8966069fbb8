// Elaboration: from compiled units to the instance tree.
#include "substitutes/hdlmodel/SimulationImpl.h"

#include "substitutes/hdlmodel/Elements.h"

#include <algorithm>
#include <functional>
#include <filesystem>

namespace hdlmodel {

namespace {

// Types and objects of a unit in declaration order, so that a constant can
// bound a later type and a type can be that of a later object.
void inDeclarationOrder(const DesignUnit& unit, const std::function<void(const DesignUnit&)>& types,
                        const std::function<void(const DesignUnit&)>& objects)
{
    std::vector<const TypeDecl*> ordered;
    for (const TypeDecl& t : unit.types)
        ordered.push_back(&t);
    std::stable_sort(ordered.begin(), ordered.end(), [](const TypeDecl* a, const TypeDecl* b) { return a->line < b->line; });
    // The slice carries just file and language besides its types and objects, and it is refilled
    // for each call. A callback must copy what it wants to keep and not hold pointers into it.
    DesignUnit slice;
    slice.file = unit.file;
    slice.language = unit.language;
    std::size_t next = 0;
    for (const TypeDecl* t : ordered) {
        slice.types.clear();
        slice.objects.clear();
        while (next < unit.objects.size() && unit.objects[next].line < t->line)
            slice.objects.push_back(unit.objects[next++]);
        if (!slice.objects.empty())
            objects(slice);
        slice.objects.clear();
        slice.types.push_back(*t);
        types(slice);
    }
    // What is left are the objects at or after the last type's line, or all objects when the unit
    // has no types.
    slice.types.clear();
    slice.objects.assign(unit.objects.begin() + static_cast<std::ptrdiff_t>(next), unit.objects.end());
    if (!slice.objects.empty())
        objects(slice);
}


std::string lineName(int line) { return "line__" + std::to_string(line); }

// Adds each name once, in the order first met, and walks arguments and prefix whatever the kind of
// the expression. A null expression adds nothing.
void collectNames(const ExprPtr& e, std::vector<std::string>& out)
{
    if (!e)
        return;
    if (e->kind == ExprKind::Name || e->kind == ExprKind::Call || e->kind == ExprKind::Select || e->kind == ExprKind::Edge)
        if (!e->name.empty() && std::find(out.begin(), out.end(), e->name) == out.end())
            out.push_back(e->name);
    for (const ExprPtr& a : e->args)
        collectNames(a, out);
    collectNames(e->prefix, out);
}

// Gathers the names a statement list reads, for a process sensitive to everything it uses. The
// target itself is left out, but its indices are read: a[i] = b adds b and i and not a. Otherwise
// a process would be woken by its own writes.
void collectStmtNames(const StmtList& list, std::vector<std::string>& out)
{
    for (const StmtPtr& s : list) {
        for (const Waveform& w : s->waveforms)
            collectNames(w.value, out);
        if (s->target && s->target->kind == ExprKind::Concat) { // {a, b} = ...: the parts' indices only
            for (const ExprPtr& part : s->target->args)
                for (const ExprPtr& a : part->args)
                    collectNames(a, out);
        } else if (s->target) {
            for (const ExprPtr& a : s->target->args)
                collectNames(a, out);
        }
        collectNames(s->value, out);
        collectNames(s->cond, out);
        for (const ExprPtr& c : s->conds)
            collectNames(c, out);
        for (const auto& ch : s->choices)
            for (const ExprPtr& c : ch)
                collectNames(c, out);
        for (const StmtList& b : s->branches)
            collectStmtNames(b, out);
        collectStmtNames(s->body, out);
        for (const ExprPtr& a : s->args)
            collectNames(a, out);
    }
}

} // namespace

Library* Simulation::Impl::library(const std::string& name)
{
    // A library that cannot be opened is stored as null, so it is tried once and later calls get
    // the null again. Callers have to test for it.
    auto it = libraries.find(name);
    if (it != libraries.end())
        return it->second.get();
    auto lib = std::make_unique<Library>();
    std::string error;
    if (!map->openLibrary(name, *lib, &error))
        lib.reset();
    return libraries.emplace(name, std::move(lib)).first->second.get();
}

Net* Simulation::Impl::newNet(const std::string& path, const Type* type, const Value& init)
{
    // The address is kept by ports, sensitivity lists and links while more nets are made, so
    // d.nets must hold its elements in place as it grows.
    d.nets.emplace_back();
    Net& n = d.nets.back();
    // Taken after the insertion, so the ids start at 1.
    n.id = static_cast<int>(d.nets.size());
    n.path = path;
    n.type = type;
    n.value = init;
    n.lastValue = init;
    return &n;
}

Value Simulation::Impl::evalStatic(const ExprPtr& e, ScopeData& scope, const Type* expected)
{
    // Without an expression the result is the default of the expected type, or an empty value when
    // no type is expected.
    if (!e)
        return expected ? defaultValue(*expected) : Value();
    // Evaluation needs a process, and elabProcess is the one shared by the whole elaboration. The
    // call leaves it pointing at this scope; its instance and file remain as the caller set them.
    elabProcess.frames.resize(1);
    elabProcess.frames[0].scope = &scope;
    Value v = evaluator.eval(*e, elabProcess, expected);
    return expected ? convertTo(v, *expected) : v;
}

void Simulation::Impl::registerLines(const std::string& file, const StmtList& list)
{
    // Counts the statements that begin on each line. A block is not counted itself, but what it
    // holds is. The processes of a unit are registered for each instance, so a line with one
    // statement in a unit used twice has the count 2.
    for (const StmtPtr& s : list) {
        if (s->kind != StmtKind::Block)
            d.sources[file].statements[s->line] += 1;
        for (const StmtList& b : s->branches)
            registerLines(file, b);
        registerLines(file, s->body);
    }
}

PackageInst* Simulation::Impl::package(const std::string& lib, const std::string& name, int line, const std::string& file)
{
    // Packages of these two libraries are not loaded from disk; null without an error tells
    // addUses to skip the clause.
    if (lib == "ieee" || lib == "std")
        return nullptr;
    const std::string key = lib + "." + name;
    auto it = d.packages.find(key);
    if (it != d.packages.end())
        return it->second.get();
    Library* l = library(lib);
    const StoredUnit* su = l ? l->find(UnitKind::Package, name) : nullptr;
    UnitPtr decl = su ? l->parsed(*su) : nullptr;
    if (!decl) {
        // A missing package is reported at the unit that uses it and not entered in the map.
        reporter.loadError(file, line, "Package \"" + key + "\" not found.");
        return nullptr;
    }
    auto pkg = std::make_unique<PackageInst>();
    PackageInst* raw = pkg.get();
    // Entered before its own use clauses are followed, so packages that refer to each other find
    // the entry instead of recursing without end. In such a circle the entry found is still being
    // filled.
    d.packages[key] = std::move(pkg);
    raw->library = lib;
    raw->name = name;
    raw->decl = decl;
    // A package without a body is normal; body stays null then.
    const StoredUnit* sb = l->find(UnitKind::PackageBody, name);
    raw->body = sb ? l->parsed(*sb) : nullptr;
    d.loadedUnits.push_back(key);
    // The used packages come first because the types and constants below may be built from theirs.
    addUses(*raw, *decl, lib);
    addSubprograms(*raw, *decl);
    auto addConstants = [&](const DesignUnit& u) {
        for (const ObjectDecl& o : u.objects) {
            // A constant declared without a value is passed over here. When the body declares it
            // with one, the pass over the body adds it.
            if (o.cls != ObjectClass::Constant || !o.init)
                continue;
            // Set again for each constant, since elabProcess is shared and may still point at
            // another unit or instance.
            elabProcess.instance = nullptr;
            elabProcess.file = u.file;
            elabProcess.frames.resize(1);
            elabProcess.frames[0].scope = raw;
            auto obj = std::make_unique<ScopeObject>();
            obj->name = o.name;
            obj->kind = ScopeObjectKind::Constant;
            obj->type = evaluator.resolveType(o.type, elabProcess);
            obj->value = evalStatic(o.init, *raw, obj->type);
            obj->file = u.file;
            obj->line = o.line;
            raw->add(std::move(obj));
        }
    };
    inDeclarationOrder(*decl, [&](const DesignUnit& u) { addTypes(*raw, u); }, addConstants);
    if (raw->body) {
        // The body's subprograms go in before its constants, whose values may call them. They take
        // the place of the bodiless declarations from the package itself.
        addSubprograms(*raw, *raw->body);
        inDeclarationOrder(*raw->body, [&](const DesignUnit& u) { addTypes(*raw, u); }, addConstants);
    }
    return raw;
}

void Simulation::Impl::addUses(ScopeData& scope, const DesignUnit& unit, const std::string& lib)
{
    // A clause such as "work.util.all" is cut at its first two dots into library "work" and
    // package "util". What follows the second dot is not looked at: the scope gets the whole
    // package.
    for (const std::string& use : unit.uses) {
        const std::size_t dot = use.find('.');
        if (dot == std::string::npos)
            continue;
        std::string libName = use.substr(0, dot);
        std::string rest = use.substr(dot + 1);
        const std::size_t dot2 = rest.find('.');
        const std::string pkg = dot2 == std::string::npos ? rest : rest.substr(0, dot2);
        // "work" stands for the library the using unit was compiled into, not for a library of
        // that name.
        if (libName == "work")
            libName = lib;
        PackageInst* p = package(libName, pkg, unit.line, unit.file);
        // Null comes back for built-in and missing packages alike. Repeated clauses add the
        // package once, so the search order is that of the first mention.
        if (p && std::find(scope.uses.begin(), scope.uses.end(), p) == scope.uses.end())
            scope.uses.push_back(p);
    }
}

void Simulation::Impl::addTypes(ScopeData& scope, const DesignUnit& unit)
{
    // Each declaration takes one of four ways: enumeration, record, array, or a copy of an
    // existing type. Scopes and objects keep the address of the new type, so the store behind
    // types must not move its elements.
    for (const TypeDecl& td : unit.types) {
        if (!td.literals.empty()) {
            Type& t = types.add(Type());
            t.kind = TypeKind::Enum;
            t.name = td.name;
            t.baseName = td.name;
            t.literals = td.literals;
            scope.types[td.name] = &t;
            // A literal's value is its position: for (idle, busy, done) busy is 1. A literal of
            // the same name from an earlier type in this scope is replaced.
            for (std::size_t k = 0; k < td.literals.size(); ++k)
                scope.literals[td.literals[k]] = {&t, static_cast<std::int64_t>(k)};
            continue;
        }
        // The bounds and field types below are looked up in this scope, so constants and types
        // added to it earlier can be used.
        elabProcess.frames.resize(1);
        elabProcess.frames[0].scope = &scope;
        elabProcess.file = unit.file;
        if (td.isRecord) {
            Type& t = types.add(Type());
            t.kind = TypeKind::Record;
            t.name = td.name;
            t.baseName = td.name;
            // Names and types are pushed together, so one index serves both lists.
            for (const ObjectDecl& f : td.fields) {
                t.fieldNames.push_back(f.name);
                t.fieldTypes.push_back(evaluator.resolveType(f.type, elabProcess));
            }
            scope.types[td.name] = &t;
            continue;
        }
        if (td.isArray) {
            const Type* element = evaluator.resolveType(td.element, elabProcess);
            Type& t = types.add(Type());
            t.kind = TypeKind::Array;
            t.name = td.name;
            t.baseName = td.name;
            t.element = element;
            t.unconstrained = !td.indexRange;
            t.downto = false;
            // "7 downto 0" gives left 7, right 0 and downto true. The bounds are evaluated here
            // once and are fixed from then on.
            if (td.indexRange && td.indexRange->kind == ExprKind::Range && td.indexRange->args.size() == 2) {
                t.left = static_cast<int>(toInteger(evaluator.eval(*td.indexRange->args[0], elabProcess)));
                t.right = static_cast<int>(toInteger(evaluator.eval(*td.indexRange->args[1], elabProcess)));
                t.downto = td.indexRange->op == "downto";
            } else if (td.indexRange) {
                reporter.loadError(unit.file, td.line, "The index range of array type \"" + td.name + "\" must be \"a to b\" or \"a downto b\".");
                // The type is still entered, as unconstrained, so that later declarations using it
                // do not bring errors of their own.
                t.unconstrained = true;
            }
            scope.types[td.name] = &t;
            continue;
        }
        const Type* base = evaluator.resolveType(td.base, elabProcess);
        // The copy takes over kind, bounds and base name. Since the base name stays, resolvedType
        // still recognises types made from std_logic.
        Type& t = types.add(*base);
        // A subtype goes on showing its base's name, except that an integer subtype takes its own.
        if (!td.isSubtype || t.kind == TypeKind::Integer)
            t.name = td.name;
        scope.types[td.name] = &t;
    }
}

void Simulation::Impl::addSubprograms(ScopeData& scope, const DesignUnit& unit)
{
    for (const SubprogramPtr& sp : unit.subprograms) {
        auto it = scope.subprograms.find(sp->name);
        // One entry is kept per name. A declaration without a body goes in only when the name is
        // free, while a body replaces what is there, so the declaration and its body may come in
        // either order.
        if (it == scope.subprograms.end() || sp->hasBody) {
            scope.subprograms[sp->name] = sp;
            scope.subprogramFiles[sp->name] = unit.file;
        }
        // Registered here because the lines of subprograms are not part of any process body.
        if (sp->hasBody)
            registerLines(unit.file, sp->body);
    }
}

void Simulation::Impl::addProcesses(Instance& inst, const DesignUnit& unit)
{
    // The unit must outlive its processes, as each keeps a pointer to its declaration. The
    // instance's arch holds the unit; a temporary slice from inDeclarationOrder must not be passed
    // in.
    for (const ProcessDecl& pd : unit.processes) {
        auto p = std::make_unique<ProcessInst>();
        // The id is the index in d.processes, which holds because the process is appended at the
        // end of this round.
        p->id = static_cast<int>(d.processes.size());
        p->name = pd.label.empty() ? lineName(pd.line) : pd.label;
        p->instance = &inst;
        p->decl = &pd;
        p->file = unit.file;
        p->frames.resize(1);
        p->frames[0].scope = &inst;
        p->frames[0].file = unit.file;
        // The variables are evaluated in the process itself and entered one by one, so an initial
        // value can use a variable declared before it. This happens once, at load.
        for (const ObjectDecl& v : pd.variables) {
            LocalVar lv;
            lv.name = v.name;
            lv.cls = v.cls;
            lv.line = v.line;
            lv.type = evaluator.resolveType(v.type, *p);
            lv.value = v.init ? convertTo(evaluator.eval(*v.init, *p, lv.type), *lv.type) : defaultValue(*lv.type);
            p->frames[0].locals[v.name] = lv;
            // The map of locals does not keep the order of declaration, so the names are listed
            // beside it.
            p->frames[0].localOrder.push_back(v.name);
        }
        if (pd.hasSensitivity) {
            if (pd.sensitiveToAll) {
                // The names found in the body are looked up from the process. Those that do not
                // lead to a net, such as constants, are dropped, and two names for the same net
                // give one entry.
                std::vector<std::string> names;
                collectStmtNames(pd.body, names);
                for (const std::string& n : names) {
                    Ref r = evaluator.lookup(n, *p);
                    Net* net = r.kind == Ref::Kind::Object ? r.object->net : nullptr;
                    if (net && std::find(p->sensitivity.begin(), p->sensitivity.end(), net) == p->sensitivity.end())
                        p->sensitivity.push_back(net);
                }
            } else {
                // An explicit list is stricter: an entry that is not a signal is a load error. The
                // others are still added, so one load reports all bad entries.
                for (const ExprPtr& e : pd.sensitivity) {
                    Net* net = evaluator.netOf(*e, *p);
                    if (!net)
                        reporter.loadError(unit.file, e->line, "\"" + e->name + "\" in the sensitivity list is not a signal.");
                    else
                        p->sensitivity.push_back(net);
                }
            }
        }
        registerLines(unit.file, pd.body);
        // The instance refers to the process object, whose address stays the same when its
        // ownership moves to d.processes below.
        inst.addProcess(*p);
        d.processes.push_back(std::move(p));
    }
}

// The net a port takes: the parent's signal it is connected to (typed by
// the port when it had no type yet), else one of its own with the port's
// default.
Net* Simulation::Impl::portNet(Instance& inst, const ObjectDecl& port, const Type* type,
                               const std::map<std::string, Net*>& ports, int line, const std::string& file)
{
    // A null entry counts as unconnected, just like a missing one.
    auto it = ports.find(port.name);
    if (it == ports.end() || !it->second) {
        // The default is evaluated inside the new instance, so it can use the generics, which were
        // added before the ports.
        const Value init = port.init ? evalStatic(port.init, inst, type) : defaultValue(*type);
        return newNet(inst.path + "/" + port.name, type, init);
    }
    Net* net = it->second;
    // A net without a type was made by instantiate for a constant, an expression or a part of a
    // signal. The port gives it its type, and its value is converted so that both agree.
    if (!net->type) {
        net->type = type;
        net->value = convertTo(net->value, *type);
        net->lastValue = net->value;
    } else if (net->type->width() != type->width()) {
        // A net that already has a type is the parent's own signal and is shared as it is, without
        // conversion. So the widths have to match: a port of 8 bits on a signal of 4 is an error.
        reporter.loadError(file, line, "Port \"" + port.name + "\" of width " + std::to_string(type->width())
                                  + " is connected to a signal of width " + std::to_string(net->type->width()) + ".");
    }
    return net;
}

// Builds one instance of an entity and architecture, with everything below it. The steps depend on
// each other: packages, types and subprograms, then generics, then ports whose widths may need
// them, then the architecture's objects, then processes, and last the children, whose port maps
// name those objects.
std::unique_ptr<Instance> Simulation::Impl::elaborateVhdl(const std::string& lib, UnitPtr entity, UnitPtr arch,
                                                          const std::string& name, Instance* parent,
                                                          const std::map<std::string, Value>& generics,
                                                          const std::map<std::string, Net*>& ports, int line,
                                                          const std::string& file)
{
    auto inst = std::make_unique<Instance>();
    inst->name = name;
    inst->path = (parent ? parent->path : std::string()) + "/" + name;
    inst->library = lib;
    inst->entity = entity;
    inst->arch = arch;
    inst->parent = parent;
    inst->language = Language::Vhdl;
    inst->line = line;
    inst->file = file;
    // The configuration is handed over in a member and has to be taken and cleared at once; left
    // in place, it could reach an instance further down that it does not belong to.
    inst->config = pendingConfig;
    pendingConfig = nullptr;
    d.loadedUnits.push_back(lib + "." + entity->name + "(" + arch->name + ")");
    addUses(*inst, *entity, lib);
    addUses(*inst, *arch, lib);
    addTypes(*inst, *entity);
    addSubprograms(*inst, *entity);
    addSubprograms(*inst, *arch);
    // Evaluation moves the shared elabProcess to other scopes, so it is pointed back at this
    // instance for each generic and port.
    auto prepare = [&]() {
        elabProcess.instance = inst.get();
        elabProcess.file = entity->file;
        elabProcess.frames.resize(1);
        elabProcess.frames[0].scope = inst.get();
    };
    for (const ObjectDecl& g : entity->generics) {
        prepare();
        auto o = std::make_unique<ScopeObject>();
        o->name = g.name;
        o->kind = ScopeObjectKind::Generic;
        o->type = evaluator.resolveType(g.type, elabProcess);
        o->file = entity->file;
        o->line = g.line;
        auto it = generics.find(g.name);
        // The instantiation's value goes before the declared default. With neither, the error is
        // noted and the generic is added with an empty value, so that elaboration goes on and can
        // find more errors.
        if (it != generics.end())
            o->value = convertTo(it->second, *o->type);
        else if (g.init)
            o->value = evalStatic(g.init, *inst, o->type);
        else
            reporter.loadError(entity->file, g.line, "Generic \"" + g.name + "\" of \"" + entity->name + "\" has no value.");
        // Added at once, so that the default of a later generic can use this one.
        inst->add(std::move(o));
    }
    for (const ObjectDecl& pt : entity->ports) {
        prepare();
        auto o = std::make_unique<ScopeObject>();
        o->name = pt.name;
        o->kind = ScopeObjectKind::Port;
        o->mode = pt.mode;
        o->type = evaluator.resolveType(pt.type, elabProcess);
        o->file = entity->file;
        o->line = pt.line;
        // The line and file given are those of the instantiation, because a wrong width is a
        // mistake made there.
        o->net = portNet(*inst, pt, o->type, ports, line, file);
        inst->add(std::move(o));
    }
    // after the generics: array bounds may use them
    inDeclarationOrder(*arch, [&](const DesignUnit& u) { addTypes(*inst, u); },
                       [&](const DesignUnit& u) { addObjects(*inst, u); });
    // Variables and sensitivity lists refer to ports and signals, so all of them have to exist by
    // now.
    addProcesses(*inst, *arch);
    for (const Instantiation& i : arch->instances)
        instantiate(*inst, *arch, i);
    elaborateGenerates(*inst, *arch);
    return inst;
}

void Simulation::Impl::addObjects(Instance& inst, const DesignUnit& unit)
{
    // Also called with slices from inDeclarationOrder, so everything kept is copied out of the
    // declaration. Each object is added before the next is evaluated, which lets a constant set
    // the value or bounds of a later object.
    for (const ObjectDecl& od : unit.objects) {
        elabProcess.instance = &inst;
        elabProcess.file = unit.file;
        elabProcess.frames.resize(1);
        elabProcess.frames[0].scope = &inst;
        auto o = std::make_unique<ScopeObject>();
        o->name = od.name;
        o->netKind = od.netKind;
        o->type = evaluator.resolveType(od.type, elabProcess, od.netKind);
        o->file = unit.file;
        o->line = od.line;
        const Value init = od.init ? evalStatic(od.init, inst, o->type) : defaultValue(*o->type);
        // A signal lives in a net, where drivers and events work on it; constants and variables
        // hold their value in the object itself.
        if (od.cls == ObjectClass::Signal) {
            o->kind = ScopeObjectKind::Signal;
            o->net = newNet(inst.path + "/" + od.name, o->type, init);
        } else {
            o->kind = od.cls == ObjectClass::Variable ? ScopeObjectKind::Variable : ScopeObjectKind::Constant;
            o->value = init;
        }
        inst.add(std::move(o));
    }
}

// Each iteration of a for-generate, and an if-generate whose condition
// holds, becomes a block scope below the instance. Names not declared in
// the block are found in the enclosing scopes, innermost first.
void Simulation::Impl::elaborateGenerates(Instance& inst, const DesignUnit& unit)
{
    for (const GenerateDecl& g : unit.generates) {
        if (!g.body)
            continue;
        elabProcess.instance = &inst;
        elabProcess.file = unit.file;
        elabProcess.frames.resize(1);
        elabProcess.frames[0].scope = &inst;
        // Locals left in the shared frame could hide a name of the scope that the range or
        // condition means.
        elabProcess.frames[0].locals.clear();
        // One entry per block to make. For a block or a taken branch it is a single 0 that just
        // makes the loop below run once; an if-generate without a true branch leaves the list
        // empty.
        std::vector<std::int64_t> indices;
        std::shared_ptr<DesignUnit> body = g.body; // the branch an if-generate takes
        bool isFor = g.isFor;
        if (g.isFor) {
            std::int64_t lo = 0, hi = 0;
            int step = 1;
            bool known = true;
            // lo is where the loop starts and hi where it ends, also when counting down: 3 downto
            // 0 comes as lo 3, hi 0, step -1 and has 3 - 0 + 1 = 4 values.
            if (!g.range || !evaluator.loopBounds(*g.range, elabProcess, &lo, &hi, &step)) {
                known = false;
                reporter.loadError(unit.file, g.line, "Generate \"" + g.label + "\": the range is not static.");
            }
            // A range wider than any design needs is a mistake, not a loop to run.
            const std::int64_t count = step > 0 ? hi - lo + 1 : lo - hi + 1;
            if (known && count > 65536) {
                reporter.loadError(unit.file, g.line, "Generate \"" + g.label + "\": the range has more than 65536 values.");
                known = false;
            }
            // A null range such as 0 to -1 has the count 0 and makes no blocks. known is tested as
            // well, because failed bounds stay 0 and 0 and would count as one value.
            if (known && count > 0)
                for (std::int64_t v = lo;; v += step) {
                    // The end is compared before stepping, so v does not go beyond hi. This relies
                    // on the positive count tested above; with a null range hi would not be met.
                    indices.push_back(v);
                    if (v == hi)
                        break;
                }
        } else if (g.isBlock) {
            indices.push_back(0);
        } else if (g.cond && toCondition(evaluator.eval(*g.cond, elabProcess))) {
            indices.push_back(0);
        } else {
            // The first elsif whose condition holds, else the else branch.
            for (const GenerateBranch& b : g.elseBranches)
                if (b.body && (!b.cond || toCondition(evaluator.eval(*b.cond, elabProcess)))) {
                    body = b.body;
                    indices.push_back(0);
                    break;
                }
        }
        for (std::int64_t v : indices) {
            auto blk = std::make_unique<Instance>();
            // The iterations of a for-generate are told apart by their value: label "gen" gives
            // "gen_0", "gen_1" and so on. Other blocks carry the plain label.
            blk->name = isFor ? g.label + "_" + std::to_string(v) : g.label;
            blk->path = inst.path + "/" + blk->name;
            blk->library = inst.library;
            blk->entity = inst.entity;
            // The shared pointer keeps the body alive, which the processes made below need for
            // their declarations.
            blk->arch = body;
            blk->parent = &inst;
            blk->language = inst.language;
            blk->line = g.line;
            blk->file = body->file;
            blk->isGenerate = true;
            if (inst.config) // for <generate label> ... end for: the bindings inside it
                for (const Binding& b : *inst.config)
                    if (b.component.empty() && b.label == g.label)
                        blk->config = &b.inner;
            // The enclosing scope goes first and its own list after it. As that list was built the
            // same way, a block b inside a block a of top searches a, then top, then the packages.
            blk->uses.push_back(&inst);
            for (ScopeData* u : inst.uses)
                if (std::find(blk->uses.begin(), blk->uses.end(), u) == blk->uses.end())
                    blk->uses.push_back(u);
            if (isFor) {
                // The loop variable becomes a constant of the block, added before anything that
                // may use it in a bound, an initial value or a port map.
                auto o = std::make_unique<ScopeObject>();
                o->name = g.loopVar;
                o->kind = ScopeObjectKind::Constant;
                o->type = types.builtin(TypeKind::Integer, "integer");
                o->value = Value::integer(v);
                o->file = body->file;
                o->line = g.line;
                blk->add(std::move(o));
            }
            addSubprograms(*blk, *body);
            inDeclarationOrder(*body, [&](const DesignUnit& u) { addTypes(*blk, u); },
                               [&](const DesignUnit& u) { addObjects(*blk, u); });
            addProcesses(*blk, *body);
            for (const Instantiation& i : body->instances)
                instantiate(*blk, *body, i);
            // A nested generate is evaluated in the new block, so its range or condition can use
            // the loop variable of this one.
            elaborateGenerates(*blk, *body);
            inst.addChild(std::move(blk));
        }
    }
}

// The Verilog counterpart of elaborateVhdl. One unit serves as both entity and architecture.
// Parameters and localparams come first, because memory types, port widths and nets may be sized
// by them; processes and child instances follow when all names exist.
std::unique_ptr<Instance> Simulation::Impl::elaborateModule(const std::string& lib, UnitPtr module, const std::string& name,
                                                            Instance* parent, const std::map<std::string, Value>& generics,
                                                            const std::map<std::string, Net*>& ports, int line,
                                                            const std::string& file)
{
    auto inst = std::make_unique<Instance>();
    inst->name = name;
    inst->path = (parent ? parent->path : std::string()) + "/" + name;
    inst->library = lib;
    inst->entity = module;
    inst->arch = module;
    inst->parent = parent;
    inst->language = Language::Verilog;
    inst->line = line;
    inst->file = file;
    d.loadedUnits.push_back(lib + "." + module->name);
    auto prepare = [&]() {
        elabProcess.instance = inst.get();
        elabProcess.file = module->file;
        elabProcess.frames.resize(1);
        elabProcess.frames[0].scope = inst.get();
    };
    const Type* integer = types.builtin(TypeKind::Integer, "verilog integer");
    for (const ObjectDecl& g : module->generics) {
        prepare();
        auto o = std::make_unique<ScopeObject>();
        o->name = g.name;
        o->kind = ScopeObjectKind::Generic;
        o->type = integer;
        o->file = module->file;
        o->line = g.line;
        auto it = generics.find(g.name);
        // The default is evaluated without an expected type, so the value decides its own kind. A
        // parameter with neither a given value nor a default ends up empty.
        o->value = it != generics.end() ? it->second : evalStatic(g.init, *inst, nullptr);
        // Parameters are typed as integers here, so a sized literal is turned into one: 4'b0101
        // becomes 5.
        if (o->value.kind == Value::Kind::Vector)
            o->value = Value::integer(toInteger(o->value));
        inst->add(std::move(o));
    }
    for (const ObjectDecl& od : module->objects) { // localparams before the ports that use them
        if (od.cls != ObjectClass::Constant)
            continue;
        prepare();
        auto o = std::make_unique<ScopeObject>();
        o->name = od.name;
        o->kind = ScopeObjectKind::Constant;
        o->type = integer;
        o->file = module->file;
        o->line = od.line;
        // Each localparam is added before the next is evaluated, so it can use the parameters and
        // the localparams before it.
        o->value = evalStatic(od.init, *inst, nullptr);
        inst->add(std::move(o));
    }
    // Memory types and subprograms may use the parameters.
    prepare();
    addTypes(*inst, *module);
    addSubprograms(*inst, *module);
    for (const ObjectDecl& pt : module->ports) {
        prepare();
        auto o = std::make_unique<ScopeObject>();
        o->name = pt.name;
        o->kind = ScopeObjectKind::Port;
        o->mode = pt.mode;
        o->netKind = pt.netKind;
        o->type = evaluator.resolveType(pt.type, elabProcess, pt.netKind);
        o->file = module->file;
        o->line = pt.line;
        o->net = portNet(*inst, pt, o->type, ports, line, file);
        inst->add(std::move(o));
    }
    for (const ObjectDecl& od : module->objects) {
        // Already added by the pass before the ports.
        if (od.cls == ObjectClass::Constant)
            continue;
        prepare();
        auto o = std::make_unique<ScopeObject>();
        o->name = od.name;
        o->kind = ScopeObjectKind::Signal;
        o->netKind = od.netKind;
        o->type = evaluator.resolveType(od.type, elabProcess, od.netKind);
        o->file = module->file;
        o->line = od.line;
        const Value init = od.init ? evalStatic(od.init, *inst, o->type) : defaultValue(*o->type);
        o->net = newNet(inst->path + "/" + od.name, o->type, init);
        inst->add(std::move(o));
    }
    addProcesses(*inst, *module);
    for (const Instantiation& i : module->instances)
        instantiate(*inst, *module, i);
    elaborateGenerates(*inst, *module);
    return inst;
}

// The binding of a component instance: the configuration's first (a
// label, then all, then others), then the architecture's own bindings.
const Binding* Simulation::Impl::bindingOf(const Instance& parent, const DesignUnit& unit, const Instantiation& inst) const
{
    // A direct entity instantiation names its unit itself, so no binding applies.
    if (inst.isEntity)
        return nullptr;
    auto find = [&](const std::vector<Binding>* list) -> const Binding* {
        if (!list)
            return nullptr;
        const Binding* byAll = nullptr;
        const Binding* byOthers = nullptr;
        for (const Binding& b : *list) {
            // Bindings without a component are those for generate labels, which elaborateGenerates
            // follows.
            if (b.component.empty() || b.component != inst.unit)
                continue;
            // An exact label ends the search wherever it stands in the list, while "all" and
            // "others" are just remembered at their first mention. So u1 gets its own binding even
            // when "others" comes before it.
            if (b.label == inst.label)
                return &b;
            if (b.label == "all" && !byAll)
                byAll = &b;
            if (b.label == "others" && !byOthers)
                byOthers = &b;
        }
        return byAll ? byAll : byOthers;
    };
    if (const Binding* b = find(parent.config))
        return b;
    // The bindings written in the architecture count when the configuration has none for this
    // instance.
    return find(&unit.bindings);
}

// Finds the unit behind an instance, connects its generics and ports and elaborates it as a child
// of parent. False comes after a load error was reported and no child was added; the callers go on
// with the next instance, so that one load shows the errors of several.
bool Simulation::Impl::instantiate(Instance& parent, const DesignUnit& unit, const Instantiation& inst)
{
    const Binding* binding = bindingOf(parent, unit, inst);
    // "work" and component instances mean the library of the parent, which may differ from the one
    // given at load when the parent came from another library.
    std::string libName = inst.isEntity && inst.library != "work" ? inst.library : parent.library;
    std::string vhdlName = normaliseVhdlName(inst.unit);
    std::string archName = inst.arch;
    // A pointer into the binding, handed to the child as its configuration; the configuration case
    // below replaces it.
    const std::vector<Binding>* childConfig = binding && !binding->inner.empty() ? &binding->inner : nullptr;
    if (binding && !binding->configuration.empty()) {
        // use configuration lib.c: its entity, architecture and bindings
        const std::string confLib = binding->library.empty() || binding->library == "work" ? parent.library : binding->library;
        Library* cl = library(confLib);
        const StoredUnit* c = cl ? cl->find(UnitKind::Configuration, binding->configuration) : nullptr;
        UnitPtr conf = c ? cl->parsed(*c) : nullptr;
        if (!conf) {
            reporter.loadError(unit.file, inst.line, "Instance \"" + inst.label + "\": no configuration \"" + binding->configuration
                                                + "\" in library \"" + confLib + "\".");
            return false;
        }
        // Kept for the life of the simulation parts, because childConfig and the instances below
        // point into its bindings.
        configUnits.push_back(conf);
        libName = confLib;
        vhdlName = conf->entityName;
        archName = conf->configArch;
        childConfig = &conf->bindings;
    } else if (binding && !binding->entity.empty()) {
        if (!binding->library.empty() && binding->library != "work")
            libName = binding->library;
        vhdlName = normaliseVhdlName(binding->entity);
        archName = binding->arch;
    }
    Library* lib = library(libName);
    UnitPtr entity, arch, module;
    if (lib) {
        // Entities are found by the normalised VHDL name, modules by the name exactly as written.
        // When both exist, the entity is taken.
        if (const StoredUnit* e = lib->find(UnitKind::Entity, vhdlName)) {
            entity = lib->parsed(*e);
            // Without a name from the instance or the binding, the latest compiled architecture is
            // used.
            const StoredUnit* a = archName.empty() ? lib->latestArchitecture(vhdlName)
                                                   : lib->find(UnitKind::Architecture, archName, vhdlName);
            arch = a ? lib->parsed(*a) : nullptr;
            if (!arch) {
                reporter.loadError(unit.file, inst.line, "No architecture " + (archName.empty() ? std::string() : "\"" + archName + "\" ")
                                                    + "of entity \"" + vhdlName + "\" is compiled in library \"" + libName + "\".");
                return false;
            }
        } else if (const StoredUnit* m = lib->find(UnitKind::Module, inst.unit)) {
            module = lib->parsed(*m);
        }
    }
    // Also reached when the library itself could not be opened.
    if (!entity && !module) {
        reporter.loadError(unit.file, inst.line, "Instance \"" + inst.label + "\": no entity or module \"" + inst.unit
                                            + "\" in library \"" + libName + "\".");
        return false;
    }
    // Formals in declaration order, for positional association.
    std::vector<std::string> genericOrder, portOrder;
    const ComponentDecl* comp = nullptr;
    for (const ComponentDecl& c : unit.components)
        if (c.name == inst.unit)
            comp = &c;
    const DesignUnit& bound = entity ? *entity : *module;
    // Positions count in the component declaration where there is one, since that is what the port
    // map was written against; its order may differ from that of the bound unit.
    if (comp && !inst.isEntity) {
        for (const ObjectDecl& g : comp->generics) genericOrder.push_back(g.name);
        for (const ObjectDecl& p : comp->ports) portOrder.push_back(p.name);
    } else {
        for (const ObjectDecl& g : bound.generics) genericOrder.push_back(g.name);
        for (const ObjectDecl& p : bound.ports) portOrder.push_back(p.name);
    }
    // Gives the name as the bound unit declares it, or an empty string. The maps below have to use
    // that spelling, because the elaboration of the child looks its generics and ports up by it.
    auto formalKnown = [&](const std::vector<ObjectDecl>& list, const std::string& n) {
        for (const ObjectDecl& o : list)
            // Either side may be VHDL, whose names hold no case: WIDTH is width.
            if (o.name == n || (module && normaliseVhdlName(o.name) == n) || (entity && o.name == normaliseVhdlName(n)))
                return o.name;
        return std::string();
    };
    std::map<std::string, Value> generics;
    bool ok = true;
    for (std::size_t k = 0; k < inst.genericMap.size(); ++k) {
        const Association& a = inst.genericMap[k];
        // An association by position beyond the last formal gets an empty name, which no formal
        // has, and is reported as unknown.
        std::string formal = a.formal.empty() ? (k < genericOrder.size() ? genericOrder[k] : "") : a.formal;
        const std::string known = formalKnown(bound.generics, formal);
        if (known.empty()) {
            reporter.loadError(unit.file, inst.line, "\"" + formal + "\" is not a generic of \"" + bound.name + "\".");
            ok = false;
            continue;
        }
        // An open generic stays out of the map, so the default of its declaration applies. The
        // actual is evaluated in the parent, where it was written.
        if (a.actual)
            generics[known] = evalStatic(a.actual, parent, nullptr);
    }
    // Each connected port ends in one of four ways: it shares the parent's net, or it has its own
    // net that is linked to a part of a signal, fed by a copy process, or holds a constant.
    std::map<std::string, Net*> ports;
    std::vector<PortCopy> portCopies;
    std::vector<std::pair<std::string, PartLink>> pendingLinks; // formal and its link, completed after elaboration
    for (std::size_t k = 0; k < inst.portMap.size(); ++k) {
        const Association& a = inst.portMap[k];
        std::string formal = a.formal.empty() ? (k < portOrder.size() ? portOrder[k] : "") : a.formal;
        const std::string known = formalKnown(bound.ports, formal);
        if (known.empty()) {
            reporter.loadError(unit.file, inst.line, "\"" + formal + "\" is not a port of \"" + bound.name + "\".");
            ok = false;
            continue;
        }
        // An open port gets no entry, and portNet makes it a net with the port's default.
        if (!a.actual)
            continue;
        elabProcess.frames.resize(1);
        elabProcess.frames[0].scope = &parent;
        elabProcess.instance = &parent;
        if (a.actual->kind == ExprKind::Name) {
            Ref r = evaluator.lookup(a.actual->name, elabProcess);
            if (r.kind == Ref::Kind::Object && r.object->net) {
                // A whole signal is shared: port and signal are the same net, so a change on
                // either side is seen at once without copying.
                ports[known] = r.object->net;
                continue;
            }
        }
        if (a.actual->kind == ExprKind::Call || a.actual->kind == ExprKind::Select || a.actual->kind == ExprKind::Field) {
            // A function call has the same form as an indexed name. It is told apart here, as its
            // name does not lead to an object with a net, and goes on to the cases for
            // expressions.
            Ref r = evaluator.lookup(a.actual->name, elabProcess);
            if (r.kind == Ref::Kind::Object && r.object->net) {
                // a(i), a(7 downto 4), regs(i), p.lo: the port gets a net of its own, linked to the part
                PartLink link;
                std::string why;
                if (!partOfSignal(*a.actual, elabProcess, link, &why)) {
                    reporter.loadError(unit.file, inst.line, "Port \"" + known + "\": " + why);
                    ok = false;
                    continue;
                }
                // The direction comes from the bound unit's port. A port without a mode is treated
                // as an input below.
                PortMode mode = PortMode::In;
                for (const ObjectDecl& o : bound.ports)
                    if (o.name == known)
                        mode = o.mode;
                link.toPort = mode == PortMode::In || mode == PortMode::Inout || mode == PortMode::None;
                link.toWhole = mode == PortMode::Out || mode == PortMode::Inout || mode == PortMode::Buffer;
                // The net has no type yet; portNet sets it from the port. It starts with the
                // present value of the part, so both sides agree from the beginning.
                link.port = newNet(parent.path + "/" + inst.label + "/" + known, nullptr, readPart(link, link.whole->value));
                ports[known] = link.port;
                // The link cannot be completed here, because its width check needs the type the
                // port gets during elaboration.
                pendingLinks.push_back({known, link});
                continue;
            }
        }
        // Literals and names of constants do not change, so they go on to the constant case below
        // and need no process.
        if (module && a.actual->kind != ExprKind::Literal && a.actual->kind != ExprKind::Name) {
            // A module port on an expression ({a, b}, ~x, a & b) gets a net
            // of its own, copied from or to the actual once the module is made.
            Net* n = newNet(parent.path + "/" + inst.label + "/" + known, nullptr, Value());
            ports[known] = n;
            portCopies.push_back({known, a.actual, n});
            continue;
        }
        // A static expression drives the port with a constant value.
        Net* n = newNet(parent.path + "/" + inst.label + "/" + known, nullptr, evalStatic(a.actual, parent, nullptr));
        ports[known] = n;
    }
    // All associations have been looked at by now, so their errors are reported together before
    // the child is given up.
    if (!ok)
        return false;
    // pendingConfig is set directly before the call that takes it. It is set to null when there is
    // no configuration, which clears any older value. Modules do not read it.
    std::unique_ptr<Instance> child = entity
        ? (pendingConfig = childConfig,
           elaborateVhdl(libName, entity, arch, inst.label, &parent, generics, ports, inst.line, unit.file))
        : elaborateModule(libName, module, inst.label, &parent, generics, ports, inst.line, unit.file);
    // Done after the child is elaborated, since the port's net had no type before and addPortCopy
    // needs one for the copy.
    for (const PortCopy& pc : portCopies) {
        PortMode mode = PortMode::In;
        for (const ObjectDecl& pt : bound.ports)
            if (pt.name == pc.port)
                mode = pt.mode;
        addPortCopy(parent, unit, inst, pc, mode);
    }
    parent.addChild(std::move(child));
    for (auto& pl : pendingLinks) {
        PartLink& link = pl.second;
        const Value part = readPart(link, link.whole->value);
        const Type* pt = link.port->type;
        // Anything that is not a vector counts as one bit wide.
        const int partWidth = part.kind == Value::Kind::Vector ? static_cast<int>(part.s.size()) : 1;
        // Verilog ports take other widths (truncated or zero-extended); VHDL ones do not.
        if (entity && pt && (pt->isVector() || part.kind == Value::Kind::Vector) && pt->width() != partWidth) {
            // For example a VHDL port of 8 bits on a(3 downto 0), a part of 4. The link is not
            // added then.
            reporter.loadError(unit.file, inst.line, "Port \"" + pl.first + "\" of width " + std::to_string(pt->width())
                                                + " is connected to a part of width " + std::to_string(partWidth) + ".");
            continue;
        }
        // From here on the kernel carries changes between the port and the part in the directions
        // set above.
        kernel.partLinks().add(link);
    }
    return true;
}

// The chain of an actual from its signal outwards: array elements and
// record fields first, then at most one element or slice of a vector.
bool Simulation::Impl::partOfSignal(const Expr& e, ProcessInst& p, PartLink& link, std::string* error)
{
    // The innermost name ends the recursion and sets the net; each level on the way back adds one
    // step. For p.lo(3) the link gets the net of p, then the position of field lo in its path,
    // then the bit.
    if (e.kind == ExprKind::Name) {
        Ref r = evaluator.lookup(e.name, p);
        if (r.kind != Ref::Kind::Object || !r.object->net) {
            *error = "\"" + e.name + "\" is not a signal.";
            return false;
        }
        link.whole = r.object->net;
        return true;
    }
    // An expression without a prefix applies directly to the signal it names, so a plain name is
    // made up for the recursion to end at.
    Expr root;
    root.kind = ExprKind::Name;
    root.name = e.name;
    root.line = e.line;
    if (!partOfSignal(e.prefix ? *e.prefix : root, p, link, error))
        return false;
    // Once bits are chosen the chain is complete, so a(7 downto 4)(1) is refused.
    if (link.bits) {
        *error = "an element of a vector has no parts to connect.";
        return false;
    }
    // The value of the part reached so far shows what the next step may be: a field, an array
    // element or bits. Its type comes from the value or, while no step has been taken, from the
    // net; otherwise it is unknown.
    const Value cur = readPart(link, link.whole->value);
    const Type* type = cur.type ? cur.type : link.path.empty() ? link.whole->type : nullptr;
    if (e.kind == ExprKind::Field) {
        const int k = cur.kind == Value::Kind::Record && type ? type->fieldIndex(e.op) : -1;
        if (k < 0) {
            *error = "\"" + e.op + "\" is not a field of \"" + e.name + "\".";
            return false;
        }
        link.path.push_back(static_cast<std::size_t>(k));
        return true;
    }
    // One bound means an element and two mean a slice. Both the Verilog select and a VHDL call
    // form with a range or a single index are brought into this shape; a call with several
    // arguments leaves it empty and is refused.
    std::vector<ExprPtr> bounds;
    if (e.kind == ExprKind::Select)
        bounds = e.args;
    else if (e.kind == ExprKind::Call && e.args.size() == 1 && e.args[0]->kind == ExprKind::Range)
        bounds = e.args[0]->args;
    else if (e.kind == ExprKind::Call && e.args.size() == 1)
        bounds = e.args;
    if (bounds.empty() || bounds.size() > 2) {
        *error = "this part of \"" + e.name + "\" cannot be connected.";
        return false;
    }
    std::int64_t index[2] = {0, 0};
    for (std::size_t k = 0; k < bounds.size(); ++k) {
        bool known = true;
        // The index is evaluated once, at load, and the link keeps the position. An index whose
        // value is not known then cannot be connected.
        index[k] = toInteger(evalStatic(bounds[k], *p.frames[0].scope, nullptr), &known);
        if (!known) {
            *error = "the index of \"" + e.name + "\" is not static.";
            return false;
        }
    }
    const std::string outOfRange = "the index is out of the range of \"" + e.name + "\".";
    if (cur.kind == Value::Kind::Array) {
        std::size_t pos = 0;
        // An array gives up single elements only; the path has no way to name several.
        if (bounds.size() != 1) {
            *error = "a slice of the array \"" + e.name + "\" cannot be connected.";
            return false;
        }
        // The position counts from the start of the stored elements and not from the declared
        // bounds, which is why the type is needed.
        if (!arrayPosition(type, cur, index[0], &pos)) {
            *error = outOfRange;
            return false;
        }
        link.path.push_back(pos);
        return true;
    }
    if (cur.kind != Value::Kind::Vector) {
        *error = "\"" + e.name + "\" cannot be indexed.";
        return false;
    }
    std::size_t a = 0, b = 0;
    // With one bound both calls use the same index, so a and b are equal and the count below is 1.
    if (!elementRange(type, cur, index[0], &a) || !elementRange(type, cur, index[bounds.size() - 1], &b)) {
        *error = outOfRange;
        return false;
    }
    link.bits = true;
    // Keeps a(3), a single element, apart from a(3 downto 3), a slice of length one.
    link.single = bounds.size() == 1;
    // The lower position is the start whichever way the slice was written: positions 5 and 2 give
    // bitPos 2 and bitCount 4.
    link.bitPos = std::min(a, b);
    link.bitCount = (a > b ? a - b : b - a) + 1;
    return true;
}

// Finds the top unit and builds the whole tree under it. The name is tried as an entity, then as a
// configuration, then as a module; the first two use the normalised VHDL name and the last the
// name as given.
bool Simulation::Impl::elaborate(const LoadOptions& options)
{
    Library* lib = library(options.library);
    if (!lib) {
        reporter.loadError("", 0, "Library \"" + options.library + "\" not found.");
        return false;
    }
    const std::string top = normaliseVhdlName(options.top);
    UnitPtr entity, arch, module;
    if (const StoredUnit* e = lib->find(UnitKind::Entity, top)) {
        entity = lib->parsed(*e);
        // Without an architecture in the options the latest compiled one is taken.
        const StoredUnit* a = options.arch.empty() ? lib->latestArchitecture(top)
                                                   : lib->find(UnitKind::Architecture, normaliseVhdlName(options.arch), top);
        arch = a ? lib->parsed(*a) : nullptr;
        if (!arch) {
            reporter.loadError("", 0, "No architecture of entity \"" + top + "\" is compiled in library \"" + options.library + "\".");
            return false;
        }
    } else if (const StoredUnit* c = lib->find(UnitKind::Configuration, top)) {
        // A configuration supplies both names itself, the entity and the architecture, so
        // options.arch is not used here.
        const StoredUnit* e2 = lib->find(UnitKind::Entity, c->entityName);
        UnitPtr conf = lib->parsed(*c);
        entity = e2 ? lib->parsed(*e2) : nullptr;
        const StoredUnit* a = conf ? lib->find(UnitKind::Architecture, conf->configArch, c->entityName) : nullptr;
        arch = a ? lib->parsed(*a) : nullptr;
        if (!entity || !arch) {
            reporter.loadError("", 0, "Configuration \"" + top + "\" names a unit that is not compiled.");
            return false;
        }
        // Holds the unit, as the root and the instances below it keep pointers into its bindings.
        configUnits.push_back(conf);
        // Taken by elaborateVhdl for the root, which is the next instance to be built.
        pendingConfig = &conf->bindings;
    } else if (const StoredUnit* m = lib->find(UnitKind::Module, options.top)) {
        module = lib->parsed(*m);
    }
    if (!entity && !module) {
        reporter.loadError("", 0, "Design unit \"" + options.library + "." + options.top + "\" not found.");
        return false;
    }
    if (entity && !arch)
        return false;
    // The top has nothing around it: its generics take their defaults, and a VHDL generic without
    // one is an error. Its ports get nets of their own.
    std::map<std::string, Value> noGenerics;
    std::map<std::string, Net*> noPorts;
    if (entity)
        d.root = elaborateVhdl(options.library, entity, arch, entity->name, nullptr, noGenerics, noPorts, entity->line, entity->file);
    else if (module)
        d.root = elaborateModule(options.library, module, module->name, nullptr, noGenerics, noPorts, module->line, module->file);
    // Drivers can be found once the tree is complete, because any process in it, including those
    // made for port copies, may assign a net.
    if (d.root)
        findDrivers();
    return d.root != nullptr;
}

} // namespace hdlmodel

namespace hdlmodel {

// The process behind a module port connected to an expression: an input
// port follows its actual, an output port drives it (a concatenation of
// signals). It runs in a scope of its own that holds the port's net as
// "$port" over the names of the instantiating scope, and is listed nowhere.
void Simulation::Impl::addPortCopy(Instance& parent, const DesignUnit& unit, const Instantiation& inst,
                                   const PortCopy& pc, PortMode mode)
{
    Net* net = pc.net;
    // instantiate made this net without a value. It needs one that fits the type before the copy
    // process first runs.
    if (net->type && net->value.isNone()) {
        net->value = defaultValue(*net->type);
        net->lastValue = net->value;
    }
    // The process made here copies one way, so it cannot serve a port that is both read and
    // driven.
    if (mode == PortMode::Inout) {
        reporter.loadError(unit.file, inst.line, "Port \"" + pc.port + "\": an inout port takes a signal or a part of one.");
        return;
    }
    // The process keeps the addresses of its scope and its declaration, so both are stored in
    // containers of the simulation that must not move their elements.
    portCopyScopes.emplace_back();
    ScopeData& scope = portCopyScopes.back();
    scope.language = parent.language;
    auto obj = std::make_unique<ScopeObject>();
    obj->name = "$port";
    obj->kind = ScopeObjectKind::Signal;
    obj->net = net;
    obj->type = net->type;
    scope.add(std::move(obj));
    // The parent is searched before the scopes it uses, so the names in the actual mean the same
    // as at the instantiation.
    scope.uses.push_back(&parent);
    for (ScopeData* u : parent.uses)
        scope.uses.push_back(u);
    portCopyDecls.emplace_back();
    ProcessDecl& pd = portCopyDecls.back();
    pd.line = inst.line;
    pd.implicit = true;
    pd.hasSensitivity = true;
    auto port = std::make_shared<Expr>();
    port->kind = ExprKind::Name;
    port->name = "$port";
    port->line = inst.line;
    auto st = std::make_shared<Stmt>();
    st->kind = StmtKind::SignalAssign;
    st->line = inst.line;
    const bool out = mode == PortMode::Out || mode == PortMode::Buffer;
    // For an input on ~x the statement is $port <= ~x, and for an output on {a, b} it is {a, b} <=
    // $port. A port without a mode is handled as an input.
    st->target = out ? pc.actual : port;
    st->waveforms.push_back(Waveform{out ? port : pc.actual, nullptr});
    pd.body.push_back(st);
    auto p = std::make_unique<ProcessInst>();
    // The same numbering as in addProcesses: the id is the index in d.processes.
    p->id = static_cast<int>(d.processes.size());
    p->name = "line__" + std::to_string(inst.line);
    p->instance = &parent;
    p->decl = &pd;
    p->file = unit.file;
    p->frames.resize(1);
    p->frames[0].scope = &scope;
    p->frames[0].file = unit.file;
    // The process waits for what it reads: the port's net for an output, and for an input the nets
    // named in the actual, so that a change in any of them updates the port.
    if (out)
        p->sensitivity.push_back(net);
    else
        evaluator.collectNets(*pc.actual, *p, p->sensitivity);
    d.processes.push_back(std::move(p));
}

} // namespace hdlmodel
