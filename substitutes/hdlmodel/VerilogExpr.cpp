/*
 * Evaluates Verilog expressions by first finding their size and then computing digits at that
 * size. size gives width, signedness and whether the result is real; value widens this to suit the
 * target and asks bits for a string of 0, 1, X and Z, most significant digit first, or real for a
 * double. bits hands the width and sign down through unary and binary to the operands that take
 * them from context, while shift counts, conditions and comparisons are sized on their own. Leaves
 * come from the evaluator in the process p_ and are then resized.
 */
#include "substitutes/hdlmodel/VerilogExpr.h"

#include "substitutes/hdlmodel/Elements.h"
#include "substitutes/hdlmodel/Evaluator.h"
#include "substitutes/hdlmodel/Kernel.h"
#include "substitutes/hdlmodel/TypeTable.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace hdlmodel {

namespace {

// A null type gives the default VerilogSize. Kinds not listed count as one bit.
VerilogSize typeSize(const Type* t)
{
    VerilogSize s;
    if (!t)
        return s;
    switch (t->kind) {
    case TypeKind::Integer: s.width = 32; s.sign = true; break;
    case TypeKind::Real: s.real = true; s.width = 64; break;
    case TypeKind::Time: s.width = 64; break;
    case TypeKind::BitVector:
    case TypeKind::LogicVector: s.width = t->width(); s.sign = t->isSigned; break;
    default: s.width = 1; break;
    }
    return s;
}

// Used where no declared type is at hand, so the width comes from the value itself: a string of 3
// characters is 24 bits wide, and no string is narrower than 8.
VerilogSize valueSize(const Value& v)
{
    VerilogSize s;
    switch (v.kind) {
    case Value::Kind::Int: s.width = 32; s.sign = true; break;
    case Value::Kind::Real: s.real = true; s.width = 64; break;
    case Value::Kind::Time: s.width = 64; break;
    case Value::Kind::Vector: s.width = std::max<int>(1, static_cast<int>(v.s.size())); s.sign = v.type && v.type->isSigned; break;
    case Value::Kind::String: s.width = std::max<int>(8, static_cast<int>(v.s.size() * 8)); break;
    default: s.width = 1; break;
    }
    return s;
}

// The power operator is left out because its right operand does not take part in the width.
bool arithmeticOp(const std::string& op)
{
    return op == "+" || op == "-" || op == "*" || op == "/" || op == "%";
}

bool bitwiseOp(const std::string& op)
{
    return op == "v&" || op == "v|" || op == "v^" || op == "v~^" || op == "v^~";
}

bool shiftOp(const std::string& op) { return op == "<<" || op == ">>" || op == "<<<" || op == ">>>"; }

bool relationalOp(const std::string& op)
{
    return op == "<" || op == "<=" || op == ">" || op == ">=" || op == "==" || op == "!=" || op == "===" || op == "!==";
}

// X and Z both make the value unknown. The conversions to integers below need this check first.
bool known(const std::string& bits)
{
    return std::all_of(bits.begin(), bits.end(), [](char c) { return c == '0' || c == '1'; });
}

// bits resized to w: cut on the left, or extended with the sign bit when
// sign says so, else with zeros.
std::string resized(const std::string& bits, int w, bool sign)
{
    const std::size_t n = static_cast<std::size_t>(w);
    if (bits.size() >= n)
        return bits.substr(bits.size() - n);
    // With sign set the leading digit is repeated even if it is unknown: X1 at width 4 becomes
    // XXX1, but 00X1 without sign.
    const char fill = sign && !bits.empty() ? bits[0] : '0';
    return std::string(n - bits.size(), fill) + bits;
}

std::string normalised(const std::string& bits)
{
    std::string out = bits;
    for (char& c : out)
        c = normaliseBit(c);
    return out;
}

// Gives a value at its natural width, before any extension: 32 digits for an integer, 64 for a
// time or a rounded real, 8 per character for a string. Other kinds give a single X.
std::string leafBits(const Value& v)
{
    switch (v.kind) {
    case Value::Kind::Vector:
    case Value::Kind::Logic:
        return normalised(v.s);
    case Value::Kind::Bool:
        return v.i ? "1" : "0";
    case Value::Kind::Int:
        return integerToBits(v.i, 32);
    case Value::Kind::Time:
        return integerToBits(v.i, 64);
    case Value::Kind::Real: {
        const double r = v.r;
        return integerToBits(static_cast<std::int64_t>(roundedReal(r)), 64);
    }
    case Value::Kind::String:
        return stringBits(v.s);
    default:
        return "X";
    }
}

// Keeps the lowest 64 digits and reads X or Z as 0, so callers test with known before they rely on
// the number.
std::uint64_t toU64(const std::string& bits)
{
    std::uint64_t v = 0;
    const std::size_t from = bits.size() > 64 ? bits.size() - 64 : 0;
    for (std::size_t k = from; k < bits.size(); ++k)
        v = (v << 1) | (bits[k] == '1' ? 1u : 0u);
    return v;
}

// Reads the digits as two's complement: 1110 is 14 unsigned, and setting all bits above the fourth
// gives -2. Width 64 returns early because a shift by 64 is undefined in C++.
std::int64_t toS64(const std::string& bits)
{
    const std::uint64_t u = toU64(bits);
    const std::size_t w = std::min<std::size_t>(bits.size(), 64);
    if (w == 0 || w == 64 || bits[bits.size() - w] != '1')
        return static_cast<std::int64_t>(u);
    return static_cast<std::int64_t>(u | (~0ull << w));
}

// Positions above bit 63 have no source in v, so they repeat bit 63 for a signed result and are 0
// otherwise.
std::string fromU64(std::uint64_t v, int w, bool sign)
{
    std::string out(static_cast<std::size_t>(w), '0');
    for (int k = 0; k < w; ++k) {
        const bool bit = k < 64 ? ((v >> k) & 1u) != 0 : (sign && (v >> 63) != 0);
        out[static_cast<std::size_t>(w - 1 - k)] = bit ? '1' : '0';
    }
    return out;
}

// Both strings must have the same length and hold just 0 and 1. Subtraction adds the inverted b
// with a carry of 1: 0011 - 0101 becomes 0011 + 1010 + 1 = 1110, which is -2. The last carry is
// dropped, so results wrap at the width.
std::string addBits(const std::string& a, const std::string& b, bool subtract)
{
    std::string out(a.size(), '0');
    int carry = subtract ? 1 : 0;
    for (std::size_t k = a.size(); k-- > 0;) {
        const int x = a[k] == '1', y = (b[k] == '1') != subtract;
        const int s = x + y + carry;
        out[k] = (s & 1) ? '1' : '0';
        carry = s >> 1;
    }
    return out;
}

// One digit 1 decides, whatever the others are: X10 is true, X00 is unknown and 000 is false.
char truth(const std::string& bits)
{
    bool unknown = false;
    for (char c : bits) {
        if (c == '1')
            return '1';
        if (c != '0')
            unknown = true;
    }
    return unknown ? 'X' : '0';
}

// A 0 decides an and, and a 1 decides an or, even against X or Z. The exclusive forms need both
// digits known; both spellings of xnor take the last return.
char bitOp(const std::string& op, char x, char y)
{
    if (op == "v&")
        return (x == '0' || y == '0') ? '0' : (x == '1' && y == '1') ? '1' : 'X';
    if (op == "v|")
        return (x == '1' || y == '1') ? '1' : (x == '0' && y == '0') ? '0' : 'X';
    if ((x != '0' && x != '1') || (y != '0' && y != '1'))
        return 'X';
    const bool r = x != y;
    return (op == "v^" ? r : !r) ? '1' : '0';
}


} // namespace

