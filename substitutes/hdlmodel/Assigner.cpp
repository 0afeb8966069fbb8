/*
 * Carries out assignments by resolving the target name to a net, a local or a scope object and
 * then building the new value. A net is handled as a whole: a change to one element, slice or
 * field is made on a copy of the full value, which then goes to the kernel, as timed transactions
 * for a signal assignment or at once for a variable assignment. Concatenated targets are measured,
 * the value's bits are cut up, and each piece returns through one of those two paths.
 * assignVariable does not split such a target itself, so a blocking one has to enter through
 * assignConcat. Failures are reported against the running process.
 */
#include "substitutes/hdlmodel/Assigner.h"

#include "substitutes/hdlmodel/Elements.h"
#include "substitutes/hdlmodel/Evaluator.h"
#include "substitutes/hdlmodel/Kernel.h"
#include "substitutes/hdlmodel/Reporter.h"
#include "substitutes/hdlmodel/TypeTable.h"

#include <algorithm>
#include <cstdlib>

namespace hdlmodel {

// Replaces the selected element or slice of `base`.
bool Assigner::replacePart(const Expr& target, ProcessInst& p, const Type* type, Value& base, const Value& part)
{
    // Each call peels one selector off the target and recurses into the part found. Here base is
    // written only after the element or both slice bounds are found, so a false result leaves it
    // unchanged, which matters for locals edited in place.
    if (target.kind == ExprKind::Field) {
        // p.lo := ..., arr(i).lo := ...: the field itself
        const Type* ft = nullptr;
        Value* field = evaluator_.locatePart(target, p, type, base, &ft);
        if (!field)
            return false;
        *field = ft ? convertTo(part, *ft) : part;
        return true;
    }
    if (target.kind == ExprKind::Call && target.prefix && target.prefix->kind == ExprKind::Field) {
        // p.hi(2) := ...: change element 2 of the field
        const Type* ft = nullptr;
        Value* inner = evaluator_.locatePart(*target.prefix, p, type, base, &ft);
        if (!inner)
            return false;
        // The copy without its prefix keeps only the last index. With the prefix left in, the
        // recursion would take this same branch again without end.
        Expr outer = target;
        outer.prefix = nullptr;
        return replacePart(outer, p, ft ? ft : inner->type, *inner, part);
    }
    if (target.kind == ExprKind::Call && target.prefix && target.prefix->kind == ExprKind::Call) {
        // mem(i)(j) := ...: change element j of mem(i)
        Value* inner = evaluator_.arrayElement(*target.prefix, p, type, base);
        if (!inner)
            return false;
        Expr outer = target;
        outer.prefix = nullptr;
        return replacePart(outer, p, inner->type, *inner, part);
    }
    // The declared type comes first because its index ranges decide the positions; the value's own
    // type serves only when no array type was passed.
    const Type* arrayOf = type && type->isArray() ? type : base.type;
    if (base.kind == Value::Kind::Array && target.args.size() == 2 && arrayOf && arrayOf->dimensions == 2) {
        // a(i, j) := ...: element j of row i
        std::size_t pos = 0;
        if (!arrayPosition(arrayOf, base, toInteger(evaluator_.eval(*target.args[0], p)), &pos))
            return false;
        // For a(1, 2) the first index picks row 1, and the copied target keeps only index 2, so
        // the recursion treats the row as a one-dimensional value.
        Expr column = target;
        column.args = {target.args[1]};
        return replacePart(column, p, arrayOf->element, base.elems[pos], part);
    }
    if (base.kind == Value::Kind::Array) {
        Value* elem = evaluator_.arrayElement(target, p, type, base);
        if (!elem)
            return false;
        // The element's own type is only a fallback. An array type that names its element type
        // overrides it, so the stored value is converted to what the array holds.
        const Type* et = elem->type && elem->kind != Value::Kind::Logic ? elem->type : nullptr;
        const Type* arrayType = type && type->isArray() ? type : base.type;
        if (arrayType && arrayType->element)
            et = arrayType->dimensions == 2 && target.args.size() == 2 && arrayType->element->element
                ? arrayType->element->element : arrayType->element;
        *elem = et ? convertTo(part, *et) : part;
        return true;
    }
    if (base.kind != Value::Kind::Vector)
        return false;
    // a and b are indices as the source writes them, from a Verilog select or a VHDL range. They
    // become string positions only through elementRange, which also rejects those outside the
    // range.
    std::int64_t a = 0, b = 0;
    bool slice = false;
    if (target.kind == ExprKind::Select) {
        a = toInteger(evaluator_.eval(*target.args[0], p));
        if (target.args.size() == 2) {
            b = toInteger(evaluator_.eval(*target.args[1], p));
            slice = true;
        }
    } else if (target.args.size() == 1 && target.args[0]->kind == ExprKind::Range) {
        a = toInteger(evaluator_.eval(*target.args[0]->args[0], p));
        b = toInteger(evaluator_.eval(*target.args[0]->args[1], p));
        slice = true;
    } else if (target.args.size() == 1) {
        a = toInteger(evaluator_.eval(*target.args[0], p));
    } else {
        return false;
    }
    std::size_t pa = 0, pb = 0;
    if (!elementRange(type, base, a, &pa))
        return false;
    if (!slice) {
        // A single element takes the rightmost bit of the value: "0110" stores '0'. A value
        // without bits stores 'X'.
        std::string bits = bitsOf(part);
        base.s[pa] = bits.empty() ? 'X' : bits.back();
        return true;
    }
    if (!elementRange(type, base, b, &pb))
        return false;
    // Either order of the bounds works: positions 5 and 2 give lo = 2 and n = 4. A shorter value
    // is filled with zeros on the left, so "11" is written as "0011".
    const std::size_t lo = std::min(pa, pb), n = (pa > pb ? pa - pb : pb - pa) + 1;
    base.s.replace(lo, n, padLeft(bitsOf(part), n, '0'));
    return true;
}

// Width of one part of a {a, b[3:0], mem[i]} target; -1 when it is not
// something that can be assigned.
int Assigner::partWidth(const Expr& part, ProcessInst& p)
{
    Ref r = evaluator_.lookup(part.name, p);
    const Type* type = r.kind == Ref::Kind::Object ? r.object->type : r.kind == Ref::Kind::Local ? r.local->type : nullptr;
    if (!type && r.kind == Ref::Kind::Object && r.object->net)
        type = r.object->net->type;
    if (!type)
        return -1;
    // An integer counts as 32 bits, and a type that is neither integer nor vector as one.
    auto widthOf = [](const Type* t) { return t->kind == TypeKind::Integer ? 32 : t->isVector() ? t->width() : 1; };
    // The distance is taken without sign, so [3:0] and [0:3] both give 4.
    auto span = [&](const Expr& a, const Expr& b) {
        return static_cast<int>(std::llabs(toInteger(evaluator_.eval(a, p)) - toInteger(evaluator_.eval(b, p)))) + 1;
    };
    if (part.kind == ExprKind::Name)
        return widthOf(type);
    if (part.kind == ExprKind::Select)
        return part.args.size() == 2 ? span(*part.args[0], *part.args[1]) : 1;
    if (part.kind == ExprKind::Call && part.args.size() == 1) {
        if (part.args[0]->kind == ExprKind::Range && part.args[0]->args.size() == 2)
            return span(*part.args[0]->args[0], *part.args[0]->args[1]);
        // With one plain index the width is that of the selected element, so a word of a memory
        // counts in full and not as one bit.
        const Type* et = evaluator_.targetType(part, p, type);
        return et ? widthOf(et) : 1;
    }
    return -1;
}

// {c, s} = value: the value taken at the width of all the parts, which
// get its elements from the right; blocking or not as the statement is.
void Assigner::assignConcat(const Stmt& s, ProcessInst& p, bool nonBlocking)
{
    const Expr& target = *s.target;
    std::vector<int> widths;
    int total = 0;
    // All widths are known before anything is assigned, so one unfit part stops the statement with
    // every target untouched.
    for (const ExprPtr& part : target.args) {
        const int w = partWidth(*part, p);
        if (w <= 0) {
            reporter_.runtimeError(p, s.line, "\"" + part->name + "\" cannot be a part of the assignment target.");
            return;
        }
        widths.push_back(w);
        total += w;
    }
    if (total <= 0)
        return;
    // The value is evaluated against the total width, not that of a single part: a 1-bit c and a
    // 4-bit s make a 5-bit type, 4 down to 0.
    const Type* whole = types_.vector("reg", total - 1, 0, true);
    auto bitsOfValue = [&](const Expr& e) {
        const Value v = convertTo(evaluator_.eval(e, p, whole), *whole);
        // A result that is still no vector after conversion gives X in every part.
        return v.kind == Value::Kind::Vector ? padLeft(v.s, static_cast<std::size_t>(total), '0')
                                             : std::string(static_cast<std::size_t>(total), 'X');
    };
    if (!nonBlocking) {
        // The bits are fixed before the first part is written, so {a, b} = {b, a} swaps the two.
        // With widths 1 and 4, "10011" gives "1" to the first part and "0011" to the second.
        const std::string bits = bitsOfValue(*s.value);
        std::size_t at = 0;
        for (std::size_t k = 0; k < target.args.size(); ++k) {
            const std::size_t w = static_cast<std::size_t>(widths[k]);
            assignVariable(*target.args[k], Value::vector(bits.substr(at, w)), p);
            at += w;
        }
        return;
    }
    // Each waveform's value is evaluated once and then shared out, so all parts are cut from the
    // same result.
    std::vector<std::string> values;
    for (const Waveform& w : s.waveforms)
        values.push_back(bitsOfValue(*w.value));
    std::size_t at = 0;
    for (std::size_t k = 0; k < target.args.size(); ++k) {
        const std::size_t w = static_cast<std::size_t>(widths[k]);
        // Each part gets a signal assignment of its own, with its bits as literals and the
        // original delay expressions, so assignSignal handles nets and timing as for a simple
        // target.
        Stmt one;
        one.kind = StmtKind::SignalAssign;
        one.line = s.line;
        one.target = target.args[k];
        for (std::size_t n = 0; n < s.waveforms.size(); ++n) {
            auto lit = std::make_shared<Expr>();
            lit->kind = ExprKind::Literal;
            lit->line = s.line;
            lit->literal = Value::vector(values[n].substr(at, w));
            one.waveforms.push_back(Waveform{lit, s.waveforms[n].delay});
        }
        assignSignal(one, p);
        at += w;
    }
}

void Assigner::assignSignal(const Stmt& s, ProcessInst& p)
{
    if (s.target->kind == ExprKind::Concat) {
        assignConcat(s, p, true);
        return;
    }
    const Expr& target = *s.target;
    Ref r = evaluator_.lookup(target.name, p);
    // A local can stand for a signal too; it then carries a net, and the assignment drives that
    // net.
    Net* net = r.kind == Ref::Kind::Object ? r.object->net : r.kind == Ref::Kind::Local ? r.local->net : nullptr;
    const Type* type = r.kind == Ref::Kind::Object ? r.object->type : r.kind == Ref::Kind::Local ? r.local->type : nullptr;
    if (!net) {
        reporter_.runtimeError(p, s.line, "\"" + target.name + "\" is not a signal.");
        return;
    }
    if (!type)
        type = net->type;
    // A call form with empty arguments selects nothing and counts as the whole object.
    const bool part = target.kind == ExprKind::Select || target.kind == ExprKind::Field
        || (target.kind == ExprKind::Call && !target.args.empty());
    std::vector<Transaction> txs;
    Time reject = 0;
    for (const Waveform& w : s.waveforms) {
        const Value v = evaluator_.eval(*w.value, p, part ? evaluator_.targetType(target, p, type) : type);
        Time delay = 0;
        if (w.delay)
            delay = kernel_.delayOf(evaluator_.eval(*w.delay, p));
        // A negative delay is reported, but the assignment goes on with delay 0.
        if (delay < 0) {
            reporter_.runtimeError(p, s.line, "Negative delay.");
            delay = 0;
        }
        const Time at = kernel_.now() + kernel_.roundDelay(delay);
        // Verilog: a continuous assignment (or gate) with a delay passes no
        // pulse shorter than it, as VHDL's inertial delay; a nonblocking
        // assignment's delay keeps every update.
        const bool verilog = p.instance && p.instance->isVerilog();
        // Only the first waveform can set the limit, since txs is empty just then. With a first
        // delay of 5 ns it is 5 ns, and "reject 2 ns" lowers it to 2 ns. In the other cases it
        // stays 0.
        if (txs.empty() && !s.transport && (!verilog || (p.decl && p.decl->implicit))) {
            reject = at - kernel_.now();
            if (s.reject) {
                const Time limit = kernel_.roundDelay(kernel_.delayOf(evaluator_.eval(*s.reject, p)));
                if (limit < 0 || limit > reject)
                    reporter_.runtimeError(p, s.line, "The reject limit must lie between 0 and the first delay.");
                else
                    reject = limit;
            }
        }
        Value nv;
        if (part) {
            // A transaction holds the value of the whole net, so the untouched elements must come
            // from somewhere: for the first, what is projected for that time; for later ones, the
            // transaction before, which keeps earlier changes of this statement.
            nv = txs.empty() ? kernel_.projected(*net, at, &p) : txs.back().value;
            if (!replacePart(target, p, type, nv, v)) {
                reporter_.runtimeError(p, s.line, "Index out of the range of \"" + target.name + "\".");
                // Leaving here drops the transactions already built, so a bad index schedules
                // nothing at all.
                return;
            }
        } else {
            nv = type ? convertTo(v, *type) : v;
        }
        txs.push_back(Transaction{at, nv});
    }
    // All transactions go over in one call, together with the process that drives them and the
    // reject limit.
    if (kernel_.schedule(*net, txs, &p, reject))
        reporter_.runtimeError(p, s.line, "Signal \"" + net->path + "\" of an unresolved type has several drivers.");
}

void Assigner::assignVariable(const Expr& target, const Value& value, ProcessInst& p, bool initial)
{
    Ref r = evaluator_.lookup(target.name, p);
    const bool part = target.kind == ExprKind::Select || target.kind == ExprKind::Field
        || (target.kind == ExprKind::Call && !target.args.empty());
    // A local without a net is plain storage and changes in place, with no event for the kernel.
    if (r.kind == Ref::Kind::Local && !r.local->net) {
        LocalVar& lv = *r.local;
        if (part) {
            if (!replacePart(target, p, lv.type, lv.value, value))
                reporter_.runtimeError(p, target.line, "Index out of the range of \"" + target.name + "\".");
        } else {
            lv.value = lv.type ? convertTo(value, *lv.type) : value;
        }
        return;
    }
    if (r.kind == Ref::Kind::Object && !r.object->net) {
        // Of the objects without a net only variables may be written; a constant, for instance,
        // ends in the error.
        if (r.object->kind != ScopeObjectKind::Variable) {
            reporter_.runtimeError(p, target.line, "\"" + target.name + "\" cannot be assigned.");
            return;
        }
        if (part)
            replacePart(target, p, r.object->type, r.object->value, value);
        else
            r.object->value = convertTo(value, *r.object->type);
        return;
    }
    Net* net = r.kind == Ref::Kind::Object ? r.object->net : r.kind == Ref::Kind::Local ? r.local->net : nullptr;
    if (!net) {
        reporter_.runtimeError(p, target.line, "Unknown identifier \"" + target.name + "\".");
        return;
    }
    const Type* type = r.kind == Ref::Kind::Object ? r.object->type : net->type;
    // The edit is made on a copy, so a bad index leaves the net as it was, and the net's value is
    // changed through setImmediate alone.
    Value nv = net->value;
    if (part) {
        if (!replacePart(target, p, type, nv, value)) {
            reporter_.runtimeError(p, target.line, "Index out of the range of \"" + target.name + "\".");
            return;
        }
    } else {
        nv = type ? convertTo(value, *type) : value;
    }
    kernel_.setImmediate(*net, nv, initial);
}

} // namespace hdlmodel
