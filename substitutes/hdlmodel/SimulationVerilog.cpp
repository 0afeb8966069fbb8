// Verilog expressions by the language's own rules: every operator works
// on bit strings whose width and signedness come from the operands and
// the context (the target of an assignment), unsized numbers and integers
// are 32-bit signed, an operand is sign-extended only when the whole
// expression is signed, and any x or z bit makes an arithmetic result x.
#include "substitutes/hdlmodel/SimulationImpl.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <cmath>
#include <cstdio>

namespace hdlmodel {

namespace {

// What sizing an expression yields: its width in bits, whether it is signed, and whether it is
// real. The defaults describe one unsigned bit, so a bare VSize{} is the answer for comparisons,
// reductions and single-bit selects.
struct VSize {
    int width = 1;
    bool sign = false;
    bool real = false;
};

// Takes the size from a declared type. A missing type counts as one unsigned bit, and so does a
// kind not listed here. Time is 64 bits and unsigned, while Integer is 32 bits and signed.
VSize typeSize(const Type* t)
{
    VSize s;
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

// Takes the size from a value, for literals and for objects that carry no type. The widths must
// agree with what leafBits() produces for the same kind, since bits() resizes from there.
VSize valueSize(const Value& v)
{
    VSize s;
    switch (v.kind) {
    case Value::Kind::Int: s.width = 32; s.sign = true; break;
    case Value::Kind::Real: s.real = true; s.width = 64; break;
    case Value::Kind::Time: s.width = 64; break;
    case Value::Kind::Vector: s.width = std::max<int>(1, static_cast<int>(v.s.size())); s.sign = v.type && v.type->isSigned; break;
    // Eight bits a character, so "AB" is 16 bits wide. An empty string still counts as 8, matching
    // the eight zero bits leafBits() gives it.
    case Value::Kind::String: s.width = std::max<int>(8, static_cast<int>(v.s.size() * 8)); break;
    default: s.width = 1; break;
    }
    return s;
}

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

// Tells whether every bit is 0 or 1. Arithmetic calls it before toU64() or addBits(), which would
// silently read an X or Z as 0. An empty string passes.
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
    // The fill copies the leftmost character as it is, so a signed operand whose top bit is X or Z
    // is extended with X or Z. "101" at width 5 becomes "11101" when signed and "00101" when not.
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

// Turns a value into bits at its own natural width, most significant bit first. The caller fits
// the result to the context with resized().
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
        // Rounds to the nearest whole number with halves going away from zero: 2.5 gives 3 and
        // -2.5 gives -3. A plain cast would cut the fraction off.
        return integerToBits(static_cast<std::int64_t>(r < 0 ? std::ceil(r - 0.5) : std::floor(r + 0.5)), 64);
    }
    case Value::Kind::String: {
        std::string out;
        for (unsigned char c : v.s)
            for (int b = 7; b >= 0; --b)
                out += ((c >> b) & 1) ? '1' : '0';
        return out.empty() ? std::string(8, '0') : out;
    }
    default:
        return "X";
    }
}

// Reads the low 64 bits as an unsigned number and ignores what lies to the left of them. Any
// character other than '1' counts as 0, so callers that care about x test known() first.
std::uint64_t toU64(const std::string& bits)
{
    std::uint64_t v = 0;
    const std::size_t from = bits.size() > 64 ? bits.size() - 64 : 0;
    for (std::size_t k = from; k < bits.size(); ++k)
        v = (v << 1) | (bits[k] == '1' ? 1u : 0u);
    return v;
}

// Reads the bits as two's complement at the string's own width. "110" gives u = 6 and w = 3; the
// leading 1 sets the bits from 3 up, which makes -2.
std::int64_t toS64(const std::string& bits)
{
    const std::uint64_t u = toU64(bits);
    const std::size_t w = std::min<std::size_t>(bits.size(), 64);
    // A width of 64 has to leave here, because shifting a 64-bit value by 64 is undefined in C++.
    // At that width the cast alone yields the signed number.
    if (w == 0 || w == 64 || bits[bits.size() - w] != '1')
        return static_cast<std::int64_t>(u);
    return static_cast<std::int64_t>(u | (~0ull << w));
}

// Writes the low w bits of v as text. Past bit 63 there is nothing left to read, so wider results
// repeat bit 63 when signed and take zeros otherwise.
std::string fromU64(std::uint64_t v, int w, bool sign)
{
    std::string out(static_cast<std::size_t>(w), '0');
    for (int k = 0; k < w; ++k) {
        const bool bit = k < 64 ? ((v >> k) & 1u) != 0 : (sign && (v >> 63) != 0);
        out[static_cast<std::size_t>(w - 1 - k)] = bit ? '1' : '0';
    }
    return out;
}

// Ripple addition from the rightmost character, at any width, with the final carry dropped. Both
// strings must have the same length and hold only 0 and 1, because b is indexed by positions in a.
std::string addBits(const std::string& a, const std::string& b, bool subtract)
{
    std::string out(a.size(), '0');
    // Subtraction adds the inverted b plus one. For "0101" minus "0011" that is 0101 + 1100 + 1,
    // and without the carry out of the top the result is "0010".
    int carry = subtract ? 1 : 0;
    for (std::size_t k = a.size(); k-- > 0;) {
        const int x = a[k] == '1', y = (b[k] == '1') != subtract;
        const int s = x + y + carry;
        out[k] = (s & 1) ? '1' : '0';
        carry = s >> 1;
    }
    return out;
}

// Reduces a vector to a three-valued condition. A single 1 settles it even beside unknown bits:
// "X1" is true, "X0" is unknown and "00" is false.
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

// Combines two bits in four-state logic. A 0 decides an AND and a 1 decides an OR whatever the
// other bit is; the XOR family needs both bits known.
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

double roundedReal(double r) { return r < 0 ? std::ceil(r - 0.5) : std::floor(r + 0.5); }

// Evaluates one expression in two passes. size() works bottom up to find the width and sign the
// expression has by itself; then bits() works top down, handing the context's width and sign to
// the operands. real() takes over where the result is a real number. It holds references to the
// simulation and the process, so it must not outlive them.
class VerilogExpr {
public:
    VerilogExpr(Simulation::Impl& impl, ProcessInst& p) : impl_(impl), p_(p) {}

