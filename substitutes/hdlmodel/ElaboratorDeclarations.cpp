// Declarations of units into scopes: the packages a unit uses, its types,
// subprograms, objects and processes, and the nets of ports.
#include "substitutes/hdlmodel/Elaborator.h"

#include "substitutes/hdlmodel/Elements.h"
#include "substitutes/hdlmodel/Evaluator.h"
#include "substitutes/hdlmodel/PartLinks.h"
#include "substitutes/hdlmodel/Reporter.h"
#include "substitutes/hdlmodel/TypeTable.h"

#include <algorithm>

namespace hdlmodel {

namespace {

// Turns the declarations of one design unit into entries of a scope or instance: used packages,
// types, subprograms, objects, processes and the nets of ports. Names resolve through the scope as
// it stands, so entries are made in source order, and processes need the unit's objects in place
// first because their sensitivity is found by lookup. Types and initial values are evaluated
// through the elaborator's one shared process_, which has to be aimed at the current scope before
// use. Errors go to the reporter and the work carries on.
std::string lineName(int line) { return "line__" + std::to_string(line); }

// Keeps each name once, in order of first use: a + b(a) gives a, b. Names of functions and
// constants are gathered too; addProcesses drops them when lookup yields no net.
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

// Gathers what the statements read, nested branches and bodies included. A target contributes its
// indexes but not its own name, so that a process does not become sensitive to a signal it merely
// writes: q(i) <= d gives d and i, not q.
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

void Elaborator::addUses(ScopeData& scope, const DesignUnit& unit, const std::string& lib)
{
    for (const std::string& use : unit.uses) {
        const std::size_t dot = use.find('.');
        if (dot == std::string::npos)
            continue;
        std::string libName = use.substr(0, dot);
        std::string rest = use.substr(dot + 1);
        const std::size_t dot2 = rest.find('.');
        const std::string pkg = dot2 == std::string::npos ? rest : rest.substr(0, dot2);
        // "work" stands for the library the unit itself belongs to. With lib "core", work.util.all
        // asks for package util of core; what follows the second dot is not looked at.
        if (libName == "work")
            libName = lib;
        PackageInst* p = package(libName, pkg, unit.line, unit.file);
        // Several use clauses may name the same package; it is entered once, at its first place in
        // the order.
        if (p && std::find(scope.uses.begin(), scope.uses.end(), p) == scope.uses.end())
            scope.uses.push_back(p);
    }
}

void Elaborator::addTypes(ScopeData& scope, const DesignUnit& unit)
{
    for (const TypeDecl& td : unit.types) {
        if (!td.literals.empty()) {
            Type& t = types_.add(Type());
            t.kind = TypeKind::Enum;
            t.name = td.name;
            t.baseName = td.name;
            t.literals = td.literals;
            scope.types[td.name] = &t;
            for (std::size_t k = 0; k < td.literals.size(); ++k)
                scope.literals[td.literals[k]] = {&t, static_cast<std::int64_t>(k)};
            continue;
        }
        process_.frames.resize(1);
        process_.frames[0].scope = &scope;
        process_.file = unit.file;
        if (td.isRecord) {
            Type& t = types_.add(Type());
            t.kind = TypeKind::Record;
            t.name = td.name;
            t.baseName = td.name;
            for (const ObjectDecl& f : td.fields) {
                t.fieldNames.push_back(f.name);
                t.fieldTypes.push_back(evaluator_.resolveType(f.type, process_));
            }
            scope.types[td.name] = &t;
            continue;
        }
        if (td.isArray) {
            const Type* element = evaluator_.resolveType(td.element, process_);
            auto arrayOver = [&](const ExprPtr& range, const Type* of, const std::string& name) -> Type& {
                Type& t = types_.add(Type());
                t.kind = TypeKind::Array;
                t.name = name;
                t.baseName = name;
                t.element = of;
                t.unconstrained = !range;
                t.downto = false;
                if (range && range->kind == ExprKind::Range && range->args.size() == 2) {
                    t.left = static_cast<int>(toInteger(evaluator_.eval(*range->args[0], process_)));
                    t.right = static_cast<int>(toInteger(evaluator_.eval(*range->args[1], process_)));
                    t.downto = range->op == "downto";
                } else if (range) {
                    reporter_.loadError(unit.file, td.line, "The index range of array type \"" + td.name + "\" must be \"a to b\" or \"a downto b\".");
                    t.unconstrained = true;
                }
                return t;
            };
            // two dimensions: an array of rows, each an array over the second
            // index (a vector when its elements are bits or std_logic)
            const Type* row = element;
            if (td.twoDimensions) {
                Type& r = arrayOver(td.indexRange2, element, td.name + " row");
                if (element && (element->kind == TypeKind::Logic || element->kind == TypeKind::Bit)) {
                    r.kind = element->kind == TypeKind::Bit ? TypeKind::BitVector : TypeKind::LogicVector;
                    r.baseName = element->kind == TypeKind::Bit ? "bit_vector" : "std_logic_vector";
                    r.element = nullptr;
                }
                row = &r;
            }
            Type& t = arrayOver(td.indexRange, row, td.name);
            if (td.twoDimensions) {
                t.dimensions = 2;
                if (!t.unconstrained)
                    t.name = td.name;
            }
            scope.types[td.name] = &t;
            continue;
        }
        const Type* base = evaluator_.resolveType(td.base, process_);
        Type& t = types_.add(*base);
        if (!td.isSubtype || t.kind == TypeKind::Integer)
            t.name = td.name;
        scope.types[td.name] = &t;
    }
}

void Elaborator::addSubprograms(ScopeData& scope, const DesignUnit& unit)
{
    for (const SubprogramPtr& sp : unit.subprograms) {
        auto it = scope.subprograms.find(sp->name);
        // A body replaces a bare declaration, and a declaration met after the body leaves it
        // alone, so either order ends with the body. The file is recorded with it, since the two
        // may come from different units.
        if (it == scope.subprograms.end() || sp->hasBody) {
            scope.subprograms[sp->name] = sp;
            scope.subprogramFiles[sp->name] = unit.file;
        }
        if (sp->hasBody)
            registerLines(unit.file, sp->body);
    }
}

void Elaborator::addObjects(Instance& inst, const DesignUnit& unit)
{
    for (const ObjectDecl& od : unit.objects) {
        evaluateIn(inst, unit.file);
        // Signal is a provisional kind here; the branches below set the final one from od.cls.
        auto o = declared(od, ScopeObjectKind::Signal, evaluator_.resolveType(od.type, process_, od.netKind), unit.file);
        const Value init = od.init ? evalStatic(od.init, inst, o->type) : defaultValue(*o->type);
        if (od.cls == ObjectClass::Signal) {
            o->kind = ScopeObjectKind::Signal;
            o->net = newNet(inst.path + "/" + od.name, o->type, init);
        } else {
            o->kind = od.cls == ObjectClass::Variable ? ScopeObjectKind::Variable : ScopeObjectKind::Constant;
            o->value = init;
        }
        // Added before the next object is evaluated, so that a later type or initial value can
        // refer to this one.
        inst.add(std::move(o));
    }
}

namespace {

// Every expression of the statements, each node once (through
// arguments and prefixes), to f.
template <typename F>
void forEachExpr(const ExprPtr& e, F& f)
{
    if (!e)
        return;
    f(*e);
    for (const ExprPtr& a : e->args)
        forEachExpr(a, f);
    forEachExpr(e->prefix, f);
}

template <typename F>
void forEachExpr(const StmtList& list, F& f)
{
    for (const StmtPtr& s : list) {
        for (const Waveform& w : s->waveforms) {
            forEachExpr(w.value, f);
            forEachExpr(w.delay, f);
        }
        for (const ExprPtr& e : {s->target, s->value, s->cond, s->waitFor, s->severity, s->range})
            forEachExpr(e, f);
        for (const ExprPtr& e : s->conds)
            forEachExpr(e, f);
        for (const ExprPtr& e : s->waitOn)
            forEachExpr(e, f);
        for (const ExprPtr& e : s->args)
            forEachExpr(e, f);
        for (const auto& choices : s->choices)
            for (const ExprPtr& e : choices)
                forEachExpr(e, f);
        for (const StmtList& b : s->branches)
            forEachExpr(b, f);
        forEachExpr(s->body, f);
    }
}

} // namespace

// What processes read that needs the whole design. The hierarchical
// names (dut.r) of Verilog processes: one that names nothing is an error
// of the load (a wait on it would never end); always @* and continuous
// assignments also wait on those they read. The signals whose 'delayed
// VHDL processes read.
void Elaborator::linkProcesses()
{
    for (const auto& p : design_.processes) {
        if (p->decl && p->instance && !p->instance->isVerilog())
            keepDelayedHistory(*p);
        if (!p->decl || !p->instance || !p->instance->isVerilog())
            continue;
        std::vector<std::pair<std::string, int>> names;
        auto hierarchical = [&](const Expr& e) {
            if (e.name.find('.') != std::string::npos
                && (e.kind == ExprKind::Name || e.kind == ExprKind::Call || e.kind == ExprKind::Select))
                names.push_back({e.name, e.line});
        };
        forEachExpr(p->decl->body, hierarchical);
        for (const auto& n : names) {
            Ref r = evaluator_.lookup(n.first, *p);
            if (r.kind != Ref::Kind::Object) {
                reporter_.loadError(p->file, n.second, "Hierarchical name \"" + n.first + "\" names no object of the design.");
                continue;
            }
            Net* net = r.object->net;
            if (p->decl->sensitiveToAll && net
                && std::find(p->sensitivity.begin(), p->sensitivity.end(), net) == p->sensitivity.end())
                p->sensitivity.push_back(net);
        }
    }
}

// S'delayed(T) reads the value S had T ago: S keeps its values of the
// longest T read of it.
void Elaborator::keepDelayedHistory(ProcessInst& p)
{
    auto delayed = [&](const Expr& e) {
        if (e.kind != ExprKind::Attribute || e.name != "delayed" || e.args.empty() || !e.prefix)
            return;
        Net* net = evaluator_.netOf(*e.prefix, p);
        const Value t = evaluator_.eval(*e.args[0], p);
        if (net && t.kind == Value::Kind::Time)
            net->historyWindow = std::max(net->historyWindow, t.i);
    };
    forEachExpr(p.decl->body, delayed);
}

void Elaborator::addProcesses(Instance& inst, const DesignUnit& unit)
{
    for (const ProcessDecl& pd : unit.processes) {
        ProcessInst& p = newProcess(pd, pd.label.empty() ? lineName(pd.line) : pd.label, inst, inst, unit.file);
        // Locals must exist before the sensitivity is worked out, because names are looked up from
        // inside the process.
        evaluator_.declareLocals(pd.variables, p);
        if (pd.hasSensitivity) {
            if (pd.sensitiveToAll) {
                std::vector<std::string> names;
                collectStmtNames(pd.body, names);
                for (const std::string& n : names) {
                    Ref r = evaluator_.lookup(n, p);
                    Net* net = r.kind == Ref::Kind::Object ? r.object->net : nullptr;
                    // Different names can lead to the same net, for instance two ports connected
                    // to one signal of the parent, so unique names alone would not prevent
                    // duplicates.
                    if (net && std::find(p.sensitivity.begin(), p.sensitivity.end(), net) == p.sensitivity.end())
                        p.sensitivity.push_back(net);
                }
            } else {
                for (const ExprPtr& e : pd.sensitivity) {
                    Net* net = evaluator_.netOf(*e, p);
                    // An entry without a net is reported and left out; the rest of the list still
                    // counts.
                    if (!net)
                        reporter_.loadError(unit.file, e->line, "\"" + e->name + "\" in the sensitivity list is not a signal.");
                    else
                        p.sensitivity.push_back(net);
                }
            }
        }
        registerLines(unit.file, pd.body);
        inst.addProcess(p);
    }
}

// The net a port takes: the parent's signal it is connected to (typed by
// the port when it had no type yet), else one of its own with the port's
// default.
Net* Elaborator::portNet(Instance& inst, const ObjectDecl& port, const Type* type,
                         const std::map<std::string, Net*>& ports, int line, const std::string& file)
{
    auto it = ports.find(port.name);
    if (it == ports.end() || !it->second) {
        const Value init = port.init ? evalStatic(port.init, inst, type) : defaultValue(*type);
        return newNet(inst.path + "/" + port.name, type, init);
    }
    Net* net = it->second;
    auto aggregate = pendingAggregates_.find(net);
    if (!net->type && aggregate != pendingAggregates_.end()) {
        net->type = type;
        net->value = evalStatic(aggregate->second.first, *aggregate->second.second, type);
        net->lastValue = net->value;
        net->initial = net->value;
        pendingAggregates_.erase(aggregate);
    } else if (!net->type) {
        net->type = type;
        net->value = convertTo(net->value, *type);
        net->lastValue = net->value;
    } else if (net->type->width() != type->width()) {
        reporter_.loadError(file, line, "Port \"" + port.name + "\" of width " + std::to_string(type->width())
                                            + " is connected to a signal of width " + std::to_string(net->type->width()) + ".");
    }
    return net;
}

} // namespace hdlmodel
