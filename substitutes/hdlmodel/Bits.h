// Values as strings of std_logic elements, and the logical operators of
// VHDL and Verilog on single elements (internal).
#pragma once

#include "substitutes/hdlmodel/Value.h"

#include <cstddef>
#include <string>

namespace hdlmodel {

// The elements of a vector, a logic value or a string; a boolean as one
// element, an integer as 32; empty for anything else.
std::string bitsOf(const Value& v);
// Every element 0 or 1 (L and H count).
bool allBits(const std::string& bits);
// The rightmost w elements, or the bits extended on the left with fill.
std::string padLeft(const std::string& bits, std::size_t w, char fill);
Value xVector(std::size_t width, const Type* type);

char logicNot(char a);
// and, or, xor and their negations, in both languages' spellings (Verilog
// operators carry a leading 'v': "v&", "v~|").
char logicOp(const std::string& op, char a, char b);
bool isLogicalOp(const std::string& op);

} // namespace hdlmodel
