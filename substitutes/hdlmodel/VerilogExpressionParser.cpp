/*
 * Turns tokens into expression trees by recursive descent. expression() handles ?: and hands down
 * to level(), which goes through the binary operators to unary() and primary(), and primary()
 * comes back to expression() for what stands in brackets. A name followed by [ goes to
 * memoryWord() or select(), as memories_ decides, so a memory must be in that set before its first
 * use is read. Targets of assignments go through lvalue(), and delays through delayValue(), which
 * scales by timeUnit_ as it stands at that moment. Trees share nodes instead of copying them, so a
 * finished node must not be changed in place.
 */
#include "substitutes/hdlmodel/VerilogExpressionParser.h"

namespace hdlmodel {
namespace detail {

// Returns null and takes nothing when no [ follows, so callers can try it wherever a range may
// stand. The bounds stay unevaluated, left one first: [W-1:0] gives the args W-1 and 0, and W may
// be a parameter.
ExprPtr VerilogExpressionParser::optionalRange()
{
    if (!isOp("["))
        return nullptr;
    const int line = take().line;
    auto r = makeExpr(ExprKind::Range, line);
    r->op = "downto";
    r->args.push_back(expression());
    expectOp(":");
    r->args.push_back(expression());
    expectOp("]");
    return r;
}

ExprPtr VerilogExpressionParser::intLiteral(std::int64_t v, int line)
{
    auto e = makeExpr(ExprKind::Literal, line);
    e->literal = Value::integer(v);
    return e;
}

// Puts a new node above e and leaves e alone, since the generate code uses one condition both
// plain and negated.
ExprPtr VerilogExpressionParser::negated(const ExprPtr& e, int line)
{
    auto n = makeExpr(ExprKind::Unary, line);
    n->op = "!";
    n->args.push_back(e);
    return n;
}

ExprPtr VerilogExpressionParser::delayValue()
{
    ExprPtr v;
    if (isOp("(")) {
        take();
        v = expression();
        expectOp(")");
    } else {
        // Without parentheses a delay is a single operand: in #5 -a the minus belongs to what
        // follows, and expression() would read 5 - a.
        v = primary();
    }
    // A whole number is scaled at once: #5 at a unit of 1 ns becomes a time of 5 ns.
    if (v->kind == ExprKind::Literal && v->literal.kind == Value::Kind::Int) {
        auto t = makeExpr(ExprKind::Literal, v->line);
        t->literal = Value::time(v->literal.i * timeUnit_);
        return t;
    }
    // Anything else, such as a parameter or 2.5, becomes a product worked out at evaluation. The
    // unit is stored in the tree, so a later `timescale does not alter it.
    auto unit = makeExpr(ExprKind::Literal, v->line);
    unit->literal = Value::time(timeUnit_);
    auto m = makeExpr(ExprKind::Binary, v->line);
    m->op = "*";
    m->args.push_back(v);
    m->args.push_back(unit);
    return m;
}

// name, name[i], name[m:l], name[b +: w], mem[i], mem[i][b], or
// {part, part, ...} of those (the parts take the value from the right).
ExprPtr VerilogExpressionParser::lvalue()
{
    // Nested braces are flattened: {a, {b, c}} gives the parts a, b, c in written order, so a
    // target's args never hold another Concat.
    if (isOp("{")) {
        auto c = makeExpr(ExprKind::Concat, take().line);
        do {
            ExprPtr part = lvalue();
            if (part->kind == ExprKind::Concat)
                c->args.insert(c->args.end(), part->args.begin(), part->args.end());
            else
                c->args.push_back(part);
        } while (acceptOp(","));
        expectOp("}");
        return c;
    }
    const Token& t = tok();
    if (t.kind != TokKind::Ident)
        fail("a variable name");
    take();
    auto e = makeExpr(ExprKind::Name, t.line);
    e->name = t.text;
    if (isOp(".") && tok(1).kind == TokKind::Ident)
        unsupported(t.line, "assignment to a hierarchical reference");
    if (isOp("["))
        return memories_.count(e->name) ? memoryWord(e) : select(e);
    return e;
}

// dut.u1.r after its first name: the parts joined by ".", a generate
// block's iteration (g[2].w) by its block's name (g_2).
std::string VerilogExpressionParser::hierarchicalName(const std::string& first)
{
    std::string path = first;
    while (true) {
        if (isOp(".") && tok(1).kind == TokKind::Ident) {
            take();
            path += "." + take().text;
        } else if (isOp("[") && tok(1).kind == TokKind::Int && isOp("]", 2) && isOp(".", 3) && tok(4).kind == TokKind::Ident) {
            // All five tokens of [2].w are checked before one is taken, so a plain a[2] is left
            // for primary(). Only the bracketed number goes here; the next round takes the dot,
            // and g[2].w ends as g_2.w.
            take();
            path += "_" + std::to_string(take().ival);
            take();
        } else {
            return path;
        }
    }
}

// mem[i] is an element of an array, read as the model reads mem(i);
// a further [b] or [m:l] selects in that word.
ExprPtr VerilogExpressionParser::memoryWord(const ExprPtr& base)
{
    // Each bracket wraps what was read so far: mem[3][7:4] becomes the call mem(3), then a call
    // with that one as prefix and the range 7 downto 4 as argument. The first bracket takes one
    // index only, so mem[3:0] stops at the expected ].
    ExprPtr e = base;
    bool first = true;
    while (isOp("[")) {
        const int line = take().line;
        auto call = makeExpr(ExprKind::Call, line);
        call->name = base->name;
        ExprPtr a = expression();
        if (!first && acceptOp(":")) {
            auto r = makeExpr(ExprKind::Range, line);
            r->op = "downto";
            r->args.push_back(a);
            r->args.push_back(expression());
            a = r;
        }
        expectOp("]");
        call->args.push_back(a);
        if (!first)
            call->prefix = e;
        e = call;
        first = false;
    }
    return e;
}

// Leaves one arg for a single bit and two for a range, the left bound first.
ExprPtr VerilogExpressionParser::select(const ExprPtr& base)
{
    expectOp("[");
    auto s = makeExpr(ExprKind::Select, base->line);
    s->name = base->name;
    ExprPtr first = expression();
    if (isOp("+:") || isOp("-:")) {
        // v[b +: w] is v[b+w-1 : b]; v[b -: w] is v[b : b-w+1]
        const bool up = take().text == "+:";
        ExprPtr width = expression();
        // span is w - 1, the distance between the two ends: v[8 +: 4] gives 11 and 8, v[8 -: 4]
        // gives 8 and 5. The base expression is shared by both bounds.
        ExprPtr span = makeBinary("-", width, intLiteral(1, base->line), base->line);
        if (up) {
            s->args.push_back(makeBinary("+", first, span, base->line));
            s->args.push_back(first);
        } else {
            s->args.push_back(first);
            s->args.push_back(makeBinary("-", first, span, base->line));
        }
    } else {
        s->args.push_back(first);
        if (acceptOp(":"))
            s->args.push_back(expression());
    }
    expectOp("]");
    if (isOp("["))
        throw SyntaxError{tok().line, "\"" + base->name + "\" is not a memory: it takes one index or range."};
    return s;
}

ExprPtr VerilogExpressionParser::expression()
{
    ExprPtr c = level(0);
    if (isOp("?")) {
        const int line = take().line;
        auto e = makeExpr(ExprKind::Conditional, line);
        e->args.push_back(c);
        // Both arms call expression() again, so a ? b : c ? d : e is read as a ? b : (c ? d : e).
        e->args.push_back(expression());
        expectOp(":");
        e->args.push_back(expression());
        return e;
    }
    return c;
}

// Binary levels from loosest to tightest; Verilog's &, | and ^ get
// their own names so that VHDL's & (concatenation) keeps its meaning.
ExprPtr VerilogExpressionParser::level(int n)
{
    static const std::vector<std::vector<std::string>> levels = {
        {"||"}, {"&&"}, {"|", "~|"}, {"^", "~^", "^~"}, {"&", "~&"}, {"==", "!=", "===", "!=="},
        {"<", "<=", ">", ">="}, {"<<", ">>", "<<<", ">>>"}, {"+", "-"}, {"*", "/", "%"}, {"**"}};
    if (n >= static_cast<int>(levels.size()))
        return unary();
    // The operands come from the next tighter level and the loop folds to the left: a - b - c
    // becomes (a - b) - c. Past the last level unary() takes over.
    ExprPtr left = level(n + 1);
    while (true) {
        bool found = false;
        for (const std::string& op : levels[static_cast<std::size_t>(n)]) {
            if (isOp(op.c_str())) {
                const int line = take().line;
                std::string name = op;
                if (op == "&" || op == "|" || op == "^" || op == "~&" || op == "~|" || op == "~^" || op == "^~")
                    name = "v" + op;
                left = makeBinary(name, left, level(n + 1), line);
                found = true;
                break;
            }
        }
        if (!found)
            return left;
    }
}

// Calls itself for the operand, so signs can be stacked, and it binds tighter than the binary
// levels: -a ** 2 is (-a) ** 2. A reduction has the same name as its binary operator, so in a & &b
// only the node's kind tells the two apart.
ExprPtr VerilogExpressionParser::unary()
{
    static const char* const ops[] = {"!", "~", "-", "+", "&", "|", "^", "~&", "~|", "~^", nullptr};
    for (int k = 0; ops[k]; ++k)
        if (isOp(ops[k])) {
            const Token& t = take();
            auto u = makeExpr(ExprKind::Unary, t.line);
            const std::string op = t.text;
            u->op = (op == "!" || op == "-" || op == "+") ? op : "v" + op;
            u->args.push_back(unary());
            return u;
        }
    return primary();
}

ExprPtr VerilogExpressionParser::primary()
{
    const Token& t = tok();
    const int line = t.line;
    if (t.kind == TokKind::Int) {
        take();
        auto e = makeExpr(ExprKind::Literal, line);
        e->literal = Value::integer(t.ival);
        return e;
    }
    if (t.kind == TokKind::Based) {
        take();
        auto e = makeExpr(ExprKind::Literal, line);
        e->literal = Value::vector(t.bits);
        const std::size_t q = t.text.find('\'');
        if (q != std::string::npos && q + 1 < t.text.size() && (t.text[q + 1] == 's' || t.text[q + 1] == 'S')) {
            auto s = makeExpr(ExprKind::SystemCall, line); // 8'sd5: a signed number
            s->name = "$signed";
            s->args.push_back(e);
            return s;
        }
        return e;
    }
    if (t.kind == TokKind::Real) {
        take();
        auto e = makeExpr(ExprKind::Literal, line);
        e->literal = Value::real(t.rval);
        return e;
    }
    if (t.kind == TokKind::String) {
        take();
        auto e = makeExpr(ExprKind::Literal, line);
        e->literal = Value::string(t.text);
        return e;
    }
    if (t.kind == TokKind::SysIdent) {
        static const std::set<std::string> functions = {
            "$time", "$stime", "$realtime", "$random", "$urandom", "$clog2", "$rtoi", "$itor", "$bits",
            "$signed", "$unsigned", "$fopen", "$realtobits", "$bitstoreal", "$sqrt", "$ln", "$log10", "$exp",
            "$pow", "$floor", "$ceil", "$sin", "$cos", "$tan", "$asin", "$acos", "$atan", "$atan2", "$hypot",
            "$sinh", "$cosh", "$tanh", "$test$plusargs", "$value$plusargs"};
        // A function not in the list is refused while reading, not when the expression is
        // evaluated.
        if (!functions.count(t.text))
            unsupported(line, "system function " + t.text);
        take();
        auto e = makeExpr(ExprKind::SystemCall, line);
        e->name = t.text;
        // The parentheses are optional, as $time is mostly written without them.
        if (acceptOp("(")) {
            if (!isOp(")")) {
                do e->args.push_back(expression()); while (acceptOp(","));
            }
            expectOp(")");
        }
        return e;
    }
    if (acceptOp("(")) {
        ExprPtr e = expression();
        expectOp(")");
        return e;
    }
    if (acceptOp("{")) {
        auto c = makeExpr(ExprKind::Concat, line);
        ExprPtr first = expression();
        // No operator starts with {, so a brace right after the first expression can only mean
        // replication. {2{a, b}} gives the args 2 and a Concat of a and b; the inner Concat is
        // made even for a single item.
        if (isOp("{")) { // replication {n{x}}
            take();
            auto inner = makeExpr(ExprKind::Concat, line);
            do inner->args.push_back(expression()); while (acceptOp(","));
            expectOp("}");
            expectOp("}");
            c->op = "rep";
            c->args.push_back(first);
            c->args.push_back(inner);
            return c;
        }
        c->args.push_back(first);
        while (acceptOp(","))
            c->args.push_back(expression());
        expectOp("}");
        return c;
    }
    if (t.kind == TokKind::Ident) {
        take();
        auto e = makeExpr(ExprKind::Name, line);
        e->name = hierarchicalName(t.text);
        if (isOp("[")) {
            // hierarchicalName() has already taken the selects with a plain number that lead into
            // a block. A dot still left after a select, as in g[i].w, therefore has an index that
            // cannot be put into a name.
            ExprPtr selected = memories_.count(e->name) ? memoryWord(e) : select(e);
            if (isOp("."))
                unsupported(line, "hierarchical reference through a select that is not a constant");
            return selected;
        }
        // memoryWord() makes the same kind of node, so a call and a memory word differ only by the
        // name they carry.
        if (isOp("(")) { // function call
            take();
            auto call = makeExpr(ExprKind::Call, line);
            call->name = t.text;
            if (!isOp(")")) {
                do call->args.push_back(expression()); while (acceptOp(","));
            }
            expectOp(")");
            return call;
        }
        return e;
    }
    fail("an expression");
}

} // namespace detail
} // namespace hdlmodel
