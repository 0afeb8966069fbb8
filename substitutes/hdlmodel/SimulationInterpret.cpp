// The interpreter: names, expressions and sequential statements.
#include "substitutes/hdlmodel/SimulationImpl.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace hdlmodel {

namespace {

// Evaluates expressions and runs the sequential statements of processes and subprograms by walking
// their trees. runProcess takes the next statement from the top cursor of the top frame; execute
// carries it out and pushes a cursor for a nested body or a frame for a procedure. Position
// therefore lives in the process, so a wait deep inside loops and procedures can resume later.
// Functions instead run in a nested runProcess and hand back their result through lastReturn.
// Values come from eval, sized by an expected type, and go out through assignSignal, which
// schedules, or assignVariable, which writes at once.
Value xVector(std::size_t width, const Type* type) { return Value::vector(std::string(width, 'X'), type); }

bool allBits(const std::string& s)
{
    // An empty string passes, so is_x is false for a value that bitsOf has no bits for.
    for (char c : s) {
        const char b = normaliseBit(c);
        if (b != '0' && b != '1')
            return false;
    }
    return true;
}

std::string bitsOf(const Value& v)
{
    // Gives each value as characters, leftmost first: a boolean as one, an integer as 32 bits. The
    // kinds under default give an empty string, which callers test for as "no bits here".
    switch (v.kind) {
    case Value::Kind::Vector:
    case Value::Kind::Logic:
    case Value::Kind::String:
        return v.s;
    case Value::Kind::Bool:
        return v.i ? "1" : "0";
    case Value::Kind::Int:
        return integerToBits(v.i, 32);
    default:
        return "";
    }
}

char logicNot(char a)
{
    const char x = normaliseBit(a);
    // Anything that is neither 0 nor 1 after normalising, Z included, gives X.
    return x == '0' ? '1' : x == '1' ? '0' : 'X';
}

char logicOp(const std::string& op, char a, char b)
{
    const char x = normaliseBit(a), y = normaliseBit(b);
    if (op == "and" || op == "nand" || op == "v&" || op == "v~&") {
        // A 0 on either side decides an and even when the other side is unknown: 0 and X is 0, but
        // 1 and X is X. The or case below mirrors this with 1.
        char r = (x == '0' || y == '0') ? '0' : (x == '1' && y == '1') ? '1' : 'X';
        return (op == "nand" || op == "v~&") ? logicNot(r) : r;
    }
    if (op == "or" || op == "nor" || op == "v|" || op == "v~|") {
        char r = (x == '1' || y == '1') ? '1' : (x == '0' && y == '0') ? '0' : 'X';
        return (op == "nor" || op == "v~|") ? logicNot(r) : r;
    }
    // xor / xnor
    if ((x != '0' && x != '1') || (y != '0' && y != '1'))
        return 'X';
    // Every operator not named above ends up here as an xor, so callers must check with
    // isLogicalOp first.
    char r = x != y ? '1' : '0';
    return (op == "xnor" || op == "v~^" || op == "v^~") ? logicNot(r) : r;
}

bool isLogicalOp(const std::string& op)
{
    // Verilog's bitwise operators carry a leading v, which keeps v& apart from the & that
    // evalBinary takes as VHDL concatenation.
    return op == "and" || op == "or" || op == "xor" || op == "nand" || op == "nor" || op == "xnor" || op == "v&"
        || op == "v|" || op == "v^" || op == "v~&" || op == "v~|" || op == "v~^" || op == "v^~";
}

bool isVectorish(const Value& v) { return v.kind == Value::Kind::Vector; }

std::string padLeft(const std::string& bits, std::size_t w, char fill)
{
    // Longer input is cut from the left, keeping the low bits: 10110 at width 3 gives 110. The
    // result has exactly w characters in both cases.
    if (bits.size() >= w)
        return bits.substr(bits.size() - w);
    return std::string(w - bits.size(), fill) + bits;
}

// The operators whose operands take the width of a Verilog target, and
// the vector context they then get (null: none).
bool takesContextWidth(const std::string& op)
{
    return op == "+" || op == "-" || op == "*" || op == "/" || op == "%" || op == "v&" || op == "v|" || op == "v^"
        || op == "v~^" || op == "v^~" || op == "<<" || op == ">>";
}

const Type* verilogContext(const std::string& op, const Type* expected)
{
    // Comparisons and && give null here even with a Verilog target, since their operands are not
    // sized by the width of the result.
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
    switch (v.kind) {
    case Value::Kind::Vector: return v.s.size();
    case Value::Kind::Logic: return 1;
    case Value::Kind::Int: return 32;
    // A width of 0 means the kind has none, and eval then leaves the operands as they are.
    default: return 0;
    }
}

// An operation whose width the context sets; re-evaluating it reads no
// function (a call could have effects).
bool isSized(const Expr& e)
{
    if (e.kind == ExprKind::Call || e.kind == ExprKind::SystemCall)
        return false;
    // a + b passes, a + f(x) does not because of the call, and (a < b) + c does not either,
    // because the nested operator takes no width from its context.
    if (e.kind == ExprKind::Binary && takesContextWidth(e.op))
        return std::all_of(e.args.begin(), e.args.end(), [](const ExprPtr& a) {
            return a->kind != ExprKind::Call && a->kind != ExprKind::SystemCall
                && (a->kind != ExprKind::Binary || isSized(*a));
        });
    return false;
}

Value widenedTo(const Value& v, std::size_t width)
{
    // Values of other kinds, and those already wide enough, come back unchanged. Narrower ones are
    // filled with zeros: 1010 at width 6 gives 001010.
    if ((v.kind != Value::Kind::Vector && v.kind != Value::Kind::Logic) || v.s.size() >= width)
        return v;
    return Value::vector(std::string(width - v.s.size(), '0') + v.s);
}

} // namespace

// Resolves a name in a fixed order: locals of the top frame, a fork parent's locals, the frame's
// scope, then the packages it uses. The first hit wins, so an inner declaration hides an outer
// one. Nothing found leaves the reference's kind as it was made.
Ref Simulation::Impl::lookup(const std::string& name, ProcessInst& p)
{
    Ref r;
    if (p.frames.empty())
        return r;
    Frame& f = p.frames.back();
    auto lit = f.locals.find(name);
    if (lit != f.locals.end()) {
        r.kind = Ref::Kind::Local;
        // The reference points into the frame's own table. It must not be used after the frame is
        // popped or the local erased.
        r.local = &lit->second;
        return r;
    }
    // Only the outermost frame of a branch looks at the parent's locals; a subprogram called from
    // the branch does not see them. Testing forkParentOf first saves the search while there are no
    // forks.
    if (p.frames.size() == 1 && !forkParentOf.empty())
        if (LocalVar* inherited = forkLocal(name, p)) { // a fork branch sees its parent's locals
            r.kind = Ref::Kind::Local;
            r.local = inherited;
            return r;
        }
    // Within one scope an object is found before an enumeration literal, then a type, then a
    // subprogram.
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
    if (search(s))
        return r;
    // Used packages are tried in their listed order, and packages that those use in turn are not
    // followed.
    for (ScopeData* u : s->uses)
        if (search(u))
            return r;
    return r;
}

