// The types of a loaded design (internal): the predefined ones and the
// vectors and ranges derived from them, each made once and found again by
// its name, and the types the design declares, kept as long as the design.
#pragma once

#include "substitutes/hdlmodel/Value.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>

namespace hdlmodel {

class TypeTable {
public:
    explicit TypeTable(std::deque<Type>& types) : types_(types) {}

    // integer, natural, boolean, std_logic ... and Verilog's reg, wire and
    // "verilog integer".
    const Type* builtin(TypeKind kind, const std::string& name);
    // "unsigned(3 downto 0)", "reg [7:0]".
    const Type* vector(const std::string& base, int left, int right, bool downto);
    // A vector type mark without a range (the type of a parameter).
    const Type* unconstrainedVector(const std::string& base);
    const Type* integerRange(const Type& base, const std::string& name, std::int64_t a, std::int64_t b, bool downto);
    // reg [width-1:0], signed or not.
    const Type* verilogVector(int width, bool isSigned);
    // The signed form of a vector type; other types as they are.
    const Type* signedVariant(const Type* t);
    // A type the design declares, or one constrained at an object.
    Type& add(const Type& type);

private:
    Type& made(const std::string& key, const Type& type);

    std::deque<Type>& types_;
    std::map<std::string, const Type*> derived_;
};

} // namespace hdlmodel