Value VerilogExpr::value(const Expr& e, const Type* expected)
{
    const VerilogSize s = size(e);
    // A real on either side, expression or target, moves the whole computation to double; the
    // result is rounded only when the target is not real.
    if (s.real || (expected && expected->kind == TypeKind::Real)) {
        const double r = real(e);
        if (!expected || expected->kind == TypeKind::Real)
            return Value::real(r);
        if (expected->kind == TypeKind::Integer)
            return Value::integer(static_cast<std::int32_t>(static_cast<std::int64_t>(roundedReal(r))));
        return Value::vector(integerToBits(static_cast<std::int64_t>(roundedReal(r)), expected->isVector() ? expected->width() : 64),
                             expected->isVector() ? expected : nullptr);
    }
    int w = s.width;
    // A Verilog target widens the computation before it starts, so carries survive: two 8-bit
    // operands assigned to 9 bits are added at width 9, and 255 + 1 gives 256. The width is never
    // reduced here, so a result wider than its target is returned at full width.
    if (expected && expected->verilog) {
        if (expected->isVector())
            w = std::max(w, expected->width());
        else if (expected->kind == TypeKind::Integer)
            w = std::max(w, 32);
    }
    const std::string b = bits(e, w, s.sign);
    // An integer value has no unknown digits, so a result with an X or Z becomes 0.
    if (expected && expected->kind == TypeKind::Integer)
        return Value::integer(known(b) ? static_cast<std::int32_t>(static_cast<std::uint32_t>(toU64(b))) : 0);
    // With no target type, a known signed 32-bit result is returned as an integer rather than as a
    // vector.
    if (!expected && s.sign && w == 32 && known(b))
        return Value::integer(static_cast<std::int32_t>(static_cast<std::uint32_t>(toU64(b))));
    return Value::vector(b, types_.verilogVector(w, s.sign));
}

