/*
 * Makes, compares, prints and converts the values that the simulated design works with, for VHDL
 * and Verilog alike. A value's kind decides which member holds its content, and each function here
 * branches on it. Bits are kept as text with the most significant first; normaliseBit,
 * integerToBits and toInteger lead between that text and numbers. convertTo fits a value to a
 * declared type with their help and recurses into arrays and records, as defaultValue, sameAs and
 * formatValue do.
 */
#include "substitutes/hdlmodel/Value.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace hdlmodel {

// An unknown unit gives 0, which a caller has to test for before it multiplies or divides by the
// factor.
Time timeUnitFactor(const std::string& unit)
{
    if (unit == "fs") return kFs;
    if (unit == "ps") return kPs;
    if (unit == "ns") return kNs;
    if (unit == "us") return kUs;
    if (unit == "ms") return kMs;
    if (unit == "sec" || unit == "s") return kSec;
    return 0;
}

std::string formatTime(Time t)
{
    // Ordered from the largest unit down, so the first factor that divides the time without a
    // remainder gives the shortest whole number: 2000 ps is shown as "2 ns", but 1500 ps stays
    // "1500 ps".
    static const struct { Time factor; const char* unit; } units[] = {
        {kSec, "sec"}, {kMs, "ms"}, {kUs, "us"}, {kNs, "ns"}, {kPs, "ps"}, {kFs, "fs"}};
    // Zero is divisible by every factor and would otherwise come out as "0 sec".
    if (t == 0)
        return "0 ns";
    for (const auto& u : units)
        if (t % u.factor == 0)
            return std::to_string(t / u.factor) + " " + u.unit;
    return std::to_string(t) + " fs";
}

// Int, Bool, Time and Enum share the member i, so toInteger and sameAs can treat them alike.
Value Value::integer(std::int64_t v) { Value r; r.kind = Kind::Int; r.i = v; return r; }
Value Value::boolean(bool v) { Value r; r.kind = Kind::Bool; r.i = v ? 1 : 0; return r; }
Value Value::logic(char c) { Value r; r.kind = Kind::Logic; r.s = std::string(1, c); return r; }
// Only the pointer to the type is kept, so the type must outlive the value. Without a type the
// bits count as unsigned.
Value Value::vector(const std::string& bits, const Type* type)
{
    Value r;
    r.kind = Kind::Vector;
    r.s = bits;
    r.type = type;
    return r;
}
Value Value::time(Time t) { Value r; r.kind = Kind::Time; r.i = t; return r; }
Value Value::enumeration(std::int64_t pos, const Type* type)
{
    Value r;
    r.kind = Kind::Enum;
    r.i = pos;
    r.type = type;
    return r;
}
Value Value::string(const std::string& text) { Value r; r.kind = Kind::String; r.s = text; return r; }
Value Value::array(std::vector<Value> elements, const Type* type)
{
    Value r;
    r.kind = Kind::Array;
    r.elems = std::move(elements);
    r.type = type;
    return r;
}
Value Value::record(std::vector<Value> fields, const Type* type)
{
    Value r;
    r.kind = Kind::Record;
    r.elems = std::move(fields);
    r.type = type;
    return r;
}

Value Value::real(double v)
{
    Value r;
    r.kind = Kind::Real;
    r.r = v;
    return r;
}

// Compares kind and content but not the type: equal bits under two vector types are the same,
// while "01" and "1" differ. Bits are compared as characters, so 'X' and 'x' differ too.
bool Value::sameAs(const Value& o) const
{
    if (kind != o.kind)
        return false;
    switch (kind) {
    case Kind::Logic:
    case Kind::Vector:
    case Kind::String:
        return s == o.s;
    case Kind::None:
        return true;
    case Kind::Real:
        // A NaN is not equal to itself, so such a value always counts as different.
        return r == o.r;
    case Kind::Array:
    case Kind::Record:
        if (elems.size() != o.elems.size())
            return false;
        for (std::size_t k = 0; k < elems.size(); ++k)
            if (!elems[k].sameAs(o.elems[k]))
                return false;
        return true;
    default:
        return i == o.i;
    }
}