Net* Simulation::Impl::netOf(const Expr& e, ProcessInst& p)
{
    // An attribute stands for the signal it is taken of, so clk'event leads to the net of clk.
    // Variables, constants and unknown names give null.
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

void Simulation::Impl::collectNets(const Expr& e, ProcessInst& p, std::vector<Net*>& out)
{
    // An indexed name counts by its base, so a condition on mem(i) waits on mem, and the index
    // signal i is added through the arguments below. Each net is listed once.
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

// Turns a declared index into a position in the bit string, where 0 is the leftmost. For 7 downto
// 0, index 5 gives 2; for 0 to 3, index 2 gives 2. The declared type goes before the value's own;
// with neither, index 0 is the rightmost bit. On false the position is left untouched.
bool Simulation::Impl::elementRange(const Type* type, const Value& base, std::int64_t index, std::size_t* pos)
{
    const std::int64_t width = static_cast<std::int64_t>(base.s.size());
    std::int64_t k;
    if (type && type->isVector() && !type->unconstrained)
        k = type->downto ? type->left - index : index - type->left;
    else if (base.type && base.type->isVector() && !base.type->unconstrained)
        k = base.type->downto ? base.type->left - index : index - base.type->left;
    else
        k = width - 1 - index;
    if (k < 0 || k >= width)
        return false;
    *pos = static_cast<std::size_t>(k);
    return true;
}

Value Simulation::Impl::indexValue(const Value& base, const Type* type, const Value& index, const Expr& where, ProcessInst& p)
{
    if (base.kind != Value::Kind::Vector) {
        if (base.kind == Value::Kind::Int) { // Verilog integer bit select
            const std::int64_t i = toInteger(index);
            // The mask keeps the shift count below 64, beyond which a C++ shift is undefined.
            return Value::logic(((base.i >> (i & 63)) & 1) ? '1' : '0');
        }
        if (base.kind == Value::Kind::String) { // a string or a textio line: indexes from 1
            const std::int64_t i = toInteger(index);
            if (i >= 1 && i <= static_cast<std::int64_t>(base.s.size())) {
                Value c = Value::logic(base.s[static_cast<std::size_t>(i - 1)]);
                c.type = types.builtin(TypeKind::Logic, "character");
                return c;
            }
            reporter.runtimeError(p, where.line, "Index " + std::to_string(i) + " is out of the range of \"" + where.name + "\".");
            return Value::logic(' ');
        }
        reporter.runtimeError(p, where.line, "\"" + where.name + "\" cannot be indexed.");
        return Value::logic('X');
    }
    bool ok = true;
    const std::int64_t i = toInteger(index, &ok);
    std::size_t pos = 0;
    if (!ok || !elementRange(type, base, i, &pos)) {
        // Verilog reads an index that is unknown or out of range as X without a message. In VHDL
        // it is a run-time error.
        if (type && type->verilog)
            return Value::logic('X');
        reporter.runtimeError(p, where.line, "Index " + formatValue(index) + " is out of the range of \"" + where.name + "\".");
        return Value::logic('X');
    }
    return Value::logic(base.s[pos]);
}

Value Simulation::Impl::sliceValue(const Value& base, const Type* type, std::int64_t a, std::int64_t b)
{
    std::size_t pa = 0, pb = 0;
    // A bound outside the vector gives X for the whole width asked for, without a message: 9
    // downto 6 of an 8-bit vector is XXXX.
    if (!elementRange(type, base, a, &pa) || !elementRange(type, base, b, &pb))
        return xVector(static_cast<std::size_t>(std::llabs(a - b) + 1), nullptr);
    // Of 7 downto 0, the slice 5 downto 2 has positions 2 and 5, so four characters are taken from
    // position 2. Using the smaller position makes the same line serve ascending vectors.
    const std::size_t lo = std::min(pa, pb), n = (pa > pb ? pa - pb : pb - pa) + 1;
    const std::string base2 = type && !type->baseName.empty() ? type->baseName : "std_logic_vector";
    // The slice keeps the indices it was asked for, so the slice 5 downto 2 is indexed from 5 to 2
    // and not from 3 to 0.
    return Value::vector(base.s.substr(lo, n), types.vector(base2, static_cast<int>(a), static_cast<int>(b), a >= b));
}

bool Simulation::Impl::arrayPosition(const Type* type, const Value& base, std::int64_t index, std::size_t* pos)
{
    // Works as elementRange does but counts array elements: for 4 to 7, index 6 gives position 2.
    // Without known bounds the index itself is the position, counted from the left.
    const Type* t = type && type->isArray() && !type->unconstrained ? type : base.type;
    std::int64_t k;
    if (t && t->isArray() && !t->unconstrained)
        k = t->downto ? t->left - index : index - t->left;
    else
        k = index;
    if (k < 0 || k >= static_cast<std::int64_t>(base.elems.size()))
        return false;
    *pos = static_cast<std::size_t>(k);
    return true;
}

Value Simulation::Impl::arrayAggregate(const Expr& e, ProcessInst& p, const Type& type)
{
    const Type* elemType = type.element;
    // An unconstrained type takes its length from the aggregate, one element for each argument.
    const std::size_t n = static_cast<std::size_t>(type.unconstrained ? e.args.size() : type.length());
    std::vector<Value> elems(n);
    std::vector<bool> set(n, false);
    // When the whole aggregate is (others => x), its single argument is the value, and the loop
    // below is skipped.
    const Expr* othersValue = e.others && !e.args.empty() ? e.args[0].get() : nullptr;
    std::size_t positional = 0;
    for (std::size_t k = 0; !e.others && k < e.args.size(); ++k) {
        const Expr* choice = k < e.choices.size() ? e.choices[k].get() : nullptr;
        if (choice && choice->kind == ExprKind::Name && choice->name == "others") {
            othersValue = e.args[k].get();
            continue;
        }
        std::size_t pos = positional;
        if (choice && choice->kind == ExprKind::Range && choice->args.size() == 2) {
            // (1 to 3 => x): every index of the range
            const std::int64_t a = toInteger(eval(*choice->args[0], p)), b = toInteger(eval(*choice->args[1], p));
            // The probe lends its element count to arrayPosition for the range check. For an
            // unconstrained type it carries no type, so choices count from 0.
            const Value probe = Value::array(elems, type.unconstrained ? nullptr : &type);
            for (std::int64_t i = std::min(a, b); i <= std::max(a, b); ++i) {
                if (!arrayPosition(&type, probe, i, &pos) || pos >= n) {
                    reporter.runtimeError(p, e.line, "An aggregate choice is out of the range of " + type.name + ".");
                    return Value();
                }
                // The value is evaluated anew for each index, so a function called in it runs once
                // for each element.
                elems[pos] = eval(*e.args[k], p, elemType);
                set[pos] = true;
            }
            continue;
        }
        if (choice) {
            Value probe = Value::array(elems, type.unconstrained ? nullptr : &type);
            if (!arrayPosition(&type, probe, toInteger(eval(*choice, p)), &pos)) {
                reporter.runtimeError(p, e.line, "An aggregate choice is out of the range of " + type.name + ".");
                return Value();
            }
        } else {
            // Only elements without a choice move the positional count on; a named element leaves
            // it alone.
            ++positional;
        }
        if (pos >= n) {
            reporter.runtimeError(p, e.line, "The aggregate has more elements than " + type.name + ".");
            return Value();
        }
        elems[pos] = eval(*e.args[k], p, elemType);
        set[pos] = true;
    }
    for (std::size_t k = 0; k < n; ++k) {
        if (set[k])
            continue;
        // Every element needs a value, so a gap without an others choice is an error and not a
        // default.
        if (!othersValue) {
            reporter.runtimeError(p, e.line, "The aggregate leaves elements of " + type.name + " without a value.");
            return Value();
        }
        elems[k] = eval(*othersValue, p, elemType);
    }
    return convertTo(Value::array(std::move(elems), &type), type);
}

// Element k of a vector aggregate with named choices: (0 => '1', others => '0').
Value Simulation::Impl::namedVectorAggregate(const Expr& e, ProcessInst& p, const Type& type)
{
    const int width = type.width();
    // A zero character marks elements that have no value yet; the fill at the end replaces those
    // that are left.
    std::string bits(static_cast<std::size_t>(width), '\0');
    const Value probe = Value::vector(bits, &type);
    const Expr* othersValue = nullptr;
    std::size_t positional = 0;
    for (std::size_t k = 0; k < e.args.size(); ++k) {
        const Expr* choice = k < e.choices.size() ? e.choices[k].get() : nullptr;
        if (choice && choice->kind == ExprKind::Name && choice->name == "others") {
            othersValue = e.args[k].get();
            continue;
        }
        std::size_t pos = positional;
        if (choice && choice->kind == ExprKind::Range && choice->args.size() == 2) {
            // (7 downto 4 => '1', ...): every element of the range
            const std::int64_t a = toInteger(eval(*choice->args[0], p)), b = toInteger(eval(*choice->args[1], p));
            // The value is evaluated once for the whole range, and its last bit goes to every
            // element: (7 downto 4 => '1') sets four.
            const std::string v = bitsOf(eval(*e.args[k], p));
            for (std::int64_t i = std::min(a, b); i <= std::max(a, b); ++i) {
                if (!elementRange(&type, probe, i, &pos)) {
                    reporter.runtimeError(p, e.line, "An aggregate choice is out of the range of the vector.");
                    return Value();
                }
                bits[pos] = v.empty() ? 'X' : v.back();
            }
            continue;
        }
        if (choice && !elementRange(&type, probe, toInteger(eval(*choice, p)), &pos)) {
            reporter.runtimeError(p, e.line, "An aggregate choice is out of the range of the vector.");
            return Value();
        }
        if (!choice)
            ++positional;
        if (pos >= bits.size())
            continue;
        const std::string b = bitsOf(eval(*e.args[k], p));
        bits[pos] = b.empty() ? 'X' : b.back();
    }
    // Elements that no choice named take the others value, or X when there is none.
    const std::string fill = othersValue ? bitsOf(eval(*othersValue, p)) : std::string("X");
    for (char& c : bits)
        if (c == '\0')
            c = fill.empty() ? 'X' : fill.back();
    return Value::vector(bits, &type);
}

// The element of an array object that `e` (name(i), name(i)(j) ...) selects:
// `e` itself must select an array element; base and type are the object's.
Value* Simulation::Impl::arrayElement(const Expr& e, ProcessInst& p, const Type* type, Value& base)
{
    Value* holder = &base;
    const Type* holderType = type;
    // For mem(1)(2) the prefix mem(1) is located first, and index 2 is then applied to that
    // element with its own type. The pointer leads into base, so it holds only while base keeps
    // its elements.
    if (e.prefix && e.prefix->kind == ExprKind::Call) {
        holder = arrayElement(*e.prefix, p, type, base);
        if (!holder)
            return nullptr;
        holderType = holder->type;
    }
    // A range names several elements and has no single place, so it gives null, as does an index
    // out of range.
    if (holder->kind != Value::Kind::Array || e.args.size() != 1 || e.args[0]->kind == ExprKind::Range)
        return nullptr;
    std::size_t pos = 0;
    if (!arrayPosition(holderType, *holder, toInteger(eval(*e.args[0], p)), &pos))
        return nullptr;
    return &holder->elems[pos];
}

// Finds the type a value must take to be stored in the target, without touching the stored values.
// For arr(i).lo the prefix gives the element type, then the field gives its own. Null means that
// no type is imposed, as for a single bit of a vector.
const Type* Simulation::Impl::targetType(const Expr& target, ProcessInst& p, const Type* type)
{
    if (target.kind == ExprKind::Field) {
        const Type* t = target.prefix && target.prefix->kind != ExprKind::Name ? targetType(*target.prefix, p, type) : type;
        const int k = t && t->isRecord() ? t->fieldIndex(target.op) : -1;
        return k >= 0 ? t->fieldTypes[static_cast<std::size_t>(k)] : nullptr;
    }
    if (target.kind != ExprKind::Call)
        return nullptr;
    const Type* t = type;
    if (target.prefix && (target.prefix->kind == ExprKind::Call || target.prefix->kind == ExprKind::Field))
        t = targetType(*target.prefix, p, type);
    if (t && t->isArray())
        return t->element;
    return nullptr;
}

Value Simulation::Impl::evalField(const Expr& e, ProcessInst& p)
{
    if (!e.prefix)
        return Value();
    if (e.prefix->kind == ExprKind::Name) {
        const Ref r = lookup(e.prefix->name, p);
        if (r.kind != Ref::Kind::Object && r.kind != Ref::Kind::Local) {
            // pkg.c that the reader took for a field: the name c
            Expr n = e;
            n.kind = ExprKind::Name;
            n.name = e.op;
            n.prefix = nullptr;
            return evalName(n, p, nullptr);
        }
    }
    // The whole record is evaluated first and the field then picked by its position in the type,
    // so a field of a function's result works as well.
    const Value base = eval(*e.prefix, p);
    if (base.kind != Value::Kind::Record || !base.type) {
        reporter.runtimeError(p, e.line, "\"" + e.name + "\" is not a record; it has no field \"" + e.op + "\".");
        return Value();
    }
    const int k = base.type->fieldIndex(e.op);
    if (k < 0 || static_cast<std::size_t>(k) >= base.elems.size()) {
        reporter.runtimeError(p, e.line, "Record type " + base.type->name + " has no field \"" + e.op + "\".");
        return Value();
    }
    return base.elems[static_cast<std::size_t>(k)];
}

// (lo => 1, hi => "0101"), (1, "0101"), (lo => 1, others => ...).
Value Simulation::Impl::recordAggregate(const Expr& e, ProcessInst& p, const Type& type)
{
    const std::size_t n = type.fieldTypes.size();
    std::vector<Value> fields(n);
    std::vector<bool> set(n, false);
    const Expr* othersValue = e.others && !e.args.empty() ? e.args[0].get() : nullptr;
    std::size_t positional = 0;
    for (std::size_t k = 0; !e.others && k < e.args.size(); ++k) {
        const Expr* choice = k < e.choices.size() ? e.choices[k].get() : nullptr;
        if (choice && choice->kind == ExprKind::Name && choice->name == "others") {
            othersValue = e.args[k].get();
            continue;
        }
        std::size_t pos = positional;
        if (choice) {
            // A choice has to be the plain name of a field. Anything else gets -1 and the same
            // error as an unknown field.
            const int f = choice->kind == ExprKind::Name ? type.fieldIndex(choice->name) : -1;
            if (f < 0) {
                reporter.runtimeError(p, e.line, "Record type " + type.name + " has no field \""
                                            + (choice->kind == ExprKind::Name ? choice->name : std::string("?")) + "\".");
                return Value();
            }
            pos = static_cast<std::size_t>(f);
        } else {
            ++positional;
        }
        if (pos >= n) {
            reporter.runtimeError(p, e.line, "The aggregate has more elements than record type " + type.name + " has fields.");
            return Value();
        }
        // Passing the field's type lets a literal or a nested aggregate take its width from the
        // field.
        fields[pos] = eval(*e.args[k], p, type.fieldTypes[pos]);
        set[pos] = true;
    }
    for (std::size_t k = 0; k < n; ++k) {
        if (set[k])
            continue;
        if (!othersValue) {
            reporter.runtimeError(p, e.line, "The aggregate leaves field \"" + type.fieldNames[k] + "\" of " + type.name
                                        + " without a value.");
            return Value();
        }
        fields[k] = eval(*othersValue, p, type.fieldTypes[k]);
    }
    return convertTo(Value::record(std::move(fields), &type), type);
}

// Returns the place of a field or element inside base, so replacePart can change it without
// copying the whole. The part's declared type comes back through partType, which is set only on
// success.
Value* Simulation::Impl::locatePart(const Expr& e, ProcessInst& p, const Type* type, Value& base, const Type** partType)
{
    if (e.kind == ExprKind::Name) {
        *partType = type ? type : base.type;
        // The plain name ends the recursion: every prefix chain leads back to the object's own
        // value.
        return &base;
    }
    if (e.kind == ExprKind::Field) {
        const Type* holderType = nullptr;
        Value* holder = e.prefix ? locatePart(*e.prefix, p, type, base, &holderType) : nullptr;
        if (!holder || holder->kind != Value::Kind::Record)
            return nullptr;
        // The record type carried by the value goes before the declared one, which serves when the
        // value has none.
        const Type* rt = holder->type && holder->type->isRecord() ? holder->type : holderType;
        const int k = rt && rt->isRecord() ? rt->fieldIndex(e.op) : -1;
        if (k < 0 || static_cast<std::size_t>(k) >= holder->elems.size())
            return nullptr;
        *partType = rt->fieldTypes[static_cast<std::size_t>(k)];
        return &holder->elems[static_cast<std::size_t>(k)];
    }
    if (e.kind == ExprKind::Call && e.args.size() == 1 && e.args[0]->kind != ExprKind::Range) {
        const Type* holderType = type;
        Value* holder = &base;
        if (e.prefix) {
            holder = locatePart(*e.prefix, p, type, base, &holderType);
            if (!holder)
                return nullptr;
        }
        if (holder->kind != Value::Kind::Array)
            return nullptr;
        const Type* at = holderType && holderType->isArray() ? holderType : holder->type;
        std::size_t pos = 0;
        if (!arrayPosition(at, *holder, toInteger(eval(*e.args[0], p)), &pos))
            return nullptr;
        *partType = at ? at->element : nullptr;
        return &holder->elems[pos];
    }
    // Bits and slices of a vector are characters and no values of their own, so they have no place
    // to point to; replacePart edits the string for those.
    return nullptr;
}

Value Simulation::Impl::eval(const Expr& e, ProcessInst& p, const Type* expected)
{
    // Once the run is aborted every expression gives an empty value, so deep evaluations unwind
    // quickly. Code that acts on a result tests for the abort itself.
    if (kernel.aborted())
        return Value();
    if ((e.kind == ExprKind::Unary || e.kind == ExprKind::Binary || e.kind == ExprKind::Conditional
         || (e.kind == ExprKind::SystemCall && (e.name == "$signed" || e.name == "$unsigned")))
        && verilogScope(p)
        // a #delay scaled to its time unit stays a time
        && !(e.kind == ExprKind::Binary && e.args.size() == 2 && e.args[1]->kind == ExprKind::Literal
             && e.args[1]->literal.kind == Value::Kind::Time))
        return evalVerilog(e, p, expected);
    switch (e.kind) {
    case ExprKind::Literal:
        // A string literal becomes a vector only where a vector is expected; elsewhere it stays a
        // string, and evalBinary may still turn it into a vector when it meets one.
        if (expected && e.literal.kind == Value::Kind::String && expected->isVector())
            return convertTo(e.literal, *expected);
        if (expected && expected->kind == TypeKind::Integer && e.literal.kind == Value::Kind::Vector && expected->verilog)
            return Value::integer(toInteger(e.literal));
        return e.literal;
    case ExprKind::Name:
        return evalName(e, p, expected);
    case ExprKind::Call:
        return evalCall(e, p, expected);
    case ExprKind::Attribute:
        return evalAttribute(e, p);
    case ExprKind::Unary:
        return evalUnary(e.op, eval(*e.args[0], p, expected), e, p);
    case ExprKind::Binary: {
        // Verilog sizes the operands of + - * & | ^ to the target: a 4-bit
        // sum assigned to 5 bits keeps its carry.
        const Type* context = verilogContext(e.op, expected);
        Value a = eval(*e.args[0], p, context);
        // The VHDL short cut applies to booleans alone. For logic values and vectors both sides
        // are evaluated, since the result depends on each bit.
        if ((e.op == "and" && a.kind == Value::Kind::Bool && !a.i) || (e.op == "or" && a.kind == Value::Kind::Bool && a.i))
            return a;
        if (e.op == "&&" && !toCondition(a))
            return Value::boolean(false);
        if (e.op == "||" && toCondition(a))
            return Value::boolean(true);
        // Past the short cut the right operand alone decides.
        if (e.op == "&&" || e.op == "||")
            return Value::boolean(toCondition(eval(*e.args[1], p)));
        // The left side's type is offered to the right, so in v = (others => '0') the aggregate
        // learns its width from v.
        const Type* hint = nullptr;
        if (a.kind == Value::Kind::Vector && (e.op == "=" || e.op == "/=" || isLogicalOp(e.op)))
            hint = a.type;
        if ((a.kind == Value::Kind::Record || a.kind == Value::Kind::Array) && (e.op == "=" || e.op == "/="))
            hint = a.type; // p = (1, "0101"): the aggregate takes the left side's type
        // The target's width goes before the left side's type when both could apply.
        Value b = eval(*e.args[1], p, context ? context : hint);
        if (context) {
            a = widenedTo(a, static_cast<std::size_t>(context->width()));
            b = widenedTo(b, static_cast<std::size_t>(context->width()));
        } else if (p.instance && p.instance->isVerilog() && isComparison(e.op)) {
            // A sum compared with a wider operand is taken at that width (a + b > 15).
            const std::size_t w = std::max(verilogWidth(a), verilogWidth(b));
            // The first evaluation ran at the operands' own width. With 4-bit a = 15 and b = 1 the
            // sum wraps to 0; taken again at the 32 bits of the integer 15 it is 16, and the
            // comparison holds.
            const Type* wide = w > 0 ? types.vector("reg", static_cast<int>(w) - 1, 0, true) : nullptr;
            if (wide && a.kind == Value::Kind::Vector && a.s.size() < w && isSized(*e.args[0]))
                a = eval(*e.args[0], p, wide);
            if (wide && b.kind == Value::Kind::Vector && b.s.size() < w && isSized(*e.args[1]))
                b = eval(*e.args[1], p, wide);
        }
        return evalBinary(e.op, a, b, e, p);
    }
    case ExprKind::Range:
        reporter.runtimeError(p, e.line, "A range is not a value.");
        return Value();
    case ExprKind::Field:
        return evalField(e, p);
    case ExprKind::Aggregate: {
        // The expected type decides how an aggregate is read: as an array, a record, a vector with
        // named choices, all others, or plain elements in order. Without a type only the last form
        // has a known width.
        if (expected && expected->isArray())
            return arrayAggregate(e, p, *expected);
        if (expected && expected->isRecord())
            return recordAggregate(e, p, *expected);
        if (!e.choices.empty()) {
            if (!expected || !expected->isVector() || expected->unconstrained) {
                reporter.runtimeError(p, e.line, "The width of the aggregate is not known here.");
                return Value();
            }
            return namedVectorAggregate(e, p, *expected);
        }
        if (e.others) {
            const Value elem = eval(*e.args[0], p);
            if (!expected || !expected->isVector() || expected->unconstrained) {
                reporter.runtimeError(p, e.line, "The width of (others => ...) is not known here.");
                return Value();
            }
            const char c = elem.kind == Value::Kind::Logic && !elem.s.empty() ? elem.s[0] : 'X';
            return Value::vector(std::string(static_cast<std::size_t>(expected->width()), c), expected);
        }
        std::string bits;
        // Elements without choices are joined from left to right, so ('1', '0', '1') gives 101.
        for (const ExprPtr& a : e.args)
            bits += bitsOf(eval(*a, p));
        return expected && expected->isVector() ? convertTo(Value::vector(bits), *expected) : Value::vector(bits);
    }
    case ExprKind::Concat: {
        if (e.op == "rep") {
            const std::int64_t n = toInteger(eval(*e.args[0], p));
            const std::string inner = bitsOf(eval(*e.args[1], p));
            std::string out;
            // The count is held to 4096 copies so that a wild value cannot exhaust memory. A count
            // of zero or less gives an empty vector.
            for (std::int64_t k = 0; k < n && k < 4096; ++k)
                out += inner;
            return Value::vector(out);
        }
        std::string bits;
        for (const ExprPtr& a : e.args)
            bits += bitsOf(eval(*a, p));
        return Value::vector(bits);
    }
    case ExprKind::Conditional:
        // Only the chosen side is evaluated, so a function called in the other one does not run.
        return toCondition(eval(*e.args[0], p)) ? eval(*e.args[1], p, expected) : eval(*e.args[2], p, expected);
    case ExprKind::Edge: {
        Net* n = netOf(*e.args[0], p);
        if (!n)
            return Value::boolean(false);
        // An edge exists only in the kernel cycle in which the net changed. Later in the same time
        // step the test is false again.
        if (n->eventCycle != kernel.cycle())
            return Value::boolean(false);
        const std::string nowBits = bitsOf(n->value), oldBits = bitsOf(n->lastValue);
        // The last character is the lowest bit, so an edge of a vector is an edge of its bit 0 in
        // the usual [n:0] form.
        const char now = nowBits.empty() ? 'X' : normaliseBit(nowBits.back());
        const char old = oldBits.empty() ? 'X' : normaliseBit(oldBits.back());
        // Verilog counts half steps: 0 to X and X to 1 are both positive edges, while 1 to X and X
        // to 0 are negative ones.
        if (e.op == "posedge")
            return Value::boolean(now != old && (now == '1' || old == '0'));
        return Value::boolean(now != old && (now == '0' || old == '1'));
    }
    case ExprKind::Select: {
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
            reporter.runtimeError(p, e.line, "Unknown identifier \"" + e.name + "\".");
            return Value::logic('X');
        }
        if (e.args.size() == 2)
            return sliceValue(base, type, toInteger(eval(*e.args[0], p)), toInteger(eval(*e.args[1], p)));
        return indexValue(base, type, eval(*e.args[0], p), e, p);
    }
    case ExprKind::SystemCall:
        // Half a unit is added before the division to round: with a unit of 1000 and a time of
        // 1500, $time gives 2 and $realtime 1.5. A module without its own unit counts in
        // nanoseconds.
        if (e.name == "$time" || e.name == "$stime" || e.name == "$realtime") {
            // in the module's time unit: $realtime with its fraction, $time rounded
            const Time unit = p.instance && p.instance->entity && p.instance->entity->timeUnit > 0 ? p.instance->entity->timeUnit : kNs;
            if (e.name == "$realtime")
                return Value::real(static_cast<double>(kernel.now()) / static_cast<double>(unit));
            return Value::integer((kernel.now() + unit / 2) / unit);
        }
        if (e.name == "$random" || e.name == "$urandom")
            return Value::integer(verilogRandom(e, p));
        if (e.name == "$clog2") { // the bits an address of n words needs
            const std::uint64_t n = e.args.empty() ? 0 : static_cast<std::uint64_t>(toInteger(eval(*e.args[0], p)));
            std::int64_t bits = 0;
            // Finds the smallest power of two that is not below n: 5 and 8 both give 3, while 0
            // and 1 give 0. The bound of 64 comes first, to keep the shift defined.
            while (bits < 64 && (1ull << bits) < n)
                ++bits;
            return Value::integer(bits);
        }
        // The cast drops the fraction towards zero, so 2.9 gives 2 and -2.9 gives -2.
        if (e.name == "$rtoi" && !e.args.empty())
            return Value::integer(static_cast<std::int64_t>(toRealValue(eval(*e.args[0], p))));
        if (e.name == "$itor" && !e.args.empty())
            return Value::real(toRealValue(eval(*e.args[0], p)));
        return Value::integer(0);
    }
    return Value();
}

Value Simulation::Impl::evalName(const Expr& e, ProcessInst& p, const Type* expected)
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
        // A function named without parentheses is a call, so the expression is copied and marked
        // as one. Parameters it gives no argument for take their defaults in bindParameters.
        if (r.sub->isFunction) {
            Expr call = e;
            call.kind = ExprKind::Call;
            return callFunction(r.sub, r.subScope, r.subFile, call, p);
        }
        break;
    default:
        break;
    }
    // These names are tried only after lookup, so a declaration of the same name in the design
    // hides them.
    if (e.name == "true") return Value::boolean(true);
    if (e.name == "false") return Value::boolean(false);
    if (e.name == "now") return Value::time(kernel.now());
    if (e.name == "math_pi") return Value::real(3.14159265358979323846);
    if (e.name == "realmax") return Value::real(1.7976931348623157e308);
    (void)expected;
    reporter.runtimeError(p, e.line, "Unknown identifier \"" + e.name + "\".");
    return Value();
}

