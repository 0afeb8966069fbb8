// Instances of entities, components and modules: their bindings (by a
// configuration, then by the architecture's own bindings, else the
// default), their generic and port maps, ports linked to parts of signals,
// and ports on expressions.
#include "substitutes/hdlmodel/Elaborator.h"

#include "substitutes/hdlmodel/Elements.h"
#include "substitutes/hdlmodel/Evaluator.h"
#include "substitutes/hdlmodel/PartLinks.h"
#include "substitutes/hdlmodel/Reporter.h"
#include "substitutes/hdlmodel/TypeTable.h"

#include <algorithm>

namespace hdlmodel {

// The binding of a component instance: the configuration's first (a
// label, then all, then others), then the architecture's own bindings.
const Binding* Elaborator::bindingOf(const Instance& parent, const DesignUnit& unit, const Instantiation& inst) const
{
    if (inst.isEntity)
        return nullptr;
    auto find = [&](const std::vector<Binding>* list) -> const Binding* {
        if (!list)
            return nullptr;
        const Binding* byAll = nullptr;
        const Binding* byOthers = nullptr;
        for (const Binding& b : *list) {
            if (b.component.empty() || b.component != inst.unit)
                continue;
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
    return find(&unit.bindings);
}

// The unit an instance stands for: the binding's (by a configuration, or
// entity lib.e(a)), else the entity or module of the instance's name.
bool Elaborator::boundUnit(const Instance& parent, const DesignUnit& unit, const Instantiation& inst, Bound& bound)
{
    const Binding* binding = bindingOf(parent, unit, inst);
    bound.library = inst.isEntity && inst.library != "work" ? inst.library : parent.library;
    std::string vhdlName = normaliseVhdlName(inst.unit);
    std::string archName = inst.arch;
    bound.config = binding && !binding->inner.empty() ? &binding->inner : nullptr;
    if (binding && !binding->configuration.empty()) {
        // use configuration lib.c: its entity, architecture and bindings
        const std::string confLib = binding->library.empty() || binding->library == "work" ? parent.library : binding->library;
        Library* cl = library(confLib);
        const StoredUnit* c = cl ? cl->find(UnitKind::Configuration, binding->configuration) : nullptr;
        UnitPtr conf = c ? cl->parsed(*c) : nullptr;
        if (!conf) {
            reporter_.loadError(unit.file, inst.line, "Instance \"" + inst.label + "\": no configuration \"" + binding->configuration
                                                          + "\" in library \"" + confLib + "\".");
            return false;
        }
        design_.configurations.push_back(conf);
        bound.library = confLib;
        vhdlName = conf->entityName;
        archName = conf->configArch;
        bound.config = &conf->bindings;
    } else if (binding && !binding->entity.empty()) {
        if (!binding->library.empty() && binding->library != "work")
            bound.library = binding->library;
        vhdlName = normaliseVhdlName(binding->entity);
        archName = binding->arch;
    }
    Library* lib = library(bound.library);
    if (lib) {
        if (const StoredUnit* e = lib->find(UnitKind::Entity, vhdlName)) {
            bound.entity = lib->parsed(*e);
            const StoredUnit* a = archName.empty() ? lib->latestArchitecture(vhdlName)
                                                   : lib->find(UnitKind::Architecture, archName, vhdlName);
            bound.arch = a ? lib->parsed(*a) : nullptr;
            if (!bound.arch) {
                reporter_.loadError(unit.file, inst.line, "No architecture " + (archName.empty() ? std::string() : "\"" + archName + "\" ")
                                                              + "of entity \"" + vhdlName + "\" is compiled in library \"" + bound.library + "\".");
                return false;
            }
        } else if (const StoredUnit* m = lib->find(UnitKind::Module, inst.unit)) {
            bound.module = lib->parsed(*m);
        }
    }
    if (!bound.entity && !bound.module) {
        reporter_.loadError(unit.file, inst.line, "Instance \"" + inst.label + "\": no entity or module \"" + inst.unit
                                                      + "\" in library \"" + bound.library + "\".");
        return false;
    }
    return true;
}

bool Elaborator::instantiate(Instance& parent, const DesignUnit& unit, const Instantiation& inst)
{
    Bound bound;
    if (!boundUnit(parent, unit, inst, bound))
        return false;
    const DesignUnit& formals = bound.entity ? *bound.entity : *bound.module;
    // Formals in declaration order, for positional association.
    std::vector<std::string> genericOrder, portOrder;
    const ComponentDecl* comp = nullptr;
    for (const ComponentDecl& c : unit.components)
        if (c.name == inst.unit)
            comp = &c;
    for (const ObjectDecl& g : comp && !inst.isEntity ? comp->generics : formals.generics)
        genericOrder.push_back(g.name);
    for (const ObjectDecl& p : comp && !inst.isEntity ? comp->ports : formals.ports)
        portOrder.push_back(p.name);
    std::map<std::string, Value> generics;
    bool ok = true;
    for (std::size_t k = 0; k < inst.genericMap.size(); ++k) {
        const Association& a = inst.genericMap[k];
        const std::string formal = a.formal.empty() ? (k < genericOrder.size() ? genericOrder[k] : "") : a.formal;
        const std::string known = formalNamed(bound, formals.generics, formal);
        if (known.empty()) {
            reporter_.loadError(unit.file, inst.line, "\"" + formal + "\" is not a generic of \"" + formals.name + "\".");
            ok = false;
            continue;
        }
        if (a.actual)
            generics[known] = evalStatic(a.actual, parent, nullptr);
    }
    PortMap map;
    for (std::size_t k = 0; k < inst.portMap.size(); ++k) {
        const Association& a = inst.portMap[k];
        const std::string formal = a.formal.empty() ? (k < portOrder.size() ? portOrder[k] : "") : a.formal;
        const std::string known = formalNamed(bound, formals.ports, formal);
        if (known.empty()) {
            reporter_.loadError(unit.file, inst.line, "\"" + formal + "\" is not a port of \"" + formals.name + "\".");
            ok = false;
            continue;
        }
        if (a.actual && !mapPort(parent, unit, inst, bound, known, a.actual, map))
            ok = false;
    }
    if (!ok)
        return false;
    std::unique_ptr<Instance> child = bound.entity
        ? (pendingConfig_ = bound.config, elaborateVhdl(bound.library, bound.entity, bound.arch, inst.label, &parent,
                                                        generics, map.nets, inst.line, unit.file))
        : elaborateModule(bound.library, bound.module, inst.label, &parent, generics, map.nets, inst.line, unit.file);
    for (const PortCopy& pc : map.copies)
        addPortCopy(parent, unit, inst, pc, modeOf(formals, pc.port));
    parent.addChild(std::move(child));
    for (auto& pl : map.links) {
        PartLink& link = pl.second;
        const Value part = readPart(link, link.whole->value);
        const Type* pt = link.port->type;
        const int partWidth = part.kind == Value::Kind::Vector ? static_cast<int>(part.s.size()) : 1;
        // Verilog ports take other widths (truncated or zero-extended); VHDL ones do not.
        if (bound.entity && pt && (pt->isVector() || part.kind == Value::Kind::Vector) && pt->width() != partWidth) {
            reporter_.loadError(unit.file, inst.line, "Port \"" + pl.first + "\" of width " + std::to_string(pt->width())
                                                          + " is connected to a part of width " + std::to_string(partWidth) + ".");
            continue;
        }
        links_.add(link);
    }
    return true;
}

// The formal of that name as declared; either side may be VHDL, whose
// names hold no case: WIDTH is width. Empty when there is none.
std::string Elaborator::formalNamed(const Bound& bound, const std::vector<ObjectDecl>& formals, const std::string& name)
{
    for (const ObjectDecl& o : formals)
        if (o.name == name || (bound.module && normaliseVhdlName(o.name) == name)
            || (bound.entity && o.name == normaliseVhdlName(name)))
            return o.name;
    return std::string();
}

PortMode Elaborator::modeOf(const DesignUnit& formals, const std::string& port)
{
    PortMode mode = PortMode::In;
    for (const ObjectDecl& o : formals.ports)
        if (o.name == port)
            mode = o.mode;
    return mode;
}

// The net a port of the instance takes for its actual: the signal it
// names, a net linked to the part of a signal it names, a net copied from
// or to an expression (Verilog), or a net holding a static value.
bool Elaborator::mapPort(Instance& parent, const DesignUnit& unit, const Instantiation& inst, const Bound& bound,
                         const std::string& port, const ExprPtr& actual, PortMap& map)
{
    process_.frames.resize(1);
    process_.frames[0].scope = &parent;
    process_.instance = &parent;
    const std::string path = parent.path + "/" + inst.label + "/" + port;
    if (actual->kind == ExprKind::Name) {
        Ref r = evaluator_.lookup(actual->name, process_);
        if (r.kind == Ref::Kind::Object && r.object->net) {
            map.nets[port] = r.object->net;
            return true;
        }
    }
    if (actual->kind == ExprKind::Call || actual->kind == ExprKind::Select || actual->kind == ExprKind::Field) {
        Ref r = evaluator_.lookup(actual->name, process_);
        if (r.kind == Ref::Kind::Object && r.object->net) {
            // a(i), a(7 downto 4), regs(i), p.lo: the port gets a net of its own, linked to the part
            PartLink link;
            std::string why;
            if (!partOfSignal(*actual, process_, link, &why)) {
                reporter_.loadError(unit.file, inst.line, "Port \"" + port + "\": " + why);
                return false;
            }
            const PortMode mode = modeOf(bound.entity ? *bound.entity : *bound.module, port);
            link.toPort = mode == PortMode::In || mode == PortMode::Inout || mode == PortMode::None;
            link.toWhole = mode == PortMode::Out || mode == PortMode::Inout || mode == PortMode::Buffer;
            link.port = newNet(path, nullptr, readPart(link, link.whole->value));
            map.nets[port] = link.port;
            map.links.push_back({port, link});
            return true;
        }
    }
    if (bound.module && actual->kind != ExprKind::Literal && actual->kind != ExprKind::Name) {
        // A module port on an expression ({a, b}, ~x, a & b) gets a net
        // of its own, copied from or to the actual once the module is made.
        Net* n = newNet(path, nullptr, Value());
        map.nets[port] = n;
        map.copies.push_back({port, actual, n});
        return true;
    }
    // A static expression drives the port with a constant value; an
    // aggregate (others => '0') takes its width from the port, known once
    // the instance's generics are.
    if (actual->kind == ExprKind::Aggregate) {
        Net* n = newNet(path, nullptr, Value());
        pendingAggregates_[n] = {actual, &parent};
        map.nets[port] = n;
        return true;
    }
    map.nets[port] = newNet(path, nullptr, evalStatic(actual, parent, nullptr));
    return true;
}

// The chain of an actual from its signal outwards: array elements and
// record fields first, then at most one element or slice of a vector.
bool Elaborator::partOfSignal(const Expr& e, ProcessInst& p, PartLink& link, std::string* error)
{
    if (e.kind == ExprKind::Name) {
        Ref r = evaluator_.lookup(e.name, p);
        if (r.kind != Ref::Kind::Object || !r.object->net) {
            *error = "\"" + e.name + "\" is not a signal.";
            return false;
        }
        link.whole = r.object->net;
        return true;
    }
    Expr root;
    root.kind = ExprKind::Name;
    root.name = e.name;
    root.line = e.line;
    if (!partOfSignal(e.prefix ? *e.prefix : root, p, link, error))
        return false;
    if (link.bits) {
        *error = "an element of a vector has no parts to connect.";
        return false;
    }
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
        index[k] = toInteger(evalStatic(bounds[k], *p.frames[0].scope, nullptr), &known);
        if (!known) {
            *error = "the index of \"" + e.name + "\" is not static.";
            return false;
        }
    }
    const std::string outOfRange = "the index is out of the range of \"" + e.name + "\".";
    if (cur.kind == Value::Kind::Array) {
        std::size_t pos = 0;
        if (bounds.size() != 1) {
            *error = "a slice of the array \"" + e.name + "\" cannot be connected.";
            return false;
        }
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
    if (!elementRange(type, cur, index[0], &a) || !elementRange(type, cur, index[bounds.size() - 1], &b)) {
        *error = outOfRange;
        return false;
    }
    link.bits = true;
    link.single = bounds.size() == 1;
    link.bitPos = std::min(a, b);
    link.bitCount = (a > b ? a - b : b - a) + 1;
    return true;
}

// The process behind a module port connected to an expression: an input
// port follows its actual, an output port drives it (a concatenation of
// signals). It runs in a scope of its own that holds the port's net as
// "$port" over the names of the instantiating scope, and is listed nowhere.
void Elaborator::addPortCopy(Instance& parent, const DesignUnit& unit, const Instantiation& inst,
                             const PortCopy& pc, PortMode mode)
{
    Net* net = pc.net;
    if (net->type && net->value.isNone()) {
        net->value = defaultValue(*net->type);
        net->lastValue = net->value;
    }
    if (mode == PortMode::Inout) {
        reporter_.loadError(unit.file, inst.line, "Port \"" + pc.port + "\": an inout port takes a signal or a part of one.");
        return;
    }
    design_.portCopyScopes.emplace_back();
    ScopeData& scope = design_.portCopyScopes.back();
    scope.language = parent.language;
    auto obj = std::make_unique<ScopeObject>();
    obj->name = "$port";
    obj->kind = ScopeObjectKind::Signal;
    obj->net = net;
    obj->type = net->type;
    scope.add(std::move(obj));
    scope.uses.push_back(&parent);
    for (ScopeData* u : parent.uses)
        scope.uses.push_back(u);
    design_.portCopyDecls.emplace_back();
    ProcessDecl& pd = design_.portCopyDecls.back();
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
    st->target = out ? pc.actual : port;
    st->waveforms.push_back(Waveform{out ? port : pc.actual, nullptr});
    pd.body.push_back(st);
    ProcessInst& p = newProcess(pd, "line__" + std::to_string(inst.line), parent, scope, unit.file);
    if (out)
        p.sensitivity.push_back(net);
    else
        evaluator_.collectNets(*pc.actual, p, p.sensitivity);
}

} // namespace hdlmodel