namespace {

std::string realText(double x)
{
    char buf[400];
    int digits = 1;
    // 17 significant digits are enough for any double, so only a NaN goes through the whole loop
    // without a match.
    for (; digits <= 17; ++digits) { // the shortest text that reads back as x
        std::snprintf(buf, sizeof buf, "%.*g", digits, x);
        if (std::strtod(buf, nullptr) == x)
            break;
    }
    const double a = std::fabs(x);
    if (a >= 1e-4 && a < 1e15) { // plain decimals in this range: 1500.0, not 1.5e+03
        // For 1500.0 two digits suffice and the exponent is 3, so 2-1-3 is raised to 0 decimals
        // and ".0" is added below. For 0.25 it is 2 digits and exponent -1, which gives 2
        // decimals.
        const int decimals = std::max(0, digits - 1 - static_cast<int>(std::floor(std::log10(a))));
        std::snprintf(buf, sizeof buf, "%.*f", decimals, x);
    }
    std::string t = buf;
    // The 'n' catches "inf" and "nan", and the 'e' a text such as "1e+20"; a plain "0" becomes
    // "0.0".
    if (t.find_first_of(".eEn") == std::string::npos) // not for inf and nan
        t += ".0";
    return t;
}

// An element of an array or a field of a record: a record or an array
// inside another one is braced once more, so the text stays one Tcl list.
std::string nestedText(const Value& v)
{
    const std::string t = formatValue(v);
    // An array's text brings its own braces, a record's does not, so only the record needs them
    // here.
    return v.kind == Value::Kind::Record ? "{" + t + "}" : t;
}

} // namespace

std::string formatValue(const Value& v)
{
    switch (v.kind) {
    case Value::Kind::Record: {
        std::string out;
        for (std::size_t k = 0; k < v.elems.size(); ++k) {
            const std::string name = v.type && k < v.type->fieldNames.size() ? v.type->fieldNames[k] : std::to_string(k);
            // Each field becomes a pair of name and value. An empty text is written as {} to keep
            // the pair at two elements: "{a 1} {b {}}". Without a field name in the type, the
            // position stands in for it.
            const std::string text = nestedText(v.elems[k]);
            out += (k ? " {" : "{") + name + " " + (text.empty() ? "{}" : text) + "}";
        }
        return out;
    }
    case Value::Kind::Int: return std::to_string(v.i);
    case Value::Kind::Real: return realText(v.r);
    case Value::Kind::Bool: return v.i ? "true" : "false";
    case Value::Kind::Logic:
    case Value::Kind::Vector:
    case Value::Kind::String: return v.s;
    case Value::Kind::Time: return formatTime(v.i);
    case Value::Kind::Array: {
        std::string out = "{";
        for (std::size_t k = 0; k < v.elems.size(); ++k)
            out += (k ? " " : "") + nestedText(v.elems[k]);
        return out + "}";
    }
    case Value::Kind::Enum:
        // A position outside the literals, or a value without a type, is shown as its number.
        if (v.type && v.i >= 0 && v.i < static_cast<std::int64_t>(v.type->literals.size()))
            return v.type->literals[static_cast<std::size_t>(v.i)];
        return std::to_string(v.i);
    case Value::Kind::None: break;
    }
    return "";
}

Value defaultValue(const Type& type)
{
    switch (type.kind) {
    // A VHDL integer starts at its low bound, so one with the range 3 to 7 starts at 3; a Verilog
    // one starts at 0.
    case TypeKind::Integer: return Value::integer(type.verilog ? 0 : (type.low == INT32_MIN ? INT32_MIN : type.low));
    case TypeKind::Boolean: return Value::boolean(false);
    case TypeKind::Bit: return Value::logic('0');
    // A VHDL std_logic starts uninitialised as 'U'. Verilog has no such state and starts at 'X'.
    case TypeKind::Logic: return Value::logic(type.verilog ? 'X' : 'U');
    case TypeKind::BitVector: return Value::vector(std::string(static_cast<std::size_t>(type.width()), '0'), &type);
    case TypeKind::LogicVector:
        return Value::vector(std::string(static_cast<std::size_t>(type.width()), type.verilog ? 'X' : 'U'), &type);
    case TypeKind::Time: return Value::time(0);
    case TypeKind::Enum: return Value::enumeration(0, &type);
    case TypeKind::String: return Value::string("");
    case TypeKind::Array: {
        std::vector<Value> elems;
        // The element's default is worked out once and copied for each position; an array without
        // an element type stays empty.
        if (type.element)
            elems.assign(static_cast<std::size_t>(type.length()), defaultValue(*type.element));
        return Value::array(std::move(elems), &type);
    }
    case TypeKind::Real: return Value::real(-1.7976931348623157e308); // real'low
    case TypeKind::Record: {
        std::vector<Value> fields;
        // A field without a type still gets an entry, so the positions keep matching fieldTypes.
        for (const Type* f : type.fieldTypes)
            fields.push_back(f ? defaultValue(*f) : Value());
        return Value::record(std::move(fields), &type);
    }
    }
    return Value();
}

// The weak levels L and H count as 0 and 1. Z is kept apart, and everything else, such as U, W and
// '-', becomes X.
char normaliseBit(char c)
{
    switch (c) {
    case '0': case 'L': case 'l': return '0';
    case '1': case 'H': case 'h': return '1';
    case 'Z': case 'z': return 'Z';
    default: return 'X';
    }
}

