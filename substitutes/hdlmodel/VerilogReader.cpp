#include "substitutes/hdlmodel/ParserBase.h"

#include <cstdlib>
#include <set>

namespace hdlmodel {

namespace {

using detail::SyntaxError;

ExprPtr makeExpr(ExprKind kind, int line)
{
    auto e = std::make_shared<Expr>();
    e->kind = kind;
    e->line = line;
    return e;
}

StmtPtr makeStmt(StmtKind kind, int line)
{
    auto s = std::make_shared<Stmt>();
    s->kind = kind;
    s->line = line;
    return s;
}

// Names read by an expression or statement: the sensitivity of @* and of
// continuous assignments.
void collectNames(const ExprPtr& e, std::vector<ExprPtr>& out, std::set<std::string>& seen)
{
    if (!e)
        return;
    if ((e->kind == ExprKind::Name || e->kind == ExprKind::Select) && seen.insert(e->name).second) {
        auto n = makeExpr(ExprKind::Name, e->line);
        n->name = e->name;
        out.push_back(n);
    }
    for (const ExprPtr& a : e->args)
        collectNames(a, out, seen);
    collectNames(e->prefix, out, seen);
}

void collectNames(const StmtPtr& s, std::vector<ExprPtr>& out, std::set<std::string>& seen)
{
    if (!s)
        return;
    for (const Waveform& w : s->waveforms)
        collectNames(w.value, out, seen);
    if (s->target)
        for (const ExprPtr& a : s->target->args)
            collectNames(a, out, seen);
    collectNames(s->value, out, seen);
    collectNames(s->cond, out, seen);
    for (const ExprPtr& c : s->conds)
        collectNames(c, out, seen);
    for (const auto& list : s->branches)
        for (const StmtPtr& b : list)
            collectNames(b, out, seen);
    for (const auto& ch : s->choices)
        for (const ExprPtr& c : ch)
            collectNames(c, out, seen);
    for (const StmtPtr& b : s->body)
        collectNames(b, out, seen);
    for (const ExprPtr& a : s->args)
        collectNames(a, out, seen);
}

class VerilogParser : public detail::ParserBase {
public:
    using ParserBase::ParserBase;

    void run()
    {
        while (!atEnd()) {
            try {
                if (tok().kind == TokKind::Directive) {
                    const Token& d = take();
                    if (d.text == "`timescale")
                        timescale(d);
                    continue;
                }
                if (!acceptWord("module") && !acceptWord("macromodule"))
                    fail("\"module\"");
                UnitPtr unit = std::make_shared<DesignUnit>();
                unit->kind = UnitKind::Module;
                unit->language = Language::Verilog;
                unit->file = path_;
                unit->line = prev().line;
                unit->timeUnit = timeUnit_;
                module(*unit);
                result_.file.units.push_back(unit);
            } catch (const SyntaxError& e) {
                error(e.line, e.message);
                result_.complete = false;
                return;
            }
        }
    }

private:
    void timescale(const Token& d)
    {
        // `timescale 1ns/1ps: the unit before the slash scales #delays.
        std::string text = d.bits;
        std::string num, unit;
        std::size_t k = 0;
        while (k < text.size() && text[k] == ' ') ++k;
        while (k < text.size() && std::isdigit(static_cast<unsigned char>(text[k]))) num += text[k++];
        while (k < text.size() && text[k] == ' ') ++k;
        while (k < text.size() && std::isalpha(static_cast<unsigned char>(text[k]))) unit += text[k++];
        const Time f = timeUnitFactor(unit);
        if (num.empty() || f == 0) {
            error(d.line, "Malformed `timescale directive.");
            return;
        }
        timeUnit_ = std::atoll(num.c_str()) * f;
    }

    ObjectDecl* findObject(DesignUnit& u, const std::string& name)
    {
        for (ObjectDecl& o : u.ports)
            if (o.name == name)
                return &o;
        for (ObjectDecl& o : u.objects)
            if (o.name == name)
                return &o;
        return nullptr;
    }

