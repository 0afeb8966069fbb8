// Who drives each net, found once after elaboration: each process that
// assigns it (for the elements its targets name by static indexes, else
// all) and each port linked to a part of it. A net with several gets one
// source per driver (Resolution.h); overlapping drivers of an unresolved
// type are an error.
#include "substitutes/hdlmodel/Elaborator.h"

#include "substitutes/hdlmodel/Elements.h"
#include "substitutes/hdlmodel/Evaluator.h"
#include "substitutes/hdlmodel/PartLinks.h"
#include "substitutes/hdlmodel/Reporter.h"
#include "substitutes/hdlmodel/Resolution.h"
#include "substitutes/hdlmodel/TypeTable.h"

#include <algorithm>
#include <map>

namespace hdlmodel {

namespace {

// Works out from the finished design which processes and port links drive which elements of each
// net, and settles how the net treats its writers. Assignment targets become element masks, merged
// into one driver per process, and links add theirs; a last pass then gives each driven net
// last-write-wins, a sole owner, or one source per driver. Nets, processes and links must all be
// in place beforehand, since a driver added later would go unseen.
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

void Elaborator::findDrivers()
{
    // One writer of a net, identified by the address of its process or link. The mask has a flag
    // per element of the net's value, true where this writer drives it.
    struct Driver {
        const void* owner = nullptr;
        std::vector<bool> mask;
        std::string file;
        int line = 0;
    };
    // Both flags can be set when one net is a reg in one module and a wire in another; the
    // variable flag is then tested first.
    struct NetDrivers {
        Net* net = nullptr;
        std::vector<Driver> list;
        bool verilogVariable = false;
        bool verilogWire = false;
    };
    std::map<int, NetDrivers> byNet; // by net id: errors come in declaration order

    // Saved for all nets up front, because the sources made at the end start from this value.
    for (Net& n : design_.nets)
        n.initial = n.value;

    // True when an index is fixed at elaboration: 3, or WIDTH - 1 with WIDTH a generic, but not a
    // process variable or a function call. The lambda receives itself as self because it cannot
    // refer to itself by name while being defined.
    auto isStatic = [&](const Expr& e, ProcessInst& p, auto& self) -> bool {
        switch (e.kind) {
        case ExprKind::Literal:
            return true;
        case ExprKind::Name: {
            const Ref r = evaluator_.lookup(e.name, p);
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
        // Where the part cannot be determined, the target claims every element. Too wide a mask
        // can at worst report an overlap, while too narrow a one would miss it.
        if (t.prefix || (t.kind != ExprKind::Call && t.kind != ExprKind::Select) || t.args.empty())
            return all;
        for (const ExprPtr& a : t.args)
            if (!a || !isStatic(*a, p, isStatic))
                return all;
        std::int64_t a = 0, b = 0;
        // A Select holds its bounds as arguments: x[7:4] has two, and x[2] has one that serves as
        // both ends. A Call holds either a single index or one Range, as in s(7 downto 4).
        if (t.kind == ExprKind::Select) {
            a = toInteger(evaluator_.eval(*t.args[0], p));
            b = t.args.size() == 2 ? toInteger(evaluator_.eval(*t.args[1], p)) : a;
        } else if (t.args.size() == 1 && t.args[0]->kind == ExprKind::Range && t.args[0]->args.size() == 2) {
            a = toInteger(evaluator_.eval(*t.args[0]->args[0], p));
            b = toInteger(evaluator_.eval(*t.args[0]->args[1], p));
        } else if (t.args.size() == 1) {
            a = b = toInteger(evaluator_.eval(*t.args[0], p));
        } else {
            return all;
        }
        std::size_t pa = 0, pb = 0;
        const bool vec = base.kind == Value::Kind::Vector;
        if (!vec && base.kind != Value::Kind::Array)
            return all;
        // pa and pb are positions in the stored value, not declared indexes. An index without a
        // position makes the target claim the whole net.
        const bool okA = vec ? elementRange(type, base, a, &pa) : arrayPosition(type, base, a, &pa);
        const bool okB = vec ? elementRange(type, base, b, &pb) : arrayPosition(type, base, b, &pb);
        if (!okA || !okB)
            return all;
        std::vector<bool> m(n, false);
        // Which end has the lower position depends on the declared direction, so the two are
        // ordered first: positions 5 and 2 of 8 flag 2 to 5.
        for (std::size_t k = std::min(pa, pb); k <= std::max(pa, pb) && k < n; ++k)
            m[k] = true;
        return m;
    };

    for (auto& pp : design_.processes) {
        ProcessInst& p = *pp;
        if (!p.decl)
            continue;
        std::vector<const Expr*> targets;
        collectTargets(p.decl->body, targets);
        for (const Expr* t : targets) {
            const Ref r = evaluator_.lookup(t->name, p);
            // Targets that do not lead to a net have no drivers to record.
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
            // A process counts as one driver however many assignments it has, so its masks are
            // joined: s(0) and s(3) of four elements give flags 1, 0, 0, 1. The recorded line
            // stays that of the first assignment.
            auto same = std::find_if(nd.list.begin(), nd.list.end(), [&](const Driver& x) { return x.owner == &p; });
            if (same == nd.list.end()) {
                nd.list.push_back(Driver{&p, m, p.file, t->line});
            } else {
                for (std::size_t k = 0; k < m.size() && k < same->mask.size(); ++k)
                    same->mask[k] = same->mask[k] || m[k];
            }
        }
    }
    for (const PartLink& l : links_.links()) {
        // Only links that carry values from the port into the whole signal drive it.
        if (!l.toWhole || !l.whole)
            continue;
        NetDrivers& nd = byNet[l.whole->id];
        nd.net = l.whole;
        const std::size_t n = elementCount(l.whole->value);
        std::vector<bool> m(n, true);
        // A slice of a plain vector flags its own bits: bitPos 4 with bitCount 4 flags 4 to 7. A
        // path into an array flags the entire element of its first step, however deep the path
        // goes; other shapes keep the full mask.
        if (l.bits && l.whole->value.kind == Value::Kind::Vector && l.path.empty()) {
            m.assign(n, false);
            for (std::size_t k = l.bitPos; k < l.bitPos + (l.single ? 1 : l.bitCount) && k < n; ++k)
                m[k] = true;
        } else if (!l.path.empty() && l.whole->value.kind == Value::Kind::Array && l.path[0] < n) {
            m.assign(n, false);
            m[l.path[0]] = true;
        }
        // The link's address remains in the net as owner after this call, so the links must not
        // move in memory afterwards.
        nd.list.push_back(Driver{&l, m, "", 0});
    }

    for (auto& entry : byNet) {
        NetDrivers& nd = entry.second;
        Net& net = *nd.net;
        net.resolved = nd.verilogWire || resolvedType(net.type);
        // Tested before the drivers are counted, so such a net gets neither a sole owner nor
        // sources.
        if (nd.verilogVariable) {
            net.lastWins = true; // Verilog: the last write to a reg wins
            continue;
        }
        if (nd.list.size() == 1) {
            net.soleOwner = nd.list[0].owner;
            continue;
        }
        // Drivers of separate elements are allowed even without resolution, such as one process on
        // the upper half and another on the lower. One shared element is enough for an error,
        // which is reported once per net.
        if (!net.resolved) {
            bool overlap = false;
            for (std::size_t a = 0; a < nd.list.size() && !overlap; ++a)
                for (std::size_t b = a + 1; b < nd.list.size() && !overlap; ++b)
                    for (std::size_t k = 0; k < nd.list[a].mask.size() && k < nd.list[b].mask.size(); ++k)
                        if (nd.list[a].mask[k] && nd.list[b].mask[k]) {
                            overlap = true;
                            reporter_.loadError(nd.list[b].file, nd.list[b].line,
                                      "Signal \"" + net.path + "\" of an unresolved type has several drivers.");
                            break;
                        }
            if (overlap)
                continue;
        }
        // Each source begins with the net's initial value, so a driver that has not yet written
        // still holds a defined one.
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