// The same form name(x) can be an index, a slice, a function call or a type conversion, and what
// the name refers to decides. Objects and locals come first, then subprograms, then types; the
// predefined functions are reached last, so the design's own functions go before them.
Value Simulation::Impl::evalCall(const Expr& e, ProcessInst& p, const Type* expected)
{
    Ref r = lookup(e.name, p);
    if (r.kind == Ref::Kind::Local && verilogScope(p)) {
        // f(n - 1) inside f: a recursive call, not a select of its result
        const SubprogramDecl* self = p.frames.back().sub;
        ScopeData* scope = p.frames.back().scope;
        // The name must be both the running function and a known subprogram. Otherwise the local
        // is selected from as usual.
        if (self && self->isFunction && self->name == e.name && scope && scope->subprograms.count(e.name))
            return callFunction(scope->subprograms[e.name], scope, scope->subprogramFiles[e.name], e, p);
    }
    if (e.prefix && e.prefix->kind == ExprKind::Field && r.kind != Ref::Kind::Object && r.kind != Ref::Kind::Local) {
        // pkg.f(x) that the reader took for a field: call f
        Expr call = e;
        call.name = e.prefix->op;
        call.prefix = nullptr;
        return evalCall(call, p, expected);
    }
    if (r.kind == Ref::Kind::Object || r.kind == Ref::Kind::Local) {
        // A signal is read from its net; an object without a net is read from its own value.
        Value base = r.kind == Ref::Kind::Object ? (r.object->net ? r.object->net->value : r.object->value)
                                                 : (r.local->net ? r.local->net->value : r.local->value);
        const Type* type = r.kind == Ref::Kind::Object ? r.object->type : r.local->type;
        if (e.prefix && (e.prefix->kind == ExprKind::Call || e.prefix->kind == ExprKind::Field)) {
            // mem(i)(j), p.hi(2): index the selected element or field
            base = eval(*e.prefix, p);
            type = base.type;
        }
        if (base.kind == Value::Kind::Array) {
            if (e.args.size() != 1 || e.args[0]->kind == ExprKind::Range) {
                reporter.runtimeError(p, e.line, "\"" + e.name + "\" takes one index.");
                return Value();
            }
            const Value index = eval(*e.args[0], p);
            std::size_t pos = 0;
            if (!arrayPosition(type, base, toInteger(index), &pos)) {
                reporter.runtimeError(p, e.line, "Index " + formatValue(index) + " is out of the range of \"" + e.name + "\".");
                return Value();
            }
            return base.elems[pos];
        }
        if (e.args.size() == 1 && e.args[0]->kind == ExprKind::Range) {
            const Expr& rg = *e.args[0];
            return sliceValue(base, type, toInteger(eval(*rg.args[0], p)), toInteger(eval(*rg.args[1], p)));
        }
        if (e.args.size() == 1)
            return indexValue(base, type, eval(*e.args[0], p), e, p);
        reporter.runtimeError(p, e.line, "\"" + e.name + "\" takes one index.");
        return Value();
    }
    if (r.kind == Ref::Kind::Subprogram) {
        if (!r.sub->isFunction) {
            reporter.runtimeError(p, e.line, "Procedure \"" + e.name + "\" is used as a function.");
            return Value();
        }
        return callFunction(r.sub, r.subScope, r.subFile, e, p);
    }
    if (r.kind == Ref::Kind::Type && e.args.size() == 1) {
        // The argument is evaluated with the target type as a hint, so a literal inside the
        // conversion can already take its form.
        const Value v = eval(*e.args[0], p, r.type);
        // An unconstrained target gives no bounds, so they come from the value: eight bits become
        // 7 downto 0.
        if (r.type->isVector() && v.kind == Value::Kind::Vector && r.type->unconstrained)
            return Value::vector(v.s, types.vector(r.type->baseName, static_cast<int>(v.s.size()) - 1, 0, true));
        return convertTo(v, *r.type);
    }
    const std::string& n = e.name;
    // A missing argument gives an empty value instead of a read past the list, and each function
    // then judges that value.
    auto arg = [&](std::size_t k, const Type* t = nullptr) { return k < e.args.size() ? eval(*e.args[k], p, t) : Value(); };
    if (n == "rising_edge" || n == "falling_edge") {
        if (e.args.empty())
            return Value::boolean(false);
        Net* net = netOf(*e.args[0], p);
        if (!net || net->eventCycle != kernel.cycle())
            return Value::boolean(false);
        const char now = normaliseBit(bitsOf(net->value).empty() ? 'X' : bitsOf(net->value)[0]);
        const char old = normaliseBit(bitsOf(net->lastValue).empty() ? 'X' : bitsOf(net->lastValue)[0]);
        // Stricter than posedge in eval: only a change from 0 to 1 after normalising counts as
        // rising, so X to 1 does not.
        return Value::boolean(n == "rising_edge" ? (now == '1' && old == '0') : (now == '0' && old == '1'));
    }
    if (n == "to_unsigned" || n == "to_signed" || n == "conv_std_logic_vector" || n == "to_stdlogicvector_int") {
        const std::int64_t v = toInteger(arg(0));
        const std::int64_t w = toInteger(arg(1));
        // The width is checked before any bits are made, since it comes from the design and may be
        // zero, negative or huge.
        if (w <= 0 || w > 4096) {
            reporter.runtimeError(p, e.line, "Bad width in " + n + ".");
            return Value();
        }
        const std::string base = n == "to_signed" ? "signed" : n == "to_unsigned" ? "unsigned" : "std_logic_vector";
        // to_unsigned(5, 4) gives 0101 with the bounds 3 downto 0.
        return Value::vector(integerToBits(v, static_cast<int>(w)), types.vector(base, static_cast<int>(w) - 1, 0, true));
    }
    if (n == "to_integer" || n == "conv_integer" || n == "integer" || n == "natural" || n == "positive") {
        const Value v = arg(0);
        bool ok = true;
        const std::int64_t i = toInteger(v, &ok);
        // An operand with unknown bits only warns, and the run goes on, as is usual before a
        // reset.
        if (!ok)
            reporter.report(p, Severity::Warning, "The value of " + n + "(" + formatValue(v) + ") has metavalues; 0 is used.", e.line);
        return Value::integer(i);
    }
    if (n == "std_logic_vector" || n == "std_ulogic_vector" || n == "unsigned" || n == "signed" || n == "bit_vector"
        || n == "to_stdlogicvector" || n == "to_bitvector" || n == "to_01") {
        Value v = arg(0);
        // An integer has no width of its own; it becomes a vector only when the target's type
        // supplies one.
        if (v.kind == Value::Kind::Int && expected && expected->isVector())
            v = convertTo(v, *expected);
        if (v.kind != Value::Kind::Vector) {
            reporter.runtimeError(p, e.line, n + " needs a vector.");
            return Value();
        }
        std::string bits = v.s;
        if (n == "to_01")
            for (char& c : bits)
                c = normaliseBit(c) == '1' ? '1' : '0';
        const std::string base = (n == "to_stdlogicvector" || n == "to_01") ? "std_logic_vector" : n == "to_bitvector" ? "bit_vector" : n;
        const Type* vt = v.type;
        // The conversion keeps the operand's bounds, so unsigned(v) of a vector 0 to 7 is still
        // indexed 0 to 7. Only a value without bounds is renumbered from its length down to 0.
        const int left = vt && vt->isVector() && !vt->unconstrained ? vt->left : static_cast<int>(bits.size()) - 1;
        const int right = vt && vt->isVector() && !vt->unconstrained ? vt->right : 0;
        const bool downto = vt && vt->isVector() && !vt->unconstrained ? vt->downto : true;
        return Value::vector(bits, types.vector(n == "to_01" && vt ? vt->baseName : base, left, right, downto));
    }
    if (n == "resize") {
        const Value v = arg(0);
        const std::int64_t w = toInteger(arg(1));
        if (v.kind != Value::Kind::Vector || w <= 0 || w > 4096) {
            reporter.runtimeError(p, e.line, "Bad arguments of resize.");
            return Value();
        }
        const bool isSigned = v.type && v.type->isSigned;
        // A signed value is widened with its sign bit and any other with zeros: at six bits, 1010
        // becomes 111010 when signed and 001010 when unsigned.
        const std::string bits = padLeft(v.s, static_cast<std::size_t>(w), isSigned && !v.s.empty() ? v.s[0] : '0');
        return Value::vector(bits, types.vector(v.type ? v.type->baseName : "unsigned", static_cast<int>(w) - 1, 0, true));
    }
    if (n == "shift_left" || n == "shift_right") {
        const Value v = arg(0);
        const std::int64_t k = toInteger(arg(1));
        if (v.kind != Value::Kind::Vector)
            return v;
        std::string bits = v.s;
        const std::size_t w = bits.size();
        // The distance is held between 0 and the width, so substr never starts past the end. A
        // negative count shifts nothing, and one past the width leaves only fill bits.
        const std::size_t s = static_cast<std::size_t>(std::min<std::int64_t>(std::max<std::int64_t>(k, 0), static_cast<std::int64_t>(w)));
        // A left shift fills with zeros and a right shift of a signed vector with its sign: signed
        // 1000 shifted right by 2 gives 1110.
        if (n == "shift_left")
            bits = bits.substr(s) + std::string(s, '0');
        else
            bits = std::string(s, v.type && v.type->isSigned && w ? bits[0] : '0') + bits.substr(0, w - s);
        return Value::vector(bits, v.type);
    }
    if (n == "is_x") {
        const Value v = arg(0);
        return Value::boolean(!allBits(bitsOf(v)));
    }
    if (n == "minimum" || n == "maximum") {
        const Value a = arg(0), b = arg(1);
        const bool less = toInteger(a) < toInteger(b);
        // One test serves both names: for 3 and 5, less is true, so minimum takes the first
        // operand, 3, and maximum the second, 5.
        return (n == "minimum") == less ? a : b;
    }
    if (n == "to_string")
        return Value::string(formatValue(arg(0)));
    if (n == "real") {
        const Value v = arg(0);
        return v.kind == Value::Kind::Real ? v : Value::real(static_cast<double>(toInteger(v)));
    }
    {
        // math_real
        static const struct { const char* name; double (*f)(double); } unary[] = {
            {"floor", [](double x) { return std::floor(x); }}, {"ceil", [](double x) { return std::ceil(x); }},
            {"round", [](double x) { return std::round(x); }}, {"trunc", [](double x) { return std::trunc(x); }},
            {"sqrt", [](double x) { return std::sqrt(x); }},   {"log2", [](double x) { return std::log2(x); }},
            {"log10", [](double x) { return std::log10(x); }}, {"exp", [](double x) { return std::exp(x); }},
            {"sin", [](double x) { return std::sin(x); }},     {"cos", [](double x) { return std::cos(x); }},
            {"sign", [](double x) { return x > 0 ? 1.0 : x < 0 ? -1.0 : 0.0; }}};
        // Integer arguments count as reals. With any other number of arguments the name is passed
        // over and may end as an unknown function.
        for (const auto& u : unary)
            if (n == u.name && e.args.size() == 1) {
                const Value v = arg(0);
                return Value::real(u.f(v.kind == Value::Kind::Real ? v.r : static_cast<double>(toInteger(v))));
            }
        if (n == "math_pi") return Value::real(3.14159265358979323846);
        if (n == "realmax") return Value::real(1.7976931348623157e308);
        if (n == "realmin") return Value::real(2.2250738585072014e-308);
    }
    {
        Value text;
        // textioFunction tells by its result whether it knew the name, and only then is text the
        // answer. After it nothing else is tried.
        if (textioFunction(e, p, text))
            return text;
    }
    reporter.runtimeError(p, e.line, "Unknown function \"" + n + "\".");
    return Value();
}