    ExprPtr optionalRange()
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

    void module(DesignUnit& u)
    {
        u.name = expectIdent("a module name");
        if (acceptOp("#")) {
            expectOp("(");
            do {
                acceptWord("parameter");
                acceptWord("integer");
                optionalRange();
                ObjectDecl p;
                p.cls = ObjectClass::Generic;
                p.line = tok().line;
                p.name = expectIdent("a parameter name");
                p.type.name = "integer";
                expectOp("=");
                p.init = expression();
                u.generics.push_back(p);
            } while (acceptOp(","));
            expectOp(")");
        }
        if (acceptOp("(")) {
            if (!isOp(")")) {
                PortMode mode = PortMode::None;
                VerilogNetKind kind = VerilogNetKind::Wire;
                ExprPtr range;
                do {
                    if (isWord("input") || isWord("output") || isWord("inout")) {
                        const std::string m = take().text;
                        mode = m == "input" ? PortMode::In : m == "output" ? PortMode::Out : PortMode::Inout;
                        kind = VerilogNetKind::Wire;
                        if (acceptWord("reg")) kind = VerilogNetKind::Reg;
                        else acceptWord("wire");
                        acceptWord("signed");
                        range = optionalRange();
                    }
                    ObjectDecl p;
                    p.cls = ObjectClass::Port;
                    p.line = tok().line;
                    p.name = expectIdent("a port name");
                    p.mode = mode;
                    p.netKind = kind;
                    p.type.name = "logic";
                    p.type.range = range;
                    p.type.line = p.line;
                    u.ports.push_back(p);
                } while (acceptOp(","));
            }
            expectOp(")");
        }
        expectSemicolon();
        while (!acceptWord("endmodule")) {
            if (atEnd())
                throw SyntaxError{prev().line, "Missing \"endmodule\" of module \"" + u.name + "\"."};
            if (isWord("module"))
                throw SyntaxError{tok().line, "Missing \"endmodule\" of module \"" + u.name + "\"."};
            moduleItem(u);
        }
    }

    void netDecl(DesignUnit& u, VerilogNetKind kind, PortMode mode)
    {
        acceptWord("signed");
        ExprPtr range = kind == VerilogNetKind::Integer ? nullptr : optionalRange();
        do {
            const int line = tok().line;
            const std::string name = expectIdent("a name");
            ExprPtr init;
            if (acceptOp("="))
                init = expression();
            ObjectDecl* existing = findObject(u, name);
            if (existing && existing->cls == ObjectClass::Port) {
                if (mode != PortMode::None)
                    existing->mode = mode;
                if (kind == VerilogNetKind::Reg || kind == VerilogNetKind::Integer)
                    existing->netKind = kind;
                if (range)
                    existing->type.range = range;
                if (kind == VerilogNetKind::Integer)
                    existing->type.name = "integer";
                if (init)
                    existing->init = init;
                continue;
            }
            if (mode != PortMode::None) {
                error(line, "\"" + name + "\" is not in the port list of module \"" + u.name + "\".");
                continue;
            }
            if (existing) {
                error(line, "\"" + name + "\" is already declared.");
                continue;
            }
            ObjectDecl d;
            d.cls = ObjectClass::Signal;
            d.name = name;
            d.line = line;
            d.netKind = kind;
            d.type.name = kind == VerilogNetKind::Integer ? "integer" : "logic";
            d.type.range = range;
            d.type.line = line;
            d.init = init;
            u.objects.push_back(d);
            if (init && kind == VerilogNetKind::Wire) {
                // wire w = e; is a continuous assignment
                ProcessDecl p;
                p.line = line;
                p.implicit = true;
                p.hasSensitivity = true;
                p.sensitiveToAll = true;
                auto s = makeStmt(StmtKind::SignalAssign, line);
                s->target = makeExpr(ExprKind::Name, line);
                s->target->name = name;
                s->waveforms.push_back(Waveform{init, nullptr});
                p.body.push_back(s);
                u.processes.push_back(p);
                u.objects.back().init = nullptr;
            }
        } while (acceptOp(","));
        expectSemicolon();
    }

