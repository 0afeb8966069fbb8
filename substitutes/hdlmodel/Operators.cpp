/*
 * Evaluates one operator on computed values by testing the operator's name and the operands' kinds
 * in a fixed order; the first case that matches gives the result. Reals and times are handled
 * ahead of the general arithmetic, which turns both operands into 64-bit integers with toInteger
 * and turns the result back into bits when a vector or logic value took part. An operand that
 * toInteger cannot read makes such arithmetic X and an ordering false, without a message. A
 * combination that no case takes is reported at the line of the expression and yields a default
 * Value.
 */
#include "substitutes/hdlmodel/Operators.h"

#include "substitutes/hdlmodel/Elements.h"
#include "substitutes/hdlmodel/Reporter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace hdlmodel {

namespace {

bool isVectorish(const Value& v) { return v.kind == Value::Kind::Vector; }

} // namespace

Value unaryOperator(const std::string& op, const Value& a, const Expr& where, const ProcessInst& p, Reporter& reporter)
{
    if (op == "not" || op == "v~") {
        if (a.kind == Value::Kind::Bool)
            return Value::boolean(!a.i);
        if (a.kind == Value::Kind::Logic)
            return Value::logic(logicNot(a.s.empty() ? 'X' : a.s[0]));
        // Inverted bit by bit rather than through an integer, so unknown bits affect only their
        // own position and the type stays.
        if (a.kind == Value::Kind::Vector) {
            std::string bits = a.s;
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
        // Copying the operand keeps its kind, so a negated time is still a time.
        if (a.kind == Value::Kind::Int || a.kind == Value::Kind::Time) {
            Value r = a;
            if (op == "-") r.i = -a.i;
            if (op == "abs") r.i = std::llabs(a.i);
            return r;
        }
        if (a.kind == Value::Kind::Vector) {
            if (op == "+")
                return a;
            // One unreadable bit spoils the whole number, so the result is X in every position, at
            // the operand's width.
            bool ok = true;
            const std::int64_t n = toInteger(a, &ok);
            if (!ok)
                return xVector(a.s.size(), a.type);
            return Value::vector(integerToBits(op == "-" ? -n : std::llabs(n), static_cast<int>(a.s.size())), a.type);
        }
    }
    // Reduction operators fold all bits of the operand into one, from the left.
    if (op == "v&" || op == "v|" || op == "v^" || op == "v~&" || op == "v~|" || op == "v~^") {
        const std::string bits = bitsOf(a);
        if (bits.empty())
            return Value::logic('X');
        // The inverted forms have three characters: "v~&" becomes "v&" for the fold and the result
        // is inverted after it. For "110" the fold gives 1 and 1 = 1, then 1 and 0 = 0, and the
        // inversion makes it 1. Inverting inside the loop would give another result.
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

Value binaryOperator(const std::string& op, const Value& a0, const Value& b0, const Expr& where, const ProcessInst& p,
                     Reporter& reporter)
{
    // Working copies, since a string operand may be replaced by a vector below.
    Value a = a0, b = b0;
    // Strings of element characters meet vectors as vectors.
    if (a.kind == Value::Kind::String && (b.kind == Value::Kind::Vector || b.kind == Value::Kind::Logic) && op != "&")
        a = Value::vector(a.s, b.type);
    if (b.kind == Value::Kind::String && (a.kind == Value::Kind::Vector || a.kind == Value::Kind::Logic) && op != "&")
        b = Value::vector(b.s, a.type);
    const bool verilog = op.size() > 1 && op[0] == 'v';
    // Concatenation comes first because it is the one operator that keeps strings as strings. With
    // a string on one side the other is formatted as text; otherwise the bits are joined without a
    // type, "10" and '1' giving "101".
    if (op == "&") {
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
        // Only the Verilog spellings work on the bits of two integers here; other logical
        // operators on integers go on to bitsOf.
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
        // The shorter operand is filled with zeros on the left, so "11" and "1010" under "and" are
        // taken as "0011" and "1010" and give "0010".
        const std::size_t w = std::max(x.size(), y.size());
        x = padLeft(x, w, '0');
        y = padLeft(y, w, '0');
        std::string r(w, 'X');
        for (std::size_t k = 0; k < w; ++k)
            r[k] = logicOp(op, x[k], y[k]);
        return Value::vector(r, a.kind == Value::Kind::Vector ? a.type : b.type);
    }
    // Equality is settled before the real, time and ordering cases, because it also takes records,
    // arrays, strings and enumeration values. The branches go from structured values to single
    // elements, vectors and plain numbers, and their order matters: a later branch would accept
    // operands meant for an earlier one.
    if (op == "=" || op == "/=" || op == "==" || op == "!=") {
        const bool negate = op == "/=" || op == "!=";
        bool eq = false;
        // One structured side is enough to choose this branch, so such a value never reaches the
        // integer conversion.
        if (a.kind == Value::Kind::Record || a.kind == Value::Kind::Array || b.kind == Value::Kind::Record
            || b.kind == Value::Kind::Array)
            eq = a.sameAs(b); // element by element (field by field)
        else if (a.kind == Value::Kind::Logic && b.kind == Value::Kind::Logic)
            eq = a.s == b.s || (op == "==" && normaliseBit(a.s[0]) == normaliseBit(b.s[0]));
        else if (isVectorish(a) && isVectorish(b) && !(a.type && a.type->numeric) && !(b.type && b.type->numeric)
                 && op == "=")
            eq = a.s == b.s;
        else if (isVectorish(a) || isVectorish(b) || a.kind == Value::Kind::Logic || b.kind == Value::Kind::Logic) {
            // Numeric vectors compare by value, which lets operands of different lengths be equal.
            // If either side has no number value, "==" and "!=" both give false, while "=" and
            // "/=" fall back to comparing the characters.
            bool okA = true, okB = true;
            const std::int64_t x = toInteger(a, &okA), y = toInteger(b, &okB);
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
            // The product or quotient is rounded to a whole time step, halves away from zero: 5 *
            // 0.5 = 2.5 becomes 3.
            const double t = static_cast<double>(a.kind == Value::Kind::Time ? a.i : b.i);
            const double f = a.kind == Value::Kind::Real ? a.r : b.r;
            if (op == "*")
                return Value::time(static_cast<Time>(std::llround(t * f)));
            // A zero divisor is left to the division below, which reports it; a real divided by a
            // time is not a time and goes there too.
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
            // After the message evaluation goes on with 0.0.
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
        // With an unreadable operand every ordering is false, so "<" and ">=" can both be false
        // for the same pair.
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
            // Sums and differences need a time on both sides; a time plus an integer ends in the
            // message below.
            if (op == "+" && a.kind == b.kind) return Value::time(x + y);
            if (op == "-" && a.kind == b.kind) return Value::time(x - y);
            if (op == "*") return Value::time(x * y);
            // The ratio of two times is a plain integer, 10 / 4 giving 2, while a time divided by
            // a number stays a time. A zero divisor gives 0 in both cases.
            if (op == "/" && b.kind == Value::Kind::Time) return Value::integer(y ? x / y : 0);
            if (op == "/") return Value::time(y ? x / y : 0);
            reporter.runtimeError(p, where.line, "Operator " + op + " cannot be applied to times.");
            return Value();
        }
        const bool vec = isVectorish(a) || isVectorish(b);
        const bool logic1 = a.kind == Value::Kind::Logic || b.kind == Value::Kind::Logic;
        bool okA = true, okB = true;
        const std::int64_t x = toInteger(a, &okA), y = toInteger(b, &okB);
        // The result is as wide as the wider operand: a logic value counts as one bit and an
        // integer adds nothing, so an 8-bit vector plus an integer stays at 8 bits.
        std::size_t width = 0;
        const Type* type = nullptr;
        if (vec || logic1) {
            if (a.kind == Value::Kind::Vector) { width = a.s.size(); type = a.type; }
            else if (a.kind == Value::Kind::Logic) width = 1;
            if (b.kind == Value::Kind::Vector) { width = std::max(width, b.s.size()); if (!type) type = b.type; }
            else if (b.kind == Value::Kind::Logic) width = std::max<std::size_t>(width, 1);
            // The type is taken from the left vector first and kept only if it fits the result.
            // With 4 bits on the left and 8 on the right the width is 8, so the left type is
            // dropped.
            if (type && type->width() != static_cast<int>(width))
                type = nullptr;
            if (!okA || !okB)
                return xVector(width, type);
        }
        std::int64_t r = 0;
        if (op == "+") r = x + y;
        else if (op == "-") r = x - y;
        else if (op == "*") r = x * y;
        else if (op == "/" || op == "mod" || op == "rem" || op == "%") {
            // Tested before dividing, since an integer division by zero is undefined in C++.
            if (y == 0) {
                reporter.runtimeError(p, where.line, "Division by zero.");
                return vec ? xVector(width, type) : Value::integer(0);
            }
            // C++ division truncates toward zero and % takes the sign of the dividend, which is
            // what "rem" needs. "mod" takes the sign of the divisor, so the divisor is added when
            // the signs differ: for -7 and 3, % gives -1, and "mod" makes it -1 + 3 = 2.
            if (op == "/") r = x / y;
            else if (op == "rem" || op == "%") r = x % y;
            else { r = x % y; if (r != 0 && ((r < 0) != (y < 0))) r += y; }
        } else if (op == "**") {
            r = 1;
            for (std::int64_t k = 0; k < y && k < 64; ++k) r *= x;
        } else if (op == "<<" || op == "sll") r = y >= 64 ? 0 : static_cast<std::int64_t>(static_cast<std::uint64_t>(x) << y);
        else r = y >= 64 ? 0 : static_cast<std::int64_t>(static_cast<std::uint64_t>(x) >> y);
        if (vec || logic1) {
            // A shift keeps the width and type of its left operand; otherwise a wide vector used
            // as the count would widen the result.
            if ((op == "sll" || op == "srl") && a.kind == Value::Kind::Vector)
                return Value::vector(integerToBits(r, static_cast<int>(a.s.size())), a.type);
            // No extra bit is added for a carry; a caller that needs one must widen an operand
            // first.
            return Value::vector(integerToBits(r, static_cast<int>(width)), type);
        }
        return Value::integer(r);
    }
    reporter.runtimeError(p, where.line, "Operator " + op + " is not supported.");
    return Value();
}

} // namespace hdlmodel