    // Finds the size of an expression without regard to its context. Most operators need only
    // their operands' sizes, but select bounds and repeat counts are evaluated here, and so are
    // the kinds that fall to the default.
    VSize size(const Expr& e)
    {
        switch (e.kind) {
        case ExprKind::Literal:
            return valueSize(e.literal);
        case ExprKind::Name: {
            Ref r = impl_.lookup(e.name, p_);
            // The declared type wins over the current value; the value is asked only when the
            // object has no type.
            if (r.kind == Ref::Kind::Object)
                return r.object->type ? typeSize(r.object->type) : valueSize(r.object->value);
            if (r.kind == Ref::Kind::Local)
                return r.local->type ? typeSize(r.local->type) : valueSize(r.local->value);
            if (r.kind == Ref::Kind::Subprogram && r.sub->isFunction)
                return returnSize(*r.sub);
            return VSize{};
        }
        case ExprKind::Select: {
            if (e.args.size() == 2) {
                const std::int64_t a = toInteger(impl_.eval(*e.args[0], p_));
                const std::int64_t b = toInteger(impl_.eval(*e.args[1], p_));
                VSize s;
                // A part select [7:4] has |7 - 4| + 1 = 4 bits, in either direction of the bounds.
                // The cap of 1 << 20 is applied before the cast to int, so huge bounds cannot
                // overflow it. The sign stays off: a part select is unsigned.
                s.width = static_cast<int>(std::min<std::int64_t>(std::llabs(a - b) + 1, 1 << 20));
                return s;
            }
            return VSize{};
        }
        case ExprKind::Call: {
            Ref r = impl_.lookup(e.name, p_);
            // Indexing a memory and calling a function arrive as the same kind of expression. If
            // the name resolves to something of an array type it is an index, and the element type
            // gives the size.
            const Type* t = r.kind == Ref::Kind::Object ? r.object->type : r.kind == Ref::Kind::Local ? r.local->type : nullptr;
            if (t && t->isArray()) {
                if (e.prefix) { // mem[i][b] or mem[i][m:l]
                    VSize s;
                    const Expr& sel = *e.args[0];
                    if (sel.kind == ExprKind::Range && sel.args.size() == 2)
                        s.width = static_cast<int>(std::llabs(toInteger(impl_.eval(*sel.args[0], p_))
                                                              - toInteger(impl_.eval(*sel.args[1], p_))) + 1);
                    return s;
                }
                return typeSize(t->element);
            }
            if (r.kind == Ref::Kind::Subprogram && r.sub->isFunction)
                return returnSize(*r.sub);
            // Inside a function its own name can resolve to a local, so the lookup alone does not
            // show a call. Comparing with the subprogram of the innermost frame does.
            const SubprogramDecl* self = p_.frames.back().sub;
            if (r.kind == Ref::Kind::Local && self && self->isFunction && self->name == e.name)
                return returnSize(*self); // a recursive call
            return valueSize(impl_.eval(e, p_));
        }
        case ExprKind::SystemCall: {
            VSize s;
            const std::string& n = e.name;
            if (n == "$signed" || n == "$unsigned") {
                s = e.args.empty() ? VSize{} : size(*e.args[0]);
                // Only the sign flag changes; the width stays that of the argument.
                s.sign = n == "$signed";
                return s;
            }
            if (n == "$realtime" || n == "$itor" || n == "$bitstoreal" || n == "$sqrt" || n == "$ln" || n == "$pow") {
                s.real = true;
                s.width = 64;
                return s;
            }
            if (n == "$time") {
                s.width = 64;
                return s;
            }
            // Sized by name alone, without running the call, so asking for the size of $urandom
            // does not advance the random state.
            s.width = 32;
            s.sign = n != "$urandom" && n != "$stime";
            return s;
        }
        case ExprKind::Concat: {
            if (e.op == "rep") {
                VSize s;
                const std::int64_t n = toInteger(impl_.eval(*e.args[0], p_));
                // The width is the count times the operand's width: three copies of a 4-bit
                // operand make 12 bits. A count of zero or less still yields one bit, so the
                // strings built from it are never empty.
                s.width = static_cast<int>(std::max<std::int64_t>(1, n * size(*e.args[1]).width));
                return s;
            }
            VSize s;
            // Starts from 0 rather than the default of 1, since the operands' own widths are
            // summed: 4 and 3 bits make 7. The result is unsigned even if the operands are signed.
            s.width = 0;
            for (const ExprPtr& a : e.args)
                s.width += size(*a).width;
            s.width = std::max(1, s.width);
            return s;
        }
        case ExprKind::Unary: {
            // These three keep the operand's size. The other unary operators, the reductions and
            // "!", give a single bit.
            if (e.op == "-" || e.op == "+" || e.op == "v~")
                return size(*e.args[0]);
            return VSize{};
        }
        case ExprKind::Binary: {
            const std::string& op = e.op;
            if (arithmeticOp(op) || bitwiseOp(op)) {
                const VSize a = size(*e.args[0]), b = size(*e.args[1]);
                VSize s;
                // The wider operand sets the width, and one unsigned operand makes the whole
                // expression unsigned. An 8-bit signed value plus a 16-bit unsigned one is 16
                // bits, unsigned.
                s.width = std::max(a.width, b.width);
                s.sign = a.sign && b.sign;
                s.real = (a.real || b.real) && !bitwiseOp(op);
                return s;
            }
            if (op == "**") {
                const VSize a = size(*e.args[0]), b = size(*e.args[1]);
                // The base alone gives the width; the exponent contributes only to the sign and to
                // whether the result is real.
                VSize s = a;
                s.sign = a.sign && b.sign;
                s.real = a.real || b.real;
                return s;
            }
            if (shiftOp(op))
                return size(*e.args[0]);
            return VSize{};
        }
        case ExprKind::Conditional: {
            // The condition takes no part in the size: only the two alternatives count, whichever
            // is chosen later.
            const VSize a = size(*e.args[1]), b = size(*e.args[2]);
            VSize s;
            s.width = std::max(a.width, b.width);
            s.sign = a.sign && b.sign;
            s.real = a.real || b.real;
            return s;
        }
        default:
            return valueSize(impl_.eval(e, p_));
        }
    }

    // e at width w; sign: the expression's type is signed (operands are
    // then sign-extended).
    std::string bits(const Expr& e, int w, bool sign)
    {
        // Once the kernel has aborted nothing more is evaluated, but the result keeps the promised
        // width, because callers index into it without checking its length.
        if (impl_.kernel.aborted())
            return std::string(static_cast<std::size_t>(w), 'X');
        switch (e.kind) {
        case ExprKind::Unary:
            return unary(e, w, sign);
        case ExprKind::Binary:
            return binary(e, w, sign);
        case ExprKind::Conditional: {
            // The condition is evaluated at its own size. The width and sign of the context pass
            // only to the two alternatives.
            const VSize cs = size(*e.args[0]);
            const char c = truth(bits(*e.args[0], cs.width, cs.sign));
            if (c == '1')
                return bits(*e.args[1], w, sign);
            if (c == '0')
                return bits(*e.args[2], w, sign);
            // With an unknown condition both alternatives are evaluated and merged: "1010" and
            // "1001" give "10XX". A position where both hold Z also becomes X.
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
                // The argument is evaluated at its own width first and only then extended, by the
                // sign of the whole expression. $signed of the bits 1111 becomes 11111111 in a
                // signed 8-bit context and 00001111 in an unsigned one.
                const VSize s = size(*e.args[0]);
                return resized(bits(*e.args[0], s.width, s.sign), w, sign);
            }
            break;
        default:
            break;
        }
        // What reaches this point (names, literals, selects, concatenations, other calls) is not
        // affected by its context: it is evaluated as it stands and then fitted to w.
        const VSize s = size(e);
        if (s.real)
            return resized(leafBits(Value::real(real(e))), w, true);
        return resized(leafBits(impl_.eval(e, p_)), w, sign);
    }