    void moduleItem(DesignUnit& u)
    {
        const int line = tok().line;
        if (isWord("input") || isWord("output") || isWord("inout")) {
            const std::string m = take().text;
            const PortMode mode = m == "input" ? PortMode::In : m == "output" ? PortMode::Out : PortMode::Inout;
            VerilogNetKind kind = VerilogNetKind::Wire;
            if (acceptWord("reg")) kind = VerilogNetKind::Reg;
            else acceptWord("wire");
            netDecl(u, kind, mode);
            return;
        }
        if (acceptWord("wire") || acceptWord("tri")) { netDecl(u, VerilogNetKind::Wire, PortMode::None); return; }
        if (acceptWord("reg")) { netDecl(u, VerilogNetKind::Reg, PortMode::None); return; }
        if (acceptWord("integer")) { netDecl(u, VerilogNetKind::Integer, PortMode::None); return; }
        if (isWord("parameter") || isWord("localparam")) {
            const bool local = take().text == "localparam";
            acceptWord("integer");
            optionalRange();
            do {
                ObjectDecl p;
                p.cls = local ? ObjectClass::Constant : ObjectClass::Generic;
                p.line = tok().line;
                p.name = expectIdent("a parameter name");
                p.type.name = "integer";
                expectOp("=");
                p.init = expression();
                (local ? u.objects : u.generics).push_back(p);
            } while (acceptOp(","));
            expectSemicolon();
            return;
        }
        if (acceptWord("assign")) {
            ExprPtr delay;
            if (acceptOp("#"))
                delay = delayValue();
            do {
                ProcessDecl p;
                p.line = tok().line;
                p.implicit = true;
                p.hasSensitivity = true;
                p.sensitiveToAll = true;
                auto s = makeStmt(StmtKind::SignalAssign, tok().line);
                s->target = lvalue();
                expectOp("=");
                s->waveforms.push_back(Waveform{expression(), delay});
                p.body.push_back(s);
                u.processes.push_back(p);
            } while (acceptOp(","));
            expectSemicolon();
            return;
        }
        if (isWord("always") || isWord("initial")) {
            const bool once = take().text == "initial";
            ProcessDecl p;
            p.line = line;
            p.runsOnce = once;
            p.body.push_back(statement());
            u.processes.push_back(p);
            return;
        }
        if (tok().kind == TokKind::Ident) {
            instance(u);
            return;
        }
        fail("a module item");
    }

    void connections(std::vector<Association>& out)
    {
        expectOp("(");
        if (acceptOp(")"))
            return;
        do {
            Association a;
            if (acceptOp(".")) {
                a.formal = expectIdent("a port name");
                expectOp("(");
                if (!isOp(")"))
                    a.actual = expression();
                expectOp(")");
            } else {
                a.actual = expression();
            }
            out.push_back(a);
        } while (acceptOp(","));
        expectOp(")");
    }

    void instance(DesignUnit& u)
    {
        const std::string unit = take().text;
        std::vector<Association> params;
        if (acceptOp("#")) {
            if (isOp("("))
                connections(params);
            else
                params.push_back(Association{"", primary()});
        }
        do {
            Instantiation inst;
            inst.line = tok().line;
            inst.unit = unit;
            inst.genericMap = params;
            inst.label = expectIdent("an instance name");
            connections(inst.portMap);
            u.instances.push_back(inst);
        } while (acceptOp(","));
        expectSemicolon();
    }

