/*
 * Walks the syntax tree of a source file unit by unit and appends a diagnostic for each unresolved
 * name, wrong kind of assignment target, plain type clash or uncompiled unit it meets. checkUnits
 * makes one Checker for the call; its run method sends a unit down the VHDL or the Verilog path
 * according to its language. Either path first gathers declarations into a Scope, then walks
 * statements and expressions against it, with nested Scopes for loops, subprograms, processes and
 * generate bodies. Adding declarations also fills the shared type and literal tables, so it has to
 * come before the assignments that rely on them are checked.
 */
#include "substitutes/hdlmodel/Checker.h"

#include <map>
#include <set>

namespace hdlmodel {

// The match is exact and the table is in lower case, so a name has to arrive already folded to
// lower case. The set is static and is built on the first call.
bool isPredefinedVhdlName(const std::string& name)
{
    static const std::set<std::string> names = {
        "true", "false", "now", "rising_edge", "falling_edge", "to_unsigned", "to_signed", "to_integer",
        "std_logic_vector", "std_ulogic_vector", "unsigned", "signed", "conv_integer", "conv_std_logic_vector",
        "resize", "bit_vector", "integer", "natural", "positive", "boolean", "bit", "std_logic", "std_ulogic",
        "time", "string", "character", "note", "warning", "error", "failure", "shift_left", "shift_right",
        "to_01", "is_x", "minimum", "maximum", "to_string", "stop", "finish", "to_stdlogicvector",
        "to_bitvector", "to_stdulogic", "to_bit", "nul", "severity_level", "endfile", "to_x01", "to_x01z", "to_ux01",
        // real and the common functions of math_real
        "real", "floor", "ceil", "round", "trunc", "sqrt", "log", "log2", "log10", "exp", "sin", "cos", "math_pi",
        "realmax", "realmin", "sign",
        // textio
        "line", "text", "output", "input", "write", "writeline", "swrite", "hwrite", "owrite", "bwrite", "read",
        "readline", "hread", "oread", "bread", "deallocate", "file_open", "file_close", "flush", "read_mode",
        "write_mode", "append_mode", "side", "left", "right", "width", "to_hstring", "to_ostring", "null", "fs", "ps",
        "ns", "us", "ms", "sec"};
    return names.count(name) != 0;
}

namespace {

// Decides what an assignment may do to a name. Types, subprograms and components are entered as
// Other: they resolve as identifiers but are refused as VHDL targets.
enum class NameClass { Signal, Variable, Constant, InPort, Other };

// What a value is, as far as the check of assignments can tell without
// overload resolution. Unknown never clashes.
enum class Category { Unknown, Integer, Boolean, Logic, Vector, Enum };

// The words fill the gap in "cannot take ... value.", as in "cannot take an integer value.". The
// one caller has already returned for Unknown, so the default is only a fallback.
const char* categoryWord(Category c)
{
    switch (c) {
    case Category::Integer: return "an integer";
    case Category::Boolean: return "a boolean";
    case Category::Logic: return "a character";
    case Category::Vector: return "an array";
    case Category::Enum: return "an enumeration";
    default: return "a";
    }
}

// One level of declarations, linked to the enclosing level by a plain pointer. The parent has to
// outlive the child; here both live on the stack of nested calls. Inner levels are searched first,
// so an inner name hides an outer one.
struct Scope {
    std::map<std::string, NameClass> names;
    std::map<std::string, std::string> typeMarks; // objects: their declared type mark
    const Scope* parent = nullptr;

    // The type mark of the object the name denotes, empty when it is not an
    // object (or an inner declaration without one hides it).
    std::string typeMark(const std::string& n) const
    {
        for (const Scope* s = this; s; s = s->parent) {
            // The innermost level that declares the name settles the answer. A loop variable i has
            // a name but no type mark, so inside the loop an outer signal i of type std_logic does
            // not lend it that type.
            if (s->names.count(n) == 0)
                continue;
            auto it = s->typeMarks.find(n);
            return it == s->typeMarks.end() ? std::string() : it->second;
        }
        return std::string();
    }