    // Evaluates an expression as a double. Arithmetic below it is done in doubles all the way
    // down, so 1 / 2 + 0.5 is 1.0. Other integral operands are computed as bits at their own size
    // and then converted.
    double real(const Expr& e)
    {
        if (e.kind == ExprKind::Unary && (e.op == "-" || e.op == "+"))
            return e.op == "-" ? -real(*e.args[0]) : real(*e.args[0]);
        if (e.kind == ExprKind::Binary && (arithmeticOp(e.op) || e.op == "**")) {
            const double a = real(*e.args[0]), b = real(*e.args[1]);
            if (e.op == "+") return a + b;
            if (e.op == "-") return a - b;
            if (e.op == "*") return a * b;
            // A zero divisor yields 0 here, since a double has no x to return. The integral
            // division in binary() returns x bits instead.
            if (e.op == "/") return b == 0 ? 0 : a / b;
            if (e.op == "%") return b == 0 ? 0 : std::fmod(a, b);
            return std::pow(a, b);
        }
        if (e.kind == ExprKind::Conditional) {
            const VSize cs = size(*e.args[0]);
            // An unknown condition selects the second alternative, as two reals cannot be merged
            // bit by bit.
            const bool c = cs.real ? real(*e.args[0]) != 0 : truth(bits(*e.args[0], cs.width, cs.sign)) == '1';
            return real(c ? *e.args[1] : *e.args[2]);
        }
        const VSize s = size(e);
        if (!s.real) {
            const std::string b = bits(e, s.width, s.sign);
            // An operand with an x or z bit enters real arithmetic as 0.
            if (!known(b))
                return 0;
            return s.sign ? static_cast<double>(toS64(b)) : static_cast<double>(toU64(b));
        }
        const Value v = impl_.eval(e, p_);
        if (v.kind == Value::Kind::Real)
            return v.r;
        if (v.kind == Value::Kind::Time)
            return static_cast<double>(v.i);
        return static_cast<double>(toInteger(v));
    }

private:
    // Gives the size of a function's result. No return type, or a plain "logic" without a range,
    // means one unsigned bit, and the type lookup is skipped.
    VSize returnSize(const SubprogramDecl& sub)
    {
        if (sub.returnType.name.empty() || (sub.returnType.name == "logic" && !sub.returnType.range)) {
            VSize s;
            return s;
        }
        VSize s = typeSize(impl_.resolveType(sub.returnType, p_, VerilogNetKind::Reg));
        // The signed mark on the declaration is applied on top of the resolved type; it can add
        // the sign but does not remove one.
        if (sub.returnType.isSigned)
            s.sign = true;
        return s;
    }

    std::string unary(const Expr& e, int w, bool sign)
    {
        const std::string& op = e.op;
        // These operators take their width from the context, so the operand is widened before the
        // operation. Inverting 0101 in an unsigned 8-bit context gives 11111010, not 00001010.
        if (op == "+" || op == "-" || op == "v~") {
            std::string a = bits(*e.args[0], w, sign);
            if (op == "+")
                return a;
            if (op == "v~") {
                for (char& c : a)
                    c = c == '0' ? '1' : c == '1' ? '0' : 'X';
                return a;
            }
            if (!known(a))
                return std::string(a.size(), 'X');
            // Negation is zero minus the operand, which wraps within the width: the most negative
            // value stays as it is.
            return addBits(std::string(a.size(), '0'), a, true);
        }
        // Reductions and "!" look at the operand at its own width. Widening first would add zeros
        // that change the answer: the AND of 11 is 1, but the AND of 0011 is 0.
        const VSize s = size(*e.args[0]);
        const std::string a = bits(*e.args[0], s.width, s.sign);
        char r = '0';
        if (op == "!") {
            const char t = truth(a);
            r = t == '1' ? '0' : t == '0' ? '1' : 'X';
        } else {
            const std::string base = op.size() == 3 ? "v" + op.substr(2) : op; // v~& → v&
            // Folds the bits from the left with the operator freed of its "~"; the inversion comes
            // once at the end. Inverting at each step would be wrong for three or more bits: NAND
            // of 110 is 1, but chained NANDs go 0, then 1 only by chance of the inputs.
            r = a[0];
            for (std::size_t k = 1; k < a.size(); ++k)
                r = bitOp(base, r, a[k]);
            // A one-bit operand never passes through bitOp(), so a lone Z has to be turned into X
            // here.
            if (a.size() == 1 && r != '0' && r != '1')
                r = 'X';
            if (op.size() == 3)
                r = r == '0' ? '1' : r == '1' ? '0' : 'X';
        }
        return resized(std::string(1, r), w, false);
    }