// First collects what the prefix offers, which is a type, a value and a net, any of which may be
// missing. The attribute is then answered from these, so one branch serves both v'length and
// t'length.
Value Simulation::Impl::evalAttribute(const Expr& e, ProcessInst& p)
{
    const std::string& a = e.name;
    const Type* type = nullptr;
    Value value;
    Net* net = nullptr;
    if (e.prefix) {
        if (e.prefix->kind == ExprKind::Name) {
            Ref r = lookup(e.prefix->name, p);
            if (r.kind == Ref::Kind::Object) {
                type = r.object->type;
                net = r.object->net;
                value = net ? net->value : r.object->value;
            } else if (r.kind == Ref::Kind::Local) {
                type = r.local->type;
                net = r.local->net;
                value = net ? net->value : r.local->value;
            } else if (r.kind == Ref::Kind::Type) {
                type = r.type;
            } else {
                // Predefined type names are tried only when the design declares nothing of that
                // name.
                const std::string& tn = e.prefix->name;
                if (tn == "integer" || tn == "natural" || tn == "positive")
                    type = types.builtin(TypeKind::Integer, tn);
                else if (tn == "time")
                    type = types.builtin(TypeKind::Time, "time");
                else if (tn == "boolean")
                    type = types.builtin(TypeKind::Boolean, "boolean");
                else if (tn == "real")
                    type = types.builtin(TypeKind::Real, "real");
                else if (tn == "std_logic" || tn == "std_ulogic" || tn == "bit" || tn == "character")
                    type = types.builtin(TypeKind::Logic, tn);
                else {
                    reporter.runtimeError(p, e.line, "Unknown identifier \"" + tn + "\".");
                    return Value();
                }
            }
        } else {
            value = eval(*e.prefix, p);
            type = value.type;
        }
    }
    // Without a net there is no event, so a variable's 'event is false and no error.
    if (a == "event")
        return Value::boolean(net && net->eventCycle == kernel.cycle());
    // A prefix without a net has no history and gives its present value.
    if (a == "last_value")
        return net ? net->lastValue : value;
    if (a == "image" || a == "to_string") {
        // Both forms work: t'image(x) evaluates its argument with the type t as a hint, and
        // x'image uses the prefix's own value.
        Value v = e.args.empty() ? value : eval(*e.args[0], p, type);
        // The value takes the prefix's type so that its position is printed as a literal of that
        // type.
        if (type && type->kind == TypeKind::Enum && v.kind == Value::Kind::Enum)
            v.type = type;
        // The image of a character literal keeps its apostrophes: '0', as
        // the literals of enumeration types declared in the design do.
        if (a == "image" && v.kind == Value::Kind::Logic)
            return Value::string("'" + formatValue(v) + "'");
        return Value::string(formatValue(v));
    }
    if (a == "pos" && !e.args.empty())
        return Value::integer(toInteger(eval(*e.args[0], p)));
    if (a == "val" && !e.args.empty() && type && type->kind == TypeKind::Enum)
        return Value::enumeration(toInteger(eval(*e.args[0], p)), type);
    if (a == "val" && !e.args.empty() && type && type->kind == TypeKind::Integer)
        return Value::integer(toInteger(eval(*e.args[0], p)));
    if ((a == "succ" || a == "pred" || a == "leftof" || a == "rightof") && !e.args.empty() && type
        && (type->kind == TypeKind::Enum || type->kind == TypeKind::Integer)) {
        const Value v = eval(*e.args[0], p, type);
        const bool isEnum = type->kind == TypeKind::Enum;
        const std::int64_t low = isEnum ? 0 : type->low;
        const std::int64_t high = isEnum ? static_cast<std::int64_t>(type->literals.size()) - 1 : type->high;
        // enumerations ascend; leftof and rightof follow an integer range's direction
        const bool descending = !isEnum && type->downto && type->high != INT32_MAX; // a range made "a downto b"
        int step = (a == "succ" || a == "rightof") ? 1 : -1;
        // In a type made 7 downto 0, the value to the left of 3 is 4, so the step turns round.
        // succ and pred follow the numbers and do not turn.
        if (descending && (a == "leftof" || a == "rightof"))
            step = -step;
        const std::int64_t pos = (isEnum ? v.i : toInteger(v)) + step;
        // Leaving the type's range is an error, after which the unchanged value is returned.
        if (pos < low || pos > high) {
            reporter.runtimeError(p, e.line, "Attribute '" + a + " of " + formatValue(v) + " is out of the range of the type.");
            return v;
        }
        return isEnum ? Value::enumeration(pos, type) : Value::integer(pos);
    }
    if (a == "value" && !e.args.empty() && type) {
        // t'value("busy"), integer'value(" 42 ")
        std::string text = eval(*e.args[0], p).s;
        const std::size_t b = text.find_first_not_of(" \t");
        const std::size_t f = text.find_last_not_of(" \t");
        text = b == std::string::npos ? std::string() : text.substr(b, f - b + 1);
        if (type->kind == TypeKind::Enum) {
            std::string lower;
            for (char c : text)
                lower += c == '\'' ? c : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            // The text was folded to lower case, so this finds a literal only if it is stored that
            // way: "BUSY" then matches busy.
            for (std::size_t k = 0; k < type->literals.size(); ++k)
                if (type->literals[k] == lower)
                    return Value::enumeration(static_cast<std::int64_t>(k), type);
        } else if (type->kind == TypeKind::Integer && !text.empty()) {
            char* end = nullptr;
            const long long n = std::strtoll(text.c_str(), &end, 10);
            // The whole text has to be a number: in 42x the scan stops at x, the end test fails,
            // and the error below is given.
            if (end && *end == '\0')
                return Value::integer(n);
        } else if (type->kind == TypeKind::Boolean && (text == "true" || text == "false" || text == "TRUE" || text == "FALSE")) {
            return Value::boolean(text == "true" || text == "TRUE");
        }
        reporter.runtimeError(p, e.line, "\"" + text + "\" is not a value of the type for 'value.");
        return Value();
    }
    if (type && type->isArray()) {
        // An array type without bounds takes them from the value, numbered from 0 to its element
        // count less one.
        const bool known = !type->unconstrained;
        const int left = known ? type->left : 0;
        const int right = known ? type->right : static_cast<int>(value.elems.size()) - 1;
        if (a == "length") return Value::integer(known ? type->length() : static_cast<std::int64_t>(value.elems.size()));
        if (a == "left") return Value::integer(left);
        if (a == "right") return Value::integer(right);
        if (a == "high") return Value::integer(std::max(left, right));
        if (a == "low") return Value::integer(std::min(left, right));
    }
    // A vector without bounds is taken as its length less one downto 0, so eight characters have
    // 'left 7 and 'right 0.
    const bool vector = (type && type->isVector() && !type->unconstrained);
    const int width = vector ? type->width() : static_cast<int>(value.s.size());
    if (a == "length")
        return Value::integer(type && type->isVector() ? width : static_cast<std::int64_t>(value.s.size()));
    if (a == "left" || a == "right" || a == "high" || a == "low") {
        if (type && type->kind == TypeKind::Integer)
            return Value::integer(a == "left" || a == "low" ? type->low : type->high);
        if (type && type->kind == TypeKind::Enum) {
            const std::int64_t last = static_cast<std::int64_t>(type->literals.size()) - 1;
            return Value::enumeration(a == "left" || a == "low" ? 0 : last, type);
        }
        int left = vector ? type->left : width - 1, right = vector ? type->right : 0;
        if (a == "left") return Value::integer(left);
        if (a == "right") return Value::integer(right);
        if (a == "high") return Value::integer(std::max(left, right));
        return Value::integer(std::min(left, right));
    }
    reporter.runtimeError(p, e.line, "Attribute '" + a + " is not supported here.");
    return Value();
}

Value Simulation::Impl::evalUnary(const std::string& op, const Value& a, const Expr& where, ProcessInst& p)
{
    if (op == "not" || op == "v~") {
        if (a.kind == Value::Kind::Bool)
            return Value::boolean(!a.i);
        if (a.kind == Value::Kind::Logic)
            return Value::logic(logicNot(a.s.empty() ? 'X' : a.s[0]));
        if (a.kind == Value::Kind::Vector) {
            std::string bits = a.s;
            // Each bit is inverted on its own, so unknown bits turn to X while the known ones keep
            // their meaning. The type, and with it the bounds, stays.
            for (char& c : bits)
                c = logicNot(c);
            return Value::vector(bits, a.type);
        }
        if (a.kind == Value::Kind::Int)
            return Value::integer(~a.i);
    }
    if (op == "!")
        return Value::boolean(!toCondition(a));
    if (a.kind == Value::Kind::Real && (op == "-" || op == "+" || op == "abs"))
        return Value::real(op == "-" ? -a.r : op == "abs" ? std::fabs(a.r) : a.r);
    if (op == "-" || op == "+" || op == "abs") {
        if (a.kind == Value::Kind::Int || a.kind == Value::Kind::Time) {
            // Copying the operand first keeps its kind, so the negative of a time is still a time.
            Value r = a;
            if (op == "-") r.i = -a.i;
            if (op == "abs") r.i = std::llabs(a.i);
            return r;
        }
        if (a.kind == Value::Kind::Vector) {
            if (op == "+")
                return a;
            bool ok = true;
            const std::int64_t n = toInteger(a, &ok);
            // One unknown bit leaves no integer to negate, so the whole result is X at the same
            // width.
            if (!ok)
                return xVector(a.s.size(), a.type);
            // The result is cut back to the operand's width: minus 0001 is 1111.
            return Value::vector(integerToBits(op == "-" ? -n : std::llabs(n), static_cast<int>(a.s.size())), a.type);
        }
    }
    if (op == "v&" || op == "v|" || op == "v^" || op == "v~&" || op == "v~|" || op == "v~^") {
        const std::string bits = bitsOf(a);
        if (bits.empty())
            return Value::logic('X');
        // A reduction with ~ runs the plain operator over all bits and inverts once at the end, so
        // v~| of 000 reduces to 0 and gives 1. Inverting at each step would give another result.
        const std::string base = op.size() == 3 ? "v" + op.substr(2) : op;
        char r = bits[0];
        for (std::size_t k = 1; k < bits.size(); ++k)
            r = logicOp(base == "v&" ? "and" : base == "v|" ? "or" : "xor", r, bits[k]);
        if (op.size() == 3)
            r = logicNot(r);
        return Value::logic(normaliseBit(r));
    }
    reporter.runtimeError(p, where.line, "Operator " + op + " cannot be applied to " + formatValue(a) + ".");
    return Value();
}

