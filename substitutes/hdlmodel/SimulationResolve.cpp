// Nets with several drivers: who drives what (found once after
// elaboration), each driver's own waveform, and the resolution of their
// values per element with the std_logic table. A net with one driver never
// comes here: it keeps its single waveform in Net::drivers.
#include "substitutes/hdlmodel/SimulationImpl.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace hdlmodel {

namespace {

// The std_logic resolution table over "UX01ZWLH-".
char resolveBits(char a, char b)
{
    // The position of a character in this string is its row or column in the table, so the two
    // orders must stay the same. '0' with 'Z' reads row 2, column 4 and gives '0'; '1' with '0'
    // reads row 3, column 2 and gives 'X'.
    static const char* const order = "UX01ZWLH-";
    static const char table[9][10] = {
        "UUUUUUUUU", // U
        "UXXXXXXXX", // X
        "UX0X0000X", // 0
        "UXX11111X", // 1
        "UX01ZWLHX", // Z
        "UX01WWWWX", // W
        "UX01LWLWX", // L
        "UX01HWWHX", // H
        "UXXXXXXXX", // -
    };
    const char* pa = std::strchr(order, a);
    const char* pb = std::strchr(order, b);
    // The null characters need their own test: strchr finds the terminator of the string, which
    // would give index 9, outside the table.
    if (!pa || !pb || !a || !b)
        return 'X';
    return table[pa - order][pb - order];
}

// Decides by type name whether several drivers may be combined. An array is as resolved as its
// element type, at whatever depth.
bool resolvedType(const Type* t)
{
    if (!t)
        return false;
    if (t->verilog)
        return false; // Verilog wires are told apart by their declaration
    if (t->kind == TypeKind::Logic)
        return t->name == "std_logic" || t->baseName == "std_logic";
    if (t->kind == TypeKind::LogicVector)
        return t->baseName == "std_logic_vector" || t->baseName == "unsigned" || t->baseName == "signed";
    if (t->kind == TypeKind::Array)
        return resolvedType(t->element);
    return false;
}

// Gives the length that driver masks use. A value that is neither vector nor array counts as one
// element, and an empty vector has none.
std::size_t elementCount(const Value& v)
{
    if (v.kind == Value::Kind::Vector)
        return v.s.size();
    if (v.kind == Value::Kind::Array)
        return v.elems.size();
    return 1;
}

// One element of two overlapping drivers, resolved.
Value resolveElement(const Value& a, const Value& b)
{
    // An empty logic value counts as 'X'.
    if (a.kind == Value::Kind::Logic && b.kind == Value::Kind::Logic)
        return Value::logic(resolveBits(a.s.empty() ? 'X' : a.s[0], b.s.empty() ? 'X' : b.s[0]));
    if (a.kind == Value::Kind::Vector && b.kind == Value::Kind::Vector && a.s.size() == b.s.size()) {
        Value r = a;
        for (std::size_t k = 0; k < r.s.size(); ++k)
            r.s[k] = resolveBits(a.s[k], b.s[k]);
        return r;
    }
    if (a.kind == Value::Kind::Array && b.kind == Value::Kind::Array && a.elems.size() == b.elems.size()) {
        Value r = a;
        for (std::size_t k = 0; k < r.elems.size(); ++k)
            r.elems[k] = resolveElement(a.elems[k], b.elems[k]);
        return r;
    }
    // Kinds without a resolution, and values whose shapes differ, give the later driver's value.
    return b;
}

// Gathers the signal assignment targets from a statement list and everything nested in it, without
// running any of it. A concatenation is split into its direct parts, since each can name a
// different net. The same net may appear many times; findDrivers merges those.
void collectTargets(const StmtList& list, std::vector<const Expr*>& out)
{
    for (const StmtPtr& s : list) {
        if (!s)
            continue;
        if (s->kind == StmtKind::SignalAssign && s->target) {
            if (s->target->kind == ExprKind::Concat) {
                for (const ExprPtr& part : s->target->args)
                    if (part)
                        out.push_back(part.get());
            } else {
                out.push_back(s->target.get());
            }
        }
        for (const StmtList& b : s->branches)
            collectTargets(b, out);
        collectTargets(s->body, out);
    }
}

} // namespace