// Finds the size an expression has by itself, before its context widens it. Mostly the operands'
// sizes suffice; bounds and replication counts are evaluated because the width depends on them.
VerilogSize VerilogExpr::size(const Expr& e)
{
    switch (e.kind) {
    case ExprKind::Literal:
        return valueSize(e.literal);
    case ExprKind::Name: {
        // The declared type goes before the current value. A function named without arguments has
        // the size of its result.
        Ref r = evaluator_.lookup(e.name, p_);
        if (r.kind == Ref::Kind::Object)
            return r.object->type ? typeSize(r.object->type) : valueSize(r.object->value);
        if (r.kind == Ref::Kind::Local)
            return r.local->type ? typeSize(r.local->type) : valueSize(r.local->value);
        if (r.kind == Ref::Kind::Subprogram && r.sub->isFunction)
            return returnSize(*r.sub);
        return VerilogSize{};
    }
    case ExprKind::Select: {
        // Two arguments are the bounds of a part select in either order: [7:4] and [4:7] both give
        // 4. The cap keeps the width within an int.
        if (e.args.size() == 2) {
            const std::int64_t a = toInteger(evaluator_.eval(*e.args[0], p_));
            const std::int64_t b = toInteger(evaluator_.eval(*e.args[1], p_));
            VerilogSize s;
            s.width = static_cast<int>(std::min<std::int64_t>(std::llabs(a - b) + 1, 1 << 20));
            return s;
        }
        return VerilogSize{};
    }
    case ExprKind::Call: {
        Ref r = evaluator_.lookup(e.name, p_);
        // An indexed name has the form of a call, so arrays are recognised first: mem[i] has the
        // size of a word, and a prefix means a further select of bits inside that word.
        const Type* t = r.kind == Ref::Kind::Object ? r.object->type : r.kind == Ref::Kind::Local ? r.local->type : nullptr;
        if (t && t->isArray()) {
            if (e.prefix) { // mem[i][b] or mem[i][m:l]
                VerilogSize s;
                const Expr& sel = *e.args[0];
                if (sel.kind == ExprKind::Range && sel.args.size() == 2)
                    s.width = static_cast<int>(std::llabs(toInteger(evaluator_.eval(*sel.args[0], p_))
                                                          - toInteger(evaluator_.eval(*sel.args[1], p_))) + 1);
                return s;
            }
            return typeSize(t->element);
        }
        if (r.kind == Ref::Kind::Subprogram && r.sub->isFunction)
            return returnSize(*r.sub);
        // Inside a function its own name finds a local, so the frame's subprogram supplies the
        // size. The process must have at least one frame here.
        const SubprogramDecl* self = p_.frames.back().sub;
        if (r.kind == Ref::Kind::Local && self && self->isFunction && self->name == e.name)
            return returnSize(*self); // a recursive call
        // The value is evaluated to learn its width; bits evaluates the expression again for its
        // digits.
        return valueSize(evaluator_.eval(e, p_));
    }
    case ExprKind::SystemCall: {
        VerilogSize s;
        const std::string& n = e.name;
        // These change the signedness and keep the operand's width.
        if (n == "$signed" || n == "$unsigned") {
            s = e.args.empty() ? VerilogSize{} : size(*e.args[0]);
            s.sign = n == "$signed";
            return s;
        }
        if (n == "$realtime" || n == "$itor" || n == "$bitstoreal" || isRealFunction(n)) {
            s.real = true;
            s.width = 64;
            return s;
        }
        if (n == "$time" || n == "$realtobits") {
            s.width = 64;
            return s;
        }
        // The remaining system functions count as 32 bits, signed except for $urandom and $stime.
        s.width = 32;
        s.sign = n != "$urandom" && n != "$stime";
        return s;
    }
    case ExprKind::Concat: {
        if (e.op == "rep") {
            VerilogSize s;
            const std::int64_t n = toInteger(evaluator_.eval(*e.args[0], p_));
            // {4{2'b01}} gives 4 * 2 = 8; a count of zero or less still gives width 1.
            s.width = static_cast<int>(std::max<std::int64_t>(1, n * size(*e.args[1]).width));
            return s;
        }
        VerilogSize s;
        s.width = 0;
        for (const ExprPtr& a : e.args)
            s.width += size(*a).width;
        s.width = std::max(1, s.width);
        return s;
    }
    case ExprKind::Unary: {
        if (e.op == "-" || e.op == "+" || e.op == "v~")
            return size(*e.args[0]);
        return VerilogSize{};
    }
    case ExprKind::Binary: {
        const std::string& op = e.op;
        // The wider operand sets the width, and the result is signed only if both operands are.
        // Mixing in one unsigned operand therefore turns off sign extension for both.
        if (arithmeticOp(op) || bitwiseOp(op)) {
            const VerilogSize a = size(*e.args[0]), b = size(*e.args[1]);
            VerilogSize s;
            s.width = std::max(a.width, b.width);
            s.sign = a.sign && b.sign;
            s.real = (a.real || b.real) && !bitwiseOp(op);
            return s;
        }
        if (op == "**") {
            const VerilogSize a = size(*e.args[0]), b = size(*e.args[1]);
            // The width of a power comes from the base alone.
            VerilogSize s = a;
            s.sign = a.sign && b.sign;
            s.real = a.real || b.real;
            return s;
        }
        // The shift count affects neither the width nor the sign.
        if (shiftOp(op))
            return size(*e.args[0]);
        return VerilogSize{};
    }
    case ExprKind::Conditional: {
        // The condition has no part in the size, just the two branches.
        const VerilogSize a = size(*e.args[1]), b = size(*e.args[2]);
        VerilogSize s;
        s.width = std::max(a.width, b.width);
        s.sign = a.sign && b.sign;
        s.real = a.real || b.real;
        return s;
    }
    default:
        return valueSize(evaluator_.eval(e, p_));
    }
}

