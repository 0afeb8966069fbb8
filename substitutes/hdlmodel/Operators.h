// The operators of both languages on values (internal): logical,
// relational, arithmetic on integers, vectors, times and reals, shifts and
// concatenation. Verilog's own width rules are VerilogExpr's; these take
// the operands as they come.
#pragma once

#include "substitutes/hdlmodel/Design.h"

#include <string>

namespace hdlmodel {

class Reporter;

Value unaryOperator(const std::string& op, const Value& a, const Expr& where, const ProcessInst& p, Reporter& reporter);
Value binaryOperator(const std::string& op, const Value& a, const Value& b, const Expr& where, const ProcessInst& p,
                     Reporter& reporter);

} // namespace hdlmodel