    std::string binary(const Expr& e, int w, bool sign)
    {
        const std::string& op = e.op;
        const std::size_t n = static_cast<std::size_t>(w);
        if (op == "&&" || op == "||") {
            const VSize sa = size(*e.args[0]);
            const char a = sa.real ? (real(*e.args[0]) != 0 ? '1' : '0') : truth(bits(*e.args[0], sa.width, sa.sign));
            // The left side alone can settle the result, and then the right side is not evaluated
            // at all. An unknown left side does not stop the evaluation.
            if (op == "&&" && a == '0')
                return resized("0", w, false);
            if (op == "||" && a == '1')
                return resized("1", w, false);
            const VSize sb = size(*e.args[1]);
            const char b = sb.real ? (real(*e.args[1]) != 0 ? '1' : '0') : truth(bits(*e.args[1], sb.width, sb.sign));
            char r = 'X';
            // The right side can still decide against an unknown left one: X && 0 is 0 and X || 1
            // is 1.
            if (op == "&&")
                r = b == '0' ? '0' : (a == '1' && b == '1') ? '1' : 'X';
            else
                r = b == '1' ? '1' : (a == '0' && b == '0') ? '0' : 'X';
            return resized(std::string(1, r), w, false);
        }
        // The comparison is made at a size relation() works out from its own operands. The
        // context's width only pads the one-bit answer with zeros.
        if (relationalOp(op))
            return resized(std::string(1, relation(e)), w, false);
        if (bitwiseOp(op)) {
            const std::string a = bits(*e.args[0], w, sign), b = bits(*e.args[1], w, sign);
            std::string out(n, 'X');
            for (std::size_t k = 0; k < n; ++k)
                out[k] = bitOp(op, a[k], b[k]);
            return out;
        }
        if (shiftOp(op)) {
            // The left operand is widened to the context before shifting, so bits that leave its
            // own width on the left survive in a wider target.
            const std::string a = bits(*e.args[0], w, sign);
            const VSize sb = size(*e.args[1]);
            // The shift count keeps its own width and is read as unsigned, so a 32-bit -1 is a
            // count of 4294967295 and shifts everything out.
            const std::string b = bits(*e.args[1], sb.width, false);
            if (!known(b))
                return std::string(n, 'X');
            // toU64() sees only the low 64 bits. If a wider count has a 1 above them, the count is
            // set to the full width, which shifts out every bit.
            const std::uint64_t by = sb.width > 64 && b.find('1') < b.size() - 64 ? n : toU64(b);
            // The limit of n keeps k a valid position for the substr() calls below, however large
            // the count is.
            const std::size_t k = static_cast<std::size_t>(std::min<std::uint64_t>(by, n));
            if (op == "<<" || op == "<<<")
                return a.substr(k) + std::string(k, '0');
            // ">>>" repeats the sign bit only when the whole expression is signed: "1000" shifted
            // right by 2 is "1110" then, and "0010" otherwise.
            const char fill = op == ">>>" && sign ? a[0] : '0';
            return std::string(k, fill) + a.substr(0, n - k);
        }
        if (op == "**") {
            const std::string a = bits(*e.args[0], w, sign);
            // The exponent is evaluated at its own size and sign, independent of the context that
            // widens the base.
            const VSize sb = size(*e.args[1]);
            const std::string b = bits(*e.args[1], sb.width, sb.sign);
            if (!known(a) || !known(b))
                return std::string(n, 'X');
            const std::int64_t y = sb.sign ? toS64(b) : static_cast<std::int64_t>(toU64(b));
            const std::int64_t x = sign ? toS64(a) : static_cast<std::int64_t>(toU64(a));
            std::uint64_t r = 1;
            // With a negative exponent only the bases 1 and -1 have a whole result other than
            // zero: -1 to the power -3 is -1, written as all ones, and to the power -2 it is 1. 2
            // to the power -1 truncates to 0.
            if (y < 0)
                r = x == 1 ? 1 : x == -1 ? (y % 2 ? ~0ull : 1) : 0;
            else
                for (std::int64_t k = 0; k < y && k < 4096; ++k)
                    r *= static_cast<std::uint64_t>(x);
            return fromU64(r, w, sign);
        }
        // + - * / %
        const std::string a = bits(*e.args[0], w, sign), b = bits(*e.args[1], w, sign);
        // One unknown bit in either operand makes the whole result x, not just the bits it
        // touches.
        if (!known(a) || !known(b))
            return std::string(n, 'X');
        if (op == "+" || op == "-")
            return addBits(a, b, op == "-");
        // Beyond 64 bits the product no longer fits the machine type. b is walked from its lowest
        // bit, and a, doubled at each step, is added wherever b has a 1. What passes the top of
        // the width is dropped.
        if (w > 64 && op == "*") { // shift and add
            std::string acc(n, '0'), shifted = a;
            for (std::size_t k = n; k-- > 0;) {
                if (b[k] == '1')
                    acc = addBits(acc, shifted, false);
                shifted = shifted.substr(1) + "0";
            }
            return acc;
        }
        // One unsigned product serves signed operands too: the low w bits of a two's complement
        // product do not depend on the sign.
        if (op == "*")
            return fromU64(toU64(a) * toU64(b), w, sign);
        // / and %: a zero divisor gives x
        if (b.find('1') == std::string::npos)
            return std::string(n, 'X');
        // C++ division truncates toward zero and the remainder takes the sign of the dividend,
        // which are also Verilog's rules: -7 / 2 is -3 and -7 % 2 is -1.
        if (sign) {
            const std::int64_t x = toS64(a), y = toS64(b);
            if (y == -1) // no overflow trap on the most negative value
                return fromU64(op == "/" ? 0 - static_cast<std::uint64_t>(x) : 0, w, sign);
            return fromU64(static_cast<std::uint64_t>(op == "/" ? x / y : x % y), w, sign);
        }
        const std::uint64_t x = toU64(a), y = toU64(b);
        return fromU64(op == "/" ? x / y : x % y, w, sign);
    }

    // Compares the two operands and returns '0', '1' or 'X'. They are sized against each other
    // only, whatever the width of the expression around the comparison.
    char relation(const Expr& e)
    {
        const std::string& op = e.op;
        const VSize sa = size(*e.args[0]), sb = size(*e.args[1]);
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
        const int w = std::max(sa.width, sb.width);
        // Both sides must be signed for a signed comparison. A signed -1 against an unsigned
        // 32-bit 1 is compared as 4294967295, so it is the larger.
        const bool sign = sa.sign && sb.sign;
        const std::string a = bits(*e.args[0], w, sign), b = bits(*e.args[1], w, sign);
        // The case operators compare the characters themselves, X and Z included, so their answer
        // is always known.
        if (op == "===")
            return a == b ? '1' : '0';
        if (op == "!==")
            return a != b ? '1' : '0';
        if (op == "==" || op == "!=") {
            bool unknown = false;
            // A pair of known bits that differ decides at once, even after unknown ones: "X1" ==
            // "X0" is 0. Only when no such pair exists does an unknown bit make the answer X, as
            // for "1X" == "10".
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
        // When the sign bits differ, the negative side is the smaller. When they agree, two's
        // complement numbers order like unsigned ones, so the text comparison below holds for
        // signed values too.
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

    Simulation::Impl& impl_;
    ProcessInst& p_;
};

} // namespace

// Decides whether Verilog rules apply to a process. Its instance answers if it has one; otherwise
// the scope of the innermost frame does. With neither, the answer is false.
bool Simulation::Impl::verilogScope(const ProcessInst& p) const
{
    if (p.instance)
        return p.instance->isVerilog();
    return !p.frames.empty() && p.frames.back().scope && p.frames.back().scope->language == Language::Verilog;
}

// Entry point for evaluating a Verilog expression. expected is the target's type, or null when
// there is no target; it can switch to real arithmetic, widen the evaluation and choose the kind
// of value returned.
Value Simulation::Impl::evalVerilog(const Expr& e, ProcessInst& p, const Type* expected)
{
    VerilogExpr x(*this, p);
    const VSize s = x.size(e);
    // A real target makes the whole expression real, even if all its operands are integral.
    if (s.real || (expected && expected->kind == TypeKind::Real)) {
        const double r = x.real(e);
        if (!expected || expected->kind == TypeKind::Real)
            return Value::real(r);
        if (expected->kind == TypeKind::Integer)
            return Value::integer(static_cast<std::int32_t>(static_cast<std::int64_t>(roundedReal(r))));
        return Value::vector(integerToBits(static_cast<std::int64_t>(roundedReal(r)), expected->isVector() ? expected->width() : 64),
                             expected->isVector() ? expected : nullptr);
    }
    int w = s.width;
    // The target's width is applied before evaluation, not after, so carries are kept: 8-bit 255 +
    // 1 assigned to 9 bits is 256, where 8 bits would give 0. The width is only ever raised, so
    // the result can be wider than the target.
    if (expected && expected->verilog) {
        if (expected->isVector())
            w = std::max(w, expected->width());
        else if (expected->kind == TypeKind::Integer)
            w = std::max(w, 32);
    }
    const std::string bits = x.bits(e, w, s.sign);
    // An integer target holds no x, so a result with an unknown bit becomes 0. Otherwise the low
    // 32 bits are taken as a signed number.
    if (expected && expected->kind == TypeKind::Integer)
        return Value::integer(known(bits) ? static_cast<std::int32_t>(static_cast<std::uint32_t>(toU64(bits))) : 0);
    // Without a target, a known 32-bit signed result goes back as a plain integer. One with
    // unknown bits stays a vector, which keeps them.
    if (!expected && s.sign && w == 32 && known(bits))
        return Value::integer(static_cast<std::int32_t>(static_cast<std::uint32_t>(toU64(bits))));
    return Value::vector(bits, types.verilogVector(w, s.sign));
}

} // namespace hdlmodel

