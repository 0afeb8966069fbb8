/*
 * Helpers for values and for bit strings that hold one character per bit, leftmost first. Index
 * lookup turns a declared index into an offset from the left; partOfSignal relies on it to link a
 * port to part of a signal. The logic functions work on one bit at a time and yield only 0, 1 or
 * X. Nothing here keeps state, so calls can come in any order.
 */
#include "substitutes/hdlmodel/Elements.h"

#include <cmath>

namespace hdlmodel {

Value xVector(std::size_t width, const Type* type) { return Value::vector(std::string(width, 'X'), type); }

double toReal(const Value& v)
{
    if (v.kind == Value::Kind::Real)
        return v.r;
    return static_cast<double>(toInteger(v));
}

// Halves go away from zero on both sides: 2.5 gives 3 and -2.5 gives -3.
double roundedReal(double r) { return r < 0 ? std::ceil(r - 0.5) : std::floor(r + 0.5); }

std::string charactersOf(const std::string& bits, char zeroByte)
{
    const std::size_t n = (bits.size() + 7) / 8;
    // Zeros go on the left so that the last byte stays aligned: 12 bits get 4 zeros, and the first
    // character comes from the top 4 bits alone.
    const std::string all = std::string(n * 8 - bits.size(), '0') + bits;
    std::string text;
    for (std::size_t b = 0; b < n; ++b) {
        const int ch = static_cast<int>(toInteger(Value::vector(all.substr(b * 8, 8))));
        if (ch != 0)
            text += static_cast<char>(ch);
        else if (zeroByte != 0)
            text += zeroByte;
    }
    return text;
}

// The passed type's bounds win over the value's own; with neither, the rightmost bit is index 0.
// For 7 downto 0, index 5 gives offset 2. On false, *pos is left unset.
bool elementRange(const Type* type, const Value& base, std::int64_t index, std::size_t* pos)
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

bool arrayPosition(const Type* type, const Value& base, std::int64_t index, std::size_t* pos)
{
    const Type* t = type && type->isArray() && !type->unconstrained ? type : base.type;
    std::int64_t k;
    // Without bounds the index is itself the position, counted from the left, unlike the vector
    // case.
    if (t && t->isArray() && !t->unconstrained)
        k = t->downto ? t->left - index : index - t->left;
    else
        k = index;
    if (k < 0 || k >= static_cast<std::int64_t>(base.elems.size()))
        return false;
    *pos = static_cast<std::size_t>(k);
    return true;
}

// An empty string counts as all bits.
bool allBits(const std::string& s)
{
    for (char c : s) {
        const char b = normaliseBit(c);
        if (b != '0' && b != '1')
            return false;
    }
    return true;
}

std::string bitsOf(const Value& v)
{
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
    return x == '0' ? '1' : x == '1' ? '0' : 'X';
}

char logicOp(const std::string& op, char a, char b)
{
    const char x = normaliseBit(a), y = normaliseBit(b);
    // A 0 decides the result even against an X; two inputs without a 0 need both to be 1.
    if (op == "and" || op == "nand" || op == "v&" || op == "v~&") {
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
    char r = x != y ? '1' : '0';
    return (op == "xnor" || op == "v~^" || op == "v^~") ? logicNot(r) : r;
}

bool isLogicalOp(const std::string& op)
{
    return op == "and" || op == "or" || op == "xor" || op == "nand" || op == "nor" || op == "xnor" || op == "v&"
        || op == "v|" || op == "v^" || op == "v~&" || op == "v~|" || op == "v~^" || op == "v^~";
}

// Also cuts: when bits is longer than w, the rightmost w are kept, so 1010 at width 2 gives 10.
std::string padLeft(const std::string& bits, std::size_t w, char fill)
{
    if (bits.size() >= w)
        return bits.substr(bits.size() - w);
    return std::string(w - bits.size(), fill) + bits;
}

} // namespace hdlmodel
