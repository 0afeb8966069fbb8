/*
 * Builds type descriptions on demand and hands out pointers to them. Each builder except add first
 * looks up a text key in derived_, and on a miss fills a local Type and stores it through made.
 * The storage is a deque owned by the caller, whose push_back leaves existing elements in place,
 * so earlier pointers stay valid while nothing is erased.
 */
#include "substitutes/hdlmodel/TypeTable.h"

#include <algorithm>

namespace hdlmodel {

Type& TypeTable::add(const Type& type)
{
    types_.push_back(type);
    return types_.back();
}

Type& TypeTable::made(const std::string& key, const Type& type)
{
    Type& t = add(type);
    derived_[key] = &t;
    return t;
}

const Type* TypeTable::builtin(TypeKind kind, const std::string& name)
{
    // The key holds the name alone, so a later call with the same name and another kind gets the
    // first type. The "#" keeps these keys apart from those of vector.
    const std::string key = "#" + name;
    auto it = derived_.find(key);
    if (it != derived_.end())
        return it->second;
    Type t;
    t.kind = kind;
    t.name = name;
    t.baseName = name;
    if (name == "natural") t.low = 0;
    if (name == "positive") t.low = 1;
    if (name == "reg" || name == "wire" || name == "verilog integer") {
        t.verilog = true;
        t.numeric = true;
        // Only the displayed name changes; the key and baseName keep "verilog integer", so it
        // stays distinct from the VHDL integer.
        if (kind == TypeKind::Integer)
            t.name = "integer";
    }
    return &made(key, t);
}

const Type* TypeTable::vector(const std::string& base, int left, int right, bool downto)
{
    const std::string key = base + "(" + std::to_string(left) + (downto ? " downto " : " to ") + std::to_string(right) + ")";
    auto it = derived_.find(key);
    if (it != derived_.end())
        return it->second;
    Type t;
    t.baseName = base;
    t.left = left;
    t.right = right;
    t.downto = downto;
    if (base == "reg" || base == "wire") {
        t.kind = TypeKind::LogicVector;
        t.verilog = true;
        t.numeric = true;
        t.name = base + " [" + std::to_string(left) + ":" + std::to_string(right) + "]";
    } else {
        t.kind = base == "bit_vector" ? TypeKind::BitVector : TypeKind::LogicVector;
        t.numeric = base == "unsigned" || base == "signed";
        t.isSigned = base == "signed";
        t.name = key;
    }
    return &made(key, t);
}

const Type* TypeTable::unconstrainedVector(const std::string& base)
{
    const std::string key = "#unconstrained " + base;
    auto it = derived_.find(key);
    if (it != derived_.end())
        return it->second;
    Type t;
    t.kind = base == "bit_vector" ? TypeKind::BitVector : TypeKind::LogicVector;
    t.name = base;
    t.baseName = base;
    t.numeric = base == "unsigned" || base == "signed";
    t.isSigned = base == "signed";
    t.unconstrained = true;
    t.left = -1;
    t.right = 0;
    return &made(key, t);
}

const Type* TypeTable::integerRange(const Type& base, const std::string& name, std::int64_t a, std::int64_t b, bool downto)
{
    const std::string key = name + " range " + std::to_string(a) + (downto ? " downto " : " to ") + std::to_string(b);
    auto it = derived_.find(key);
    if (it != derived_.end())
        return it->second;
    Type t = base;
    // The bounds are put in order: "7 downto 0" gives low 0 and high 7, with the direction kept in
    // downto alone. Everything else comes from the base type.
    t.low = std::min(a, b);
    t.high = std::max(a, b);
    t.downto = downto; // 'leftof and 'rightof follow it
    t.name = key;
    return &made(key, t);
}

const Type* TypeTable::verilogVector(int width, bool isSigned)
{
    // Width 8 becomes reg [7:0], and the signed form is a copy of that type, so both agree on
    // bounds and flags.
    const Type* plain = vector("reg", width - 1, 0, true);
    if (!isSigned)
        return plain;
    const std::string key = "#signed reg " + std::to_string(width);
    auto it = derived_.find(key);
    if (it != derived_.end())
        return it->second;
    Type t = *plain;
    t.isSigned = true;
    t.name = "reg signed [" + std::to_string(width - 1) + ":0]";
    return &made(key, t);
}

const Type* TypeTable::signedVariant(const Type* t)
{
    if (!t || !t->isVector() || t->isSigned)
        return t;
    const std::string key = "#signed " + t->name;
    auto it = derived_.find(key);
    if (it != derived_.end())
        return it->second;
    Type s = *t;
    s.isSigned = true;
    // The word goes in before the first space: "reg [7:0]" becomes "reg signed [7:0]", and a name
    // without a space gets it at the end.
    const std::size_t sp = s.name.find(' ');
    s.name = sp == std::string::npos ? s.name + " signed" : s.name.substr(0, sp) + " signed" + s.name.substr(sp);
    return &made(key, s);
}

} // namespace hdlmodel