    // Null means no level of the chain declares the name. The pointer refers into a map node,
    // which stays in place when more names are added to that level.
    const NameClass* find(const std::string& n) const
    {
        for (const Scope* s = this; s; s = s->parent) {
            auto it = s->names.find(n);
            if (it != s->names.end())
                return &it->second;
        }
        return nullptr;
    }
};

// Holds references to the caller's file, finder and output list, which must outlive it. The tables
// of types, literals and reported messages are carried from one unit of the file to the next.
class Checker {
public:
    Checker(const SourceFile& file, const UnitFinder& find, std::vector<Diagnostic>& out)
        : file_(file), find_(find), out_(out)
    {
    }

    void run()
    {
        // File order matters, because findUnit offers a unit only those that stand before it in
        // the file, following VHDL's rule that a unit is analysed after what it depends on.
        for (const UnitPtr& u : file_.units) {
            if (u->language == Language::Verilog)
                checkModule(*u);
            else
                checkVhdl(*u);
        }
    }

private:
    void error(int line, const std::string& message)
    {
        // The key is the line number followed by the text, so an unknown name used three times on
        // a line is reported once. Messages start with a letter or a quote, so the digits of the
        // line cannot run into them.
        if (!reported_.insert(std::to_string(line) + message).second)
            return;
        Diagnostic d;
        d.file = file_.path;
        d.line = line;
        d.message = message;
        out_.push_back(d);
    }

    // Units of this file come first, then those compiled before.
    UnitPtr findUnit(const std::string& lib, const std::string& name, UnitKind kind, const DesignUnit* before) const
    {
        // The search stops at the unit named by before, so a unit finds neither itself nor a later
        // one. An earlier match in the file wins over one of the same name in the library.
        if (lib == "work" || lib.empty()) {
            for (const UnitPtr& u : file_.units) {
                if (u.get() == before)
                    break;
                if (u->kind == kind && u->name == name)
                    return u;
            }
        }
        // An empty library name stands for "work". Without a finder the result is null, and the
        // callers report the unit as not compiled.
        return find_ ? find_(lib.empty() ? "work" : lib, name, kind) : nullptr;
    }

    void addDecls(Scope& s, const std::vector<ObjectDecl>& decls)
    {
        for (const ObjectDecl& d : decls) {
            NameClass c = NameClass::Other;
            switch (d.cls) {
            case ObjectClass::Signal: c = NameClass::Signal; break;
            case ObjectClass::Variable: c = NameClass::Variable; break;
            case ObjectClass::Constant:
            case ObjectClass::Generic: c = NameClass::Constant; break;
            // Only mode in makes a port read-only here; a port of any other mode is treated like a
            // signal.
            case ObjectClass::Port: c = d.mode == PortMode::In ? NameClass::InPort : NameClass::Signal; break;
            }
            // A later declaration of the same name in the same scope replaces the earlier one, so
            // the order in which callers add units decides which one counts.
            s.names[d.name] = c;
            if (!d.type.name.empty())
                s.typeMarks[d.name] = d.type.name;
        }
    }

    // Enters the declarations of one unit into the given scope. It is called several times on one
    // scope, for packages, then the entity, then the unit itself, so that they share a single
    // level.
    void addUnitItems(Scope& s, const DesignUnit& u)
    {
        addDecls(s, u.generics);
        addDecls(s, u.ports);
        addDecls(s, u.objects);
        for (const TypeDecl& t : u.types) {
            s.names[t.name] = NameClass::Other;
            // Kept per Checker and keyed by the bare name, not per scope: when two units declare a
            // type of the same name, the one added last is the one typeCategory sees.
            types_[t.name] = t;
            for (const std::string& lit : t.literals) {
                s.names[lit] = NameClass::Constant;
                // VHDL lets several enumerations share a literal, so the set keeps each of them.
                // With a as (idle, run) and b as (idle, stop), idle maps to {a, b} and can be
                // assigned to objects of either type.
                literalTypes_[lit].insert(t.name);
            }
        }
        for (const SubprogramPtr& sp : u.subprograms)
            s.names[sp->name] = NameClass::Other;
        for (const ComponentDecl& c : u.components)
            s.names[c.name] = NameClass::Other;
    }