// The operand kinds are sorted out in a fixed order: strings beside vectors, concatenation,
// logical operators, equality, reals, ordering, then times and whole numbers. Each step returns
// for what it handles, so later ones may assume those cases are gone.
Value Simulation::Impl::evalBinary(const std::string& op, const Value& a0, const Value& b0, const Expr& where, ProcessInst& p)
{
    Value a = a0, b = b0;
    // Strings of element characters meet vectors as vectors.
    if (a.kind == Value::Kind::String && (b.kind == Value::Kind::Vector || b.kind == Value::Kind::Logic) && op != "&")
        a = Value::vector(a.s, b.type);
    if (b.kind == Value::Kind::String && (a.kind == Value::Kind::Vector || a.kind == Value::Kind::Logic) && op != "&")
        b = Value::vector(b.s, a.type);
    const bool verilog = op.size() > 1 && op[0] == 'v';
    if (op == "&") {
        // Two strings join as they are. A string with another kind takes that value's printed
        // form, and only values that are no strings are joined as bits.
        if (a.kind == Value::Kind::String && b.kind == Value::Kind::String)
            return Value::string(a.s + b.s);
        if (a.kind == Value::Kind::String || b.kind == Value::Kind::String)
            return Value::string(formatValue(a) + formatValue(b));
        return Value::vector(bitsOf(a) + bitsOf(b));
    }
    if (isLogicalOp(op)) {
        if (a.kind == Value::Kind::Bool && b.kind == Value::Kind::Bool) {
            bool r = false;
            if (op == "and") r = a.i && b.i;
            else if (op == "or") r = a.i || b.i;
            else if (op == "xor") r = (a.i != 0) != (b.i != 0);
            else if (op == "nand") r = !(a.i && b.i);
            else if (op == "nor") r = !(a.i || b.i);
            else r = (a.i != 0) == (b.i != 0);
            return Value::boolean(r);
        }
        if (a.kind == Value::Kind::Logic && b.kind == Value::Kind::Logic)
            return Value::logic(logicOp(op, a.s[0], b.s[0]));
        // Only these three operators work on integers directly. The other bitwise ones go on below
        // and treat both as vectors of 32 bits.
        if (a.kind == Value::Kind::Int && b.kind == Value::Kind::Int && verilog) {
            if (op == "v&") return Value::integer(a.i & b.i);
            if (op == "v|") return Value::integer(a.i | b.i);
            if (op == "v^") return Value::integer(a.i ^ b.i);
        }
        std::string x = bitsOf(a), y = bitsOf(b);
        if (x.empty() || y.empty()) {
            reporter.runtimeError(p, where.line, "Operator " + op + " needs logic values.");
            return Value();
        }
        const std::size_t w = std::max(x.size(), y.size());
        // The shorter side is filled with zeros on the left, so 11 and 0110 meet as 0011 and 0110.
        x = padLeft(x, w, '0');
        y = padLeft(y, w, '0');
        std::string r(w, 'X');
        for (std::size_t k = 0; k < w; ++k)
            r[k] = logicOp(op, x[k], y[k]);
        return Value::vector(r, a.kind == Value::Kind::Vector ? a.type : b.type);
    }
    if (op == "=" || op == "/=" || op == "==" || op == "!=") {
        // Both languages share the test and the negated forms turn it round at the end. VHDL = on
        // plain vectors compares characters, so X equals X and lengths must agree; where a type is
        // numeric the values count, so unsigned 0011 equals 011.
        const bool negate = op == "/=" || op == "!=";
        bool eq = false;
        if (a.kind == Value::Kind::Record || a.kind == Value::Kind::Array || b.kind == Value::Kind::Record
            || b.kind == Value::Kind::Array)
            eq = a.sameAs(b); // element by element (field by field)
        else if (a.kind == Value::Kind::Logic && b.kind == Value::Kind::Logic)
            eq = a.s == b.s || (op == "==" && normaliseBit(a.s[0]) == normaliseBit(b.s[0]));
        else if (isVectorish(a) && isVectorish(b) && !(a.type && a.type->numeric) && !(b.type && b.type->numeric)
                 && op == "=")
            eq = a.s == b.s;
        else if (isVectorish(a) || isVectorish(b) || a.kind == Value::Kind::Logic || b.kind == Value::Kind::Logic) {
            bool okA = true, okB = true;
            const std::int64_t x = toInteger(a, &okA), y = toInteger(b, &okB);
            // With an unknown bit Verilog's == and != are both taken as false, as neither is known
            // to hold. VHDL falls back to comparing the characters.
            if (!okA || !okB)
                return op == "==" || op == "!=" ? Value::boolean(false) : Value::boolean(negate ? a.s != b.s : a.s == b.s);
            eq = x == y;
        } else if (a.kind == Value::Kind::String && b.kind == Value::Kind::String)
            eq = a.s == b.s;
        else
            eq = a.i == b.i && (a.kind == b.kind || (a.kind != Value::Kind::Enum && b.kind != Value::Kind::Enum));
        return Value::boolean(negate ? !eq : eq);
    }
    if (a.kind == Value::Kind::Real || b.kind == Value::Kind::Real) {
        // real arithmetic; an integer on the other side counts as a real, a time scales
        if (a.kind == Value::Kind::Time || b.kind == Value::Kind::Time) {
            const double t = static_cast<double>(a.kind == Value::Kind::Time ? a.i : b.i);
            const double f = a.kind == Value::Kind::Real ? a.r : b.r;
            // A time scaled by a real is rounded to the nearest whole step: 10 times 2.25 is 22.5
            // and gives 23.
            if (op == "*")
                return Value::time(static_cast<Time>(std::llround(t * f)));
            if (op == "/" && a.kind == Value::Kind::Time && f != 0)
                return Value::time(static_cast<Time>(std::llround(t / f)));
        }
        const double x = a.kind == Value::Kind::Real ? a.r : static_cast<double>(toInteger(a));
        const double y = b.kind == Value::Kind::Real ? b.r : static_cast<double>(toInteger(b));
        if (op == "=" ) return Value::boolean(x == y);
        if (op == "/=") return Value::boolean(x != y);
        if (op == "<") return Value::boolean(x < y);
        if (op == "<=") return Value::boolean(x <= y);
        if (op == ">") return Value::boolean(x > y);
        if (op == ">=") return Value::boolean(x >= y);
        if (op == "+") return Value::real(x + y);
        if (op == "-") return Value::real(x - y);
        if (op == "*") return Value::real(x * y);
        if (op == "**") return Value::real(std::pow(x, y));
        if (op == "/") {
            if (y == 0) {
                reporter.runtimeError(p, where.line, "Division by zero.");
                return Value::real(0);
            }
            return Value::real(x / y);
        }
        reporter.runtimeError(p, where.line, "Operator " + op + " cannot be applied to reals.");
        return Value();
    }
    if (op == "<" || op == "<=" || op == ">" || op == ">=") {
        bool okA = true, okB = true;
        const std::int64_t x = toInteger(a, &okA), y = toInteger(b, &okB);
        // An ordering with an unknown operand is false whichever operator was used, so a < b and a
        // >= b can both be false.
        if (!okA || !okB)
            return Value::boolean(false);
        bool r = op == "<" ? x < y : op == "<=" ? x <= y : op == ">" ? x > y : x >= y;
        return Value::boolean(r);
    }
    if (op == "+" || op == "-" || op == "*" || op == "/" || op == "mod" || op == "rem" || op == "%" || op == "**"
        || op == "<<" || op == ">>" || op == "sll" || op == "srl") {
        // time arithmetic
        if (a.kind == Value::Kind::Time || b.kind == Value::Kind::Time) {
            const std::int64_t x = a.i, y = b.i;
            // Sums and differences need two times. A time divided by a time is a plain count, a
            // time divided by a number stays a time, and a zero divisor gives 0 in both.
            if (op == "+" && a.kind == b.kind) return Value::time(x + y);
            if (op == "-" && a.kind == b.kind) return Value::time(x - y);
            if (op == "*") return Value::time(x * y);
            if (op == "/" && b.kind == Value::Kind::Time) return Value::integer(y ? x / y : 0);
            if (op == "/") return Value::time(y ? x / y : 0);
            reporter.runtimeError(p, where.line, "Operator " + op + " cannot be applied to times.");
            return Value();
        }
        const bool vec = isVectorish(a) || isVectorish(b);
        const bool logic1 = a.kind == Value::Kind::Logic || b.kind == Value::Kind::Logic;
        bool okA = true, okB = true;
        const std::int64_t x = toInteger(a, &okA), y = toInteger(b, &okB);
        std::size_t width = 0;
        const Type* type = nullptr;
        if (vec || logic1) {
            // The result is as wide as the widest vector operand. An integer does not widen it, so
            // an 8-bit vector plus 1 stays at 8 bits.
            if (a.kind == Value::Kind::Vector) { width = a.s.size(); type = a.type; }
            else if (a.kind == Value::Kind::Logic) width = 1;
            if (b.kind == Value::Kind::Vector) { width = std::max(width, b.s.size()); if (!type) type = b.type; }
            else if (b.kind == Value::Kind::Logic) width = std::max<std::size_t>(width, 1);
            // A type is kept only when its width fits the result; otherwise its bounds would not
            // match the bits.
            if (type && type->width() != static_cast<int>(width))
                type = nullptr;
            // In arithmetic a single unknown bit makes every bit of the result X.
            if (!okA || !okB)
                return xVector(width, type);
        }
        // The work is done in 64 bits and cut to the width at the end: for two 4-bit vectors 15 +
        // 1 is 16, which leaves 0000.
        std::int64_t r = 0;
        if (op == "+") r = x + y;
        else if (op == "-") r = x - y;
        else if (op == "*") r = x * y;
        else if (op == "/" || op == "mod" || op == "rem" || op == "%") {
            if (y == 0) {
                reporter.runtimeError(p, where.line, "Division by zero.");
                return vec ? xVector(width, type) : Value::integer(0);
            }
            // C++ % takes the sign of the dividend, which is what rem needs. For mod the divisor
            // is added when the signs differ: -7 rem 3 is -1 and -7 mod 3 is 2.
            if (op == "/") r = x / y;
            else if (op == "rem" || op == "%") r = x % y;
            else { r = x % y; if (r != 0 && ((r < 0) != (y < 0))) r += y; }
        } else if (op == "**") {
            r = 1;
            for (std::int64_t k = 0; k < y && k < 64; ++k) r *= x;
        } else if (op == "<<" || op == "sll") r = y >= 64 ? 0 : static_cast<std::int64_t>(static_cast<std::uint64_t>(x) << y);
        else r = y >= 64 ? 0 : static_cast<std::int64_t>(static_cast<std::uint64_t>(x) >> y);
        if (vec || logic1) {
            // A VHDL shift keeps the width and type of the shifted vector, even when the count is
            // itself a wider vector.
            if ((op == "sll" || op == "srl") && a.kind == Value::Kind::Vector)
                return Value::vector(integerToBits(r, static_cast<int>(a.s.size())), a.type);
            return Value::vector(integerToBits(r, static_cast<int>(width)), type);
        }
        return Value::integer(r);
    }
    reporter.runtimeError(p, where.line, "Operator " + op + " is not supported.");
    return Value();
}

// Fills a new frame from the call's arguments. The frame is not yet on the stack, so arguments are
// evaluated with the caller's names. On false an error has been reported and the caller must drop
// the frame.
bool Simulation::Impl::bindParameters(const SubprogramDecl& sub, const std::vector<ExprPtr>& args, Frame& frame,
                                      ProcessInst& p, bool procedure)
{
    for (std::size_t k = 0; k < sub.params.size(); ++k) {
        const ObjectDecl& prm = sub.params[k];
        // Arguments are taken by position, and a missing one falls back on the parameter's default
        // expression.
        const ExprPtr actual = k < args.size() ? args[k] : prm.init;
        if (!actual) {
            reporter.runtimeError(p, sub.line, "No value for parameter \"" + prm.name + "\" of \"" + sub.name + "\".");
            return false;
        }
        LocalVar lv;
        lv.name = prm.name;
        lv.cls = prm.cls;
        lv.line = prm.line;
        // A parameter declared without a mode is an in parameter.
        lv.mode = prm.mode == PortMode::None ? PortMode::In : prm.mode;
        lv.type = resolveType(prm.type, p);
        if (prm.cls == ObjectClass::Signal) {
            // A signal parameter shares the caller's net. Reads and assignments inside the
            // subprogram act on that signal directly, so nothing is copied back.
            lv.net = netOf(*actual, p);
            if (!lv.net) {
                reporter.runtimeError(p, actual->line, "Parameter \"" + prm.name + "\" needs a signal.");
                return false;
            }
            if (lv.type->unconstrained)
                lv.type = lv.net->type;
        } else {
            const bool out = procedure && (prm.mode == PortMode::Out || prm.mode == PortMode::Inout);
            if (prm.mode == PortMode::Out && procedure) {
                // The actual is evaluated only to learn the size of an unconstrained parameter. A
                // constrained out parameter starts from its type's default and does not see the
                // caller's value.
                Value cur = eval(*actual, p);
                lv.value = lv.type->unconstrained ? cur : defaultValue(*lv.type);
            } else {
                lv.value = eval(*actual, p, lv.type->unconstrained ? nullptr : lv.type);
                if (!lv.type->unconstrained)
                    lv.value = convertTo(lv.value, *lv.type);
            }
            // An unconstrained parameter takes the bounds of its actual, so 'range and indexing
            // inside match the vector passed. Without bounds it is numbered from its length down
            // to 0.
            if (lv.type->unconstrained && lv.value.kind == Value::Kind::Vector) {
                const Type* vt = lv.value.type;
                lv.type = vt && vt->isVector() && !vt->unconstrained
                    ? vt
                    : types.vector(lv.type->baseName, static_cast<int>(lv.value.s.size()) - 1, 0, true);
                lv.value.type = lv.type;
            }
            // The actual's expression is kept and not a place, because popFrame assigns it in the
            // caller when the call ends.
            if (out)
                frame.copyBack.push_back({prm.name, actual});
        }
        frame.locals[prm.name] = lv;
        frame.localOrder.push_back(prm.name);
    }
    return true;
}