// Works out each element from the sources whose mask covers it, in source order. It starts from
// the present value of the net and changes nothing itself, so the caller can compare old and new.
Value Simulation::Impl::resolveSources(const Net& net) const
{
    Value out = net.value;
    const std::size_t n = elementCount(out);
    for (std::size_t k = 0; k < n; ++k) {
        bool any = false;
        Value v;
        char bit = 0;
        for (const NetSource& src : net.sources) {
            if (k >= src.mask.size() || !src.mask[k])
                continue;
            if (out.kind == Value::Kind::Vector) {
                const char c = k < src.value.s.size() ? src.value.s[k] : 'X';
                // The first covering source sets the bit and later ones are resolved against it.
                // On an unresolved net the later source simply replaces it; findDrivers makes
                // sources there only when their masks don't overlap.
                bit = any ? (net.resolved ? resolveBits(bit, c) : c) : c;
            } else if (out.kind == Value::Kind::Array) {
                const Value& e = k < src.value.elems.size() ? src.value.elems[k] : Value();
                v = any && net.resolved ? resolveElement(v, e) : e;
            } else {
                v = any && net.resolved ? resolveElement(v, src.value) : src.value;
            }
            any = true;
        }
        if (!any)
            continue; // no driver: the element keeps its value
        if (out.kind == Value::Kind::Vector)
            out.s[k] = bit;
        else if (out.kind == Value::Kind::Array)
            out.elems[k] = v;
        else
            out = v;
    }
    return out;
}

// Moves each source on to its last due transaction and then resolves them all. A source with
// nothing due still takes part with the value it had. The net itself isn't written: the kernel
// compares the result first, to see whether there is an event.
void Simulation::Impl::updateSources(Net& net, Value& out)
{
    for (NetSource& src : net.sources) {
        std::size_t taken = 0;
        for (const Transaction& t : src.waveform) {
            // Relies on each waveform being in time order, like the single waveform of a net.
            if (t.time > sim.now_)
                break;
            src.value = t.value;
            ++taken;
        }
        src.waveform.erase(src.waveform.begin(), src.waveform.begin() + static_cast<std::ptrdiff_t>(taken));
    }
    out = resolveSources(net);
}

// Finds the waveform an owner should write to. A null result isn't a failure: it means the net
// still has one waveform, in Net::drivers. Otherwise the result points into net.sources, so use it
// before another call can add a source.
NetSource* Simulation::Impl::sourceOf(Net& net, const void* owner, ProcessInst* p, int line)
{
    if (net.sources.empty()) {
        // A net nobody owns yet is claimed by the first owner to ask. A net where the last write
        // wins never records an owner, so it stays with the single waveform for everyone.
        if (net.lastWins || !net.soleOwner || net.soleOwner == owner) {
            if (!net.lastWins)
                net.soleOwner = owner;
            return nullptr;
        }
        // A second driver seen only now (a signal parameter of a procedure):
        // the first keeps what it has projected.
        if (!net.resolved && !net.multiReported && p) {
            net.multiReported = true;
            runtimeError(*p, line, "Signal \"" + net.path + "\" of an unresolved type has several drivers.");
        }
        // From here on the net is updated through its sources. The first driver takes along the
        // current value and its pending transactions, whose times are already in the queue and so
        // need no new entries.
        NetSource first;
        first.owner = net.soleOwner;
        first.mask.assign(elementCount(net.value), true);
        first.value = net.value;
        first.waveform = std::move(net.drivers);
        net.drivers.clear();
        net.sources.push_back(std::move(first));
    }
    for (NetSource& src : net.sources)
        if (src.owner == owner)
            return &src;
    NetSource added;
    added.owner = owner;
    // A driver found this late has no known static selection, so it counts as driving the whole
    // net.
    added.mask.assign(elementCount(net.value), true);
    // A new driver contributes the starting value of the net until its own first transaction falls
    // due. The present value serves only when no starting value was saved.
    added.value = net.initial.isNone() ? net.value : net.initial;
    net.sources.push_back(std::move(added));
    return &net.sources.back();
}