    ExprPtr delayValue()
    {
        ExprPtr v;
        if (isOp("(")) {
            take();
            v = expression();
            expectOp(")");
        } else {
            v = primary();
        }
        if (v->kind == ExprKind::Literal && v->literal.kind == Value::Kind::Int) {
            auto t = makeExpr(ExprKind::Literal, v->line);
            t->literal = Value::time(v->literal.i * timeUnit_);
            return t;
        }
        auto unit = makeExpr(ExprKind::Literal, v->line);
        unit->literal = Value::time(timeUnit_);
        auto m = makeExpr(ExprKind::Binary, v->line);
        m->op = "*";
        m->args.push_back(v);
        m->args.push_back(unit);
        return m;
    }

    // @(posedge a or negedge b) / @(a, b) / @* ; the wait that starts a statement
    StmtPtr eventControl(int line, const StmtPtr& following)
    {
        auto w = makeStmt(StmtKind::Wait, line);
        bool all = false;
        if (acceptOp("*")) {
            all = true;
        } else {
            expectOp("(");
            if (acceptOp("*")) {
                all = true;
            } else {
                ExprPtr cond;
                do {
                    std::string edge;
                    if (isWord("posedge") || isWord("negedge"))
                        edge = take().text;
                    ExprPtr n = expression();
                    w->waitOn.push_back(n);
                    if (!edge.empty()) {
                        auto e = makeExpr(ExprKind::Edge, n->line);
                        e->op = edge;
                        e->name = n->name;
                        e->args.push_back(n);
                        if (!cond) {
                            cond = e;
                        } else {
                            auto o = makeExpr(ExprKind::Binary, n->line);
                            o->op = "||";
                            o->args.push_back(cond);
                            o->args.push_back(e);
                            cond = o;
                        }
                    }
                } while (acceptWord("or") || acceptOp(","));
                w->cond = cond;
            }
            expectOp(")");
        }
        (void)following;
        if (all)
            w->waitAll = true;
        return w;
    }

