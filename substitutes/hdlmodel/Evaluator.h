// The expression evaluator (internal): what a name stands for where the
// design's code reads it, the values of the expressions of both languages
// (Verilog operators by their own width rules, in VerilogExpr), attributes,
// the predefined functions (EvaluatorBuiltins.cpp), arrays and records
// (EvaluatorComposites.cpp), and the types that type marks name. A call of
// a function runs its body through the executor.
#pragma once

#include "substitutes/hdlmodel/Design.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace hdlmodel {

class Executor;
class Forks;
class Kernel;
class Reporter;
class TextFiles;
class TypeTable;
class VerilogTasks;

// What a name stands for where it is read.
struct Ref {
    enum class Kind { None, Local, Object, Literal, Subprogram, Type } kind = Kind::None;
    LocalVar* local = nullptr;
    ScopeObject* object = nullptr;
    const Type* type = nullptr;
    std::int64_t pos = 0;
    SubprogramPtr sub;
    ScopeData* subScope = nullptr;
    std::string subFile;
};

// T'image and to_string of a value: a time in femtoseconds ("11000000 fs").
std::string imageText(const Value& v);
// Verilog's real functions ($sqrt, $pow, $atan2, ...) and their values.
bool isRealFunction(const std::string& name);
double realFunction(const std::string& name, double x, double y);

class Evaluator {
public:
    Evaluator(Kernel& kernel, TypeTable& types, Reporter& reporter, Executor& executor, Forks& forks, TextFiles& textio,
              VerilogTasks& tasks)
        : kernel_(kernel), types_(types), reporter_(reporter), executor_(executor), forks_(forks), textio_(textio),
          tasks_(tasks)
    {
    }

    // Locals of the innermost frame (and of a fork's parent), then the
    // frame's scope and the scopes it uses.
    Ref lookup(const std::string& name, ProcessInst& p);
    Value eval(const Expr& e, ProcessInst& p, const Type* expected = nullptr);
    // prefix'name [(argument)] (EvaluatorAttributes.cpp).
    Value attribute(const Expr& e, ProcessInst& p);
    // The net a name (or an attribute of one) denotes; null for any other.
    Net* netOf(const Expr& e, ProcessInst& p);
    // Every net the expression reads, once each.
    void collectNets(const Expr& e, ProcessInst& p, std::vector<Net*>& out);
    // The type of a type mark with its range; an unknown one is a load
    // error (and integer meanwhile).
    const Type* resolveType(const TypeRef& ref, ProcessInst& p, VerilogNetKind netKind = VerilogNetKind::None);
    bool verilogScope(const ProcessInst& p) const;
    // Variables and constants of a process or a subprogram, in its
    // innermost frame, each with its initial value.
    void declareLocals(const std::vector<ObjectDecl>& decls, ProcessInst& p);
    // The bounds and direction of the range of a loop or a generate (a to
    // b, a downto b, x'range, x'reverse_range); false for another form.
    bool loopBounds(const Expr& range, ProcessInst& p, std::int64_t* lo, std::int64_t* hi, int* step);

    // Assignment targets: the element an indexed name selects (null when
    // out of range or not an array), the type of the element or field a
    // target names (null when it names none), and the element, field or
    // root value a target selects, with its type.
    Value* arrayElement(const Expr& e, ProcessInst& p, const Type* type, Value& base);
    const Type* targetType(const Expr& target, ProcessInst& p, const Type* type);
    Value* locatePart(const Expr& e, ProcessInst& p, const Type* type, Value& base, const Type** partType);

private:
    Value evalName(const Expr& e, ProcessInst& p, const Type* expected);
    Value evalCall(const Expr& e, ProcessInst& p, const Type* expected);
    Value binaryExpression(const Expr& e, ProcessInst& p, const Type* expected);
    Value aggregate(const Expr& e, ProcessInst& p, const Type* expected);
    Value concatenation(const Expr& e, ProcessInst& p);
    Value edge(const Expr& e, ProcessInst& p);
    Value select(const Expr& e, ProcessInst& p);
    Value systemCall(const Expr& e, ProcessInst& p);
    // The predefined function a call names; none for another name.
    std::optional<Value> predefined(const Expr& e, ProcessInst& p, const Type* expected);
    Value strengthStripped(const Expr& e, ProcessInst& p);
    Value numericStdArithmetic(const Expr& e, const Value& a, const Value& b, ProcessInst& p);
    Value signalAttribute(const Expr& e, const Net& net, ProcessInst& p);

    Value indexValue(const Value& base, const Type* type, const Value& index, const Expr& where, ProcessInst& p);
    Value sliceValue(const Value& base, const Type* type, std::int64_t a, std::int64_t b);
    Value arrayAggregate(const Expr& e, ProcessInst& p, const Type& type);
    Value namedVectorAggregate(const Expr& e, ProcessInst& p, const Type& type);
    Value evalField(const Expr& e, ProcessInst& p);
    Value recordAggregate(const Expr& e, ProcessInst& p, const Type& type);
    ScopeObject* hierarchical(const std::string& name, Instance& from);

    Kernel& kernel_;
    TypeTable& types_;
    Reporter& reporter_;
    Executor& executor_;
    Forks& forks_;
    TextFiles& textio_;
    VerilogTasks& tasks_;
    std::map<std::pair<const Instance*, std::string>, ScopeObject*> hierarchical_; // what each one named
};

} // namespace hdlmodel