Value Simulation::Impl::callFunction(const SubprogramPtr& sub, ScopeData* scope, const std::string& file, const Expr& call,
                                     ProcessInst& p)
{
    if (!sub->hasBody) {
        reporter.runtimeError(p, call.line, "Function \"" + sub->name + "\" has no body (is the package body compiled?).");
        return Value();
    }
    Frame f;
    f.sub = sub.get();
    f.scope = scope;
    f.file = file;
    // Parameters are bound before the push, so an argument that names a caller's variable finds it
    // even when the function has one of the same name.
    if (!bindParameters(*sub, call.args, f, p, false))
        return Value();
    // Pushed before the locals are made, since their types and initial values may use the
    // parameters and the locals declared earlier.
    p.frames.push_back(std::move(f));
    for (const ObjectDecl& l : sub->locals) {
        LocalVar lv;
        lv.name = l.name;
        lv.cls = l.cls;
        lv.line = l.line;
        lv.type = resolveType(l.type, p);
        lv.value = l.init ? convertTo(eval(*l.init, p, lv.type), *lv.type) : defaultValue(*lv.type);
        p.frames.back().locals[l.name] = lv;
        p.frames.back().localOrder.push_back(l.name);
    }
    p.frames.back().cursors.push_back(Cursor{&sub->body, 0, nullptr, 0, 0, 1});
    const std::size_t depth = p.frames.size();
    // Runs until the stack is shallower than this call's frame, which happens when its return pops
    // it. Frames of procedures called inside lie above that depth and run in the same loop.
    const ExecStatus st = runProcess(p, depth);
    if (st != ExecStatus::Returned) {
        // A run that ended early leaves frames behind. They are dropped without copying parameters
        // back, so the caller finds its own frame on top again.
        while (p.frames.size() >= depth)
            p.frames.pop_back();
        if (st == ExecStatus::Suspended)
            reporter.runtimeError(p, call.line, "Function \"" + sub->name + "\" contains a wait statement.");
        return Value();
    }
    // lastReturn is shared by all calls, so it is read at once, before another call can replace
    // it, and then cleared.
    Value r = lastReturn;
    lastReturn = Value();
    return r;
}

void Simulation::Impl::popFrame(ProcessInst& p)
{
    Frame f = std::move(p.frames.back());
    // The frame goes before the copying back, so each actual is resolved in the caller. If it were
    // still on top, a parameter of the same name would catch the assignment.
    p.frames.pop_back();
    for (const auto& cb : f.copyBack) {
        auto it = f.locals.find(cb.first);
        if (it != f.locals.end() && cb.second)
            assignVariable(*cb.second, it->second.value, p);
    }
}

namespace {

// Replaces the selected element or slice of `base`.
bool replacePart(Simulation::Impl& impl, const Expr& target, ProcessInst& p, const Type* type, Value& base, const Value& part)
{
    // Reduces a nested target step by step: a field is stored whole, and an element of a field or
    // of an element is handled by calling itself on the inner value. What is left is an element of
    // an array, or a bit or slice of a vector. False means that the part does not exist.
    if (target.kind == ExprKind::Field) {
        // p.lo := ..., arr(i).lo := ...: the field itself
        const Type* ft = nullptr;
        Value* field = impl.locatePart(target, p, type, base, &ft);
        if (!field)
            return false;
        *field = ft ? convertTo(part, *ft) : part;
        return true;
    }
    if (target.kind == ExprKind::Call && target.prefix && target.prefix->kind == ExprKind::Field) {
        // p.hi(2) := ...: change element 2 of the field
        const Type* ft = nullptr;
        Value* inner = impl.locatePart(*target.prefix, p, type, base, &ft);
        if (!inner)
            return false;
        // The copy without its prefix makes the inner value the base of the next call, so only the
        // last index is left to apply.
        Expr outer = target;
        outer.prefix = nullptr;
        return replacePart(impl, outer, p, ft ? ft : inner->type, *inner, part);
    }
    if (target.kind == ExprKind::Call && target.prefix && target.prefix->kind == ExprKind::Call) {
        // mem(i)(j) := ...: change element j of mem(i)
        Value* inner = impl.arrayElement(*target.prefix, p, type, base);
        if (!inner)
            return false;
        Expr outer = target;
        outer.prefix = nullptr;
        return replacePart(impl, outer, p, inner->type, *inner, part);
    }
    if (base.kind == Value::Kind::Array) {
        Value* elem = impl.arrayElement(target, p, type, base);
        if (!elem)
            return false;
        const Type* et = elem->type && elem->kind != Value::Kind::Logic ? elem->type : nullptr;
        // The array's declared element type goes before the type the old element carried, so a
        // stored element keeps the form its array declares.
        const Type* arrayType = type && type->isArray() ? type : base.type;
        if (arrayType && arrayType->element)
            et = arrayType->element;
        *elem = et ? convertTo(part, *et) : part;
        return true;
    }
    if (base.kind != Value::Kind::Vector)
        return false;
    std::int64_t a = 0, b = 0;
    bool slice = false;
    // A Select carries its bounds as one or two arguments, while a Call carries a slice as a
    // single range argument. Both end up as the bounds a and b.
    if (target.kind == ExprKind::Select) {
        a = toInteger(impl.eval(*target.args[0], p));
        if (target.args.size() == 2) {
            b = toInteger(impl.eval(*target.args[1], p));
            slice = true;
        }
    } else if (target.args.size() == 1 && target.args[0]->kind == ExprKind::Range) {
        a = toInteger(impl.eval(*target.args[0]->args[0], p));
        b = toInteger(impl.eval(*target.args[0]->args[1], p));
        slice = true;
    } else if (target.args.size() == 1) {
        a = toInteger(impl.eval(*target.args[0], p));
    } else {
        return false;
    }
    std::size_t pa = 0, pb = 0;
    if (!impl.elementRange(type, base, a, &pa))
        return false;
    if (!slice) {
        std::string bits = bitsOf(part);
        // A single bit takes the last bit of a wider value, as Verilog's cut to one bit does.
        base.s[pa] = bits.empty() ? 'X' : bits.back();
        return true;
    }
    if (!impl.elementRange(type, base, b, &pb))
        return false;
    const std::size_t lo = std::min(pa, pb), n = (pa > pb ? pa - pb : pb - pa) + 1;
    // The value is cut or filled with zeros to the slice's length, so base never changes its size.
    // For 5 downto 2 of 7 downto 0, four characters from position 2 are replaced.
    base.s.replace(lo, n, padLeft(bitsOf(part), n, '0'));
    return true;
}

} // namespace

namespace {

// Width of one part of a {a, b[3:0], mem[i]} target; -1 when it is not
// something that can be assigned.
int partWidth(Simulation::Impl& impl, const Expr& part, ProcessInst& p)
{
    Ref r = impl.lookup(part.name, p);
    const Type* type = r.kind == Ref::Kind::Object ? r.object->type : r.kind == Ref::Kind::Local ? r.local->type : nullptr;
    // An object without a declared type takes that of its net.
    if (!type && r.kind == Ref::Kind::Object && r.object->net)
        type = r.object->net->type;
    if (!type)
        return -1;
    auto widthOf = [](const Type* t) { return t->kind == TypeKind::Integer ? 32 : t->isVector() ? t->width() : 1; };
    auto span = [&](const Expr& a, const Expr& b) {
        // The order of the bounds does not matter: [3:0] and [0:3] both give 4.
        return static_cast<int>(std::llabs(toInteger(impl.eval(a, p)) - toInteger(impl.eval(b, p)))) + 1;
    };
    if (part.kind == ExprKind::Name)
        return widthOf(type);
    if (part.kind == ExprKind::Select)
        return part.args.size() == 2 ? span(*part.args[0], *part.args[1]) : 1;
    if (part.kind == ExprKind::Call && part.args.size() == 1) {
        if (part.args[0]->kind == ExprKind::Range && part.args[0]->args.size() == 2)
            return span(*part.args[0]->args[0], *part.args[0]->args[1]);
        const Type* et = impl.targetType(part, p, type);
        // An indexed array element has the element type's width; any other single index is one
        // bit.
        return et ? widthOf(et) : 1;
    }
    return -1;
}

// {c, s} = value: the value taken at the width of all the parts, which
// get its elements from the right; blocking or not as the statement is.
void assignConcat(Simulation::Impl& impl, const Stmt& s, ProcessInst& p, bool nonBlocking)
{
    const Expr& target = *s.target;
    std::vector<int> widths;
    int total = 0;
    // All widths are worked out before anything is assigned, so a part that cannot be a target
    // leaves the others unchanged.
    for (const ExprPtr& part : target.args) {
        const int w = partWidth(impl, *part, p);
        if (w <= 0) {
            impl.reporter.runtimeError(p, s.line, "\"" + part->name + "\" cannot be a part of the assignment target.");
            return;
        }
        widths.push_back(w);
        total += w;
    }
    if (total <= 0)
        return;
    // The value is evaluated against a vector as wide as all the parts. In {c, s} = a + b with one
    // and four bits this is five, so the carry survives and lands in c.
    const Type* whole = impl.types.vector("reg", total - 1, 0, true);
    auto bitsOfValue = [&](const Expr& e) {
        const Value v = convertTo(impl.eval(e, p, whole), *whole);
        return v.kind == Value::Kind::Vector ? padLeft(v.s, static_cast<std::size_t>(total), '0')
                                             : std::string(static_cast<std::size_t>(total), 'X');
    };
    if (!nonBlocking) {
        const std::string bits = bitsOfValue(*s.value);
        // Counts from the left end, so the first part gets the highest bits.
        std::size_t at = 0;
        for (std::size_t k = 0; k < target.args.size(); ++k) {
            const std::size_t w = static_cast<std::size_t>(widths[k]);
            impl.assignVariable(*target.args[k], Value::vector(bits.substr(at, w)), p);
            at += w;
        }
        return;
    }
    // Each waveform's value is evaluated once and then cut up, so all parts get pieces of the same
    // value and a function in it runs once.
    std::vector<std::string> values;
    for (const Waveform& w : s.waveforms)
        values.push_back(bitsOfValue(*w.value));
    std::size_t at = 0;
    for (std::size_t k = 0; k < target.args.size(); ++k) {
        const std::size_t w = static_cast<std::size_t>(widths[k]);
        // Each part becomes a small signal assignment of its own, with its bits as literals and
        // the delays of the original, so assignSignal does the scheduling.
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
        impl.assignSignal(one, p);
        at += w;
    }
}

} // namespace

void Simulation::Impl::assignSignal(const Stmt& s, ProcessInst& p)
{
    if (s.target->kind == ExprKind::Concat) {
        assignConcat(*this, s, p, true);
        return;
    }
    const Expr& target = *s.target;
    Ref r = lookup(target.name, p);
    // A signal is an object of the design or a parameter bound to one. Variables have no net and
    // are refused below.
    Net* net = r.kind == Ref::Kind::Object ? r.object->net : r.kind == Ref::Kind::Local ? r.local->net : nullptr;
    const Type* type = r.kind == Ref::Kind::Object ? r.object->type : r.kind == Ref::Kind::Local ? r.local->type : nullptr;
    if (!net) {
        reporter.runtimeError(p, s.line, "\"" + target.name + "\" is not a signal.");
        return;
    }
    if (!type)
        type = net->type;
    const bool part = target.kind == ExprKind::Select || target.kind == ExprKind::Field
        || (target.kind == ExprKind::Call && !target.args.empty());
    std::vector<Transaction> txs;
    Time reject = 0;
    for (const Waveform& w : s.waveforms) {
        // The value is evaluated against the type of the part assigned, so a literal gets the
        // width of a field or element and not that of the whole signal.
        const Value v = eval(*w.value, p, part ? targetType(target, p, type) : type);
        Time delay = 0;
        if (w.delay)
            delay = kernel.delayOf(eval(*w.delay, p));
        if (delay < 0) {
            reporter.runtimeError(p, s.line, "Negative delay.");
            delay = 0;
        }
        const Time at = kernel.now() + kernel.roundDelay(delay);
        // A VHDL assignment without transport is inertial: pulses shorter than its first delay are
        // rejected, unless a reject limit sets a shorter time. Only the first waveform sets it;
        // for transport and Verilog it stays 0.
        if (txs.empty() && !s.transport && !(p.instance && p.instance->isVerilog())) {
            reject = at - kernel.now();
            if (s.reject) {
                const Time limit = kernel.roundDelay(kernel.delayOf(eval(*s.reject, p)));
                if (limit < 0 || limit > reject)
                    reporter.runtimeError(p, s.line, "The reject limit must lie between 0 and the first delay.");
                else
                    reject = limit;
            }
        }
        Value nv;
        if (part) {
            // A net is scheduled as a whole, so a part is put into the value projected for that
            // time, or into the previous waveform's value. Starting from the present value would
            // let v(1) <= '1' undo a v(0) <= '1' made just before.
            nv = txs.empty() ? kernel.projected(*net, at, &p) : txs.back().value;
            if (!replacePart(*this, target, p, type, nv, v)) {
                reporter.runtimeError(p, s.line, "Index out of the range of \"" + target.name + "\".");
                return;
            }
        } else {
            nv = type ? convertTo(v, *type) : v;
        }
        // Transactions are collected first and handed over together, so an error in a later
        // waveform schedules none of them.
        txs.push_back(Transaction{at, nv});
    }
    if (kernel.schedule(*net, txs, &p, reject))
        reporter.runtimeError(p, s.line, "Signal \"" + net->path + "\" of an unresolved type has several drivers.");
}

// Writes at once to one of three places: a local of a frame, a variable of the design, or a net.
// Besides assignments, popFrame uses it to copy parameters back and assignConcat to store its
// pieces.
void Simulation::Impl::assignVariable(const Expr& target, const Value& value, ProcessInst& p)
{
    Ref r = lookup(target.name, p);
    const bool part = target.kind == ExprKind::Select || target.kind == ExprKind::Field
        || (target.kind == ExprKind::Call && !target.args.empty());
    if (r.kind == Ref::Kind::Local && !r.local->net) {
        LocalVar& lv = *r.local;
        if (part) {
            if (!replacePart(*this, target, p, lv.type, lv.value, value))
                reporter.runtimeError(p, target.line, "Index out of the range of \"" + target.name + "\".");
        } else {
            // Converting to the declared type keeps the variable's width and bounds whatever the
            // value brought along.
            lv.value = lv.type ? convertTo(value, *lv.type) : value;
        }
        return;
    }
    if (r.kind == Ref::Kind::Object && !r.object->net) {
        // Among objects without a net only variables may change; constants and the like are
        // refused.
        if (r.object->kind != ScopeObjectKind::Variable) {
            reporter.runtimeError(p, target.line, "\"" + target.name + "\" cannot be assigned.");
            return;
        }
        if (part)
            replacePart(*this, target, p, r.object->type, r.object->value, value);
        else
            r.object->value = convertTo(value, *r.object->type);
        return;
    }
    Net* net = r.kind == Ref::Kind::Object ? r.object->net : r.kind == Ref::Kind::Local ? r.local->net : nullptr;
    if (!net) {
        reporter.runtimeError(p, target.line, "Unknown identifier \"" + target.name + "\".");
        return;
    }
    const Type* type = r.kind == Ref::Kind::Object ? r.object->type : net->type;
    // Starts from the net's present value, so bits outside the assigned part stay as they are. The
    // kernel then makes the change immediately, as a blocking assignment needs.
    Value nv = net->value;
    if (part) {
        if (!replacePart(*this, target, p, type, nv, value)) {
            reporter.runtimeError(p, target.line, "Index out of the range of \"" + target.name + "\".");
            return;
        }
    } else {
        nv = type ? convertTo(value, *type) : value;
    }
    kernel.setImmediate(*net, nv);
}