// e at width w; sign: the expression's type is signed (operands are
// then sign-extended).
std::string VerilogExpr::bits(const Expr& e, int w, bool sign)
{
    // After an abort the recursion ends here, but with the full width, because callers index the
    // digits without checking the length.
    if (kernel_.aborted())
        return std::string(static_cast<std::size_t>(w), 'X');
    switch (e.kind) {
    case ExprKind::Unary:
        return unary(e, w, sign);
    case ExprKind::Binary:
        return binary(e, w, sign);
    case ExprKind::Conditional: {
        const VerilogSize cs = size(*e.args[0]);
        const char c = truth(bits(*e.args[0], cs.width, cs.sign));
        if (c == '1')
            return bits(*e.args[1], w, sign);
        if (c == '0')
            return bits(*e.args[2], w, sign);
        // With an unknown condition both branches are evaluated and merged: digits that agree stay
        // and the others become X, so 0011 and 0101 give 0XX1. Z becomes X even where both have
        // it.
        const std::string a = bits(*e.args[1], w, sign), b = bits(*e.args[2], w, sign);
        std::string out(a.size(), 'X');
        for (std::size_t k = 0; k < a.size(); ++k)
            out[k] = a[k] == b[k] && a[k] != 'Z' ? a[k] : 'X';
        return out;
    }
    case ExprKind::SystemCall:
        if (e.name == "$signed" || e.name == "$unsigned") {
            if (e.args.empty())
                return std::string(static_cast<std::size_t>(w), 'X');
            // The argument is computed at its own width and extended afterwards by the sign of the
            // surrounding expression: $signed(4'b1000) at width 8 is 11111000 in a signed context
            // and 00001000 in an unsigned one.
            const VerilogSize s = size(*e.args[0]);
            return resized(bits(*e.args[0], s.width, s.sign), w, sign);
        }
        break;
    default:
        break;
    }
    // What remains is evaluated at its own size and then extended. A real is rounded to a 64-bit
    // integer first, which is signed whatever the context says.
    const VerilogSize s = size(e);
    if (s.real)
        return resized(leafBits(Value::real(real(e))), w, true);
    return resized(leafBits(evaluator_.eval(e, p_)), w, sign);
}

