// The elements of values (internal): vectors as strings of std_logic
// elements, the positions that indexes name in vectors and arrays, and the
// logical operators of VHDL and Verilog on single elements.
#pragma once

#include "substitutes/hdlmodel/Value.h"

#include <cstddef>
#include <cstdint>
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
// A real, or the integer view of another value.
double toReal(const Value& v);
// To the nearest integer, halves away from zero.
double roundedReal(double r);
// The text a vector holds, eight bits a character with the first on the
// left (padded there to whole characters); NUL characters are left out,
// or shown as zeroByte when one is given (a blank, as %s shows them).
std::string charactersOf(const std::string& bits, char zeroByte = 0);

// The position in a vector's elements of an index, by the range of the
// type (else of the value's own type, else counted from the right); false
// when the index lies outside.
bool elementRange(const Type* type, const Value& base, std::int64_t index, std::size_t* pos);
// The position in an array's elements of an index, likewise.
bool arrayPosition(const Type* type, const Value& base, std::int64_t index, std::size_t* pos);

char logicNot(char a);
// and, or, xor and their negations, in both languages' spellings (Verilog
// operators carry a leading 'v': "v&", "v~|").
char logicOp(const std::string& op, char a, char b);
bool isLogicalOp(const std::string& op);

} // namespace hdlmodel
