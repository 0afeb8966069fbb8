// Verilog expressions by the language's own rules (internal): every
// operator works on bit strings whose width and signedness come from the
// operands and the context (the target of an assignment), unsized numbers
// and integers are 32-bit signed, an operand is sign-extended only when
// the whole expression is signed, and any x or z bit makes an arithmetic
// result x. One is made for each expression evaluated.
#pragma once

#include "substitutes/hdlmodel/Design.h"

#include <string>

namespace hdlmodel {

class Evaluator;
class Kernel;
class TypeTable;

// The width and signedness of a Verilog expression, or that it is real.
struct VerilogSize {
    int width = 1;
    bool sign = false;
    bool real = false;
};

class VerilogExpr {
public:
    VerilogExpr(Evaluator& evaluator, const Kernel& kernel, TypeTable& types, ProcessInst& p)
        : evaluator_(evaluator), kernel_(kernel), types_(types), p_(p)
    {
    }

    // The value of e where `expected` (when given) is the type of its target.
    Value value(const Expr& e, const Type* expected);

private:
    VerilogSize size(const Expr& e);
    // e at width w; sign: the expression's type is signed (operands are
    // then sign-extended).
    std::string bits(const Expr& e, int w, bool sign);
    double real(const Expr& e);
    VerilogSize returnSize(const SubprogramDecl& sub);
    std::string unary(const Expr& e, int w, bool sign);
    std::string binary(const Expr& e, int w, bool sign);
    char relation(const Expr& e);

    Evaluator& evaluator_;
    const Kernel& kernel_;
    TypeTable& types_;
    ProcessInst& p_;
};

} // namespace hdlmodel