namespace hdlmodel {

// Formats a time for display. v counts in the time unit of the process's instance and is converted
// either to the units of $timeformat or to steps of the simulation's resolution. A width of npos
// means that none was given, and 0 means no padding.
std::string Simulation::Impl::verilogTimeText(const Value& v, ProcessInst& p, std::size_t width)
{
    const Time unit = p.instance && p.instance->entity ? p.instance->entity->timeUnit : kNs;
    const Time res = kernel.resolution() > 0 ? kernel.resolution() : kNs;
    std::string text;
    if (timeFormatSet) {
        // $timeformat: in its units, with its decimals and suffix, in its width
        bool ok = true;
        // The value is first brought to femtoseconds, the unit that the scale loop below starts
        // from at 10^-15.
        const double fs = v.kind == Value::Kind::Real ? v.r * static_cast<double>(unit)
                                                      : static_cast<double>(toInteger(v, &ok)) * static_cast<double>(unit);
        if (!ok) {
            text = "x";
        } else {
            double scale = 1;
            // For units of -9 the loop runs six times, which makes the scale 1000000: 5000000 fs
            // is then printed as 5.
            for (int k = -15; k < timeFormatUnits; ++k)
                scale *= 10;
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.*f", timeFormatPrecision, fs / scale);
            text = buf;
        }
        text += timeFormatSuffix;
        const std::size_t pad = width == std::string::npos ? timeFormatWidth : width;
        return text.size() < pad ? std::string(pad - text.size(), ' ') + text : text;
    }
    if (v.kind == Value::Kind::Real) {
        // A real time is rounded to a whole number of resolution steps, with halves going away
        // from zero.
        text = std::to_string(static_cast<long long>(roundedReal(v.r * static_cast<double>(unit) / static_cast<double>(res))));
    } else {
        bool ok = true;
        const std::int64_t n = toInteger(v, &ok);
        if (!ok)
            text = "x";
        else if (unit >= res)
            text = std::to_string(n * (unit / res));
        else
            text = std::to_string(n / (res / unit));
    }
    const std::size_t pad = width == std::string::npos ? 20 : width;
    return text.size() < pad ? std::string(pad - text.size(), ' ') + text : text;
}

// Handles the output tasks whose text does not simply go out at once, after giving systemTask()
// the first try. It returns false when the statement is not dealt with here, which includes a
// $display with no $write text pending.
bool Simulation::Impl::deferDisplay(const Stmt& s, ProcessInst& p)
{
    if (systemTask(s, p))
        return true;
    if (s.callee == "$write" || (s.callee == "$display" && !writeBuffer.empty())) {
        // $write adds to the line; a newline in it, or the next $display, ends the line
        writeBuffer += displayText(s, p);
        // Kept so that flushWrite() can attribute the text that remains to the last statement that
        // added to it.
        writeStmt = &s;
        writeProc = &p;
        if (s.callee == "$display")
            writeBuffer += '\n';
        std::size_t nl = 0;
        // Sends out each finished line and leaves the rest waiting: after "ab\ncd" the line "ab"
        // is printed and "cd" stays in the buffer.
        while ((nl = writeBuffer.find('\n')) != std::string::npos) {
            const std::string line = writeBuffer.substr(0, nl);
            writeBuffer.erase(0, nl + 1);
            reporter.plain(p, s.line, line);
        }
        return true;
    }
    if (s.callee == "$strobe") {
        // Only the statement and process are noted. The arguments are evaluated in
        // endOfTimeStep(), so they show the values the step has ended with.
        strobes.push_back({&s, &p});
        return true;
    }
    if (s.callee == "$monitor") {
        // a new $monitor replaces the one before and prints at the end of this step
        monitorStmt = &s;
        monitorProc = &p;
        monitorShown = false;
        return true;
    }
    if (s.callee == "$monitoron" || s.callee == "$monitoroff") {
        monitorOn = s.callee == "$monitoron";
        // Clearing the flag makes the next end of step print even when no argument has changed.
        if (monitorOn)
            monitorShown = false;
        return true;
    }
    return false;
}

// Prints what was put off until the values of the time step are settled: first the $strobe
// statements in the order they ran, then the $monitor if one of its arguments changed.
void Simulation::Impl::endOfTimeStep()
{
    // The list is moved out before the loop, so evaluating an argument cannot disturb the
    // iteration. The clear() is needed because a moved-from vector has no guaranteed contents.
    const auto pending = std::move(strobes);
    strobes.clear();
    for (const auto& st : pending) {
        reporter.plain(*st.second, st.first->line, displayText(*st.first, *st.second));
        if (kernel.aborted())
            return;
    }
    if (!monitorStmt || !monitorOn)
        return;
    // It prints when an argument other than the time changed.
    std::string key;
    for (const ExprPtr& a : monitorStmt->args) {
        if (a->kind == ExprKind::Literal && a->literal.kind == Value::Kind::String)
            continue;
        if (a->kind == ExprKind::SystemCall && (a->name == "$time" || a->name == "$stime" || a->name == "$realtime"))
            continue;
        const Value v = eval(*a, *monitorProc);
        key += formatValue(v);
        // A vector's raw bits join its formatted text, so the key differs whenever the bits do.
        // The newline after each argument keeps neighbouring ones apart.
        key += v.kind == Value::Kind::Vector ? "|" + v.s : "";
        key += '\n';
    }
    // An unchanged key suppresses the output, except for the first print after $monitor or
    // $monitoron.
    if (monitorShown && key == monitorKey)
        return;
    monitorShown = true;
    monitorKey = key;
    reporter.plain(*monitorProc, monitorStmt->line, displayText(*monitorStmt, *monitorProc));
}

} // namespace hdlmodel

