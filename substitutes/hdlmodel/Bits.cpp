/*
 * Turns values into strings of std_logic characters and computes the logical operators one
 * character at a time. The operators normalise their operands first, so the weak levels count as 0
 * and 1, and anything undecided comes out as 'X'. The negated forms reuse logicNot, which leaves
 * 'X' as it is.
 */
#include "substitutes/hdlmodel/Bits.h"

namespace hdlmodel {

Value xVector(std::size_t width, const Type* type) { return Value::vector(std::string(width, 'X'), type); }

// An empty string passes, as it has no element that fails.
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
    if (op == "and" || op == "nand" || op == "v&" || op == "v~&") {
        // A single '0' decides the result even against an unknown: '0' and 'X' give '0', but '1'
        // and 'X' give 'X'.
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

std::string padLeft(const std::string& bits, std::size_t w, char fill)
{
    // "10110" at width 4 becomes "0110"; "01" filled with '0' becomes "0001".
    if (bits.size() >= w)
        return bits.substr(bits.size() - w);
    return std::string(w - bits.size(), fill) + bits;
}

} // namespace hdlmodel
