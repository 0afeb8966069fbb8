// Assignments (internal): a signal assignment projects transactions on
// the target's driver (the whole net, or an element, slice or field of it
// over the value projected for that time), a variable assignment and a
// Verilog blocking one change their target at once; a target {a, b}
// takes the value's elements from the right.
#pragma once

#include "substitutes/hdlmodel/Design.h"

namespace hdlmodel {

class Evaluator;
class Kernel;
class Reporter;
class TypeTable;

class Assigner {
public:
    Assigner(Evaluator& evaluator, Kernel& kernel, TypeTable& types, Reporter& reporter)
        : evaluator_(evaluator), kernel_(kernel), types_(types), reporter_(reporter)
    {
    }

    void assignSignal(const Stmt& s, ProcessInst& p);
    // initial: a Verilog declaration's first value (an event, no edge).
    void assignVariable(const Expr& target, const Value& value, ProcessInst& p, bool initial = false);
    // {c, s} = value (or <=): blocking or not as the statement is.
    void assignConcat(const Stmt& s, ProcessInst& p, bool nonBlocking);

private:
    bool replacePart(const Expr& target, ProcessInst& p, const Type* type, Value& base, const Value& part);
    int partWidth(const Expr& part, ProcessInst& p);

    Evaluator& evaluator_;
    Kernel& kernel_;
    TypeTable& types_;
    Reporter& reporter_;
};

} // namespace hdlmodel
