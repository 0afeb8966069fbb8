// Types and values of the simulated HDL subset.
//
// Value rules:
//  - integer, natural, positive and Verilog integer: 64-bit signed values
//    (ranges are kept for describe, not enforced);
//  - boolean: true/false;
//  - bit, std_logic, std_ulogic: one character of "UX01ZWLH-";
//  - bit_vector, std_logic_vector, unsigned, signed and Verilog reg/wire
//    vectors: a string of those characters, leftmost element first, with
//    the declared range kept in the type; arithmetic converts a vector to an
//    integer when all of its elements are 0/1 (L/H count as 0/1) and gives
//    all 'X' otherwise; results are truncated or zero-extended to the width
//    of the target;
//  - time: 64-bit femtoseconds;
//  - enumeration types: the position of the literal;
//  - string: report and assert messages, bit-string literals and the
//    lines of textio;
//  - arrays (type t is array (a to b) of elem, or (natural range <>)
//    constrained at the object): an integer index range kept in the type
//    and one element value per index, leftmost first. examine/value print
//    them on one line as the elements in braces, separated by blanks:
//    {00000001 00000010 UUUUUUUU}; nested arrays nest the braces;
//  - real: a double; printed as 2.5, 1.0 or 1.5e+20 (the shortest text
//    that reads back as the same number, always with a point or exponent);
//  - records: one value per field in declaration order; formatValue
//    prints them as a list of {field value} pairs, {lo 1} {hi 0101},
//    braced once more inside an array or another record.
#pragma once

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace hdlmodel {

using Time = std::int64_t; // femtoseconds

constexpr Time kFs = 1;
constexpr Time kPs = 1000;
constexpr Time kNs = 1000 * kPs;
constexpr Time kUs = 1000 * kNs;
constexpr Time kMs = 1000 * kUs;
constexpr Time kSec = 1000 * kMs;

// Femtoseconds per unit ("fs", "ps", "ns", "us", "ms", "sec"/"s"); 0 for an unknown unit.
Time timeUnitFactor(const std::string& unit);
// "10 ns" style text in the largest unit that divides the time exactly.
std::string formatTime(Time t);

enum class TypeKind { Integer, Boolean, Bit, Logic, BitVector, LogicVector, Time, Enum, String, Array, Record, Real };

struct Type {
    TypeKind kind = TypeKind::Integer;
    std::string name;     // as describe shows it: "unsigned(3 downto 0)"
    std::string baseName; // "unsigned", "std_logic_vector", "integer", "reg", a user type name
    std::int64_t low = INT32_MIN, high = INT32_MAX;
    int left = 0, right = 0;
    bool downto = true;
    bool numeric = false; // unsigned, signed and Verilog vectors take arithmetic directly
    bool isSigned = false;
    bool verilog = false;
    bool unconstrained = false; // a vector type mark without range (parameters)
    std::vector<std::string> literals; // enumeration literals in order
    const Type* element = nullptr;     // Array: the element type (left/right/downto: the index range)
    // A two-dimensional array is an array of rows: its element is the row
    // type, an array over the second index. a(i, j) is a(i)(j).
    int dimensions = 1;
    std::vector<std::string> fieldNames; // Record: the fields in order
    std::vector<const Type*> fieldTypes; // Record: their types

    bool isRecord() const { return kind == TypeKind::Record; }
    // Record: the position of a field, -1 when there is none of that name.
    int fieldIndex(const std::string& field) const
    {
        for (std::size_t k = 0; k < fieldNames.size(); ++k)
            if (fieldNames[k] == field)
                return static_cast<int>(k);
        return -1;
    }

    bool isArray() const { return kind == TypeKind::Array; }
    // Array: number of elements (0 while unconstrained)
    int length() const { return unconstrained ? 0 : (left > right ? left - right : right - left) + 1; }

    bool isVector() const { return kind == TypeKind::BitVector || kind == TypeKind::LogicVector; }
    int width() const { return isVector() ? (left > right ? left - right : right - left) + 1 : 1; }
};

struct Value {
    enum class Kind { None, Int, Bool, Logic, Vector, Time, Enum, String, Array, Record, Real };
    Kind kind = Kind::None;
    std::int64_t i = 0;
    double r = 0;               // Real
    std::string s;              // Logic: one character; Vector: elements left to right; String: text
    const Type* type = nullptr; // Vector: its range; Enum: its literals; Array: its type
    std::vector<Value> elems;   // Array: the elements, leftmost index first; Record: the fields in order

    static Value integer(std::int64_t v);
    static Value boolean(bool v);
    static Value logic(char c);
    static Value vector(const std::string& bits, const Type* type = nullptr);
    static Value time(Time t);
    static Value enumeration(std::int64_t pos, const Type* type);
    static Value string(const std::string& text);
    static Value array(std::vector<Value> elements, const Type* type);
    static Value record(std::vector<Value> fields, const Type* type);
    static Value real(double v);

    bool isNone() const { return kind == Kind::None; }
    bool sameAs(const Value& other) const;
};

// The text examine prints: 5, 1, 0101, true, idle, 10 ns.
std::string formatValue(const Value& v);

// The default (initial) value of an object of the type: 'U' for std_logic,
// '0' for bit, 'x' for Verilog vectors, the left bound for integers,
// the first literal of an enumeration.
Value defaultValue(const Type& type);

// Value converted to the type, as an assignment does it: integers become
// vectors of the type's width, vectors are resized, strings of element
// characters become vectors, and so on. Unconvertible values come back as
// they are.
Value convertTo(const Value& v, const Type& type);

// A Verilog string's value: eight bits per character, the first leftmost
// ("" is one zero byte).
std::string stringBits(const std::string& text);

// Integer view of a value: vectors read as unsigned (or signed when the
// type says so). `ok` is false when a vector holds other than 0/1.
std::int64_t toInteger(const Value& v, bool* ok = nullptr);
// true for boolean true, '1'/'H', a nonzero all-0/1 vector, a nonzero integer.
bool toCondition(const Value& v);
// A vector of `width` elements holding the low bits of n.
std::string integerToBits(std::int64_t n, int width);
// One element normalised to '0', '1', 'Z' or 'X' (L/H count as 0/1).
char normaliseBit(char c);

} // namespace hdlmodel
