/*
 * Parses VHDL names, subtypes and expressions into Expr trees by recursive descent. Each level of
 * precedence is a method that calls the next tighter one: expression(), relation(), shift(),
 * simple(), term(), factor(), primary(). The last returns to expression() inside parentheses and
 * goes to name() for identifiers. name() depends on two pieces of state filled earlier in the
 * source: selectedRoots_, the packages of use clauses, and aliases_, whose entries are replaced by
 * the object they name during parsing, so that no alias remains in the tree.
 */
#include "substitutes/hdlmodel/VhdlExpressionParser.h"

namespace hdlmodel {
namespace detail {

namespace {

// Unit names are ordinary identifiers to the tokenizer; they count as units only directly after a
// number, where primary() asks.
bool isTimeUnit(const std::string& w)
{
    return w == "fs" || w == "ps" || w == "ns" || w == "us" || w == "ms" || w == "sec";
}

} // namespace

// A use clause's name; its package becomes a selected-name root.
std::string VhdlExpressionParser::useName()
{
    const std::string name = selectedName();
    const std::size_t dot = name.find('.');
    // The package is the part between the first and second dot: in "ieee.std_logic_1164.all" the
    // dots are at 4 and 19, which gives the 14 characters from 5 on. With a single dot the rest of
    // the name is taken.
    if (dot != std::string::npos) {
        const std::size_t dot2 = name.find('.', dot + 1);
        selectedRoots_.insert(name.substr(dot + 1, dot2 == std::string::npos ? std::string::npos : dot2 - dot - 1));
    }
    return name;
}

// Returns the parts joined with dots, ".all" included; splitting them is left to callers such as
// useName().
std::string VhdlExpressionParser::selectedName()
{
    std::string name = expectIdent("a name");
    while (acceptOp(".")) {
        if (acceptWord("all"))
            name += ".all";
        else
            name += "." + expectIdent("a name");
    }
    return name;
}

// end [keyword [keyword2]] [name] ;
void VhdlExpressionParser::endOf(const char* kw, const char* kw2, const std::string& name)
{
    expectWord("end");
    // The keyword may be left out, but kw2 is required once kw was there: with "package" and
    // "body" both "end p;" and "end package body p;" are accepted, "end package p;" is not.
    if (kw && acceptWord(kw) && kw2)
        expectWord(kw2);
    if (tok().kind == TokKind::Ident && !isOp(";", 0)) {
        const Token& t = take();
        // An empty name means that the caller has nothing to compare with, and whatever name
        // stands there is accepted.
        if (!name.empty() && t.text != name)
            error(t.line, "Name \"" + t.text + "\" at the end does not match \"" + name + "\".");
    }
    expectSemicolon();
}

TypeRef VhdlExpressionParser::subtypeIndication()
{
    TypeRef t;
    t.line = tok().line;
    t.name = expectIdent("a type name");
    // Each part replaces the one before, so only the type's own name is kept and the library and
    // package are dropped.
    while (acceptOp(".")) // ieee.std_logic_1164.std_logic
        t.name = expectIdent("a type name");
    if (acceptWord("range")) {
        t.range = range();
    } else if (isOp("(")) {
        take();
        // "<>" leaves the range null, just like a type name without parentheses: the bounds are
        // open.
        if (acceptOp("<>")) {
        } else {
            t.range = range();
            if (acceptOp(","))
                t.range2 = range();
        }
        expectOp(")");
    }
    return t;
}

// For places where a range is required. The result is a Range node with the left bound first,
// whatever the direction, so "7 downto 0" has the arguments 7 and 0 although the local is called
// lo; or it is the attribute itself for a'range, whose bounds are not known while parsing.
ExprPtr VhdlExpressionParser::range()
{
    const int line = tok().line;
    ExprPtr lo = expression();
    if (lo->kind == ExprKind::Attribute && (lo->name == "range" || lo->name == "reverse_range"))
        return lo;
    auto r = makeExpr(ExprKind::Range, line);
    if (acceptWord("downto"))
        r->op = "downto";
    else if (acceptWord("to"))
        r->op = "to";
    else
        fail("\"to\" or \"downto\"");
    r->args.push_back(lo);
    r->args.push_back(expression());
    return r;
}

// A choice: an expression or a range of them.
ExprPtr VhdlExpressionParser::range0()
{
    ExprPtr first = expression();
    // Unlike in range(), a missing direction is no error: the single expression is the choice.
    if (isWord("to") || isWord("downto")) {
        auto r = makeExpr(ExprKind::Range, first->line);
        r->op = take().text;
        r->args.push_back(first);
        r->args.push_back(expression());
        return r;
    }
    return first;
}

// The logical operators bind loosest and are grouped from the left: "a and b and c" becomes (a and
// b) and c. Keywords arrive as identifiers too, so a word that is no operator, such as "then",
// ends the expression and is left for the caller.
ExprPtr VhdlExpressionParser::expression()
{
    ExprPtr left = relation();
    while (tok().kind == TokKind::Ident) {
        const std::string w = tok().text;
        if (w != "and" && w != "or" && w != "xor" && w != "nand" && w != "nor" && w != "xnor")
            break;
        const int line = take().line;
        left = makeBinary(w, left, relation(), line);
    }
    return left;
}

// Takes one comparison at most; a second operator in "a = b = c" stays unread and is met by the
// caller.
ExprPtr VhdlExpressionParser::relation()
{
    ExprPtr left = shift();
    static const char* const ops[] = {"=", "/=", "<", "<=", ">", ">=", nullptr};
    for (int k = 0; ops[k]; ++k)
        if (isOp(ops[k])) {
            const int line = take().line;
            return makeBinary(ops[k], left, shift(), line);
        }
    return left;
}

// Binds tighter than a comparison and looser than "+": "a + 1 sll 2" shifts the sum. Like a
// comparison it does not chain without parentheses.
ExprPtr VhdlExpressionParser::shift()
{
    ExprPtr left = simple();
    static const char* const ops[] = {"sll", "srl", "sla", "sra", "rol", "ror", nullptr};
    for (int k = 0; ops[k]; ++k)
        if (isWord(ops[k])) {
            const int line = take().line;
            return makeBinary(ops[k], left, simple(), line);
        }
    return left;
}

ExprPtr VhdlExpressionParser::simple()
{
    ExprPtr left;
    // The sign covers the whole first term and nothing after it: "-a * b + c" is read as (-(a *
    // b)) + c. It is allowed only at this place, so "a * -b" needs parentheses.
    if (isOp("-") || isOp("+")) {
        const Token& t = take();
        auto u = makeExpr(ExprKind::Unary, t.line);
        u->op = t.text;
        u->args.push_back(term());
        left = u;
    } else {
        left = term();
    }
    // "&" has the same rank as "+" and "-", and all three group from the left.
    while (isOp("+") || isOp("-") || isOp("&")) {
        const Token& t = take();
        const std::string op = t.text;
        left = makeBinary(op, left, term(), t.line);
    }
    return left;
}

ExprPtr VhdlExpressionParser::term()
{
    ExprPtr left = factor();
    while (isOp("*") || isOp("/") || isWord("mod") || isWord("rem")) {
        const Token& t = take();
        const std::string op = t.text;
        left = makeBinary(op, left, factor(), t.line);
    }
    return left;
}

// "not" and "abs" take just one primary: "not a = b" compares (not a) with b. The exponent is a
// primary as well, so a negative one has to be written as 2 ** (-1).
ExprPtr VhdlExpressionParser::factor()
{
    if (isWord("not") || isWord("abs")) {
        const Token& t = take();
        auto u = makeExpr(ExprKind::Unary, t.line);
        u->op = t.text;
        u->args.push_back(primary());
        return u;
    }
    ExprPtr base = primary();
    if (isOp("**")) {
        const int line = take().line;
        return makeBinary("**", base, primary(), line);
    }
    return base;
}

ExprPtr VhdlExpressionParser::primary()
{
    const Token& t = tok();
    const int line = t.line;
    // Two "<" in a row can start no ordinary operand, so this is the "<<" of an external name.
    if (isOp("<") && isOp("<", 1))
        unsupported(line, "external name");
    if (t.kind == TokKind::Int || t.kind == TokKind::Real) {
        take();
        if (tok().kind == TokKind::Ident && isTimeUnit(tok().text)) {
            const Time f = timeUnitFactor(take().text);
            auto e = makeExpr(ExprKind::Literal, line);
            // Adding 0.5 before the cast, which cuts off the fraction, rounds to the nearest step:
            // a product of 2499.9999 becomes 2500. Integers are multiplied exactly.
            e->literal = Value::time(t.kind == TokKind::Int ? t.ival * f : static_cast<Time>(t.rval * static_cast<double>(f) + 0.5));
            return e;
        }
        auto e = makeExpr(ExprKind::Literal, line);
        e->literal = t.kind == TokKind::Real ? Value::real(t.rval) : Value::integer(t.ival);
        return e;
    }
    if (t.kind == TokKind::Char) {
        take();
        auto e = makeExpr(ExprKind::Literal, line);
        // The type is not known yet: the same '1' may be a logic level or a character. The value
        // therefore carries both, the level and the text in s.
        e->literal = Value::logic(t.text[0]);
        e->literal.s = t.text;
        return e;
    }
    if (t.kind == TokKind::String) {
        take();
        auto e = makeExpr(ExprKind::Literal, line);
        e->literal = Value::string(t.text);
        return e;
    }
    if (t.kind == TokKind::BitString) {
        take();
        auto e = makeExpr(ExprKind::Literal, line);
        e->literal = Value::vector(t.bits);
        return e;
    }
    // Parentheses and aggregates start alike and are told apart at the end. Until then choices and
    // args grow in step, one choice per value, with null for a value given by position.
    if (isOp("(")) {
        take();
        auto e = makeExpr(ExprKind::Aggregate, line);
        bool named = false;
        do {
            ExprPtr choice;
            if (isWord("others")) {
                choice = nameOfOthers();
                expectOp("=>");
            } else {
                ExprPtr first = expression();
                if (isWord("to") || isWord("downto")) { // a range choice: (7 downto 4 => '1', ...)
                    auto r = makeExpr(ExprKind::Range, first->line);
                    r->op = take().text;
                    r->args.push_back(first);
                    r->args.push_back(expression());
                    first = r;
                }
                if (isOp("|")) {
                    // a | b => v: one element per choice, all of the same value
                    std::vector<ExprPtr> alike{first};
                    while (acceptOp("|"))
                        alike.push_back(isWord("others") ? nameOfOthers() : expression());
                    expectOp("=>");
                    ExprPtr value = expression();
                    for (const ExprPtr& c : alike) {
                        e->choices.push_back(c);
                        e->args.push_back(value);
                    }
                    named = true;
                    // In a do loop "continue" goes to the condition, so the comma after this
                    // element is still taken there.
                    continue;
                }
                if (acceptOp("=>")) {
                    choice = first;
                } else {
                    e->choices.push_back(nullptr);
                    e->args.push_back(first);
                    continue;
                }
            }
            named = true;
            e->choices.push_back(choice);
            e->args.push_back(expression());
        } while (acceptOp(","));
        expectOp(")");
        if (!named) {
            e->choices.clear();
            // One value without a choice is no aggregate: "(a + b)" returns the sum itself, and no
            // node remains for the parentheses.
            if (e->args.size() == 1)
                return e->args[0]; // a parenthesised expression
            return e;
        }
        // Only "(others => v)" alone is reduced to the flag. In "(0 => '1', others => '0')" it
        // stays an element whose choice is a Name called others. The choice cannot be null here,
        // because a single element that set named has one.
        if (e->args.size() == 1 && e->choices[0]->kind == ExprKind::Name && e->choices[0]->name == "others") {
            e->others = true;
            e->choices.clear();
        }
        return e;
    }
    if (t.kind == TokKind::Ident) {
        // Keywords have the same token kind as names. Without this check a missing operand, as in
        // "if then", would be read as an object called then.
        static const char* const reserved[] = {"then", "else", "elsif", "end", "begin", "is", "loop",
                                               "when", "downto", "to", "after", "of", nullptr};
        for (int k = 0; reserved[k]; ++k)
            if (t.text == reserved[k])
                fail("an expression");
        return name();
    }
    fail("an expression");
}

// Takes the current token unchecked; callers must have seen "others" first.
ExprPtr VhdlExpressionParser::nameOfOthers()
{
    ExprPtr choice = makeExpr(ExprKind::Name, tok().line);
    choice->name = take().text;
    return choice;
}

// The predefined attributes the model computes; the others, and those a
// design declares, are refused where they are read.
bool VhdlExpressionParser::isSimulatedAttribute(const std::string& name)
{
    static const std::set<std::string> names = {
        "event", "last_value", "image", "pos", "val", "succ", "pred", "leftof", "rightof", "value",
        "length", "left", "right", "high", "low", "range", "reverse_range", "stable", "quiet", "delayed",
        "active", "last_event", "last_active"};
    return names.count(name) != 0;
}

// name { .name | (args) | 'attr }
// A use of an alias: the part it names. An index or a slice of an alias
// of a slice is one of the object (moved onto its bounds when the alias
// has bounds of its own), so that it can be assigned as well as read.
ExprPtr VhdlExpressionParser::aliasUse(const Alias& a, int line)
{
    const ExprPtr& object = a.named;
    const bool slice = object->kind == ExprKind::Call && object->args.size() == 1 && !object->prefix
        && object->args[0]->kind == ExprKind::Range;
    // Without an index, or for an alias of something other than a slice, the stored tree itself is
    // returned, and a "(" that follows is handled by the loop in name().
    if (!isOp("(") || !slice)
        return a.named;
    take();
    // The literal holds the distance without its sign, and the operator carries the direction: an
    // offset of 8 makes i + 8, and one of -8 makes i - 8. With no offset the index is passed on
    // unchanged.
    auto moved = [&](const ExprPtr& i) {
        if (a.offset == 0)
            return i;
        auto n = makeExpr(ExprKind::Literal, line);
        n->literal = Value::integer(a.offset > 0 ? a.offset : -a.offset);
        return makeBinary(a.offset > 0 ? "+" : "-", i, n, line);
    };
    // The new call indexes the object directly rather than a slice of it: if a stands for v(15
    // downto 8) with an offset of 8, a(3 downto 0) becomes v(3 + 8 downto 0 + 8).
    auto call = makeExpr(ExprKind::Call, line);
    call->name = object->name;
    ExprPtr index = expression();
    if (isWord("downto") || isWord("to")) {
        auto r = makeExpr(ExprKind::Range, line);
        r->op = take().text;
        r->args.push_back(moved(index));
        r->args.push_back(moved(expression()));
        call->args.push_back(r);
    } else {
        call->args.push_back(moved(index));
    }
    expectOp(")");
    return call;
}

// Reads the first identifier, then wraps the tree once per suffix, so that the last suffix ends up
// outermost and each node reaches the earlier part through prefix.
ExprPtr VhdlExpressionParser::name()
{
    const Token& t = tok();
    if (t.kind != TokKind::Ident)
        fail("a name");
    take();
    auto e = makeExpr(ExprKind::Name, t.line);
    e->name = t.text;
    auto alias = aliases_.find(t.text);
    if (alias != aliases_.end())
        e = aliasUse(alias->second, t.line);
    bool inLibrary = false; // lib.pkg.name: every part after a library or package root
    while (true) {
        if (isOp(".") && tok(1).kind == TokKind::Ident) {
            take();
            if (acceptWord("all"))
                break;
            // Only a bare name can be a library or package. After an index or an attribute a dot
            // selects a record field.
            if (e->kind == ExprKind::Name && (inLibrary || selectedRoots_.count(e->name))) {
                e->name = take().text; // names in libraries and packages keep their last part
                inLibrary = true;
                continue;
            }
            // For "r.a.b" the outer node has op b and its prefix is the node with op a; both carry
            // the name r.
            auto f = makeExpr(ExprKind::Field, e->line);
            f->name = e->name; // the object the chain starts at
            f->op = take().text;
            f->prefix = e;
            e = f;
            continue;
        }
        if (isOp("(")) {
            take();
            // Index, slice, function call and type conversion look the same here and all become a
            // Call. After a plain name prefix is null and the name suffices; after a field or
            // another call, as in "m(1)(2)", prefix holds what is indexed.
            auto call = makeExpr(ExprKind::Call, e->line);
            call->name = e->name;
            call->prefix = e->kind == ExprKind::Name ? nullptr : e;
            do {
                if (tok().kind == TokKind::Ident && isOp("=>", 1)) {
                    take();
                    take();
                }
                ExprPtr a = expression();
                if (isWord("downto") || isWord("to")) {
                    auto r = makeExpr(ExprKind::Range, a->line);
                    r->op = take().text;
                    r->args.push_back(a);
                    r->args.push_back(expression());
                    a = r;
                }
                call->args.push_back(a);
            } while (acceptOp(","));
            expectOp(")");
            e = call;
            continue;
        }
        if (isOp("'")) {
            take();
            // The type's name becomes the call's name with the expression as its one argument, the
            // same shape that a conversion written type(expr) gets.
            if (isOp("(")) { // qualified expression: type'(expr)
                take();
                auto call = makeExpr(ExprKind::Call, e->line);
                call->name = e->name;
                call->args.push_back(expression());
                expectOp(")");
                e = call;
                continue;
            }
            auto a = makeExpr(ExprKind::Attribute, e->line);
            if (isWord("range") || tok().kind == TokKind::Ident)
                a->name = take().text;
            else
                fail("an attribute name");
            if (!isSimulatedAttribute(a->name))
                unsupported(prev().line, "attribute '" + a->name);
            a->prefix = e;
            // Only these attributes own the parenthesis that follows. For the others it is an
            // index on the result: "v'last_value(3)" goes round the loop again and becomes a Call
            // with the attribute as its prefix.
            if (isOp("(") && (a->name == "image" || a->name == "pos" || a->name == "val" || a->name == "value"
                               || a->name == "succ" || a->name == "pred" || a->name == "leftof"
                               || a->name == "rightof" || a->name == "stable" || a->name == "quiet"
                               || a->name == "delayed" || a->name == "range" || a->name == "reverse_range"
                               || a->name == "length" || a->name == "left" || a->name == "right"
                               || a->name == "high" || a->name == "low")) {
                take();
                a->args.push_back(expression());
                expectOp(")");
            }
            e = a;
            continue;
        }
        break;
    }
    return e;
}

} // namespace detail
} // namespace hdlmodel