    StmtPtr statement()
    {
        const int line = tok().line;
        if (acceptOp(";"))
            return makeStmt(StmtKind::Null, line);
        if (acceptWord("begin")) {
            auto b = makeStmt(StmtKind::Block, line);
            if (acceptOp(":"))
                b->label = expectIdent("a block name");
            while (!acceptWord("end")) {
                if (atEnd() || isWord("endmodule"))
                    throw SyntaxError{tok().line, "Missing \"end\" of the block begun at line " + std::to_string(line) + "."};
                b->body.push_back(statement());
            }
            return b;
        }
        if (acceptOp("#")) {
            auto w = makeStmt(StmtKind::Wait, line);
            w->waitFor = delayValue();
            if (acceptOp(";"))
                return w;
            auto b = makeStmt(StmtKind::Block, line);
            b->body.push_back(w);
            b->body.push_back(statement());
            return b;
        }
        if (acceptOp("@")) {
            StmtPtr w = eventControl(line, nullptr);
            if (acceptOp(";")) {
                if (w->waitAll)
                    throw SyntaxError{line, "@* needs a statement."};
                return w;
            }
            StmtPtr body = statement();
            if (w->waitAll) {
                std::set<std::string> seen;
                collectNames(body, w->waitOn, seen);
            }
            auto b = makeStmt(StmtKind::Block, line);
            b->body.push_back(w);
            b->body.push_back(body);
            return b;
        }
        if (acceptWord("if")) {
            auto s = makeStmt(StmtKind::If, line);
            expectOp("(");
            s->conds.push_back(expression());
            expectOp(")");
            s->branches.push_back(StmtList{statement()});
            if (acceptWord("else"))
                s->branches.push_back(StmtList{statement()});
            return s;
        }
        if (isWord("case") || isWord("casez") || isWord("casex")) {
            take();
            auto s = makeStmt(StmtKind::Case, line);
            expectOp("(");
            s->value = expression();
            expectOp(")");
            while (!acceptWord("endcase")) {
                if (atEnd() || isWord("endmodule"))
                    throw SyntaxError{tok().line, "Missing \"endcase\"."};
                std::vector<ExprPtr> choices;
                if (acceptWord("default")) {
                    acceptOp(":");
                } else {
                    do choices.push_back(expression()); while (acceptOp(","));
                    expectOp(":");
                }
                s->choices.push_back(choices);
                s->branches.push_back(StmtList{statement()});
            }
            return s;
        }
        if (acceptWord("for")) {
            expectOp("(");
            StmtPtr init = assignment(false);
            expectOp(";");
            ExprPtr cond = expression();
            expectOp(";");
            StmtPtr step = assignment(false);
            expectOp(")");
            auto loop = makeStmt(StmtKind::While, line);
            loop->cond = cond;
            loop->body.push_back(statement());
            loop->body.push_back(step);
            auto b = makeStmt(StmtKind::Block, line);
            b->body.push_back(init);
            b->body.push_back(loop);
            return b;
        }
        if (acceptWord("while")) {
            auto s = makeStmt(StmtKind::While, line);
            expectOp("(");
            s->cond = expression();
            expectOp(")");
            s->body.push_back(statement());
            return s;
        }
        if (acceptWord("forever")) {
            auto s = makeStmt(StmtKind::Loop, line);
            s->body.push_back(statement());
            return s;
        }
        if (acceptWord("repeat")) {
            auto s = makeStmt(StmtKind::For, line);
            expectOp("(");
            auto r = makeExpr(ExprKind::Range, line);
            r->op = "to";
            auto one = makeExpr(ExprKind::Literal, line);
            one->literal = Value::integer(1);
            r->args.push_back(one);
            r->args.push_back(expression());
            expectOp(")");
            s->range = r;
            s->loopVar = "$repeat" + std::to_string(line);
            s->body.push_back(statement());
            return s;
        }
        if (tok().kind == TokKind::SysIdent) {
            const std::string name = take().text;
            if (name == "$finish" || name == "$stop") {
                auto s = makeStmt(StmtKind::Finish, line);
                if (acceptOp("(")) {
                    if (!isOp(")"))
                        expression();
                    expectOp(")");
                }
                expectSemicolon();
                return s;
            }
            if (name == "$display" || name == "$write" || name == "$strobe" || name == "$monitor") {
                auto s = makeStmt(StmtKind::Display, line);
                if (acceptOp("(")) {
                    if (!isOp(")")) {
                        do s->args.push_back(expression()); while (acceptOp(","));
                    }
                    expectOp(")");
                }
                expectSemicolon();
                return s;
            }
            // Other system tasks are read and ignored.
            if (acceptOp("(")) {
                int depth = 1;
                while (depth > 0 && !atEnd()) {
                    if (isOp("(")) ++depth;
                    if (isOp(")")) --depth;
                    take();
                }
            }
            expectSemicolon();
            return makeStmt(StmtKind::Null, line);
        }
        StmtPtr s = assignment(true);
        expectSemicolon();
        return s;
    }

    StmtPtr assignment(bool allowNonBlocking)
    {
        const int line = tok().line;
        ExprPtr target = lvalue();
        if (acceptOp("=")) {
            auto s = makeStmt(StmtKind::VarAssign, line);
            s->blocking = true;
            s->target = target;
            if (acceptOp("#")) {
                // a = #d b: the delay is taken as a wait before the assignment
                auto w = makeStmt(StmtKind::Wait, line);
                w->waitFor = delayValue();
                s->value = expression();
                auto b = makeStmt(StmtKind::Block, line);
                b->body.push_back(w);
                b->body.push_back(s);
                return b;
            }
            s->value = expression();
            return s;
        }
        if (allowNonBlocking && acceptOp("<=")) {
            auto s = makeStmt(StmtKind::SignalAssign, line);
            s->target = target;
            ExprPtr delay;
            if (acceptOp("#"))
                delay = delayValue();
            s->waveforms.push_back(Waveform{expression(), delay});
            return s;
        }
        fail("'=' or '<='");
    }