    // Makes the declarations of the used packages visible in the scope. Component names also go
    // into a set of their own, because the scope marks them only as Other and could not tell them
    // from types or subprograms.
    void addUses(Scope& s, const DesignUnit& u, std::set<std::string>& components)
    {
        for (const std::string& use : u.uses) {
            // "work.types.all" splits into library "work" and package "types". What follows the
            // second dot is not looked at, so the whole package becomes visible. A clause without
            // a dot is skipped.
            const std::size_t dot = use.find('.');
            if (dot == std::string::npos)
                continue;
            const std::string lib = use.substr(0, dot);
            std::string rest = use.substr(dot + 1);
            const std::size_t dot2 = rest.find('.');
            const std::string pkg = dot2 == std::string::npos ? rest : rest.substr(0, dot2);
            // These libraries are not looked up; names from them have to be in the predefined
            // table to be accepted.
            if (lib == "ieee" || lib == "std")
                continue;
            UnitPtr p = findUnit(lib, pkg, UnitKind::Package, &u);
            if (!p) {
                error(u.line, "Package \"" + lib + "." + pkg + "\" is not compiled.");
                continue;
            }
            addUnitItems(s, *p);
            for (const ComponentDecl& c : p->components)
                components.insert(c.name);
        }
    }

    // Resolves the names in an expression tree by recursion. Null is accepted, so callers can pass
    // optional parts such as a missing delay or initial value without testing them.
    void checkExpr(const ExprPtr& e, const Scope& s)
    {
        if (!e)
            return;
        switch (e->kind) {
        case ExprKind::Name:
        case ExprKind::Call:
        case ExprKind::Select:
            if (!s.find(e->name) && !isPredefined(e->name))
                error(e->line, "Unknown identifier \"" + e->name + "\".");
            break;
        // The prefix and the arguments are resolved, but the attribute's own name is not checked.
        case ExprKind::Attribute:
            checkExpr(e->prefix, s);
            for (const ExprPtr& a : e->args)
                checkExpr(a, s);
            return;
        case ExprKind::Field:
            // rec.f: the record object; pkg.c read as a field: the name c
            if (s.find(e->name) || isPredefined(e->name))
                checkExpr(e->prefix, s);
            else if (!s.find(e->op) && !isPredefined(e->op))
                error(e->line, "Unknown identifier \"" + e->name + "\".");
            return;
        default:
            break;
        }
        // For a call that carries a prefix only the name is looked up, above; its arguments are
        // not visited.
        if (e->kind != ExprKind::Call || !e->prefix)
            for (const ExprPtr& a : e->args)
                checkExpr(a, s);
    }

    // A Verilog hierarchical name (dut.r) is found in the elaborated
    // design, not here.
    bool isPredefined(const std::string& name) const
    {
        return verilog_ ? name.find('.') != std::string::npos : isPredefinedVhdlName(name);
    }