// Computes in double. Arithmetic and conditionals recurse here; other parts that are not real go
// through bits at their own size and are converted.
double VerilogExpr::real(const Expr& e)
{
    if (e.kind == ExprKind::Unary && (e.op == "-" || e.op == "+"))
        return e.op == "-" ? -real(*e.args[0]) : real(*e.args[0]);
    if (e.kind == ExprKind::Binary && (arithmeticOp(e.op) || e.op == "**")) {
        const double a = real(*e.args[0]), b = real(*e.args[1]);
        if (e.op == "+") return a + b;
        if (e.op == "-") return a - b;
        if (e.op == "*") return a * b;
        // A zero divisor gives 0 for a real, whereas the integer path in binary gives X.
        if (e.op == "/") return b == 0 ? 0 : a / b;
        if (e.op == "%") return b == 0 ? 0 : std::fmod(a, b);
        return std::pow(a, b);
    }
    if (e.kind == ExprKind::Conditional) {
        const VerilogSize cs = size(*e.args[0]);
        // A double cannot hold merged unknown digits, so an unknown condition selects the second
        // branch.
        const bool c = cs.real ? real(*e.args[0]) != 0 : truth(bits(*e.args[0], cs.width, cs.sign)) == '1';
        return real(c ? *e.args[1] : *e.args[2]);
    }
    const VerilogSize s = size(e);
    if (!s.real) {
        const std::string b = bits(e, s.width, s.sign);
        // A number with an unknown digit counts as 0.
        if (!known(b))
            return 0;
        return s.sign ? static_cast<double>(toS64(b)) : static_cast<double>(toU64(b));
    }
    const Value v = evaluator_.eval(e, p_);
    if (v.kind == Value::Kind::Real)
        return v.r;
    if (v.kind == Value::Kind::Time)
        return static_cast<double>(v.i);
    return static_cast<double>(toInteger(v));
}

// Uses the declared return type, so a function need not run for its width to be known. No type, or
// logic without a range, gives the default size.
VerilogSize VerilogExpr::returnSize(const SubprogramDecl& sub)
{
    if (sub.returnType.name.empty() || (sub.returnType.name == "logic" && !sub.returnType.range)) {
        VerilogSize s;
        return s;
    }
    VerilogSize s = typeSize(evaluator_.resolveType(sub.returnType, p_, VerilogNetKind::Reg));
    if (sub.returnType.isSigned)
        s.sign = true;
    return s;
}

std::string VerilogExpr::unary(const Expr& e, int w, bool sign)
{
    const std::string& op = e.op;
    if (op == "+" || op == "-" || op == "v~") {
        std::string a = bits(*e.args[0], w, sign);
        if (op == "+")
            return a;
        if (op == "v~") {
            for (char& c : a)
                c = c == '0' ? '1' : c == '1' ? '0' : 'X';
            return a;
        }
        // In arithmetic one unknown digit makes the whole result unknown, while the inversion
        // above handles digits one by one.
        if (!known(a))
            return std::string(a.size(), 'X');
        return addBits(std::string(a.size(), '0'), a, true);
    }
    // Logical not and the reductions yield one digit, so their operand is computed at its own size
    // and not at w; widening it with zeros would change a reduction and.
    const VerilogSize s = size(*e.args[0]);
    const std::string a = bits(*e.args[0], s.width, s.sign);
    char r = '0';
    if (op == "!") {
        const char t = truth(a);
        r = t == '1' ? '0' : t == '0' ? '1' : 'X';
    } else {
        // An inverted reduction folds the plain operator and inverts at the end: v~& over 1101
        // folds v& to 0 and gives 1.
        const std::string base = op.size() == 3 ? "v" + op.substr(2) : op; // v~& → v&
        r = a[0];
        for (std::size_t k = 1; k < a.size(); ++k)
            r = bitOp(base, r, a[k]);
        // A single digit never passes through bitOp, so a Z has to be turned into X here.
        if (a.size() == 1 && r != '0' && r != '1')
            r = 'X';
        if (op.size() == 3)
            r = r == '0' ? '1' : r == '1' ? '0' : 'X';
    }
    return resized(std::string(1, r), w, false);
}