namespace hdlmodel {

double Simulation::Impl::toRealValue(const Value& v)
{
    if (v.kind == Value::Kind::Real)
        return v.r;
    return static_cast<double>(toInteger(v));
}

// Draws the next number of a linear congruential sequence that wraps at 32 bits: from a state of 0
// come 1, then 69070. The same seed therefore gives the same numbers again.
std::int64_t Simulation::Impl::verilogRandom(const Expr& call, ProcessInst& p)
{
    std::uint32_t state = randomState;
    const Expr* seed = call.args.empty() ? nullptr : call.args[0].get();
    if (seed)
        state = static_cast<std::uint32_t>(toInteger(eval(*seed, p)));
    state = state * 69069u + 1u;
    // A seed that is a variable carries its own sequence: the new state is written back to it and
    // the shared one stays untouched. Without a seed, or with one that is not a name or select,
    // the shared state advances.
    if (seed && (seed->kind == ExprKind::Name || seed->kind == ExprKind::Select))
        assignVariable(*seed, Value::integer(static_cast<std::int32_t>(state)), p);
    else
        randomState = state;
    const std::int32_t r = static_cast<std::int32_t>(state);
    // The same 32 bits are read in two ways: $urandom gives 0 to 4294967295, while other names
    // give the signed value, so a state of 4294967295 is -1.
    return call.name == "$urandom" ? static_cast<std::int64_t>(state) : r;
}

} // namespace hdlmodel

namespace hdlmodel {

// Prints text that $write left without a closing newline, as a line of its own. With nothing
// pending it does nothing, so it can be called repeatedly.
void Simulation::Impl::flushWrite()
{
    if (writeBuffer.empty() || !writeStmt || !writeProc)
        return;
    const std::string line = std::move(writeBuffer);
    writeBuffer.clear();
    reporter.plain(*writeProc, writeStmt->line, line);
}

} // namespace hdlmodel

