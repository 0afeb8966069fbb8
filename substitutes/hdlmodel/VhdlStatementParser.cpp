#include "substitutes/hdlmodel/VhdlStatementParser.h"

namespace hdlmodel {
namespace detail {

// with sel select target <= value [after d] when choices, ... ;
// read as a case statement with one signal assignment per alternative.
StmtPtr VhdlStatementParser::selectedAssignment(int line)
{
    auto c = std::make_shared<Stmt>();
    c->kind = StmtKind::Case;
    c->line = line;
    c->value = expression();
    expectWord("select");
    acceptOp("?");
    ExprPtr target = name();
    const bool variable = acceptOp(":="); // with s select v := ... (inside a process)
    if (!variable)
        expectOp("<=");
    if (acceptWord("guarded"))
        unsupported(prev().line, "guarded signal assignment");
    bool transport = false;
    ExprPtr reject;
    delayMechanism(transport, reject);
    do {
        auto a = std::make_shared<Stmt>();
        a->kind = variable ? StmtKind::VarAssign : StmtKind::SignalAssign;
        a->line = tok().line;
        a->target = target;
        a->transport = transport;
        a->reject = reject;
        Waveform w;
        w.value = expression();
        if (!variable && acceptWord("after"))
            w.delay = expression();
        if (variable)
            a->value = w.value;
        else
            a->waveforms.push_back(w);
        expectWord("when");
        std::vector<ExprPtr> choices;
        if (!acceptWord("others")) {
            do choices.push_back(range0()); while (acceptOp("|"));
        }
        c->choices.push_back(choices);
        c->branches.push_back(StmtList{a});
    } while (acceptOp(","));
    expectSemicolon();
    return c;
}

// 'stable, 'quiet, 'delayed and their kin are read as values; what
// waits on them would have to wake when they change without an event of
// their signal.
void VhdlStatementParser::refuseTimedAttributes(const ExprPtr& e, int line)
{
    if (!e)
        return;
    static const std::set<std::string> timed = {"stable", "quiet", "delayed", "active", "last_event", "last_active"};
    if (e->kind == ExprKind::Attribute && timed.count(e->name))
        unsupported(line, "waiting on the attribute '" + e->name);
    for (const ExprPtr& a : e->args)
        refuseTimedAttributes(a, line);
    refuseTimedAttributes(e->prefix, line);
}

// A concurrent statement waits on all it reads: the same for the
// attributes that change without an event of their signal.
void VhdlStatementParser::refuseTimedAttributes(const Stmt& s)
{
    for (const Waveform& w : s.waveforms)
        refuseTimedAttributes(w.value, s.line);
    refuseTimedAttributes(s.value, s.line);
    for (const ExprPtr& c : s.conds)
        refuseTimedAttributes(c, s.line);
    for (const StmtList& b : s.branches)
        for (const StmtPtr& inner : b)
            refuseTimedAttributes(*inner);
}

// Inner constructs consume their own "end", so an "end" seen here belongs to the caller. In "if a
// then if b then x := 1; end if; end if;" the inner statement() takes the first "end if", and the
// second one stops the outer list. A stop word right at the start gives an empty list.
StmtList VhdlStatementParser::sequence(std::set<std::string> stops)
{
    StmtList out;
    while (!(tok().kind == TokKind::Ident && stops.count(tok().text))) {
        if (atEnd())
            throw SyntaxError{prev().line, "Unexpected end of file: missing \"end\"."};
        // None of these words begins a sequential statement, so one of them here means that an
        // enclosing construct was left open. Stopping now names that cause before the next unit is
        // misread as statements.
        if (isWord("architecture") || isWord("entity") || isWord("package") || isWord("process"))
            throw SyntaxError{tok().line, "Missing \"end\" before \"" + tok().text + "\"."};
        out.push_back(statement());
    }
    return out;
}

// target <= waveform [when c else waveform ...]; a conditional one
// becomes an if statement, so a branch without else or with
// `unaffected` assigns nothing and each branch keeps its own delays.
// [transport | [reject <time>] inertial]
void VhdlStatementParser::delayMechanism(bool& transport, ExprPtr& reject)
{
    if (acceptWord("transport")) {
        transport = true;
        return;
    }
    if (acceptWord("reject")) {
        reject = expression();
        expectWord("inertial");
        return;
    }
    acceptWord("inertial");
}

// Expects the target in s.target and "<=" already consumed, and reads through the semicolon.
// Without a condition s keeps the kind its caller gave it; with one, s itself becomes the If.
void VhdlStatementParser::signalAssignRest(Stmt& s, bool conditional)
{
    delayMechanism(s.transport, s.reject);
    std::vector<std::vector<Waveform>> waves;
    std::vector<ExprPtr> conds;
    while (true) {
        std::vector<Waveform> list;
        if (!acceptWord("unaffected")) {
            do {
                Waveform w;
                w.value = expression();
                if (acceptWord("after"))
                    w.delay = expression();
                list.push_back(w);
            } while (acceptOp(","));
        }
        // The empty list of an "unaffected" branch is stored too, which keeps waves and conds
        // aligned by index.
        waves.push_back(list);
        if (!conditional || !acceptWord("when"))
            break;
        conds.push_back(expression());
        if (!acceptWord("else"))
            break;
    }
    expectSemicolon();
    if (conds.empty()) {
        s.waveforms = waves.front();
        return;
    }
    // There are as many waveform lists as conditions, or one more for a final else. "q <= a when c
    // else b;" gives the lists {a} and {b} with the condition {c}, while "q <= a when c;" gives
    // one of each.
    s.kind = StmtKind::If;
    s.conds = conds;
    for (const std::vector<Waveform>& list : waves) {
        StmtList branch;
        if (!list.empty()) {
            auto a = std::make_shared<Stmt>();
            a->kind = StmtKind::SignalAssign;
            a->line = s.line;
            a->target = s.target;
            a->waveforms = list;
            a->transport = s.transport;
            a->reject = s.reject;
            branch.push_back(a);
        }
        s.branches.push_back(branch);
    }
    // The branch assignments now hold the target, so the If keeps none.
    s.target = nullptr;
}

// v := a when c1 else b when c2 else d; (the first value and "when"
// read): an if statement of one assignment per branch.
void VhdlStatementParser::conditionalVariableAssign(Stmt& s)
{
    std::vector<ExprPtr> values{s.value};
    s.conds.push_back(expression());
    while (acceptWord("else")) {
        values.push_back(expression());
        if (!acceptWord("when"))
            break;
        s.conds.push_back(expression());
    }
    expectSemicolon();
    s.kind = StmtKind::If;
    for (const ExprPtr& v : values) {
        auto a = makeStmt(StmtKind::VarAssign, s.line);
        a->target = s.target;
        a->value = v;
        s.branches.push_back(StmtList{a});
    }
    s.target = nullptr;
    s.value = nullptr;
}

void VhdlStatementParser::assertRest(Stmt& s)
{
    s.cond = expression();
    if (acceptWord("report"))
        s.value = expression();
    if (acceptWord("severity"))
        s.severity = expression();
    expectSemicolon();
}

StmtPtr VhdlStatementParser::statement()
{
    auto s = std::make_shared<Stmt>();
    s->line = tok().line;
    if (tok().kind == TokKind::Ident && isOp(":", 1)) {
        s->label = take().text;
        take();
    }
    if (acceptWord("if")) {
        s->kind = StmtKind::If;
        s->conds.push_back(expression());
        expectWord("then");
        s->branches.push_back(sequence({"elsif", "else", "end"}));
        while (acceptWord("elsif")) {
            s->conds.push_back(expression());
            expectWord("then");
            s->branches.push_back(sequence({"elsif", "else", "end"}));
        }
        if (acceptWord("else"))
            s->branches.push_back(sequence({"end"}));
        endOf("if", nullptr, s->label);
        return s;
    }
    if (acceptWord("case")) {
        s->kind = StmtKind::Case;
        acceptOp("?"); // case?: '-' in a choice matches any element
        s->value = expression();
        expectWord("is");
        while (acceptWord("when")) {
            std::vector<ExprPtr> choices;
            if (!acceptWord("others")) {
                do choices.push_back(range0()); while (acceptOp("|"));
            }
            expectOp("=>");
            s->choices.push_back(choices);
            s->branches.push_back(sequence({"when", "end"}));
        }
        expectWord("end");
        expectWord("case");
        acceptOp("?"); // end case?;
        if (tok().kind == TokKind::Ident && !isOp(";")) {
            const Token& t = take();
            if (t.text != s->label)
                error(t.line, "Name \"" + t.text + "\" at the end does not match \"" + s->label + "\".");
        }
        expectSemicolon();
        return s;
    }
    if (isWord("for") || isWord("while") || isWord("loop")) {
        if (acceptWord("for")) {
            s->kind = StmtKind::For;
            s->loopVar = expectIdent("a loop variable");
            expectWord("in");
            s->range = range();
        } else if (acceptWord("while")) {
            s->kind = StmtKind::While;
            s->cond = expression();
        } else {
            s->kind = StmtKind::Loop;
        }
        expectWord("loop");
        s->body = sequence({"end"});
        endOf("loop", nullptr, s->label);
        return s;
    }
    if (isWord("exit") || isWord("next")) {
        s->kind = take().text == "exit" ? StmtKind::Exit : StmtKind::Next;
        if (tok().kind == TokKind::Ident && !isWord("when"))
            s->label = take().text;
        if (acceptWord("when"))
            s->cond = expression();
        expectSemicolon();
        return s;
    }
    if (acceptWord("wait")) {
        s->kind = StmtKind::Wait;
        if (acceptWord("on")) {
            do s->waitOn.push_back(name()); while (acceptOp(","));
        }
        if (acceptWord("until"))
            s->cond = expression();
        if (acceptWord("for"))
            s->waitFor = expression();
        s->waitForever = s->waitOn.empty() && !s->cond && !s->waitFor;
        expectSemicolon();
        refuseTimedAttributes(s->cond, s->line);
        for (const ExprPtr& e : s->waitOn)
            refuseTimedAttributes(e, s->line);
        return s;
    }
    if (acceptWord("report")) {
        s->kind = StmtKind::Report;
        s->value = expression();
        if (acceptWord("severity"))
            s->severity = expression();
        expectSemicolon();
        return s;
    }
    if (acceptWord("assert")) {
        s->kind = StmtKind::Assert;
        assertRest(*s);
        return s;
    }
    if (acceptWord("with")) { // VHDL-2008 selected assignment inside a process
        StmtPtr c = selectedAssignment(s->line);
        c->label = s->label;
        return c;
    }
    if (acceptWord("return")) {
        s->kind = StmtKind::Return;
        if (!isOp(";") && tok().line == prev().line)
            s->value = expression();
        expectSemicolon();
        return s;
    }
    if (acceptWord("null")) {
        s->kind = StmtKind::Null;
        expectSemicolon();
        return s;
    }
    if (tok().kind != TokKind::Ident && !isOp("("))
        fail("a statement");
    ExprPtr target = name();
    if (acceptOp("<=")) {
        if (isWord("force") || isWord("release"))
            unsupported(tok().line, tok().text + " assignment");
        s->kind = StmtKind::SignalAssign;
        s->target = target;
        signalAssignRest(*s, true);
        return s;
    }
    if (acceptOp(":=")) {
        s->kind = StmtKind::VarAssign;
        s->target = target;
        s->value = expression();
        if (acceptWord("when"))
            conditionalVariableAssign(*s);
        else
            expectSemicolon();
        return s;
    }
    s->kind = StmtKind::ProcCall;
    s->callee = target->name;
    s->args = target->args;
    // pkg.proc(...) read as a field chain: a procedure is never a field.
    if (target->kind == ExprKind::Field)
        s->callee = target->op;
    else if (target->kind == ExprKind::Call && target->prefix && target->prefix->kind == ExprKind::Field)
        s->callee = target->prefix->op;
    expectSemicolon();
    return s;
}

} // namespace detail
} // namespace hdlmodel