std::string integerToBits(std::int64_t n, int width)
{
    std::string bits(static_cast<std::size_t>(width > 0 ? width : 0), '0');
    for (int k = 0; k < width; ++k) {
        // Shifting by 64 or more is undefined, so positions from 64 up repeat the sign. With width
        // 4, -2 gives "1110"; a width too small drops the high bits, so 5 in 2 bits is "01".
        const bool one = k < 64 ? ((static_cast<std::uint64_t>(n) >> k) & 1u) : (n < 0);
        bits[static_cast<std::size_t>(width - 1 - k)] = one ? '1' : '0';
    }
    return bits;
}

// Gives 0 and sets *ok to false when the value has no number, such as an array or a vector with an
// unknown bit. ok may be null; the caller then can't tell this from a real 0.
std::int64_t toInteger(const Value& v, bool* ok)
{
    if (ok)
        *ok = true;
    switch (v.kind) {
    case Value::Kind::Int:
    case Value::Kind::Bool:
    case Value::Kind::Time:
    case Value::Kind::Enum:
        return v.i;
    case Value::Kind::Array:
    case Value::Kind::Record:
        if (ok)
            *ok = false;
        return 0;
    case Value::Kind::Real:
        // llround has no defined result outside the 64-bit range. The test is written as a
        // negation so that a NaN, which fails every comparison, is refused as well.
        if (!(v.r > -9.2e18 && v.r < 9.2e18)) {
            if (ok)
                *ok = false;
            return 0;
        }
        return std::llround(v.r); // integer(2.5) is 3: halves round away from zero
    case Value::Kind::Logic: {
        const char b = normaliseBit(v.s.empty() ? 'X' : v.s[0]);
        if (b != '0' && b != '1' && ok)
            *ok = false;
        return b == '1' ? 1 : 0;
    }
    case Value::Kind::Vector:
    case Value::Kind::String: {
        // Collected unsigned, because shifting a one into the sign bit of a signed number is best
        // avoided.
        std::uint64_t n = 0;
        for (char c : v.s) {
            const char b = normaliseBit(c);
            if (b != '0' && b != '1') {
                if (ok)
                    *ok = false;
                return 0;
            }
            n = (n << 1) | (b == '1' ? 1u : 0u);
        }
        // Two's complement for signed types: "110" is read as 6, and 6 - 8 gives -2. With 64
        // elements the cast below already gives the negative number, and a shift by 64 would be
        // undefined.
        if (v.type && v.type->isSigned && !v.s.empty() && v.s.size() < 64 && normaliseBit(v.s[0]) == '1')
            return static_cast<std::int64_t>(n) - (static_cast<std::int64_t>(1) << v.s.size());
        return static_cast<std::int64_t>(n);
    }
    case Value::Kind::None: break;
    }
    if (ok)
        *ok = false;
    return 0;
}

bool toCondition(const Value& v)
{
    switch (v.kind) {
    case Value::Kind::Real:
        return v.r != 0;
    case Value::Kind::Bool:
    case Value::Kind::Int:
        return v.i != 0;
    case Value::Kind::Logic:
        // A weak 'H' is true as well; X, Z and an empty value are false.
        return !v.s.empty() && normaliseBit(v.s[0]) == '1';
    case Value::Kind::Vector: {
        bool ok = true;
        const std::int64_t n = toInteger(v, &ok);
        return ok && n != 0;
    }
    default:
        return false;
    }
}

namespace {

// Accepts the nine std_logic characters in either case. An empty text passes too, so a caller that
// needs a character must test the size itself.
bool isElementText(const std::string& s)
{
    for (char c : s)
        if (std::string("UX01ZWLH-uxzwlh").find(c) == std::string::npos)
            return false;
    return true;
}

std::string resizeBits(const std::string& bits, int width, bool isSigned)
{
    const std::size_t w = static_cast<std::size_t>(width > 0 ? width : 0);
    if (bits.size() == w)
        return bits;
    // Too many bits lose the high ones on the left, so "1101" in 2 bits is "01".
    if (bits.size() > w)
        return bits.substr(bits.size() - w);
    // Signed bits repeat their first character, even an X: "101" in 5 bits becomes "11101" when
    // signed and "00101" when not.
    const char fill = (isSigned && !bits.empty()) ? bits[0] : '0';
    return std::string(w - bits.size(), fill) + bits;
}

} // namespace

// Eight bits for each character, the first character highest. The loop needs unsigned characters,
// since a negative one would be widened with its sign. An empty text becomes one zero byte, so the
// result always has a width.
std::string stringBits(const std::string& text)
{
    std::string out;
    out.reserve(text.size() * 8);
    for (unsigned char c : text)
        for (int b = 7; b >= 0; --b)
            out += ((c >> b) & 1) ? '1' : '0';
    return out.empty() ? std::string(8, '0') : out;
}