namespace hdlmodel {

// --- fork ... join ---

ExecStatus Simulation::Impl::startFork(const Stmt& s, ProcessInst& p)
{
    // A fork without branches has nothing to wait for, so the parent goes straight on.
    if (s.body.empty())
        return ExecStatus::Returned;
    const Frame& pf = p.frames.back();
    ForkRun run;
    run.stmt = &s;
    // forks is keyed by the parent, so a later fork of the same parent would occupy the same
    // entry. The serial number lets the code below tell whether the entry it finds is still this
    // fork.
    run.serial = ++forkSerial;
    // While this is set, forkChildDone() leaves the entry in place even when the last branch ends,
    // so that this function can finish the fork itself without waking the parent through the
    // kernel.
    run.spawning = true;
    const std::uint64_t serial = run.serial;
    for (const StmtPtr& branch : s.body) {
        // The wrapper declaration is built once for each branch statement and reused whenever the
        // fork runs again. Children hold a raw pointer to it, so the entry must stay in the map
        // while they run.
        std::unique_ptr<ProcessDecl>& decl = forkBranches[branch.get()];
        if (!decl) {
            decl = std::make_unique<ProcessDecl>();
            decl->runsOnce = true;
            decl->label = p.decl ? p.decl->label : std::string();
            decl->line = branch->line;
            decl->body.push_back(branch);
        }
        // A child that ended in an earlier cycle is taken again: a fork in a
        // loop does not grow the pool.
        ProcessInst* child = nullptr;
        for (const auto& pooled : forkPool) {
            auto freed = forkFreedAt.find(pooled.get());
            if (pooled->state == ProcessInst::State::Done && !forkParentOf.count(pooled.get()) && freed != forkFreedAt.end()
                && freed->second < kernel.cycle() && pooled.get() != steps.stopped()) {
                child = pooled.get();
                forkFreedAt.erase(freed);
                break;
            }
        }
        if (!child) {
            forkPool.push_back(std::make_unique<ProcessInst>());
            child = forkPool.back().get();
        }
        child->id = nextForkId++; // later than every process: woken in the order of the branches
        child->name = p.name;
        child->instance = p.instance;
        child->decl = decl.get();
        child->file = p.file;
        child->sensitivity.clear();
        // The child starts with one fresh frame in the parent's scope. The parent's locals are not
        // copied; forkLocal() reaches them through forkParentOf.
        child->frames.assign(1, Frame{});
        child->frames[0].scope = pf.scope;
        child->frames[0].file = pf.file;
        child->state = ProcessInst::State::Ready;
        child->started = false;
        forkParentOf[child] = &p;
        run.children.push_back(child);
        ++run.running;
    }
    // The children are copied before run is moved away, since starting one of them may erase the
    // fork's entry and its list with it.
    const std::vector<ProcessInst*> children = run.children;
    forks[&p] = std::move(run);
    kernel.suspendOn(p, {}, nullptr, -1); // the parent waits at the join
    for (ProcessInst* child : children) {
        // Looked up afresh in each round, because startProcess() runs user code that can end,
        // disable or replace the fork.
        auto it = forks.find(&p);
        if (it == forks.end() || it->second.serial != serial)
            break; // a branch started before disabled the fork
        if (child->state == ProcessInst::State::Done)
            continue;
        startProcess(*child);
        if (kernel.aborted())
            return ExecStatus::Aborted;
        if (kernel.finished())
            return ExecStatus::Finished;
    }
    if (p.state == ProcessInst::State::Done)
        return ExecStatus::Done; // the parent is itself a branch of a fork disabled meanwhile
    auto it = forks.find(&p);
    if (it != forks.end() && it->second.serial == serial) {
        // From here on the last branch to end wakes the parent. If none is running any more, the
        // fork ends here and the parent goes on without suspending.
        it->second.spawning = false;
        if (it->second.running > 0)
            return ExecStatus::Suspended;
        forks.erase(it);
    }
    // Every branch ended without waiting, or the fork was disabled: go on at once.
    kernel.clearWait(p);
    p.state = ProcessInst::State::Ready;
    return ExecStatus::Returned;
}

// Called when a process ends. For a branch of a fork it drops the link to the parent and counts
// the branch off; the last one wakes the parent. For other processes it does nothing.
void Simulation::Impl::forkChildDone(ProcessInst& child)
{
    auto pit = forkParentOf.find(&child);
    if (pit == forkParentOf.end())
        return;
    ProcessInst* parent = pit->second;
    forkParentOf.erase(pit);
    // The cycle is recorded so that startFork() reuses this process only in a later one.
    forkFreedAt[&child] = kernel.cycle();
    auto it = forks.find(parent);
    if (it == forks.end())
        return;
    if (it->second.running > 0)
        --it->second.running;
    if (it->second.running > 0 || it->second.spawning)
        return;
    forks.erase(it);
    kernel.wakeAt(*parent, kernel.now()); // in the next cycle of this time
}

// Ends every branch of the parent's fork, together with the forks nested below them. It does not
// wake the parent: that is left to the caller.
void Simulation::Impl::killForkChildren(ProcessInst& parent)
{
    auto it = forks.find(&parent);
    if (it == forks.end())
        return;
    // Copied first, because erasing the entry destroys the list. The entry goes before the
    // branches are ended, so the fork no longer counts as running meanwhile.
    const std::vector<ProcessInst*> children = it->second.children;
    forks.erase(it);
    for (ProcessInst* c : children) {
        auto pit = forkParentOf.find(c);
        if (pit == forkParentOf.end() || pit->second != &parent)
            continue; // ended before, perhaps taken again by another fork
        // Nested forks go first, while this branch is still linked to its parent.
        killForkChildren(*c);
        kernel.clearWait(*c);
        c->state = ProcessInst::State::Done;
        forkParentOf.erase(pit);
        forkFreedAt[c] = kernel.cycle();
    }
}

// Carries out a disable that names a fork. It returns false and leaves *status alone when no
// running fork has that label; otherwise the branches are ended and the parent is woken.
bool Simulation::Impl::disableFork(const std::string& label, ProcessInst& p, ExecStatus* status)
{
    // The fork this process is a branch of (at any depth) first, then any
    // fork of that name running in the same instance.
    ProcessInst* target = nullptr;
    bool inside = false;
    // Climbs from parent to parent, so a process two forks deep can disable the outer one. The
    // nearest fork with the label wins.
    for (const ProcessInst* q = &p;;) {
        auto pit = forkParentOf.find(q);
        if (pit == forkParentOf.end())
            break;
        auto it = forks.find(pit->second);
        if (it != forks.end() && it->second.stmt->label == label) {
            target = pit->second;
            inside = true;
            break;
        }
        q = pit->second;
    }
    if (!target)
        for (auto& f : forks)
            if (f.second.stmt->label == label && f.first->instance == p.instance) {
                target = const_cast<ProcessInst*>(f.first);
                break;
            }
    if (!target)
        return false;
    // If p is a branch below the target, this marks p itself as Done, which the status below then
    // reports so that p stops executing.
    killForkChildren(*target);
    if (inside) {
        // the parent goes on after the join; this branch ends here
        kernel.wakeAt(*target, kernel.now());
        *status = p.state == ProcessInst::State::Done ? ExecStatus::Done : ExecStatus::Returned;
        return true;
    }
    kernel.wakeAt(*target, kernel.now());
    *status = ExecStatus::Returned;
    return true;
}

// Finds a local variable of an enclosing process for a fork branch, or returns null. The pointer
// leads into the parent's own frame, so branches share the variable and their writes are seen by
// the parent.
LocalVar* Simulation::Impl::forkLocal(const std::string& name, ProcessInst& p)
{
    const ProcessInst* q = &p;
    while (true) {
        auto pit = forkParentOf.find(q);
        if (pit == forkParentOf.end())
            return nullptr;
        ProcessInst* parent = pit->second;
        if (parent->frames.empty())
            return nullptr;
        // Only the innermost frame is searched, the one the parent was executing in when it
        // forked.
        Frame& f = parent->frames.back();
        auto l = f.locals.find(name);
        if (l != f.locals.end())
            return &l->second;
        if (parent->frames.size() != 1)
            return nullptr; // a task's frame: its scope holds the rest
        q = parent;
    }
}

// --- $readmemh / $readmemb ---

namespace {

// The bits of one word of a memory file: hex or binary digits, x and z,
// underscores between them; false for another character.
bool wordBits(const std::string& word, bool hex, std::string& bits)
{
    bits.clear();
    for (char c : word) {
        const char l = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (l == '_')
            continue;
        if (l == 'x' || l == 'z' || l == '?') {
            const char b = l == 'x' ? 'X' : 'Z';
            // A hex digit stands for four bits, so an unknown one fills all four: "1x" gives
            // "0001XXXX". In binary it fills one. "?" is another way to write z.
            bits += hex ? std::string(4, b) : std::string(1, b);
            continue;
        }
        if (hex && std::isxdigit(static_cast<unsigned char>(l))) {
            const int v = std::isdigit(static_cast<unsigned char>(l)) ? l - '0' : l - 'a' + 10;
            for (int k = 3; k >= 0; --k)
                bits += (v >> k) & 1 ? '1' : '0';
            continue;
        }
        if (!hex && (l == '0' || l == '1')) {
            bits += l;
            continue;
        }
        return false;
    }
    // A word of nothing but underscores has no digits and is refused like a malformed one.
    return !bits.empty();
}

} // namespace

// Loads a memory from a text file. The words go into a copy of the array, which is assigned back
// in one piece at the end, so the simulation sees a single change. Words read before an error are
// still stored.
void Simulation::Impl::readMemory(const Stmt& s, ProcessInst& p)
{
    const bool hex = s.callee == "$readmemh";
    const Value nameValue = eval(*s.args[0], p);
    std::string fileName;
    if (nameValue.kind == Value::Kind::String) {
        fileName = nameValue.s;
    } else { // a reg holding the name, eight bits a character
        const std::string bits = nameValue.kind == Value::Kind::Vector ? nameValue.s : integerToBits(toInteger(nameValue), 32);
        // The bits are padded on the left to whole bytes: 15 bits make 2 characters. Zero bytes
        // are skipped, so a name shorter than its reg loses the unused leading part.
        const std::size_t n = (bits.size() + 7) / 8;
        const std::string all = std::string(n * 8 - bits.size(), '0') + bits;
        for (std::size_t b = 0; b < n; ++b) {
            const int ch = static_cast<int>(toInteger(Value::vector(all.substr(b * 8, 8))));
            if (ch != 0)
                fileName += static_cast<char>(ch);
        }
    }
    const Expr& memExpr = *s.args[1];
    const Ref r = lookup(memExpr.name, p);
    const Type* type = r.kind == Ref::Kind::Local ? r.local->type : r.kind == Ref::Kind::Object ? r.object->type : nullptr;
    Value mem = r.kind == Ref::Kind::Local ? r.local->value
        : r.kind == Ref::Kind::Object ? (r.object->net ? r.object->net->value : r.object->value) : Value();
    if (!type || !type->isArray() || mem.kind != Value::Kind::Array || !type->element) {
        reporter.runtimeError(p, s.line, s.callee + ": \"" + memExpr.name + "\" is not a memory.");
        return;
    }
    // The bounds may be declared in either order, so [0:255] and [255:0] both load from 0 upward
    // by default.
    const std::int64_t lowest = std::min(type->left, type->right), highest = std::max(type->left, type->right);
    std::int64_t start = lowest, finish = highest;
    const bool hasStart = s.args.size() > 2, hasFinish = s.args.size() > 3;
    if (hasStart)
        start = toInteger(eval(*s.args[2], p));
    if (hasFinish)
        finish = toInteger(eval(*s.args[3], p));
    auto outside = [&](std::int64_t a) { return a < lowest || a > highest; };
    if (outside(start) || outside(finish)) {
        reporter.report(p, Severity::Warning, s.callee + ": the address " + std::to_string(outside(start) ? start : finish)
               + " is outside the memory \"" + memExpr.name + "\".", s.line);
        return;
    }
    // A finish below the start loads downward; the range checks below turn around with this sign.
    const int step = finish < start ? -1 : 1;
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        reporter.report(p, Severity::Warning, s.callee + ": cannot open the file \"" + fileName + "\".", s.line);
        return;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An element that is not a vector is treated as a single bit.
    const int width = type->element->isVector() ? type->element->width() : 1;
    std::int64_t address = start;
    std::size_t loaded = 0;
    bool done = false, changed = false;
    int line = 1;
    std::size_t k = 0;
    auto warn = [&](const std::string& what) {
        reporter.report(p, Severity::Warning, s.callee + ": " + what + " in line " + std::to_string(line) + " of \"" + fileName + "\".",
               s.line);
    };
    while (k < text.size() && !done) {
        const char c = text[k];
        if (c == '\n') {
            ++line;
            ++k;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++k;
            continue;
        }
        if (c == '/' && k + 1 < text.size() && text[k + 1] == '/') {
            while (k < text.size() && text[k] != '\n')
                ++k;
            continue;
        }
        if (c == '/' && k + 1 < text.size() && text[k + 1] == '*') {
            k += 2;
            while (k + 1 < text.size() && !(text[k] == '*' && text[k + 1] == '/')) {
                // Newlines inside a block comment are counted too, so that later warnings name the
                // right line.
                line += text[k] == '\n';
                ++k;
            }
            // Steps over the closing mark. The limit covers a comment that is never closed, where
            // k + 2 would lie past the end of the text.
            k = std::min(text.size(), k + 2);
            continue;
        }
        std::size_t e = k;
        // A word ends at white space or where a comment begins, so "ff//note" is read as "ff". It
        // has at least one character, since spaces and comment starts were handled above.
        while (e < text.size() && !std::isspace(static_cast<unsigned char>(text[e]))
               && !(text[e] == '/' && e + 1 < text.size() && (text[e + 1] == '/' || text[e + 1] == '*')))
            ++e;
        const std::string word = text.substr(k, e - k);
        k = e;
        if (word[0] == '@') { // @<hex address>: the next word goes there
            std::string bits;
            bool known = wordBits(word.substr(1), true, bits);
            std::int64_t a = 0;
            for (char b : bits) {
                known = known && (b == '0' || b == '1');
                // The address is built from its bits: "@1f" gives 00011111, which is 31. An x or z
                // digit makes the address malformed.
                a = a * 2 + (b == '1');
            }
            if (!known) {
                warn("a malformed address \"" + word + "\"");
                done = true;
                break;
            }
            // Being inside the memory is not enough: the address must also lie between start and
            // finish, in the direction of loading.
            if (outside(a) || (step > 0 ? a < start || a > finish : a > start || a < finish)) {
                warn("the address " + std::to_string(a) + " outside the addresses to load");
                done = true;
                break;
            }
            address = a;
            continue;
        }
        std::string bits;
        if (!wordBits(word, hex, bits)) {
            warn("a malformed word \"" + word + "\"");
            done = true;
            break;
        }
        // Tested only when a further word turns up, so a file that fills the range exactly gives
        // no warning.
        if (step > 0 ? address > finish : address < finish) {
            warn("more words than the addresses to load");
            break;
        }
        // A word too long for the element keeps its low bits: "1ff" in an 8-bit memory is stored
        // as ff. A short one is filled with zeros, or with its leading x or z, so a single "x"
        // makes the whole element unknown.
        if (static_cast<int>(bits.size()) > width)
            bits = bits.substr(bits.size() - static_cast<std::size_t>(width));
        else if (static_cast<int>(bits.size()) < width)
            bits = std::string(static_cast<std::size_t>(width) - bits.size(), bits[0] == 'X' || bits[0] == 'Z' ? bits[0] : '0') + bits;
        std::size_t pos = 0;
        if (arrayPosition(type, mem, address, &pos) && pos < mem.elems.size()) {
            mem.elems[pos] = type->element->isVector() ? Value::vector(bits, type->element) : Value::logic(bits.back());
            changed = true;
        }
        ++loaded;
        address += step;
    }
    // Multiplying by step makes the count positive in both directions: from 7 down to 4 it is -3 *
    // -1 + 1 = 4.
    const std::size_t wanted = static_cast<std::size_t>((finish - start) * step + 1);
    // Too few words are reported only when a finish address was given and no earlier error ended
    // the load.
    if (!done && hasFinish && loaded < wanted)
        reporter.report(p, Severity::Warning, s.callee + ": the file \"" + fileName + "\" holds " + std::to_string(loaded)
               + " words for the " + std::to_string(wanted) + " addresses " + std::to_string(start) + " to "
               + std::to_string(finish) + ".", s.line);
    if (!changed)
        return;
    // A name expression is built for the memory so that the copy goes through assignVariable()
    // like an ordinary assignment.
    Expr target;
    target.kind = ExprKind::Name;
    target.name = memExpr.name;
    target.line = s.line;
    assignVariable(target, mem, p);
}

// Runs the tasks that print nothing themselves, and returns false for any other name so that
// deferDisplay() goes on with its own.
bool Simulation::Impl::systemTask(const Stmt& s, ProcessInst& p)
{
    if (s.callee == "$stop") {
        steps.requestStop(); // the next statement stops, as a break does
        return true;
    }
    if (s.callee == "$readmemh" || s.callee == "$readmemb") {
        readMemory(s, p);
        return true;
    }
    if (s.callee == "$timeformat") {
        // $timeformat(units, precision, suffix, width): units as a power of ten of seconds
        auto arg = [&](std::size_t k) { return k < s.args.size() ? eval(*s.args[k], p) : Value(); };
        timeFormatSet = true;
        // Arguments left out take defaults: units of -9, no decimals, an empty suffix and a width
        // of 20.
        timeFormatUnits = s.args.size() > 0 ? static_cast<int>(toInteger(arg(0))) : -9;
        // The lower limit matches verilogTimeText(), whose scale loop starts at -15 and has no
        // finer unit.
        timeFormatUnits = std::max(-15, std::min(0, timeFormatUnits));
        timeFormatPrecision = s.args.size() > 1 ? static_cast<int>(std::max<std::int64_t>(0, toInteger(arg(1)))) : 0;
        timeFormatSuffix.clear();
        if (s.args.size() > 2) {
            const Value v = arg(2);
            if (v.kind == Value::Kind::String) {
                timeFormatSuffix = v.s;
            } else if (v.kind == Value::Kind::Vector) {
                // A suffix held in a reg is unpacked eight bits a character, padded on the left to
                // whole bytes, with zero bytes dropped.
                const std::size_t n = (v.s.size() + 7) / 8;
                const std::string all = std::string(n * 8 - v.s.size(), '0') + v.s;
                for (std::size_t b = 0; b < n; ++b) {
                    const int ch = static_cast<int>(toInteger(Value::vector(all.substr(b * 8, 8))));
                    if (ch != 0)
                        timeFormatSuffix += static_cast<char>(ch);
                }
            }
        }
        timeFormatWidth = s.args.size() > 3 ? static_cast<std::size_t>(std::max<std::int64_t>(0, toInteger(arg(3)))) : 20;
        return true;
    }
    return false;
}

} // namespace hdlmodel