std::string VerilogExpr::binary(const Expr& e, int w, bool sign)
{
    const std::string& op = e.op;
    const std::size_t n = static_cast<std::size_t>(w);
    if (op == "&&" || op == "||") {
        const VerilogSize sa = size(*e.args[0]);
        const char a = sa.real ? (real(*e.args[0]) != 0 ? '1' : '0') : truth(bits(*e.args[0], sa.width, sa.sign));
        // The right operand is not evaluated when the left one decides, so a function called there
        // does not run.
        if (op == "&&" && a == '0')
            return resized("0", w, false);
        if (op == "||" && a == '1')
            return resized("1", w, false);
        const VerilogSize sb = size(*e.args[1]);
        const char b = sb.real ? (real(*e.args[1]) != 0 ? '1' : '0') : truth(bits(*e.args[1], sb.width, sb.sign));
        char r = 'X';
        // The right operand can still settle an unknown left one: X && 0 is 0 and X || 1 is 1.
        if (op == "&&")
            r = b == '0' ? '0' : (a == '1' && b == '1') ? '1' : 'X';
        else
            r = b == '1' ? '1' : (a == '0' && b == '0') ? '0' : 'X';
        return resized(std::string(1, r), w, false);
    }
    if (relationalOp(op))
        return resized(std::string(1, relation(e)), w, false);
    // Each digit is worked out alone, so an X in one position leaves the others known.
    if (bitwiseOp(op)) {
        const std::string a = bits(*e.args[0], w, sign), b = bits(*e.args[1], w, sign);
        std::string out(n, 'X');
        for (std::size_t k = 0; k < n; ++k)
            out[k] = bitOp(op, a[k], b[k]);
        return out;
    }
    if (shiftOp(op)) {
        const std::string a = bits(*e.args[0], w, sign);
        const VerilogSize sb = size(*e.args[1]);
        // The count is taken at its own width and as unsigned, so 4'b1111 shifts by 15 even if it
        // is declared signed.
        const std::string b = bits(*e.args[1], sb.width, false);
        if (!known(b))
            return std::string(n, 'X');
        // toU64 would lose a 1 above the lowest 64 digits of the count, so such a count is taken
        // as the full width, which shifts everything out. The limit to n below keeps substr within
        // the string.
        const std::uint64_t by = sb.width > 64 && b.find('1') < b.size() - 64 ? n : toU64(b);
        const std::size_t k = static_cast<std::size_t>(std::min<std::uint64_t>(by, n));
        if (op == "<<" || op == "<<<")
            return a.substr(k) + std::string(k, '0');
        // The sign digit fills only for >>> in a signed expression: 1000 >>> 1 is 1100 when signed
        // and 0100 when not.
        const char fill = op == ">>>" && sign ? a[0] : '0';
        return std::string(k, fill) + a.substr(0, n - k);
    }
    if (op == "**") {
        const std::string a = bits(*e.args[0], w, sign);
        const VerilogSize sb = size(*e.args[1]);
        const std::string b = bits(*e.args[1], sb.width, sb.sign);
        if (!known(a) || !known(b))
            return std::string(n, 'X');
        const std::int64_t y = sb.sign ? toS64(b) : static_cast<std::int64_t>(toU64(b));
        const std::int64_t x = sign ? toS64(a) : static_cast<std::int64_t>(toU64(a));
        std::uint64_t r = 1;
        // A negative exponent leaves a fraction that truncates to 0 unless the base is 1 or -1: 2
        // ** -1 is 0, and -1 ** -3 with base -1 is -1, held as all ones.
        if (y < 0)
            r = x == 1 ? 1 : x == -1 ? (y % 2 ? ~0ull : 1) : 0;
        else
            for (std::int64_t k = 0; k < y && k < 4096; ++k)
                r *= static_cast<std::uint64_t>(x);
        return fromU64(r, w, sign);
    }
    // + - * / %
    const std::string a = bits(*e.args[0], w, sign), b = bits(*e.args[1], w, sign);
    if (!known(a) || !known(b))
        return std::string(n, 'X');
    if (op == "+" || op == "-")
        return addBits(a, b, op == "-");
    // The 64-bit product would lose the upper digits. The loop takes b from its last digit and
    // doubles a each time: 0011 * 0101 adds 0011 and 1100 to give 1111. Digits beyond n fall off
    // on the left.
    if (w > 64 && op == "*") { // shift and add
        std::string acc(n, '0'), shifted = a;
        for (std::size_t k = n; k-- > 0;) {
            if (b[k] == '1')
                acc = addBits(acc, shifted, false);
            shifted = shifted.substr(1) + "0";
        }
        return acc;
    }
    // Up to 64 bits the low digits of a product are the same for signed and unsigned operands, so
    // one unsigned multiplication serves both.
    if (op == "*")
        return fromU64(toU64(a) * toU64(b), w, sign);
    // / and %: a zero divisor gives x
    if (b.find('1') == std::string::npos)
        return std::string(n, 'X');
    if (sign) {
        const std::int64_t x = toS64(a), y = toS64(b);
        if (y == -1) // no overflow trap on the most negative value
            return fromU64(op == "/" ? 0 - static_cast<std::uint64_t>(x) : 0, w, sign);
        // C++ division truncates toward zero and the remainder follows the dividend: -7 / 2 is -3
        // and -7 % 2 is -1.
        return fromU64(static_cast<std::uint64_t>(op == "/" ? x / y : x % y), w, sign);
    }
    const std::uint64_t x = toU64(a), y = toU64(b);
    return fromU64(op == "/" ? x / y : x % y, w, sign);
}