// A value that has no conversion to the type comes back unchanged, so a caller that relies on the
// kind must check it afterwards.
Value convertTo(const Value& v, const Type& type)
{
    // The text becomes a vector first, so the second call takes the ordinary route for bits and
    // does not come back here.
    if (type.verilog && v.kind == Value::Kind::String) // "Hi" is the number 16'h4869
        return convertTo(Value::vector(stringBits(v.s)), type);
    switch (type.kind) {
    case TypeKind::Integer:
        if (v.kind == Value::Kind::Int)
            return v;
        if (v.kind == Value::Kind::Real && v.r > -9.2e18 && v.r < 9.2e18)
            return Value::integer(std::llround(v.r)); // Verilog: a real assigned to an integer rounds

        if (v.kind == Value::Kind::Vector || v.kind == Value::Kind::Logic) {
            bool ok = true;
            const std::int64_t n = toInteger(v, &ok);
            // A vector with an unknown bit has no number and becomes 0.
            return Value::integer(ok ? n : 0);
        }
        return v;
    case TypeKind::Boolean:
        if (v.kind == Value::Kind::Bool)
            return v;
        // Only Verilog takes any value as a condition; a VHDL value that is not boolean stays as
        // it is, so the mismatch remains visible.
        if (type.verilog)
            return Value::boolean(toCondition(v));
        return v;
    case TypeKind::Bit:
    case TypeKind::Logic:
        if (v.kind == Value::Kind::Logic)
            return v;
        // The last character is the least significant bit, so "0110" gives '0'.
        if (v.kind == Value::Kind::Vector && !v.s.empty())
            return Value::logic(v.s[v.s.size() - 1]);
        if (v.kind == Value::Kind::Int)
            return Value::logic((v.i & 1) ? '1' : '0');
        if (v.kind == Value::Kind::Bool)
            return Value::logic(v.i ? '1' : '0');
        if (v.kind == Value::Kind::String && v.s.size() == 1 && isElementText(v.s))
            return Value::logic(v.s[0]);
        return v;
    case TypeKind::BitVector:
    case TypeKind::LogicVector: {
        std::string bits;
        if (v.kind == Value::Kind::Vector)
            bits = v.s;
        else if (v.kind == Value::Kind::Logic)
            bits = v.s;
        else if (v.kind == Value::Kind::Int)
            bits = integerToBits(v.i, type.width());
        else if (v.kind == Value::Kind::Bool)
            bits = v.i ? "1" : "0";
        else if (v.kind == Value::Kind::String && isElementText(v.s))
            bits = v.s;
        else
            return v;
        // Upper case throughout, because sameAs compares characters and would tell 'x' from 'X'.
        for (char& c : bits)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // The source's type decides how the bits are widened, not the target's: an unsigned "1010"
        // put into a signed vector of 8 bits becomes "00001010".
        const bool isSigned = v.type ? v.type->isSigned : false;
        return Value::vector(resizeBits(bits, type.width(), isSigned), &type);
    }
    case TypeKind::Time:
        // The number is taken over without scaling, so it already has to be in the model's unit of
        // time.
        if (v.kind == Value::Kind::Int)
            return Value::time(v.i);
        return v;
    case TypeKind::Enum:
        if (v.kind == Value::Kind::Enum)
            return Value::enumeration(v.i, &type);
        return v;
    case TypeKind::String:
        return v;
    case TypeKind::Array: {
        // Arrays convert element by element; a length that differs keeps
        // the value as it is (the interpreter reports the mismatch).
        if (v.kind != Value::Kind::Array || !type.element)
            return v;
        if (!type.unconstrained && v.elems.size() != static_cast<std::size_t>(type.length()))
            return v;
        std::vector<Value> elems;
        elems.reserve(v.elems.size());
        for (const Value& e : v.elems)
            elems.push_back(convertTo(e, *type.element));
        // An unconstrained type has no bounds of its own, so the value keeps the type that came
        // with it.
        return Value::array(std::move(elems), type.unconstrained ? v.type : &type);
    }
    case TypeKind::Real:
        if (v.kind == Value::Kind::Int)
            return Value::real(static_cast<double>(v.i));
        return v;
    case TypeKind::Record: {
        // Field by field, as for arrays; another shape stays as it is.
        if ((v.kind != Value::Kind::Record && v.kind != Value::Kind::Array) || v.elems.size() != type.fieldTypes.size())
            return v;
        std::vector<Value> fields;
        // An array with the right number of elements is accepted as well and filled in by
        // position; a field without a type is copied as it is.
        for (std::size_t k = 0; k < v.elems.size(); ++k)
            fields.push_back(type.fieldTypes[k] ? convertTo(v.elems[k], *type.fieldTypes[k]) : v.elems[k]);
        return Value::record(std::move(fields), &type);
    }
    }
    return v;
}

} // namespace hdlmodel
