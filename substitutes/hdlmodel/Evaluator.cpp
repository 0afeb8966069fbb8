/*
 * Computes the value of an expression tree for a process. eval dispatches on the kind of
 * expression: operators in Verilog scopes go to VerilogExpr, the rest to methods that call eval
 * again on their operands. Names go through lookup, which reads the process's innermost frame, so
 * a frame must be on the process before names can resolve or locals be declared. An object or
 * local attached to a net is read from the net, otherwise from its own stored value. Functions run
 * through the executor, and run-time errors go to the reporter while an empty or X value is
 * returned.
 */
#include "substitutes/hdlmodel/Evaluator.h"

#include "substitutes/hdlmodel/Elements.h"
#include "substitutes/hdlmodel/Executor.h"
#include "substitutes/hdlmodel/Forks.h"
#include "substitutes/hdlmodel/Kernel.h"
#include "substitutes/hdlmodel/Operators.h"
#include "substitutes/hdlmodel/Reporter.h"
#include "substitutes/hdlmodel/TextFiles.h"
#include "substitutes/hdlmodel/TypeTable.h"
#include "substitutes/hdlmodel/VerilogExpr.h"
#include "substitutes/hdlmodel/VerilogTasks.h"

#include <algorithm>

namespace hdlmodel {

namespace {

// The operators whose operands take the width of a Verilog target, and
// the vector context they then get (null: none).
bool takesContextWidth(const std::string& op)
{
    return op == "+" || op == "-" || op == "*" || op == "/" || op == "%" || op == "v&" || op == "v|" || op == "v^"
        || op == "v~^" || op == "v^~" || op == "<<" || op == ">>";
}

const Type* verilogContext(const std::string& op, const Type* expected)
{
    // The target's width may only reach operands of width-sensitive operators. A comparison such
    // as a == b assigned to an 8-bit target must not have its operands sized to 8, so it gets
    // null, which leaves the operands at their own widths.
    if (!expected || !expected->verilog || !expected->isVector() || !takesContextWidth(op))
        return nullptr;
    return expected;
}

bool isComparison(const std::string& op)
{
    return op == "<" || op == "<=" || op == ">" || op == ">=" || op == "==" || op == "!=";
}

// Width of a Verilog operand: integers are 32 bits.
std::size_t verilogWidth(const Value& v)
{
    // Kinds without elements to count, such as a real or a time, give 0. When both operands give
    // 0, binaryExpression builds no common type and evaluates nothing again.
    switch (v.kind) {
    case Value::Kind::Vector: return v.s.size();
    case Value::Kind::Logic: return 1;
    case Value::Kind::Int: return 32;
    default: return 0;
    }
}

// An operation whose width the context sets; re-evaluating it reads no
// function (a call could have effects).
bool isSized(const Expr& e)
{
    if (e.kind == ExprKind::Call || e.kind == ExprKind::SystemCall)
        return false;
    // Direct operands that are calls rule the operation out, and a nested binary operand must
    // itself be sized. So a + b and a + (b - c) qualify, while a + f(x) does not, nor does a + (b
    // < c), since a comparison takes no width from its context.
    if (e.kind == ExprKind::Binary && takesContextWidth(e.op))
        return std::all_of(e.args.begin(), e.args.end(), [](const ExprPtr& a) {
            return a->kind != ExprKind::Call && a->kind != ExprKind::SystemCall
                && (a->kind != ExprKind::Binary || isSized(*a));
        });
    return false;
}

Value widenedTo(const Value& v, std::size_t width)
{
    // This only ever widens: a value already at or above the width comes back untouched, type
    // included. "0101" taken to 6 becomes "000101", a plain vector without a type, and a single
    // logic value becomes a vector as well.
    if ((v.kind != Value::Kind::Vector && v.kind != Value::Kind::Logic) || v.s.size() >= width)
        return v;
    return Value::vector(std::string(width - v.s.size(), '0') + v.s);
}

} // namespace

Ref Evaluator::lookup(const std::string& name, ProcessInst& p)
{
    Ref r;
    // Without a frame there is nothing to search, and the returned Ref keeps Kind::None. Callers
    // must test the kind before they follow any of its pointers.
    if (p.frames.empty())
        return r;
    Frame& f = p.frames.back();
    // Locals are tried first, so they hide objects, types and subprograms of the same name in the
    // scope. The Ref points at the stored variable itself, not at a copy, and so must not be kept
    // beyond the life of the frame.
    auto lit = f.locals.find(name);
    if (lit != f.locals.end()) {
        r.kind = Ref::Kind::Local;
        r.local = &lit->second;
        return r;
    }
    // Only the outermost frame of a branch looks into its parent. Inside a subprogram that the
    // branch calls there is more than one frame, and the parent's locals stay out of sight there.
    if (p.frames.size() == 1 && forks_.running())
        if (LocalVar* inherited = forks_.local(name, p)) { // a fork branch sees its parent's locals
            r.kind = Ref::Kind::Local;
            r.local = inherited;
            return r;
        }
    // Within one scope the order is object, enumeration literal, type, subprogram, and the first
    // match ends the search. The lambda fills r only on a match, so a failed search leaves it
    // ready for the next scope.
    auto search = [&](ScopeData* s) -> bool {
        auto o = s->byName.find(name);
        if (o != s->byName.end()) {
            r.kind = Ref::Kind::Object;
            r.object = o->second;
            return true;
        }
        auto l = s->literals.find(name);
        if (l != s->literals.end()) {
            r.kind = Ref::Kind::Literal;
            r.type = l->second.first;
            r.pos = l->second.second;
            return true;
        }
        auto t = s->types.find(name);
        if (t != s->types.end()) {
            r.kind = Ref::Kind::Type;
            r.type = t->second;
            return true;
        }
        auto sp = s->subprograms.find(name);
        if (sp != s->subprograms.end()) {
            r.kind = Ref::Kind::Subprogram;
            r.sub = sp->second;
            r.subScope = s;
            r.subFile = s->subprogramFiles[name];
            return true;
        }
        return false;
    };
    ScopeData* s = f.scope;
    if (!s)
        return r;
    // The frame's own scope wins over the used ones, and these are tried in their listed order
    // without following their own uses. A name declared in two used scopes therefore means the
    // first one, with no error.
    if (search(s))
        return r;
    for (ScopeData* u : s->uses)
        if (search(u))
            return r;
    // Dotted paths are tried last, once the whole name has failed as a plain one, and only for
    // processes of a Verilog instance.
    if (p.instance && p.instance->isVerilog() && name.find('.') != std::string::npos)
        if (ScopeObject* o = hierarchical(name, *p.instance)) {
            r.kind = Ref::Kind::Object;
            r.object = o;
        }
    return r;
}

// dut.u1.r seen from an instance: the first name is a scope below it or
// below an enclosing one, or an enclosing one itself (the top by its
// module's name); then down from there. Each name is found once.
ScopeObject* Evaluator::hierarchical(const std::string& name, Instance& from)
{
    // The instance is part of the key because the same path can lead to different objects when it
    // is read from different places in the hierarchy.
    const auto key = std::make_pair(&from, name);
    auto cached = hierarchical_.find(key);
    if (cached != hierarchical_.end())
        return cached->second;
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Splits the path at its dots. "dut.u1.r" gives the parts dut, u1 and r, the last being added
    // after the loop since no dot follows it.
    for (std::size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', start)) {
        parts.push_back(name.substr(start, dot - start));
        start = dot + 1;
    }
    parts.push_back(name.substr(start));
    auto child = [](const Instance& in, const std::string& label) -> Instance* {
        const std::size_t k = in.childIndex.find(label);
        return k == NameIndex::npos ? nullptr : in.children[k].get();
    };
    Instance* scope = nullptr;
    // The climb stops at the nearest level that matches, and a child of that level is preferred to
    // the level's own name. Reading dut.u1.r from dut.u2 finds no child dut in u2, moves up to
    // dut, and matches that by its name.
    for (Instance* in = &from; in && !scope; in = in->parent) {
        if (Instance* c = child(*in, parts[0]))
            scope = c;
        else if (in->name == parts[0] || in->unitName() == parts[0])
            scope = in;
    }
    // The first part has already been used to find the scope and the last one names an object, so
    // only the parts between are followed down as instances. A missing child makes scope null,
    // which ends the loop and leaves the path unresolved.
    for (std::size_t k = 1; scope && k + 1 < parts.size(); ++k)
        scope = child(*scope, parts[k]);
    ScopeObject* found = nullptr;
    if (scope) {
        const std::size_t k = scope->objectIndex.find(parts.back());
        if (k != NameIndex::npos)
            found = scope->objects[k].get();
    }
    if (found) // one not there yet may be there once the design is whole
        hierarchical_[key] = found;
    return found;
}

Net* Evaluator::netOf(const Expr& e, ProcessInst& p)
{
    // An attribute's own name says which property is asked for, so the net is the one its prefix
    // names; nested attributes unwind the same way.
    if (e.kind == ExprKind::Attribute && e.prefix)
        return netOf(*e.prefix, p);
    if (e.name.empty())
        return nullptr;
    Ref r = lookup(e.name, p);
    if (r.kind == Ref::Kind::Object)
        return r.object->net;
    if (r.kind == Ref::Kind::Local)
        return r.local->net;
    return nullptr;
}

void Evaluator::collectNets(const Expr& e, ProcessInst& p, std::vector<Net*>& out)
{
    // An attribute is left out here because its name is no signal; its prefix is visited further
    // down. A function's name resolves to a subprogram and so yields no net, but its arguments are
    // still walked, as are index expressions: mem(i) gives the nets of both mem and i.
    if (e.kind == ExprKind::Name || e.kind == ExprKind::Call || e.kind == ExprKind::Select || e.kind == ExprKind::Edge) {
        if (Net* n = netOf(e, p))
            if (std::find(out.begin(), out.end(), n) == out.end())
                out.push_back(n);
    }
    for (const ExprPtr& a : e.args)
        if (a)
            collectNets(*a, p, out);
    if (e.prefix)
        collectNets(*e.prefix, p, out);
}

Value Evaluator::eval(const Expr& e, ProcessInst& p, const Type* expected)
{
    // After an abort each nested evaluation returns an empty value at once, so a deep expression
    // unwinds quickly. Code that uses a result has to cope with the empty kind.
    if (kernel_.aborted())
        return Value();
    // This test comes before the switch so that Verilog's width and sign rules apply to the whole
    // operator tree. The operator cases below then serve VHDL and the scaled delays excepted here.
    if ((e.kind == ExprKind::Unary || e.kind == ExprKind::Binary || e.kind == ExprKind::Conditional
         || (e.kind == ExprKind::SystemCall && (e.name == "$signed" || e.name == "$unsigned")))
        && verilogScope(p)
        // a #delay scaled to its time unit stays a time
        && !(e.kind == ExprKind::Binary && e.args.size() == 2 && e.args[1]->kind == ExprKind::Literal
             && e.args[1]->literal.kind == Value::Kind::Time))
        return VerilogExpr(*this, kernel_, types_, p).value(e, expected);
    switch (e.kind) {
    case ExprKind::Literal:
        // A string literal has no type of its own. Where a vector is expected, "0101" becomes a
        // vector of that type rather than text.
        if (expected && e.literal.kind == Value::Kind::String && expected->isVector())
            return convertTo(e.literal, *expected);
        // A sized Verilog constant meant for an integer is turned into a number here, so the
        // caller gets the integer kind and not a vector.
        if (expected && expected->kind == TypeKind::Integer && e.literal.kind == Value::Kind::Vector && expected->verilog)
            return Value::integer(toInteger(e.literal));
        return e.literal;
    case ExprKind::Name:
        return evalName(e, p, expected);
    case ExprKind::Call:
        return evalCall(e, p, expected);
    case ExprKind::Attribute:
        return attribute(e, p);
    case ExprKind::Unary:
        return unaryOperator(e.op, eval(*e.args[0], p, expected), e, p, reporter_);
    case ExprKind::Binary:
        return binaryExpression(e, p, expected);
    case ExprKind::Range:
        reporter_.runtimeError(p, e.line, "A range is not a value.");
        return Value();
    case ExprKind::Field:
        return evalField(e, p);
    case ExprKind::Aggregate:
        return aggregate(e, p, expected);
    case ExprKind::Concat:
        return concatenation(e, p);
    case ExprKind::Conditional:
        // Only the chosen branch is evaluated, so a function call or a run-time error in the other
        // one has no effect.
        return toCondition(eval(*e.args[0], p)) ? eval(*e.args[1], p, expected) : eval(*e.args[2], p, expected);
    case ExprKind::Edge:
        return edge(e, p);
    case ExprKind::Select:
        return select(e, p);
    case ExprKind::SystemCall:
        return systemCall(e, p);
    }
    return Value();
}

Value Evaluator::binaryExpression(const Expr& e, ProcessInst& p, const Type* expected)
{
    // Verilog sizes the operands of + - * & | ^ to the target: a 4-bit
    // sum assigned to 5 bits keeps its carry.
    const Type* context = verilogContext(e.op, expected);
    Value a = eval(*e.args[0], p, context);
    // The short cut for "and" and "or" holds for booleans only: false and x is false, true or x is
    // true, and the right side is not evaluated. Logic values and vectors need both operands,
    // since they are combined element by element.
    if ((e.op == "and" && a.kind == Value::Kind::Bool && !a.i) || (e.op == "or" && a.kind == Value::Kind::Bool && a.i))
        return a;
    if (e.op == "&&" && !toCondition(a))
        return Value::boolean(false);
    if (e.op == "||" && toCondition(a))
        return Value::boolean(true);
    // Past the short cut the right operand alone decides.
    if (e.op == "&&" || e.op == "||")
        return Value::boolean(toCondition(eval(*e.args[1], p)));
    // The hint carries the left operand's type to the right one. In v = (others => '0') the
    // aggregate has no width of its own and would be reported as an error without it.
    const Type* hint = nullptr;
    if (a.kind == Value::Kind::Vector && (e.op == "=" || e.op == "/=" || isLogicalOp(e.op)))
        hint = a.type;
    if ((a.kind == Value::Kind::Record || a.kind == Value::Kind::Array) && (e.op == "=" || e.op == "/="))
        hint = a.type; // p = (1, "0101"): the aggregate takes the left side's type
    Value b = eval(*e.args[1], p, context ? context : hint);
    if (context) {
        a = widenedTo(a, static_cast<std::size_t>(context->width()));
        b = widenedTo(b, static_cast<std::size_t>(context->width()));
    } else if (p.instance && p.instance->isVerilog() && isComparison(e.op)) {
        // A sum compared with a wider operand is taken at that width (a + b > 15).
        const std::size_t w = std::max(verilogWidth(a), verilogWidth(b));
        const Type* wide = w > 0 ? types_.vector("reg", static_cast<int>(w) - 1, 0, true) : nullptr;
        if (wide && a.kind == Value::Kind::Vector && a.s.size() < w && isSized(*e.args[0]))
            a = eval(*e.args[0], p, wide);
        if (wide && b.kind == Value::Kind::Vector && b.s.size() < w && isSized(*e.args[1]))
            b = eval(*e.args[1], p, wide);
    }
    // Only multiplication and the division family need result widths that differ from their
    // operands', so just these are diverted, and only if at least one side is a vector. Other
    // operators go on to binaryOperator.
    if (!verilogScope(p) && (a.kind == Value::Kind::Vector || b.kind == Value::Kind::Vector)
        && (e.op == "*" || e.op == "/" || e.op == "mod" || e.op == "rem"))
        return numericStdArithmetic(e, a, b, p);
    return binaryOperator(e.op, a, b, e, p, reporter_);
}

// numeric_std's widths: L * R has L'length + R'length elements (a vector
// times a natural: twice the vector's), L / R those of L, L rem R and
// L mod R those of R (of the vector when the other is a natural).
Value Evaluator::numericStdArithmetic(const Expr& e, const Value& a, const Value& b, ProcessInst& p)
{
    // The caller guarantees that one of the two is a vector; with two, the left one is taken. Its
    // length is the starting width, which also covers a natural divided by a vector.
    const Value& vector = a.kind == Value::Kind::Vector ? a : b;
    std::size_t width = vector.s.size();
    // With 4 and 8 elements the product has 12; 4 elements times a natural give 8. For 8 elements
    // rem 4 elements the last branch gives 4, and for 8 elements rem a natural the starting 8
    // stays.
    if (e.op == "*")
        width = a.kind == Value::Kind::Vector && b.kind == Value::Kind::Vector ? a.s.size() + b.s.size() : 2 * width;
    else if (e.op == "/" && a.kind == Value::Kind::Vector)
        width = a.s.size();
    else if (e.op != "/" && b.kind == Value::Kind::Vector)
        width = b.s.size();
    // The result keeps the base name of the vector operand with a new range, for example 11 downto
    // 0 for 12 elements. If the operand has no vector type, the result has none either.
    const Type* type = vector.type && vector.type->isVector() && width > 0
        ? types_.vector(vector.type->baseName, static_cast<int>(width) - 1, 0, true) : nullptr;
    bool okA = true, okB = true;
    const std::int64_t x = toInteger(a, &okA), y = toInteger(b, &okB);
    // If either operand cannot be turned into a number, the whole result is X. This is settled
    // before the zero test, so such a divisor is not reported as a division by zero.
    if (!okA || !okB)
        return xVector(width, type);
    if (e.op != "*" && y == 0) {
        reporter_.runtimeError(p, e.line, "Division by zero.");
        return xVector(width, type);
    }
    std::int64_t r = x * y;
    if (e.op == "/")
        r = x / y;
    else if (e.op == "rem")
        r = x % y;
    else if (e.op == "mod")
        r = (x % y != 0 && ((x % y < 0) != (y < 0))) ? x % y + y : x % y;
    return Value::vector(integerToBits(r, static_cast<int>(width)), type);
}

Value Evaluator::aggregate(const Expr& e, ProcessInst& p, const Type* expected)
{
    // Arrays and records come first because their choices name whole elements or fields, not bit
    // positions. Past these two tests the aggregate can only build a vector.
    if (expected && expected->isArray())
        return arrayAggregate(e, p, *expected);
    if (expected && expected->isRecord())
        return recordAggregate(e, p, *expected);
    if (!e.choices.empty()) {
        // Choices say where the elements go but not how long the vector is, so a constrained
        // expected type is needed to supply the width.
        if (!expected || !expected->isVector() || expected->unconstrained) {
            reporter_.runtimeError(p, e.line, "The width of the aggregate is not known here.");
            return Value();
        }
        return namedVectorAggregate(e, p, *expected);
    }
    if (e.others) {
        const Value elem = eval(*e.args[0], p);
        if (!expected || !expected->isVector() || expected->unconstrained) {
            reporter_.runtimeError(p, e.line, "The width of (others => ...) is not known here.");
            return Value();
        }
        // The fill is a single element: with a 4-element type, (others => '1') gives "1111". A
        // value that is not a logic value fills the vector with X.
        const char c = elem.kind == Value::Kind::Logic && !elem.s.empty() ? elem.s[0] : 'X';
        return Value::vector(std::string(static_cast<std::size_t>(expected->width()), c), expected);
    }
    // Each item adds all of its elements, left to right, so items may themselves be vectors: '1'
    // followed by "01" gives "101". The result is fitted to the expected type only when that is a
    // vector.
    std::string bits;
    for (const ExprPtr& a : e.args)
        bits += bitsOf(eval(*a, p));
    return expected && expected->isVector() ? convertTo(Value::vector(bits), *expected) : Value::vector(bits);
}

Value Evaluator::concatenation(const Expr& e, ProcessInst& p)
{
    // Replication: a count of 3 with "01" gives "010101". The inner value is evaluated once and
    // then copied; a count of zero or less gives an empty vector, and no more than 4096 copies are
    // made.
    if (e.op == "rep") {
        const std::int64_t n = toInteger(eval(*e.args[0], p));
        const std::string inner = bitsOf(eval(*e.args[1], p));
        std::string out;
        for (std::int64_t k = 0; k < n && k < 4096; ++k)
            out += inner;
        return Value::vector(out);
    }
    std::string bits;
    for (const ExprPtr& a : e.args)
        bits += bitsOf(eval(*a, p));
    return Value::vector(bits);
}

Value Evaluator::edge(const Expr& e, ProcessInst& p)
{
    Net* n = netOf(*e.args[0], p);
    if (!n)
        return Value::boolean(false);
    // An edge exists only in the cycle in which the net had its event. Later in the same time step
    // the old and new values still differ, but the edge must not be seen again.
    if (n->eventCycle != kernel_.cycle())
        return Value::boolean(false);
    const std::string nowBits = bitsOf(n->value), oldBits = bitsOf(n->lastValue);
    // For a vector the rightmost element alone decides, and a value without elements counts as X.
    const char now = nowBits.empty() ? 'X' : normaliseBit(nowBits.back());
    const char old = oldBits.empty() ? 'X' : normaliseBit(oldBits.back());
    // A rise is any change to 1 or away from 0, so 0 to 1, 0 to X and X to 1 all count, but X to 0
    // does not. The fall below mirrors this with 1 to 0, 1 to X and X to 0.
    if (e.op == "posedge")
        return Value::boolean(now != old && (now == '1' || old == '0'));
    return Value::boolean(now != old && (now == '0' || old == '1'));
}

Value Evaluator::select(const Expr& e, ProcessInst& p)
{
    Ref r = lookup(e.name, p);
    Value base;
    const Type* type = nullptr;
    if (r.kind == Ref::Kind::Object) {
        base = r.object->net ? r.object->net->value : r.object->value;
        type = r.object->type;
    } else if (r.kind == Ref::Kind::Local) {
        base = r.local->net ? r.local->net->value : r.local->value;
        type = r.local->type;
    } else {
        reporter_.runtimeError(p, e.line, "Unknown identifier \"" + e.name + "\".");
        return Value::logic('X');
    }
    if (base.kind == Value::Kind::Int && p.instance && p.instance->isVerilog()) {
        // an integer is a reg signed [31:0] to its selects
        type = types_.vector("reg", 31, 0, true);
        base = Value::vector(integerToBits(base.i, 32), type);
    }
    // Two arguments are the bounds of a part select and one is a single index; both are measured
    // against the declared range in type, not simply counted from the right.
    if (e.args.size() == 2)
        return sliceValue(base, type, toInteger(eval(*e.args[0], p)), toInteger(eval(*e.args[1], p)));
    return indexValue(base, type, eval(*e.args[0], p), e, p);
}

Value Evaluator::evalName(const Expr& e, ProcessInst& p, const Type* expected)
{
    Ref r = lookup(e.name, p);
    switch (r.kind) {
    case Ref::Kind::Local:
        return r.local->net ? r.local->net->value : r.local->value;
    case Ref::Kind::Object:
        return r.object->net ? r.object->net->value : r.object->value;
    case Ref::Kind::Literal:
        return Value::enumeration(r.pos, r.type);
    case Ref::Kind::Subprogram:
        // A function without arguments looks just like a name. The expression is copied, since e
        // is const, and its kind changed so that the executor receives an ordinary call.
        if (r.sub->isFunction) {
            Expr call = e;
            call.kind = ExprKind::Call;
            return executor_.callFunction(r.sub, r.subScope, r.subFile, call, p);
        }
        break;
    default:
        break;
    }
    // These predefined names are tried only after lookup, so a declaration in the design with the
    // same name hides them.
    if (e.name == "true") return Value::boolean(true);
    if (e.name == "false") return Value::boolean(false);
    if (e.name == "now") return Value::time(kernel_.now());
    if (e.name == "math_pi") return Value::real(3.14159265358979323846);
    if (e.name == "realmax") return Value::real(1.7976931348623157e308);
    (void)expected;
    reporter_.runtimeError(p, e.line, "Unknown identifier \"" + e.name + "\".");
    return Value();
}

Value Evaluator::evalCall(const Expr& e, ProcessInst& p, const Type* expected)
{
    Ref r = lookup(e.name, p);
    // lookup finds the local before the subprogram, so the function is fetched from the frame's
    // scope instead. Any local whose name is not that of the running function goes on to be
    // indexed below.
    if (r.kind == Ref::Kind::Local && verilogScope(p)) {
        // f(n - 1) inside f: a recursive call, not a select of its result
        const SubprogramDecl* self = p.frames.back().sub;
        ScopeData* scope = p.frames.back().scope;
        if (self && self->isFunction && self->name == e.name && scope && scope->subprograms.count(e.name))
            return executor_.callFunction(scope->subprograms[e.name], scope, scope->subprogramFiles[e.name], e, p);
    }
    if (e.prefix && e.prefix->kind == ExprKind::Field && r.kind != Ref::Kind::Object && r.kind != Ref::Kind::Local) {
        // pkg.f(x) that the reader took for a field: call f
        Expr call = e;
        call.name = e.prefix->op;
        // Without clearing the prefix the nested evalCall would come into this same branch again
        // and never end.
        call.prefix = nullptr;
        return evalCall(call, p, expected);
    }
    if (r.kind == Ref::Kind::Object || r.kind == Ref::Kind::Local) {
        Value base = r.kind == Ref::Kind::Object ? (r.object->net ? r.object->net->value : r.object->value)
                                                 : (r.local->net ? r.local->net->value : r.local->value);
        const Type* type = r.kind == Ref::Kind::Object ? r.object->type : r.local->type;
        if (e.prefix && (e.prefix->kind == ExprKind::Call || e.prefix->kind == ExprKind::Field)) {
            // mem(i)(j), p.hi(2): index the selected element or field
            base = eval(*e.prefix, p);
            // The declared type describes the whole object, so after a first selection the type
            // must come from the selected part; otherwise its index would be checked against the
            // wrong range.
            type = base.type;
        }
        if (base.kind == Value::Kind::Array && e.args.size() == 2 && type && type->dimensions == 2) {
            // a(i, j): element j of row i
            std::size_t pos = 0;
            if (arrayPosition(type, base, toInteger(eval(*e.args[0], p)), &pos)) {
                // A row kept as a vector is indexed directly by the second argument, with the row
                // type giving its range. Other rows go through arrayElement, which wants a
                // modifiable base and returns a pointer into it; hence the local copy, from which
                // the element is copied out on return.
                const Value& row = base.elems[pos];
                if (row.kind == Value::Kind::Vector)
                    return indexValue(row, type->element, eval(*e.args[1], p), e, p);
                Value copy = base;
                if (Value* element = arrayElement(e, p, type, copy))
                    return *element;
            }
            reporter_.runtimeError(p, e.line, "An index is out of the range of \"" + e.name + "\".");
            return Value();
        }
        if (base.kind == Value::Kind::Array) {
            if (e.args.size() != 1 || e.args[0]->kind == ExprKind::Range) {
                reporter_.runtimeError(p, e.line, "\"" + e.name + "\" takes one index.");
                return Value();
            }
            const Value index = eval(*e.args[0], p);
            std::size_t pos = 0;
            if (!arrayPosition(type, base, toInteger(index), &pos)) {
                reporter_.runtimeError(p, e.line, "Index " + formatValue(index) + " is out of the range of \"" + e.name + "\".");
                return Value();
            }
            return base.elems[pos];
        }
        // A range as the only argument makes a slice: x(7 downto 4) passes 7 and 4 as the bounds.
        // Arrays never get here, as the block above refuses a range for them.
        if (e.args.size() == 1 && e.args[0]->kind == ExprKind::Range) {
            const Expr& rg = *e.args[0];
            return sliceValue(base, type, toInteger(eval(*rg.args[0], p)), toInteger(eval(*rg.args[1], p)));
        }
        if (e.args.size() == 1)
            return indexValue(base, type, eval(*e.args[0], p), e, p);
        reporter_.runtimeError(p, e.line, "\"" + e.name + "\" takes one index.");
        return Value();
    }
    if (r.kind == Ref::Kind::Subprogram) {
        if (!r.sub->isFunction) {
            reporter_.runtimeError(p, e.line, "Procedure \"" + e.name + "\" is used as a function.");
            return Value();
        }
        return executor_.callFunction(r.sub, r.subScope, r.subFile, e, p);
    }
    if (r.kind == Ref::Kind::Type && e.args.size() == 1) {
        const Value v = eval(*e.args[0], p, r.type);
        // An unconstrained type mark takes its width from the operand: converting 8 elements to
        // unsigned gives a type with the range 7 downto 0. A constrained one goes through
        // convertTo instead.
        if (r.type->isVector() && v.kind == Value::Kind::Vector && r.type->unconstrained)
            return Value::vector(v.s, types_.vector(r.type->baseName, static_cast<int>(v.s.size()) - 1, 0, true));
        return convertTo(v, *r.type);
    }
    // Predefined functions are tried after the design's own names, so a declared function of the
    // same name wins. File functions come next, and only a name unknown to both is an error.
    if (std::optional<Value> v = predefined(e, p, expected))
        return *v;
    Value text;
    if (textio_.function(e, p, text))
        return text;
    reporter_.runtimeError(p, e.line, "Unknown function \"" + e.name + "\".");
    return Value();
}

bool Evaluator::loopBounds(const Expr& range, ProcessInst& p, std::int64_t* lo, std::int64_t* hi, int* step)
{
    // The two results are the first and last values in the order of the loop, not the smaller and
    // the larger: 7 downto 0 gives 7, 0 and step -1. An empty range such as 3 to 0 gives 3, 0 and
    // step 1, which the caller must take as no passes.
    if (range.kind == ExprKind::Range && range.args.size() == 2) {
        *lo = toInteger(eval(*range.args[0], p));
        *hi = toInteger(eval(*range.args[1], p));
        *step = range.op == "downto" ? -1 : 1;
        return true;
    }
    if (range.kind == ExprKind::Attribute && range.prefix) {
        // The range is rebuilt from the left and right attributes of the same prefix, using copies
        // of the expression with just the name changed.
        Expr left = range;
        left.name = "left";
        Expr right = range;
        right.name = "right";
        *lo = toInteger(attribute(left, p));
        *hi = toInteger(attribute(right, p));
        *step = *lo > *hi ? -1 : 1;
        // For a vector 7 downto 0 the bounds are now 7 and 0 with step -1; reversing swaps them
        // and turns the step, giving 0, 7 and 1.
        if (range.name == "reverse_range") {
            std::swap(*lo, *hi);
            *step = -*step;
        }
        return true;
    }
    return false;
}

void Evaluator::declareLocals(const std::vector<ObjectDecl>& decls, ProcessInst& p)
{
    // The frame of the process or subprogram must already be in place. Each local is stored before
    // the next declaration is handled, so a later type or initial value can refer to an earlier
    // local.
    for (const ObjectDecl& d : decls) {
        LocalVar lv;
        lv.name = d.name;
        lv.cls = d.cls;
        lv.line = d.line;
        lv.type = resolveType(d.type, p);
        // Passing the type as the expected one lets an initial value such as (others => '0') find
        // its width. The conversion then fits the value to the declared type.
        lv.value = d.init ? convertTo(eval(*d.init, p, lv.type), *lv.type) : defaultValue(*lv.type);
        p.frames.back().locals[d.name] = lv;
        p.frames.back().localOrder.push_back(d.name);
    }
}

bool Evaluator::verilogScope(const ProcessInst& p) const
{
    // An instance settles the language by itself. Only a process without one falls back on the
    // scope of its innermost frame, and with no frame or scope the answer is false.
    if (p.instance)
        return p.instance->isVerilog();
    return !p.frames.empty() && p.frames.back().scope && p.frames.back().scope->language == Language::Verilog;
}

const Type* Evaluator::resolveType(const TypeRef& ref, ProcessInst& p, VerilogNetKind netKind)
{
    const std::string& name = ref.name;
    // False means either that no range was written or that its form yields no bounds; the callers
    // then fall back on the type without a range. The outputs are written only on success.
    auto rangeBounds = [&](std::int64_t* a, std::int64_t* b, bool* downto) -> bool {
        if (!ref.range)
            return false;
        if (ref.range->kind == ExprKind::Attribute && ref.range->prefix) {
            Ref r = lookup(ref.range->prefix->name, p);
            // The bounds come from the declared type of the object, not from its present value,
            // and only vectors have them here.
            const Type* t = r.kind == Ref::Kind::Object ? r.object->type : r.kind == Ref::Kind::Local ? r.local->type : nullptr;
            if (!t || !t->isVector())
                return false;
            *a = t->left;
            *b = t->right;
            *downto = t->downto;
            return true;
        }
        if (ref.range->kind != ExprKind::Range || ref.range->args.size() != 2)
            return false;
        *a = toInteger(eval(*ref.range->args[0], p));
        *b = toInteger(eval(*ref.range->args[1], p));
        *downto = ref.range->op == "downto";
        return true;
    };
    if (name == "logic") {
        const std::string word = netKind == VerilogNetKind::Reg ? "reg" : "wire";
        std::int64_t a = 0, b = 0;
        bool downto = true;
        if (rangeBounds(&a, &b, &downto)) {
            // The direction follows from the bounds, since a Verilog range is written with a
            // colon: [7:0] runs downto and [0:7] runs to. Equal bounds count as downto.
            const Type* t = types_.vector(word, static_cast<int>(a), static_cast<int>(b), a >= b);
            return ref.isSigned ? types_.signedVariant(t) : t;
        }
        return types_.builtin(TypeKind::Logic, word);
    }
    // This has to come before the lookup and the VHDL names below, because the same word means a
    // different type in each language.
    if (name == "integer" && (netKind == VerilogNetKind::Integer || (p.instance && p.instance->isVerilog())))
        return types_.builtin(TypeKind::Integer, "verilog integer");
    Ref user = lookup(name, p);
    // Types declared in the design are found before the predefined names further down, so they can
    // replace them.
    if (user.kind == Ref::Kind::Type && user.type) {
        std::int64_t a = 0, b = 0;
        bool downto = true;
        if (ref.range && user.type->kind == TypeKind::Integer && rangeBounds(&a, &b, &downto))
            return types_.integerRange(*user.type, user.type->name, a, b, downto);
        if (ref.range && user.type->isVector() && rangeBounds(&a, &b, &downto))
            return types_.vector(user.type->baseName, static_cast<int>(a), static_cast<int>(b), downto);
        if (ref.range && user.type->isArray() && rangeBounds(&a, &b, &downto)) {
            // An unconstrained array type constrained at the object.
            Type& t = types_.add(*user.type);
            // The bounds are set on a copy added to the table. Changing the declared type itself
            // would constrain every other object that uses it.
            t.left = static_cast<int>(a);
            t.right = static_cast<int>(b);
            // Verilog memories [a:b] run the way their bounds say.
            t.downto = ref.range->op == ":" ? a > b : downto;
            // The local flag is brought in line so that the name built next states the direction
            // the type really has. A memory [0:255] ends up as "(0 to 255".
            downto = t.downto;
            t.unconstrained = false;
            t.name = user.type->baseName + "(" + std::to_string(a) + (downto ? " downto " : " to ") + std::to_string(b);
            if (user.type->dimensions == 2 && user.type->element && ref.range2 && ref.range2->kind == ExprKind::Range
                && ref.range2->args.size() == 2) {
                // and its rows over the second index
                Type& row = types_.add(*user.type->element);
                // t is still written to after the row type has been added, so adding to the type
                // table must leave references to earlier types valid.
                row.left = static_cast<int>(toInteger(eval(*ref.range2->args[0], p)));
                row.right = static_cast<int>(toInteger(eval(*ref.range2->args[1], p)));
                row.downto = ref.range2->op == "downto";
                row.unconstrained = false;
                t.element = &row;
                t.name += ", " + std::to_string(row.left) + (row.downto ? " downto " : " to ") + std::to_string(row.right);
            }
            // The bracket is closed only now because the row range may have been appended: a type
            // t2 with rows reads "t2(0 to 3, 7 downto 0)".
            t.name += ")";
            return &t;
        }
        return user.type;
    }
    if (name == "integer" || name == "natural" || name == "positive") {
        std::int64_t a = 0, b = 0;
        bool downto = false;
        const Type* base = types_.builtin(TypeKind::Integer, name);
        // Without a usable range the named type itself is returned; with one, a new integer type
        // keeps the name but takes the given bounds.
        if (!rangeBounds(&a, &b, &downto))
            return base;
        return types_.integerRange(*base, name, a, b, downto);
    }
    if (name == "boolean") return types_.builtin(TypeKind::Boolean, "boolean");
    if (name == "real") return types_.builtin(TypeKind::Real, "real");
    if (name == "bit") return types_.builtin(TypeKind::Bit, "bit");
    if (name == "std_logic" || name == "std_ulogic" || name == "character") return types_.builtin(TypeKind::Logic, name);
    if (name == "time" || name == "delay_length") return types_.builtin(TypeKind::Time, "time");
    if (name == "string") return types_.builtin(TypeKind::String, "string");
    if (name == "line") return types_.builtin(TypeKind::String, "line"); // textio: a line is kept as its text
    if (name == "text") return types_.builtin(TypeKind::Integer, "text"); // a file: the handle of the open file
    if (name == "std_logic_vector" || name == "std_ulogic_vector" || name == "unsigned" || name == "signed"
        || name == "bit_vector") {
        std::int64_t a = 0, b = 0;
        bool downto = true;
        if (rangeBounds(&a, &b, &downto))
            return types_.vector(name, static_cast<int>(a), static_cast<int>(b), downto);
        // A vector type without a range stays unconstrained, which is what the type conversion in
        // evalCall tests before it takes the operand's width.
        return types_.unconstrainedVector(name);
    }
    reporter_.loadError(p.file, ref.line, "Unknown type \"" + name + "\".");
    // Callers such as declareLocals follow the returned pointer without a test, so a type must
    // come back even after the error.
    return types_.builtin(TypeKind::Integer, "integer");
}

} // namespace hdlmodel