namespace {

// The digits of bits in base 2, 8 or 16, as Verilog prints them: a digit
// whose bits are all x (z) is x (z), one with some of them X (Z).
std::string radixDigits(const std::string& bits, int bitsPerDigit)
{
    const std::size_t per = static_cast<std::size_t>(bitsPerDigit);
    const std::size_t n = (bits.size() + per - 1) / per;
    // Zeros on the left complete the first digit: 10110 in base 16 becomes 0001 0110 and prints
    // 16.
    const std::string padded = std::string(n * per - bits.size(), '0') + bits;
    std::string out;
    for (std::size_t d = 0; d < n; ++d) {
        int v = 0, xs = 0, zs = 0;
        for (std::size_t k = 0; k < per; ++k) {
            const char b = normaliseBit(padded[d * per + k]);
            v = v * 2 + (b == '1');
            xs += b == 'X';
            zs += b == 'Z';
        }
        if (xs || zs) {
            // In a digit mixing x and z the x wins, and the letter is small only when no known bit
            // is among them.
            const bool all = static_cast<std::size_t>(xs + zs) == per;
            out += xs ? (all ? 'x' : 'X') : (all ? 'z' : 'Z');
        } else {
            out += "0123456789abcdef"[v];
        }
    }
    return out;
}

std::string leftTrimmedZeros(const std::string& digits)
{
    const std::size_t k = digits.find_first_not_of('0');
    // At least one digit stays, so a value of zero prints 0 and not nothing.
    return k == std::string::npos ? "0" : digits.substr(k);
}

} // namespace

// $display and $write: %d %b %o %h %s %c %t %m with a width (%0d: the
// least one); %d pads to the widest value of the operand, %b %o %h give
// every digit. Arguments outside a format print as %d does.
std::string Simulation::Impl::displayText(const Stmt& s, ProcessInst& p)
{
    std::string out;
    // The position is shared by the formats and the loop below: a format takes the arguments after
    // it, and whatever it leaves is handled next, where another string literal starts a new
    // format.
    std::size_t next = 0;
    auto value = [&]() -> Value { return next < s.args.size() ? eval(*s.args[next++], p) : Value(); };
    auto decimal = [](const Value& v, bool fixed, std::size_t width) {
        std::string bits = v.kind == Value::Kind::Int ? std::string() : bitsOf(v);
        std::string text;
        std::size_t natural = 0;
        if (v.kind == Value::Kind::Int) {
            text = std::to_string(v.i);
            natural = 11; // a 32-bit signed integer
        } else if (v.kind == Value::Kind::Time) {
            text = std::to_string(v.i);
            natural = 20;
        } else if (!bits.empty()) {
            const std::size_t w = bits.size();
            // The largest value of the width sets the column: four bits reach 15 and take 2
            // places, eight reach 255 and take 3. From 64 bits on the shift would be undefined, so
            // 20 is used.
            natural = w >= 64 ? 20 : std::to_string((1ull << w) - 1).size();
            bool xs = false, zs = false, all = true;
            for (char c : bits) {
                const char b = normaliseBit(c);
                xs = xs || b == 'X';
                zs = zs || b == 'Z';
                all = all && (b == 'X' || b == 'Z');
            }
            const bool isSigned = v.type && v.type->isSigned && v.kind == Value::Kind::Vector;
            if (isSigned) // the digits of -2**(w-1), its sign included
                natural = w >= 64 ? 20 : std::to_string(-(static_cast<long long>(1ull << (w - 1)))).size();
            // Unknown bits leave no number to print, so one letter stands for all: small when
            // every bit is unknown, capital when some are known.
            if (xs || zs)
                text = xs ? (all ? "x" : "X") : (all ? "z" : "Z");
            else if (isSigned)
                text = std::to_string(static_cast<long long>(toInteger(v)));
            else
                text = std::to_string(static_cast<unsigned long long>(toInteger(v)));
        } else {
            text = formatValue(v);
        }
        // A given width goes first, %0d asks for no padding, and otherwise the natural width lines
        // up columns. Longer text is never cut.
        const std::size_t pad = width != std::string::npos ? width : fixed ? 0 : natural;
        return text.size() < pad ? std::string(pad - text.size(), ' ') + text : text;
    };
    auto format = [&](const std::string& fmt) {
        for (std::size_t k = 0; k < fmt.size(); ++k) {
            // A % at the very end has no letter after it and is printed as it is.
            if (fmt[k] != '%' || k + 1 >= fmt.size()) {
                out += fmt[k];
                continue;
            }
            ++k;
            std::size_t width = std::string::npos;
            int decimals = -1; // %8.3f
            if (std::isdigit(static_cast<unsigned char>(fmt[k]))) {
                width = 0;
                while (k < fmt.size() && std::isdigit(static_cast<unsigned char>(fmt[k])))
                    width = width * 10 + static_cast<std::size_t>(fmt[k++] - '0');
            }
            if (k < fmt.size() && fmt[k] == '.') {
                decimals = 0;
                ++k;
                while (k < fmt.size() && std::isdigit(static_cast<unsigned char>(fmt[k])))
                    decimals = decimals * 10 + (fmt[k++] - '0');
            }
            if (k >= fmt.size())
                break;
            // A width written as 0 means the shortest form. It is kept apart from a missing width,
            // which is npos.
            const bool least = width == 0;
            const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(fmt[k])));
            auto padded = [&](const std::string& t) {
                return width != std::string::npos && t.size() < width ? std::string(width - t.size(), ' ') + t : t;
            };
            // %% and %m use no argument, so they are handled before one is taken; otherwise all
            // later arguments would shift by one.
            if (c == '%') {
                out += '%';
                continue;
            }
            if (c == 'm') { // the hierarchical name as Verilog writes it: tb.dut
                std::string path = p.instance ? p.instance->path : "";
                if (!path.empty() && path[0] == '/')
                    path.erase(0, 1);
                std::replace(path.begin(), path.end(), '/', '.');
                out += path;
                continue;
            }
            const Value v = value();
            if (c == 'd') {
                out += decimal(v, least, least ? std::string::npos : width);
            } else if (c == 't') {
                out += verilogTimeText(v, p, width);
            } else if (c == 'b' || c == 'o' || c == 'h' || c == 'x') {
                const std::string bits = v.kind == Value::Kind::Int ? integerToBits(v.i, 32) : bitsOf(v);
                std::string digits = c == 'b' ? radixDigits(bits, 1) : c == 'o' ? radixDigits(bits, 3) : radixDigits(bits, 4);
                // Only %0b, %0o and %0h lose their leading zeros, because the full digits show the
                // operand's width.
                if (least)
                    digits = leftTrimmedZeros(digits);
                out += padded(digits);
            } else if (c == 's') {
                std::string text;
                if (v.kind == Value::Kind::String) {
                    text = v.s;
                } else { // a vector holds eight bits a character, the first on the left
                    const std::string bits = bitsOf(v);
                    const std::size_t n = (bits.size() + 7) / 8;
                    const std::string all = std::string(n * 8 - bits.size(), '0') + bits;
                    for (std::size_t b = 0; b < n; ++b) {
                        const int ch = static_cast<int>(toInteger(Value::vector(all.substr(b * 8, 8))));
                        // Zero bytes are left out, so text in a wider register prints without its
                        // padding: 16 bits holding 0 and 65 print just A.
                        if (ch != 0)
                            text += static_cast<char>(ch);
                    }
                }
                out += padded(text);
            } else if (c == 'c') {
                out += static_cast<char>(toInteger(v) & 0xff);
            } else if (c == 'f' || c == 'e' || c == 'g') { // reals as C prints them
                const int w = width == std::string::npos ? 0 : static_cast<int>(width);
                const int d = decimals < 0 ? 6 : decimals;
                const double x = toRealValue(v);
                // snprintf cuts the text to the buffer, so a huge width or precision shortens the
                // output instead of overrunning it.
                char buf[512];
                if (c == 'f')
                    std::snprintf(buf, sizeof buf, "%*.*f", w, d, x);
                else if (c == 'e')
                    std::snprintf(buf, sizeof buf, "%*.*e", w, d, x);
                else
                    std::snprintf(buf, sizeof buf, "%*.*g", w, d, x);
                out += buf;
            } else {
                out += padded(formatValue(v));
            }
        }
    };
    while (next < s.args.size()) {
        const Expr& a = *s.args[next];
        // Only a literal is read as a format. A string from a variable is printed as it stands,
        // with its % signs.
        if (a.kind == ExprKind::Literal && a.literal.kind == Value::Kind::String) {
            ++next;
            format(a.literal.s);
            continue;
        }
        const Value v = value();
        out += v.kind == Value::Kind::String ? v.s : decimal(v, false, std::string::npos);
    }
    return out;
}

bool Simulation::Impl::conditionHolds(ProcessInst& p)
{
    // The earlier state is saved and put back, so a test made while stepping is already off does
    // not switch it on.
    const bool wasEnabled = steps.enabled();
    steps.setEnabled(false); // a condition is tested, not stepped through
    const bool go = toCondition(eval(*p.waitCond, p));
    steps.setEnabled(wasEnabled);
    return go;
}

void Simulation::Impl::startProcess(ProcessInst& p)
{
    p.started = true;
    p.state = ProcessInst::State::Ready;
    ++p.activation;
    statementsThisActivation = 0;
    // The process's own frame stays with its variables and only leftover subprogram frames go, so
    // a restart begins at the first statement with the variables as they were.
    p.frames.resize(1);
    p.frames[0].cursors.clear();
    // A cursor holds a statement list, the position in it, its loop statement or null, and the
    // loop's value, end and step. With a null loop the list runs once.
    p.frames[0].cursors.push_back(Cursor{&p.decl->body, 0, nullptr, 0, 0, 1});
    runProcess(p, 1);
}

void Simulation::Impl::resumeProcess(ProcessInst& p)
{
    kernel.clearWait(p);
    p.state = ProcessInst::State::Ready;
    ++p.activation;
    statementsThisActivation = 0;
    // No cursors means the body ran to its end under a sensitivity list, so it begins again. A
    // process that stopped at a wait still has its cursors and goes on after it.
    if (p.frames.size() == 1 && p.frames[0].cursors.empty())
        p.frames[0].cursors.push_back(Cursor{&p.decl->body, 0, nullptr, 0, 0, 1});
    runProcess(p, 1);
}

ExecStatus Simulation::Impl::runProcess(ProcessInst& p, std::size_t minDepth)
{
    while (true) {
        // Tested before every step, because evaluating an expression or a report can end the run
        // at any point.
        if (kernel.aborted())
            return ExecStatus::Aborted;
        if (kernel.finished())
            return ExecStatus::Finished;
        // startProcess and resumeProcess pass 1, which holds while the process has its own frame.
        // callFunction passes the depth of its frame, so the loop ends as soon as that frame is
        // popped.
        if (p.frames.size() < minDepth)
            return ExecStatus::Returned;
        Frame& f = p.frames.back();
        if (f.cursors.empty()) {
            if (f.sub) {
                if (f.sub->isFunction) {
                    reporter.runtimeError(p, f.sub->line, "Function \"" + f.sub->name + "\" ends without a return statement.");
                    lastReturn = Value();
                }
                // The end of a procedure's body is its return: popFrame copies the out parameters
                // back, and the caller goes on after the call.
                popFrame(p);
                continue;
            }
            if (p.decl->runsOnce) {
                // A body that runs once is done for good here. If it is a fork branch, its parent
                // has to hear of it.
                p.state = ProcessInst::State::Done;
                if (forkParentOf.count(&p))
                    forkChildDone(p);
                return ExecStatus::Done;
            }
            if (p.decl->hasSensitivity) {
                // A process with a sensitivity list waits at its end with no cursors left, which
                // resumeProcess takes as the sign to begin again.
                kernel.suspendOn(p, p.sensitivity, nullptr, -1);
                return ExecStatus::Suspended;
            }
            // A process with neither starts over at once, so it relies on a wait in its body to
            // give up control.
            f.cursors.push_back(Cursor{&p.decl->body, 0, nullptr, 0, 0, 1});
            continue;
        }
        Cursor& c = f.cursors.back();
        if (c.pc >= c.list->size()) {
            const Stmt* loop = c.loop;
            if (!loop) {
                f.cursors.pop_back();
                continue;
            }
            if (loop->kind == StmtKind::For) {
                // The end is tested before stepping, so the last value is run and the count never
                // goes past the end of the range. The loop variable leaves the frame together with
                // the loop.
                if (c.loopValue == c.loopEnd) {
                    f.locals.erase(loop->loopVar);
                    f.cursors.pop_back();
                    continue;
                }
                c.loopValue += c.step;
                f.locals[loop->loopVar].value = Value::integer(c.loopValue);
                c.pc = 0;
                continue;
            }
            if (loop->kind == StmtKind::While) {
                // The condition may call a function, which pushes and pops frames and may move the
                // stack's storage. The cursor is therefore fetched again and the earlier reference
                // not used.
                const std::size_t depth = p.frames.size();
                const bool again = toCondition(eval(*loop->cond, p));
                if (p.frames.size() != depth || p.frames.back().cursors.empty())
                    continue;
                Cursor& c2 = p.frames.back().cursors.back();
                if (again)
                    c2.pc = 0;
                else
                    p.frames.back().cursors.pop_back();
                continue;
            }
            // A plain loop has no test and simply starts over; only an exit, a return or the end
            // of the run leaves it.
            c.pc = 0;
            continue;
        }
        const Stmt& s = *(*c.list)[c.pc];
        // The position moves on before the statement runs, so after a wait, a nested body or a
        // call, control comes back to the next statement. The cursor reference may be stale once
        // execute has pushed something.
        ++c.pc;
        // Blocks only group statements and are no place to stop, so the first stop is at the
        // statement inside.
        if (s.kind != StmtKind::Block && !steps.checkpoint(p, s))
            return ExecStatus::Aborted;
        // Stops a loop that never waits, which would otherwise hold the simulation at one time for
        // ever. The count starts again with each activation and includes statements of called
        // subprograms.
        if (++statementsThisActivation > 20000000) {
            reporter.runtimeError(p, s.line, "Process \"" + p.name + "\" runs without waiting; the simulation is stopped.");
            kernel.finish();
            return ExecStatus::Finished;
        }
        const ExecStatus st = execute(s, p);
        // Returned from execute means only that the statement is dealt with; every other status
        // leaves the loop.
        if (st == ExecStatus::Suspended || st == ExecStatus::Finished || st == ExecStatus::Aborted || st == ExecStatus::Done)
            return st;
    }
}