    // signalAssign tells whether the statement was written with <=. It matters for VHDL only; in
    // Verilog the target merely has to be declared.
    void checkTarget(const ExprPtr& t, const Scope& s, bool signalAssign)
    {
        if (!t)
            return;
        if (t->kind == ExprKind::Concat) { // Verilog {a, b} = ...
            for (const ExprPtr& part : t->args)
                checkTarget(part, s, signalAssign);
            return;
        }
        const NameClass* c = s.find(t->name);
        if (!c) {
            error(t->line, "Unknown identifier \"" + t->name + "\" in the target of the assignment.");
        } else if (!verilog_) {
            // The input port test comes first, so writing to one gives the same message with
            // either operator. What passes is a signal with <= and a variable with :=.
            if (*c == NameClass::InPort)
                error(t->line, "Cannot assign to input port \"" + t->name + "\".");
            else if (signalAssign && *c == NameClass::Variable)
                error(t->line, "Variable \"" + t->name + "\" is assigned with '<='; use ':='.");
            else if (!signalAssign && *c == NameClass::Signal)
                error(t->line, "Signal \"" + t->name + "\" is assigned with ':='; use '<='.");
            else if (*c == NameClass::Constant || *c == NameClass::Other)
                error(t->line, "\"" + t->name + "\" cannot be assigned.");
        }
        // Index expressions inside a target are read, not written, so they are checked as ordinary
        // expressions.
        for (const ExprPtr& a : t->args)
            checkExpr(a, s);
    }

    // Maps a type mark to its category, following declared types through their base. For a subtype
    // idx of natural, idx is found in types_, its base natural is tried next, and the result is
    // Integer. Built-in names are tested before declared ones.
    Category typeCategory(const std::string& mark, int depth = 0) const
    {
        static const std::set<std::string> integers = {"integer", "natural", "positive"};
        static const std::set<std::string> logic = {"std_logic", "std_ulogic", "bit"};
        static const std::set<std::string> vectors = {
            "std_logic_vector", "std_ulogic_vector", "bit_vector", "unsigned", "signed"};
        if (integers.count(mark))
            return Category::Integer;
        if (mark == "boolean")
            return Category::Boolean;
        if (logic.count(mark))
            return Category::Logic;
        if (vectors.count(mark))
            return Category::Vector;
        auto it = types_.find(mark);
        // The depth limit ends the recursion if bases refer to each other in a circle; the result
        // is then Unknown, which reports nothing.
        if (it == types_.end() || depth > 8)
            return Category::Unknown;
        const TypeDecl& t = it->second;
        if (!t.literals.empty()) {
            // Character literals make it a character type: leave it to the kernel.
            for (const std::string& lit : t.literals)
                if (!lit.empty() && lit[0] == '\'')
                    return Category::Unknown;
            return Category::Enum;
        }
        return typeCategory(t.base.name, depth + 1);
    }

    // Category of a value that is a literal or a plain object name; the
    // enumeration type is returned in `enumType` for an object of one.
    Category valueCategory(const ExprPtr& e, const Scope& s, std::string& enumType) const
    {
        enumType.clear();
        if (!e)
            return Category::Unknown;
        if (e->kind == ExprKind::Literal) {
            switch (e->literal.kind) {
            case Value::Kind::Int: return Category::Integer;
            case Value::Kind::Bool: return Category::Boolean;
            case Value::Kind::Logic: return Category::Logic;
            case Value::Kind::Vector:
            case Value::Kind::String: return Category::Vector;
            default: return Category::Unknown;
            }
        }
        if (e->kind != ExprKind::Name)
            return Category::Unknown;
        const NameClass* c = s.find(e->name);
        // true and false are predefined and normally in no scope, so they are recognised by name,
        // but only once the scopes have not claimed them.
        if (!c)
            return (e->name == "true" || e->name == "false") ? Category::Boolean : Category::Unknown;
        const std::string mark = s.typeMark(e->name);
        if (!mark.empty()) {
            const Category cat = typeCategory(mark);
            if (cat == Category::Enum)
                enumType = mark;
            return cat;
        }
        // A declared name without a type mark may be an enumeration literal. enumType stays empty
        // in that case, which is how checkAssignedType tells a literal from an object of an
        // enumeration type.
        return literalTypes_.count(e->name) ? Category::Enum : Category::Unknown;
    }