// Returns one digit, 0, 1 or X, which binary then extends with zeros.
char VerilogExpr::relation(const Expr& e)
{
    const std::string& op = e.op;
    const VerilogSize sa = size(*e.args[0]), sb = size(*e.args[1]);
    if (sa.real || sb.real) {
        const double x = real(*e.args[0]), y = real(*e.args[1]);
        bool r = false;
        if (op == "<") r = x < y;
        else if (op == "<=") r = x <= y;
        else if (op == ">") r = x > y;
        else if (op == ">=") r = x >= y;
        else if (op == "==" || op == "===") r = x == y;
        else r = x != y;
        return r ? '1' : '0';
    }
    // The operands are fitted to each other, not to the width around the comparison. Both must be
    // signed for sign extension: a signed 4'b1111 against an unsigned 8-bit value is read as
    // 00001111, which is 15.
    const int w = std::max(sa.width, sb.width);
    const bool sign = sa.sign && sb.sign;
    const std::string a = bits(*e.args[0], w, sign), b = bits(*e.args[1], w, sign);
    // Case equality compares X and Z as digits of their own, so the answer is never unknown.
    if (op == "===")
        return a == b ? '1' : '0';
    if (op == "!==")
        return a != b ? '1' : '0';
    if (op == "==" || op == "!=") {
        // A known difference decides at once, even after an unknown digit: X1 == X0 is 0, but X1
        // == X1 is X.
        bool unknown = false;
        for (std::size_t k = 0; k < a.size(); ++k) {
            if (a[k] != '0' && a[k] != '1') { unknown = true; continue; }
            if (b[k] != '0' && b[k] != '1') { unknown = true; continue; }
            if (a[k] != b[k])
                return op == "==" ? '0' : '1';
        }
        if (unknown)
            return 'X';
        return op == "==" ? '1' : '0';
    }
    if (!known(a) || !known(b))
        return 'X';
    int cmp = 0;
    // When the signs differ, text order would put the negative number last, so it is decided here.
    // With equal signs it holds for two's complement as well: 1100 (-4) sorts before 1110 (-2).
    if (sign && a[0] != b[0]) {
        cmp = a[0] == '1' ? -1 : 1;
    } else {
        cmp = a < b ? -1 : a > b ? 1 : 0; // same width: text order is numeric order
    }
    bool r = false;
    if (op == "<") r = cmp < 0;
    else if (op == "<=") r = cmp <= 0;
    else if (op == ">") r = cmp > 0;
    else r = cmp >= 0;
    return r ? '1' : '0';
}

} // namespace hdlmodel