namespace {

Severity severityOf(const ExprPtr& e, Severity fallback)
{
    // A severity counts only when given as one of the four plain names. Otherwise the statement's
    // own default holds: note for a report, error for an assertion.
    if (!e || e->kind != ExprKind::Name)
        return fallback;
    if (e->name == "note") return Severity::Note;
    if (e->name == "warning") return Severity::Warning;
    if (e->name == "error") return Severity::Error;
    if (e->name == "failure") return Severity::Failure;
    return fallback;
}

} // namespace

// Carries out one statement. Bodies and procedures are not run here: their cursor or frame is
// pushed and runProcess goes on with it, so this never nests for them. Returned means carry on,
// and the other results stop the process or the run.
ExecStatus Simulation::Impl::execute(const Stmt& s, ProcessInst& p)
{
    switch (s.kind) {
    case StmtKind::SignalAssign:
        assignSignal(s, p);
        break;
    case StmtKind::VarAssign: {
        if (s.target->kind == ExprKind::Concat) {
            assignConcat(*this, s, p, false);
            break;
        }
        Ref r = lookup(s.target->name, p);
        const Type* type = nullptr;
        const bool part = s.target->kind == ExprKind::Select || s.target->kind == ExprKind::Field
            || (s.target->kind == ExprKind::Call && !s.target->args.empty());
        type = r.kind == Ref::Kind::Local ? r.local->type : r.kind == Ref::Kind::Object ? r.object->type : nullptr;
        // The target's type is found before the value is evaluated, so literals, aggregates and
        // Verilog sums take the width of what they are stored in.
        if (part)
            type = targetType(*s.target, p, type);
        const Value v = eval(*s.value, p, type);
        assignVariable(*s.target, v, p);
        break;
    }
    case StmtKind::If: {
        for (std::size_t k = 0; k < s.conds.size(); ++k) {
            const Value c = eval(*s.conds[k], p);
            // After an abort eval gives an empty value, so the condition must not choose a branch.
            if (kernel.aborted())
                return ExecStatus::Aborted;
            if (toCondition(c)) {
                p.frames.back().cursors.push_back(Cursor{&s.branches[k], 0, nullptr, 0, 0, 1});
                return ExecStatus::Returned;
            }
        }
        // One branch more than there are conditions is the else branch, taken when none of them
        // held.
        if (s.branches.size() > s.conds.size())
            p.frames.back().cursors.push_back(Cursor{&s.branches.back(), 0, nullptr, 0, 0, 1});
        break;
    }
    case StmtKind::Case: {
        const Value sel = eval(*s.value, p);
        for (std::size_t k = 0; k < s.branches.size(); ++k) {
            // A branch without choices is the default and matches at once, so branches after it
            // are not tried.
            bool match = s.choices[k].empty();
            for (const ExprPtr& ch : s.choices[k]) {
                if (ch->kind == ExprKind::Range) {
                    const std::int64_t a = toInteger(eval(*ch->args[0], p)), b = toInteger(eval(*ch->args[1], p));
                    const std::int64_t v = toInteger(sel);
                    match = v >= std::min(a, b) && v <= std::max(a, b);
                } else {
                    // The choice is evaluated with the selector's type, so an enumeration name or
                    // a string literal is read as that type.
                    const Value cv = eval(*ch, p, sel.type);
                    if ((cv.kind == Value::Kind::Vector || cv.kind == Value::Kind::String) && sel.kind == Value::Kind::Vector
                        && cv.s.size() == sel.s.size() && cv.s.find('-') != std::string::npos) {
                        // case?: '-' in the choice matches any element
                        match = true;
                        for (std::size_t k2 = 0; k2 < cv.s.size() && match; ++k2)
                            match = cv.s[k2] == '-' || normaliseBit(cv.s[k2]) == normaliseBit(sel.s[k2]);
                    } else {
                        match = toCondition(evalBinary(p.instance && p.instance->isVerilog() ? "==" : "=", sel, cv, *ch, p));
                    }
                }
                if (match)
                    break;
            }
            if (match) {
                p.frames.back().cursors.push_back(Cursor{&s.branches[k], 0, nullptr, 0, 0, 1});
                break;
            }
        }
        break;
    }
    case StmtKind::For: {
        std::int64_t lo = 0, hi = 0;
        int step = 1;
        if (s.range->kind == ExprKind::Range) {
            // The bounds are evaluated once on entry. Changing a variable used in them does not
            // change how often the loop runs.
            lo = toInteger(eval(*s.range->args[0], p));
            hi = toInteger(eval(*s.range->args[1], p));
            step = s.range->op == "downto" ? -1 : 1;
        } else if (s.range->kind == ExprKind::Attribute && s.range->prefix) {
            // x'range has no value of its own, so the attribute is asked twice, as 'left and as
            // 'right. For 7 downto 0 the loop runs from 7 to 0 with step -1, and for reverse_range
            // from 0 to 7 with step 1.
            Expr left = *s.range;
            left.name = "left";
            Expr right = *s.range;
            right.name = "right";
            lo = toInteger(evalAttribute(left, p));
            hi = toInteger(evalAttribute(right, p));
            step = lo > hi ? -1 : 1;
            if (s.range->name == "reverse_range") {
                std::swap(lo, hi);
                step = -step;
            }
        }
        // An empty range, such as 1 to 0, runs nothing and makes no loop variable.
        if ((step > 0 && lo > hi) || (step < 0 && lo < hi))
            break;
        Frame& f = p.frames.back();
        LocalVar lv;
        lv.name = s.loopVar;
        lv.cls = ObjectClass::Constant;
        lv.type = types.builtin(TypeKind::Integer, "integer");
        lv.value = Value::integer(lo);
        lv.line = s.line;
        // The variable is put into locals but not into localOrder, which is how localsOf tells
        // loop variables from declared ones.
        f.locals[s.loopVar] = lv;
        f.cursors.push_back(Cursor{&s.body, 0, &s, lo, hi, step});
        break;
    }
    case StmtKind::While: {
        const bool go = toCondition(eval(*s.cond, p));
        // The first test is made here and the later ones in runProcess at the end of the body, so
        // the body may not run at all.
        if (go)
            p.frames.back().cursors.push_back(Cursor{&s.body, 0, &s, 0, 0, 1});
        break;
    }
    case StmtKind::Loop:
        p.frames.back().cursors.push_back(Cursor{&s.body, 0, &s, 0, 0, 1});
        break;
    case StmtKind::Exit:
    case StmtKind::Next: {
        if (s.cond && !toCondition(eval(*s.cond, p)))
            break;
        std::vector<Cursor>& cs = p.frames.back().cursors;
        std::size_t k = cs.size();
        // Searches from the innermost cursor outwards, passing over those of if and case branches,
        // until a loop with the wanted label is found. Without a label the nearest loop serves.
        while (k > 0) {
            const Cursor& c = cs[k - 1];
            if (c.loop && (c.loop->kind == StmtKind::For || c.loop->kind == StmtKind::While || c.loop->kind == StmtKind::Loop)
                && (s.label.empty() || c.loop->label == s.label))
                break;
            --k;
        }
        ExecStatus disabled = ExecStatus::Returned;
        // A label that names no loop of this frame may name a fork, and disableFork is then asked
        // to end it.
        if (k == 0 && s.kind == StmtKind::Exit && !s.label.empty() && disableFork(s.label, p, &disabled))
            return disabled;
        if (k == 0) {
            reporter.runtimeError(p, s.line, std::string(s.kind == StmtKind::Exit ? "exit" : "next") + " outside a loop.");
            break;
        }
        if (s.kind == StmtKind::Exit) {
            if (cs[k - 1].loop->kind == StmtKind::For)
                p.frames.back().locals.erase(cs[k - 1].loop->loopVar);
            // Drops the loop's cursor and all those inside it, so the statement after the loop is
            // next.
            cs.resize(k - 1);
        } else {
            cs.resize(k);
            // The loop's cursor stays and is set to the end of its body, so runProcess steps or
            // tests the loop as after a full pass.
            cs.back().pc = cs.back().list->size();
        }
        break;
    }
    case StmtKind::Wait: {
        if (p.frames.back().sub && p.frames.back().sub->isFunction) {
            reporter.runtimeError(p, s.line, "A function cannot wait.");
            return ExecStatus::Suspended;
        }
        std::vector<Net*> nets;
        for (const ExprPtr& e : s.waitOn)
            if (Net* n = netOf(*e, p))
                if (std::find(nets.begin(), nets.end(), n) == nets.end())
                    nets.push_back(n);
        // A wait until without signals of its own waits on the signals its condition reads.
        // Explicit signals replace that list and are not added to it.
        if (s.waitOn.empty() && s.cond)
            collectNets(*s.cond, p, nets);
        Time timeout = -1;
        if (s.waitFor) {
            Time t = kernel.delayOf(eval(*s.waitFor, p));
            // The kernel gets an absolute time, and -1 stands for no limit. A negative delay
            // counts as 0.
            timeout = kernel.now() + kernel.roundDelay(t < 0 ? 0 : t);
        }
        kernel.suspendOn(p, nets, s.cond.get(), timeout);
        return ExecStatus::Suspended;
    }
    case StmtKind::Report: {
        const Value m = eval(*s.value, p);
        reporter.report(p, severityOf(s.severity, Severity::Note), formatValue(m), s.line);
        // Reporting may itself end the simulation, depending on the severity, so this is checked
        // before the next statement.
        if (kernel.finished())
            return ExecStatus::Finished;
        break;
    }
    case StmtKind::Assert: {
        if (!toCondition(eval(*s.cond, p))) {
            // The message is evaluated only when the assertion fails, so functions in it do not
            // run otherwise.
            const std::string text = s.value ? formatValue(eval(*s.value, p)) : "Assertion violation.";
            reporter.report(p, severityOf(s.severity, Severity::Error), text, s.line);
            if (kernel.finished())
                return ExecStatus::Finished;
        }
        break;
    }
    case StmtKind::Return: {
        Frame& f = p.frames.back();
        if (!f.sub) {
            reporter.runtimeError(p, s.line, "return outside a subprogram.");
            break;
        }
        if (f.sub->isFunction) {
            const SubprogramDecl* sub = f.sub;
            const Type* rt = resolveType(sub->returnType, p);
            // The value is worked out while the function's frame is still on top, since it may use
            // its locals. An unconstrained return type leaves the value its own bounds.
            Value v = s.value ? eval(*s.value, p, rt->unconstrained ? nullptr : rt) : Value();
            if (!rt->unconstrained)
                v = convertTo(v, *rt);
            lastReturn = v;
        }
        // Popping the frame ends the call: a procedure's out parameters are copied back here, and
        // for a function the nested runProcess sees the shallower stack and stops.
        popFrame(p);
        break;
    }
    case StmtKind::Null:
        break;
    case StmtKind::ProcCall: {
        Ref r = lookup(s.callee, p);
        if (r.kind != Ref::Kind::Subprogram) {
            // The design's own procedures go first, then those of textio, then the plain names
            // that end the simulation.
            if (textioProcedure(s, p))
                break;
            if (s.callee == "stop" || s.callee == "finish") {
                kernel.finish();
                return ExecStatus::Finished;
            }
            reporter.runtimeError(p, s.line, "Unknown procedure \"" + s.callee + "\".");
            break;
        }
        if (r.sub->isFunction || !r.sub->hasBody) {
            reporter.runtimeError(p, s.line, "\"" + s.callee + "\" cannot be called here.");
            break;
        }
        Frame f;
        f.sub = r.sub.get();
        f.scope = r.subScope;
        f.file = r.subFile;
        // Bound while the caller's frame is on top, so the arguments are read with the caller's
        // names. On failure the call is skipped and the run goes on unless the error stopped it.
        if (!bindParameters(*r.sub, s.args, f, p, true))
            break;
        // Unlike a function, a procedure gets no run of its own: the frame is pushed and the loop
        // already running goes on in it. That is why a procedure may wait.
        p.frames.push_back(std::move(f));
        for (const ObjectDecl& l : r.sub->locals) {
            LocalVar lv;
            lv.name = l.name;
            lv.cls = l.cls;
            lv.line = l.line;
            lv.type = resolveType(l.type, p);
            lv.value = l.init ? convertTo(eval(*l.init, p, lv.type), *lv.type) : defaultValue(*lv.type);
            p.frames.back().locals[l.name] = lv;
            p.frames.back().localOrder.push_back(l.name);
        }
        p.frames.back().cursors.push_back(Cursor{&r.sub->body, 0, nullptr, 0, 0, 1});
        break;
    }
    case StmtKind::Block:
        p.frames.back().cursors.push_back(Cursor{&s.body, 0, nullptr, 0, 0, 1});
        break;
    case StmtKind::Finish:
        kernel.finish();
        return ExecStatus::Finished;
    case StmtKind::Fork:
        return startFork(s, p);
    case StmtKind::Display:
        // When deferDisplay takes the statement over, nothing is printed at this point.
        if (deferDisplay(s, p))
            break;
        reporter.plain(p, s.line, displayText(s, p));
        break;
    }
    // An expression inside the statement may have aborted the run, so this is checked once more
    // before the process goes on.
    return kernel.aborted() ? ExecStatus::Aborted : ExecStatus::Returned;
}

} // namespace hdlmodel