    // Obvious clashes only: a literal or an object of another kind of type
    // assigned to a whole object. Indexed targets, calls and operators are
    // left to the kernel.
    void checkAssignedType(const std::string& target, const std::string& mark, const ExprPtr& value, const Scope& s)
    {
        // Without a type mark for the target there is nothing to compare with, and Verilog is left
        // out altogether.
        if (verilog_ || mark.empty() || !value)
            return;
        if (value->kind == ExprKind::Conditional) {
            // args: condition, value when true, value otherwise
            for (std::size_t i = 1; i < value->args.size(); ++i)
                checkAssignedType(target, mark, value->args[i], s);
            return;
        }
        const Category want = typeCategory(mark);
        // Unknown on either side ends the check without a message, so a type this code cannot
        // classify does not cause a false report.
        if (want == Category::Unknown)
            return;
        std::string valueEnum;
        const Category got = valueCategory(value, s, valueEnum);
        if (got == Category::Unknown)
            return;
        // Categories are coarse on purpose of comparison: natural and integer are both Integer,
        // and unsigned and std_logic_vector are both Vector, so neither pair clashes here. An
        // integer object given a Logic literal does.
        bool clash = got != want;
        if (!clash && want == Category::Enum) {
            if (!valueEnum.empty()) {
                // Both sides are enumerations, so their names and then their literal lists are
                // compared. Two differently named types with the same literals in the same order
                // are let through.
                clash = valueEnum != mark && typeCategory(valueEnum) == Category::Enum
                    && types_.count(mark) && types_.at(mark).literals != types_.at(valueEnum).literals;
            } else if (value->kind == ExprKind::Name) {
                // The value is a literal, so it clashes only if the target's type is not among the
                // types that declare it. Given a as (idle, run) and b as (idle, stop), stop
                // clashes with a target of type a.
                auto it = literalTypes_.find(value->name);
                clash = it != literalTypes_.end() && it->second.count(mark) == 0;
            }
        }
        if (clash) {
            error(value->line, "Type mismatch: \"" + target + "\" of type " + mark + " cannot take "
                + categoryWord(got) + " value.");
        }
    }

    // Whether a VHDL expression is a time or an integer, where its form
    // says: literals, objects of those types, and * / + - of them (TIME /
    // TIME is an integer). Unknown for the rest.
    enum class Measure { Unknown, Time, Integer };
    Measure measureOf(const ExprPtr& e, const Scope& s) const
    {
        if (!e)
            return Measure::Unknown;
        if (e->kind == ExprKind::Literal)
            return e->literal.kind == Value::Kind::Time ? Measure::Time
                : e->literal.kind == Value::Kind::Int   ? Measure::Integer : Measure::Unknown;
        if (e->kind == ExprKind::Name) {
            const std::string mark = s.typeMark(e->name);
            if (mark == "time" || mark == "delay_length")
                return Measure::Time;
            return typeCategory(mark) == Category::Integer ? Measure::Integer : Measure::Unknown;
        }
        if (e->kind != ExprKind::Binary || e->args.size() != 2)
            return Measure::Unknown;
        // Both operands have to be known; one call or other unclassified operand makes the whole
        // expression Unknown, and checkDelay then stays silent.
        const Measure a = measureOf(e->args[0], s), b = measureOf(e->args[1], s);
        if (a == Measure::Unknown || b == Measure::Unknown)
            return Measure::Unknown;
        if (e->op == "*")
            return a == Measure::Time || b == Measure::Time ? Measure::Time : Measure::Integer;
        // With a period of type time, period / 2 mixes Time and Integer and gives a, which is
        // Time. period / 2 ns has Time on both sides and gives Integer, the case checkDelay
        // reports.
        if (e->op == "/")
            return a == b ? Measure::Integer : a;
        if ((e->op == "+" || e->op == "-") && a == b)
            return a;
        return Measure::Unknown;
    }