// Collects the drivers of each net from process bodies and port links, then picks how the net is
// updated: last write wins, one owner with one waveform, or a source per driver.
void Simulation::Impl::findDrivers()
{
    struct Driver {
        const void* owner = nullptr;
        std::vector<bool> mask;
        std::string file;
        int line = 0;
    };
    struct NetDrivers {
        Net* net = nullptr;
        std::vector<Driver> list;
        bool verilogVariable = false;
        bool verilogWire = false;
    };
    std::map<int, NetDrivers> byNet; // by net id: errors come in declaration order

    // Saved before the processes start, because sources made here or later by sourceOf begin with
    // this value.
    for (Net& n : d.nets)
        n.initial = n.value;

    // Tells whether an index can be evaluated now, before simulation: literals, constants,
    // generics, and operators or ranges built from these. The lambda receives itself as a
    // parameter so that it can recurse.
    auto isStatic = [&](const Expr& e, ProcessInst& p, auto& self) -> bool {
        switch (e.kind) {
        case ExprKind::Literal:
            return true;
        case ExprKind::Name: {
            const Ref r = lookup(e.name, p);
            return r.kind == Ref::Kind::Literal
                || (r.kind == Ref::Kind::Object
                    && (r.object->kind == ScopeObjectKind::Constant || r.object->kind == ScopeObjectKind::Generic));
        }
        case ExprKind::Unary:
        case ExprKind::Binary:
        case ExprKind::Range:
            for (const ExprPtr& a : e.args)
                if (!a || !self(*a, p, self))
                    return false;
            return true;
        default:
            return false;
        }
    };
    // The elements a target drives: all of them unless it selects an
    // element or a slice by static indexes (the longest static prefix).
    auto maskOf = [&](const Expr& t, ProcessInst& p, const Type* type, const Value& base) {
        const std::size_t n = elementCount(base);
        std::vector<bool> all(n, true);
        // Where the selection can't be worked out, the target counts as driving everything. That
        // is the cautious choice, as it can only make drivers overlap more.
        if (t.prefix || (t.kind != ExprKind::Call && t.kind != ExprKind::Select) || t.args.empty())
            return all;
        for (const ExprPtr& a : t.args)
            if (!a || !isStatic(*a, p, isStatic))
                return all;
        std::int64_t a = 0, b = 0;
        // A single index is treated as a slice whose two ends are equal.
        if (t.kind == ExprKind::Select) {
            a = toInteger(eval(*t.args[0], p));
            b = t.args.size() == 2 ? toInteger(eval(*t.args[1], p)) : a;
        } else if (t.args.size() == 1 && t.args[0]->kind == ExprKind::Range && t.args[0]->args.size() == 2) {
            a = toInteger(eval(*t.args[0]->args[0], p));
            b = toInteger(eval(*t.args[0]->args[1], p));
        } else if (t.args.size() == 1) {
            a = b = toInteger(eval(*t.args[0], p));
        } else {
            return all;
        }
        std::size_t pa = 0, pb = 0;
        const bool vec = base.kind == Value::Kind::Vector;
        if (!vec && base.kind != Value::Kind::Array)
            return all;
        const bool okA = vec ? elementRange(type, base, a, &pa) : arrayPosition(type, base, a, &pa);
        const bool okB = vec ? elementRange(type, base, b, &pb) : arrayPosition(type, base, b, &pb);
        // An index outside the value also falls back to the whole net.
        if (!okA || !okB)
            return all;
        std::vector<bool> m(n, false);
        // Taking the smaller and larger position lets the slice run in either direction: positions
        // 5 and 2 both ways mark elements 2, 3, 4 and 5.
        for (std::size_t k = std::min(pa, pb); k <= std::max(pa, pb) && k < n; ++k)
            m[k] = true;
        return m;
    };

    // Evaluating indexes here isn't part of running the model, so the debugger must not stop in
    // it.
    const bool wasDebug = debugEnabled;
    debugEnabled = false;
    for (auto& pp : d.processes) {
        ProcessInst& p = *pp;
        if (!p.decl)
            continue;
        std::vector<const Expr*> targets;
        collectTargets(p.decl->body, targets);
        for (const Expr* t : targets) {
            const Ref r = lookup(t->name, p);
            if (r.kind != Ref::Kind::Object || !r.object->net)
                continue;
            Net* net = r.object->net;
            NetDrivers& nd = byNet[net->id];
            nd.net = net;
            const bool verilog = p.instance && p.instance->isVerilog();
            if (verilog && (r.object->netKind == VerilogNetKind::Reg || r.object->netKind == VerilogNetKind::Integer))
                nd.verilogVariable = true;
            else if (verilog)
                nd.verilogWire = true;
            const std::vector<bool> m = maskOf(*t, p, r.object->type ? r.object->type : net->type, net->value);
            // One process is one driver however many assignments it has, so the masks of its
            // targets are joined. Assignments to elements 0 and 3 give a single driver of both.
            auto same = std::find_if(nd.list.begin(), nd.list.end(), [&](const Driver& x) { return x.owner == &p; });
            if (same == nd.list.end()) {
                nd.list.push_back(Driver{&p, m, p.file, t->line});
            } else {
                for (std::size_t k = 0; k < m.size() && k < same->mask.size(); ++k)
                    same->mask[k] = same->mask[k] || m[k];
            }
        }
    }
    debugEnabled = wasDebug;
    // A link that feeds the whole net from a part is a driver too. Its address serves as the
    // owner, so the links must stay where they are once this has run.
    for (const PartLink& l : partLinks) {
        if (!l.toWhole || !l.whole)
            continue;
        NetDrivers& nd = byNet[l.whole->id];
        nd.net = l.whole;
        const std::size_t n = elementCount(l.whole->value);
        std::vector<bool> m(n, true);
        if (l.bits && l.whole->value.kind == Value::Kind::Vector && l.path.empty()) {
            m.assign(n, false);
            // A single bit ignores bitCount. With bitPos 4 and bitCount 4 the link drives bits 4
            // to 7, cut off at the end of the vector.
            for (std::size_t k = l.bitPos; k < l.bitPos + (l.single ? 1 : l.bitCount) && k < n; ++k)
                m[k] = true;
        } else if (!l.path.empty() && l.whole->value.kind == Value::Kind::Array && l.path[0] < n) {
            m.assign(n, false);
            // Only the first step of the path is used, so a link deeper into an element claims
            // that whole element.
            m[l.path[0]] = true;
        }
        nd.list.push_back(Driver{&l, m, "", 0});
    }

    for (auto& entry : byNet) {
        NetDrivers& nd = entry.second;
        Net& net = *nd.net;
        net.resolved = nd.verilogWire || resolvedType(net.type);
        if (nd.verilogVariable) {
            // No sources are made for such a net, so every writer shares the waveform in
            // Net::drivers.
            net.lastWins = true; // Verilog: the last write to a reg wins
            continue;
        }
        // The usual case: the net keeps its single waveform, and sourceOf builds sources only if
        // another owner turns up.
        if (nd.list.size() == 1) {
            net.soleOwner = nd.list[0].owner;
            continue;
        }
        // Several drivers of an unresolved net are accepted as long as no element has two, such as
        // one process driving elements 0 to 3 and another 4 to 7. The search stops at the first
        // clash, so a net gets one error at most.
        if (!net.resolved) {
            bool overlap = false;
            for (std::size_t a = 0; a < nd.list.size() && !overlap; ++a)
                for (std::size_t b = a + 1; b < nd.list.size() && !overlap; ++b)
                    for (std::size_t k = 0; k < nd.list[a].mask.size() && k < nd.list[b].mask.size(); ++k)
                        if (nd.list[a].mask[k] && nd.list[b].mask[k]) {
                            overlap = true;
                            elabError(nd.list[b].file, nd.list[b].line,
                                      "Signal \"" + net.path + "\" of an unresolved type has several drivers.");
                            break;
                        }
            if (overlap)
                continue;
        }
        // Each source starts from the initial value, so a driver that hasn't assigned yet still
        // contributes it to the elements in its mask.
        for (const Driver& dr : nd.list) {
            NetSource src;
            src.owner = dr.owner;
            src.mask = dr.mask;
            src.value = net.initial;
            net.sources.push_back(std::move(src));
        }
    }
}

} // namespace hdlmodel