    ExprPtr lvalue()
    {
        if (isOp("{"))
            throw SyntaxError{tok().line, "Concatenations as assignment targets are not supported."};
        const Token& t = tok();
        if (t.kind != TokKind::Ident)
            fail("a variable name");
        take();
        auto e = makeExpr(ExprKind::Name, t.line);
        e->name = t.text;
        if (isOp("["))
            return select(e);
        return e;
    }

    ExprPtr select(const ExprPtr& base)
    {
        expectOp("[");
        auto s = makeExpr(ExprKind::Select, base->line);
        s->name = base->name;
        s->args.push_back(expression());
        if (acceptOp(":"))
            s->args.push_back(expression());
        expectOp("]");
        return s;
    }

    // --- expressions ---

    ExprPtr binary(const std::string& op, ExprPtr a, ExprPtr b, int line)
    {
        auto e = makeExpr(ExprKind::Binary, line);
        e->op = op;
        e->args.push_back(a);
        e->args.push_back(b);
        return e;
    }

    ExprPtr expression()
    {
        ExprPtr c = level(0);
        if (isOp("?")) {
            const int line = take().line;
            auto e = makeExpr(ExprKind::Conditional, line);
            e->args.push_back(c);
            e->args.push_back(expression());
            expectOp(":");
            e->args.push_back(expression());
            return e;
        }
        return c;
    }

    // Binary levels from loosest to tightest; Verilog's &, | and ^ get
    // their own names so that VHDL's & (concatenation) keeps its meaning.
    ExprPtr level(int n)
    {
        static const std::vector<std::vector<std::string>> levels = {
            {"||"}, {"&&"}, {"|", "~|"}, {"^", "~^", "^~"}, {"&", "~&"}, {"==", "!=", "===", "!=="},
            {"<", "<=", ">", ">="}, {"<<", ">>", "<<<", ">>>"}, {"+", "-"}, {"*", "/", "%"}, {"**"}};
        if (n >= static_cast<int>(levels.size()))
            return unary();
        ExprPtr left = level(n + 1);
        while (true) {
            bool found = false;
            for (const std::string& op : levels[static_cast<std::size_t>(n)]) {
                if (isOp(op.c_str())) {
                    const int line = take().line;
                    std::string name = op;
                    if (op == "&" || op == "|" || op == "^" || op == "~&" || op == "~|" || op == "~^" || op == "^~")
                        name = "v" + op;
                    if (op == "===") name = "==";
                    if (op == "!==") name = "!=";
                    if (op == "<<<") name = "<<";
                    if (op == ">>>") name = ">>";
                    left = binary(name, left, level(n + 1), line);
                    found = true;
                    break;
                }
            }
            if (!found)
                return left;
        }
    }

    ExprPtr unary()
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

    ExprPtr primary()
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
            return e;
        }
        if (t.kind == TokKind::Real)
            throw SyntaxError{line, "Real numbers are not supported."};
        if (t.kind == TokKind::String) {
            take();
            auto e = makeExpr(ExprKind::Literal, line);
            e->literal = Value::string(t.text);
            return e;
        }
        if (t.kind == TokKind::SysIdent) {
            take();
            auto e = makeExpr(ExprKind::SystemCall, line);
            e->name = t.text;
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
            e->name = t.text;
            if (isOp("["))
                return select(e);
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

    Time timeUnit_ = kNs;
};

} // namespace

ReadResult readVerilog(const std::string& path, const std::string& text)
{
    ReadResult result;
    result.file.path = path;
    result.file.language = Language::Verilog;
    VerilogParser parser(path, tokenize(text, Language::Verilog), result);
    parser.run();
    return result;
}

} // namespace hdlmodel