    // A delay (after, wait for) must be a time: `period/2 ns` is TIME / TIME.
    void checkDelay(const ExprPtr& delay, const Scope& s)
    {
        // Verilog delays are plain numbers scaled by the time unit, so an integer is right there.
        if (verilog_ || !delay || measureOf(delay, s) != Measure::Integer)
            return;
        const bool quotient = delay->kind == ExprKind::Binary && delay->op == "/";
        error(delay->line, std::string("Type mismatch: a delay must be a time, and this one is an integer")
                               + (quotient ? " (a time divided by a time is an integer)." : "."));
    }

    void checkAssignment(const ExprPtr& target, const ExprPtr& value, const Scope& s)
    {
        // An indexed target would carry the type mark of the whole array while taking a single
        // element, so only a plain name is compared.
        if (target && target->kind == ExprKind::Name)
            checkAssignedType(target->name, s.typeMark(target->name), value, s);
    }

    // Compares types only. The identifiers in the initial values are resolved by the callers,
    // through separate checkExpr calls.
    void checkInits(const std::vector<ObjectDecl>& decls, const Scope& s)
    {
        for (const ObjectDecl& d : decls)
            if (d.init)
                checkAssignedType(d.name, d.type.name, d.init, s);
    }

    void checkStmts(const StmtList& list, Scope& s)
    {
        for (const StmtPtr& st : list)
            checkStmt(*st, s);
    }

    // Each case handles what is particular to its statement kind; the code after the switch then
    // visits conditions, choices, branches and body for those that break out of it.
    void checkStmt(const Stmt& st, Scope& s)
    {
        switch (st.kind) {
        case StmtKind::SignalAssign:
            checkTarget(st.target, s, true);
            for (const Waveform& w : st.waveforms) {
                checkExpr(w.value, s);
                checkAssignment(st.target, w.value, s);
                checkExpr(w.delay, s);
                checkDelay(w.delay, s);
            }
            break;
        case StmtKind::VarAssign:
            checkTarget(st.target, s, false);
            checkExpr(st.value, s);
            checkAssignment(st.target, st.value, s);
            break;
        case StmtKind::For: {
            checkExpr(st.range, s);
            Scope inner;
            inner.parent = &s;
            // Being a constant makes a VHDL assignment to the loop variable an error. The name
            // lives in a scope of its own and disappears after the loop.
            inner.names[st.loopVar] = NameClass::Constant;
            checkStmts(st.body, inner);
            // Returns instead of breaking, because the shared tail would walk the body a second
            // time in the outer scope, where the loop variable is not declared and would be
            // reported as unknown.
            return;
        }
        case StmtKind::ProcCall:
            if (!s.find(st.callee) && !isPredefined(st.callee))
                error(st.line, "Unknown procedure \"" + st.callee + "\".");
            for (const ExprPtr& a : st.args)
                checkExpr(a, s);
            break;
        // Fields a statement kind does not use are null or empty, and the checks below pass over
        // those.
        default:
            checkExpr(st.value, s);
            checkExpr(st.cond, s);
            checkExpr(st.severity, s);
            checkExpr(st.waitFor, s);
            checkDelay(st.waitFor, s);
            for (const ExprPtr& w : st.waitOn)
                checkExpr(w, s);
            for (const ExprPtr& a : st.args)
                checkExpr(a, s);
            break;
        }
        for (const ExprPtr& c : st.conds)
            checkExpr(c, s);
        for (const auto& ch : st.choices)
            for (const ExprPtr& c : ch)
                checkExpr(c, s);
        for (const StmtList& b : st.branches)
            checkStmts(b, s);
        checkStmts(st.body, s);
    }

    void checkSubprograms(const DesignUnit& u, const Scope& unitScope)
    {
        for (const SubprogramPtr& sp : u.subprograms) {
            // A bare declaration, as in a package, has no statements to check.
            if (!sp->hasBody)
                continue;
            Scope local;
            local.parent = &unitScope;
            // In VHDL, with n an in parameter of no explicit class and r an out one, n becomes
            // Constant and r Variable: r := n passes and n := 1 is reported. No type marks are
            // recorded, so assignments to parameters are not compared by type.
            for (const ObjectDecl& p : sp->params) {
                local.names[p.name] = p.cls == ObjectClass::Signal ? NameClass::Signal
                    : p.cls == ObjectClass::Variable                ? NameClass::Variable
                    : (p.mode == PortMode::Out || p.mode == PortMode::Inout) ? NameClass::Variable
                                                                             : NameClass::Constant;
            }
            for (const ObjectDecl& l : sp->locals)
                checkExpr(l.init, local);
            addDecls(local, sp->locals);
            checkInits(sp->locals, local);
            checkStmts(sp->body, local);
        }
    }

    // Builds one flat scope in the order used packages, entity or package, own declarations, then
    // checks initial values, subprograms and concurrent items against it.
    void checkVhdl(const DesignUnit& u)
    {
        verilog_ = false;
        Scope scope;
        std::set<std::string> components;
        addUses(scope, u, components);
        const DesignUnit* entity = nullptr;
        UnitPtr entityHolder;
        if (u.kind == UnitKind::Architecture || u.kind == UnitKind::Configuration) {
            entityHolder = findUnit("work", u.entityName, UnitKind::Entity, &u);
            if (!entityHolder) {
                error(u.line, "Entity \"" + u.entityName + "\" is not compiled in library \"work\".");
                // Stopping here keeps one missing entity from causing a string of
                // unknown-identifier messages for its ports and generics.
                return;
            }
            entity = entityHolder.get();
            // An architecture also sees what the use clauses of its entity make visible, and a
            // package body below what those of its package do.
            addUses(scope, *entity, components);
            addUnitItems(scope, *entity);
        }
        if (u.kind == UnitKind::PackageBody) {
            UnitPtr pkg = findUnit("work", u.name, UnitKind::Package, &u);
            if (!pkg) {
                error(u.line, "Package \"" + u.name + "\" is not compiled in library \"work\".");
                return;
            }
            addUses(scope, *pkg, components);
            addUnitItems(scope, *pkg);
        }
        // For a configuration the check ends once its entity has been found; its bindings are not
        // examined.
        if (u.kind == UnitKind::Configuration)
            return;
        addUnitItems(scope, u);
        for (const ObjectDecl& o : u.objects)
            checkExpr(o.init, scope);
        checkInits(u.objects, scope);
        for (const ComponentDecl& c : u.components)
            components.insert(c.name);
        checkSubprograms(u, scope);
        // The unit is passed twice: once as the holder of the items, once as the owner that keeps
        // its meaning when the method recurses into generate bodies.
        checkConcurrent(u, u, scope, components);
    }

    // Processes, instances and generates of an architecture or of a
    // generate body; a generate body sees its loop constant and its own
    // declarations over the enclosing names.
    void checkConcurrent(const DesignUnit& u, const DesignUnit& owner, const Scope& scope,
                         const std::set<std::string>& components)
    {
        for (const ProcessDecl& p : u.processes) {
            Scope local;
            local.parent = &scope;
            // The sensitivity list is resolved in the enclosing scope, since the variables of the
            // process are not visible there.
            for (const ExprPtr& e : p.sensitivity)
                checkExpr(e, scope);
            for (const ObjectDecl& v : p.variables)
                checkExpr(v.init, local);
            addDecls(local, p.variables);
            checkInits(p.variables, local);
            checkStmts(p.body, local);
        }
        for (const Instantiation& inst : u.instances) {
            // Direct instantiation needs no component declaration, so the unit itself is looked
            // up. A Verilog module is accepted too, which lets VHDL instantiate one.
            if (inst.isEntity) {
                if (!findUnit(inst.library, inst.unit, UnitKind::Entity, &owner)
                    && !findUnit(inst.library, inst.unit, UnitKind::Module, &owner))
                    error(inst.line, "Entity \"" + inst.unit + "\" is not compiled in library \"" + inst.library + "\".");
            } else if (!components.count(inst.unit)) {
                error(inst.line, "Component \"" + inst.unit + "\" is not declared.");
            }
            // Only the actuals are resolved. The formal names belong to the instantiated unit and
            // are not compared with its ports.
            for (const Association& a : inst.portMap)
                checkExpr(a.actual, scope);
            for (const Association& a : inst.genericMap)
                checkExpr(a.actual, scope);
        }
        for (const GenerateDecl& g : u.generates) {
            if (!g.body)
                continue;
            checkExpr(g.range, scope);
            checkExpr(g.cond, scope);
            // Run once for each branch, with a fresh scope each time, so the declarations of one
            // branch are not visible in another.
            auto checkBody = [&](const DesignUnit& body) {
                Scope inner;
                inner.parent = &scope;
                if (g.isFor)
                    inner.names[g.loopVar] = NameClass::Constant;
                addUnitItems(inner, body);
                for (const ObjectDecl& o : body.objects)
                    checkExpr(o.init, inner);
                checkInits(body.objects, inner);
                checkSubprograms(body, inner);
                // owner is passed on unchanged because a generate body is not an entry of the
                // file's unit list; findUnit needs the enclosing unit to know where to stop.
                checkConcurrent(body, owner, inner, components);
            };
            checkBody(*g.body);
            for (const GenerateBranch& b : g.elseBranches) { // elsif and else branches of an if-generate
                checkExpr(b.cond, scope);
                if (b.body)
                    checkBody(*b.body);
            }
        }
    }

    // A module needs no other unit to be found first: its scope is built from its own declarations
    // alone.
    void checkModule(const DesignUnit& u)
    {
        verilog_ = true;
        Scope scope;
        addUnitItems(scope, u);
        checkModuleItems(u, scope);
    }

    // A module or a generate block of one: a generate block sees its
    // genvar and its own declarations over the enclosing names.
    void checkModuleItems(const DesignUnit& u, Scope& scope)
    {
        checkSubprograms(u, scope);
        for (const ProcessDecl& p : u.processes)
            checkStmts(p.body, scope);
        // Connections are resolved, but the instantiated module is not looked up; Verilog allows a
        // module to be used before it is defined.
        for (const Instantiation& inst : u.instances) {
            for (const Association& a : inst.portMap)
                checkExpr(a.actual, scope);
            for (const Association& a : inst.genericMap)
                checkExpr(a.actual, scope);
        }
        for (const GenerateDecl& g : u.generates) {
            if (!g.body)
                continue;
            checkExpr(g.range, scope);
            checkExpr(g.cond, scope);
            // The genvar goes in before the block's own declarations, and the recursion hands this
            // scope on, so nested blocks see each enclosing genvar.
            Scope inner;
            inner.parent = &scope;
            if (g.isFor)
                inner.names[g.loopVar] = NameClass::Constant;
            addUnitItems(inner, *g.body);
            checkModuleItems(*g.body, inner);
        }
    }

    const SourceFile& file_;
    const UnitFinder& find_;
    std::vector<Diagnostic>& out_;
    // Line number and message of what has been reported, used by error to drop repeats.
    std::set<std::string> reported_;
    std::map<std::string, TypeDecl> types_;                      // VHDL types seen so far
    std::map<std::string, std::set<std::string>> literalTypes_;  // enumeration literal -> its types
    // Set at the start of checkVhdl and checkModule, before any expression is visited; it selects
    // the rules for predefined names, targets, assigned types and delays.
    bool verilog_ = false;
};

} // namespace

// Diagnostics are appended to out and earlier entries are kept. The Checker lasts for this call
// only, so no types or reported messages carry over to another file.
void checkUnits(const SourceFile& file, const UnitFinder& find, std::vector<Diagnostic>& out)
{
    Checker(file, find, out).run();
}

} // namespace hdlmodel
