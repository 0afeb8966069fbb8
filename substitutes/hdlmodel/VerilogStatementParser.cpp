/*
 * Turns the token stream of procedural Verilog into statement trees, rewriting many constructs
 * into a smaller set of statement kinds, so that a for becomes a block with a while and casez an
 * if chain. Control starts in statement(), which picks a reader by the next token and is called
 * again for nested statements. Most readers expect their introducing word or sign to be consumed
 * already; the case readers and systemTask take it themselves. Disabled block names gather in
 * disabled_ while a body is read, and block() consults them once its end is reached. Declarations
 * inside blocks go to the function or task being read, or else to the owning module.
 */
#include "substitutes/hdlmodel/VerilogStatementParser.h"

namespace hdlmodel {
namespace detail {

namespace {

// Names read by an expression or statement: what @* waits on.
void collectNames(const ExprPtr& e, std::vector<ExprPtr>& out, std::set<std::string>& seen)
{
    // Optional parts of a statement are passed here without a test, so an absent expression must
    // simply end the walk.
    if (!e)
        return;
    // A select contributes its base name, so a[i] waits on the whole of a. The set keeps a name
    // that is read twice from being listed twice.
    if ((e->kind == ExprKind::Name || e->kind == ExprKind::Select || e->kind == ExprKind::Call) && !e->name.empty()
        && seen.insert(e->name).second) {
        auto n = makeExpr(ExprKind::Name, e->line);
        n->name = e->name;
        out.push_back(n);
    }
    // The walk goes on even when the name was seen before, because the arguments may differ: a[i]
    // + a[j] yields a, i and j.
    for (const ExprPtr& a : e->args)
        collectNames(a, out, seen);
    collectNames(e->prefix, out, seen);
}

// An assignment target reads only its indices; the parts of {a, b} too.
void collectTargetNames(const ExprPtr& t, std::vector<ExprPtr>& out, std::set<std::string>& seen)
{
    // In {a[i], b} = c each part is itself a target, so only i is gathered from the left side.
    // Passing the parts to collectNames would make the block wait on a and b, which it writes.
    if (t->kind == ExprKind::Concat) {
        for (const ExprPtr& part : t->args)
            collectTargetNames(part, out, seen);
        return;
    }
    for (const ExprPtr& a : t->args)
        collectNames(a, out, seen);
    // The prefix is still part of the target, so it is walked by the target rule and its own name
    // is not counted as read.
    if (t->prefix)
        collectTargetNames(t->prefix, out, seen);
}

// Gathers the reads of a statement and the statements nested in it, sharing one set so that names
// stay unique across branches. For if (s) y = a; else y = b; the result is s, a, b, while y is
// left out because it is only a target.
void collectNames(const StmtPtr& s, std::vector<ExprPtr>& out, std::set<std::string>& seen)
{
    if (!s)
        return;
    for (const Waveform& w : s->waveforms)
        collectNames(w.value, out, seen);
    if (s->target)
        collectTargetNames(s->target, out, seen);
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

} // namespace

// @(posedge a or negedge b) / @(a, b) / @* ; the wait that starts a statement
StmtPtr VerilogStatementParser::eventControl(int line, const StmtPtr& following)
{
    // Expects the @ to be consumed. For @(posedge clk or negedge rst) the wait list holds clk and
    // rst, and the condition is the "||" of two Edge nodes. A list without edges leaves the
    // condition null, so the wait has just its list of signals.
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
                // The edge node keeps both the name and the expression of its signal. Further
                // edges are joined to the left, so three of them give (e1 || e2) || e3.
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
        // Closes both @(*) and a signal list; the bare @* has no parenthesis and does not come
        // through here.
        expectOp(")");
    }
    (void)following;
    // The statement has not been read at this point, so the wait is only marked. eventControlled
    // fills waitOn afterwards, and a caller that skipped this would leave the wait list empty.
    if (all)
        w->waitAll = true;
    return w;
}

// Reads one statement including its closing semicolon or end word. The order of the tests matters:
// the keyword forms come before the task call, which accepts an identifier followed by "(" or ";",
// and an assignment is what remains when nothing else fits.
StmtPtr VerilogStatementParser::statement()
{
    const int line = tok().line;
    if (acceptOp(";"))
        return makeStmt(StmtKind::Null, line);
    if (acceptWord("begin"))
        return block(line);
    if (acceptOp("#"))
        return delayed(line);
    if (acceptOp("@"))
        return eventControlled(line);
    if (acceptWord("if")) {
        auto s = makeStmt(StmtKind::If, line);
        expectOp("(");
        s->conds.push_back(expression());
        expectOp(")");
        // An else adds a second branch without a second condition, so one more branch than
        // conditions means there is an else. The recursive call consumes an else that follows an
        // inner if, which binds it to the nearest one.
        s->branches.push_back(StmtList{statement()});
        if (acceptWord("else"))
            s->branches.push_back(StmtList{statement()});
        return s;
    }
    if (isWord("casez") || isWord("casex"))
        return wildcardCase(line);
    if (isWord("case"))
        return caseStatement(line);
    if (acceptWord("for"))
        return forLoop(line);
    if (acceptWord("wait"))
        return waitStatement(line);
    if (acceptWord("fork"))
        return forkStatement(line);
    if (acceptWord("disable")) {
        // disable <block>: leaves the named block it stands in
        auto s = makeStmt(StmtKind::Exit, line);
        s->label = expectIdent("a block name");
        expectSemicolon();
        // Recorded while the enclosing block's body is still being read, so block() finds the name
        // when it comes to its end and can turn itself into something an Exit can leave.
        disabled_.insert(s->label);
        return s;
    }
    // The arrow arrives as two tokens, hence the look ahead and the two takes. The event is stored
    // as its own inverse: a trigger turns 0 into 1 and the next one turns 1 into 0, so a wait for
    // a change sees both. Target and operand share one name node.
    if (isOp("-") && isOp(">", 1)) {
        // -> e: an event is a bit that changes at every trigger
        take();
        take();
        auto s = makeStmt(StmtKind::VarAssign, line);
        s->blocking = true;
        s->target = makeExpr(ExprKind::Name, line);
        s->target->name = expectIdent("an event name");
        auto inv = makeExpr(ExprKind::Unary, line);
        inv->op = "v~";
        inv->args.push_back(s->target);
        s->value = inv;
        expectSemicolon();
        return s;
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
    if (acceptWord("repeat"))
        return repeatLoop(line);
    if (acceptWord("assert"))
        return immediateAssertion(line);
    // A word assign followed by "=" is let through and read as the target of an ordinary
    // assignment.
    if (isWord("force") || isWord("release") || isWord("deassign") || (isWord("assign") && !isOp("=", 1)))
        unsupported(line, "procedural " + tok().text + " statement");
    if (tok().kind == TokKind::SysIdent)
        return systemTask(line);
    // One token of look ahead decides: t(a); and t; are calls, while t = 1; and t[0] = 1; fall
    // through to the assignment. Empty parentheses give the same empty argument list as none.
    if (tok().kind == TokKind::Ident && (isOp("(", 1) || isOp(";", 1))) {
        // a task call: t(a, b); or t;
        auto call = makeStmt(StmtKind::ProcCall, line);
        call->callee = take().text;
        if (acceptOp("(")) {
            if (!isOp(")")) {
                do call->args.push_back(expression()); while (acceptOp(","));
            }
            expectOp(")");
        }
        expectSemicolon();
        return call;
    }
    StmtPtr s = assignment(true);
    expectSemicolon();
    return s;
}

// begin [: name] ... end; a block that a disable names is a loop left by it.
StmtPtr VerilogStatementParser::block(int line)
{
    // Expects begin to be consumed. The declarations must be read before the statement loop, since
    // statement() has no case for them.
    auto b = makeStmt(StmtKind::Block, line);
    if (acceptOp(":"))
        b->label = expectIdent("a block name");
    blockDeclarations();
    while (!acceptWord("end")) {
        // Without this test a missing end would let the block swallow the rest of the module. The
        // message names the line of the begin, which is easier to find than the place where
        // reading stopped.
        if (atEnd() || isWord("endmodule"))
            throw SyntaxError{tok().line, "Missing \"end\" of the block begun at line " + std::to_string(line) + "."};
        b->body.push_back(statement());
    }
    // Can be decided only after the body, when the disables inside it have been read. With begin :
    // scan ... disable scan; ... end the result is a Loop labelled scan. The Exit added at its end
    // is what stops the loop from running a second time when no disable was reached.
    if (!b->label.empty() && disabled_.count(b->label)) {
        // a block that is disabled runs as a loop taken once, left by the disable
        b->kind = StmtKind::Loop;
        auto leave = makeStmt(StmtKind::Exit, prev().line);
        leave->label = b->label;
        b->body.push_back(leave);
    }
    return b;
}

// #d [statement]
StmtPtr VerilogStatementParser::delayed(int line)
{
    // A delay with only a semicolon is the wait by itself; #5 a = b; becomes a block of the wait
    // and the assignment, so the caller still gets a single statement.
    auto w = makeStmt(StmtKind::Wait, line);
    w->waitFor = delayValue();
    if (acceptOp(";"))
        return w;
    auto b = makeStmt(StmtKind::Block, line);
    b->body.push_back(w);
    b->body.push_back(statement());
    return b;
}

// @(...) statement; @* waits on everything the statement reads.
StmtPtr VerilogStatementParser::eventControlled(int line)
{
    StmtPtr w = eventControl(line, nullptr);
    if (acceptOp(";")) {
        // The wait list of @* comes from the statement that follows, so with a bare semicolon
        // there would be nothing to wait on.
        if (w->waitAll)
            throw SyntaxError{line, "@* needs a statement."};
        return w;
    }
    // The body is read before the list is gathered but placed after the wait in the block. For @*
    // y = a & b; the wait ends up on a and b.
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

// Entry k of choices belongs to entry k of branches, so both must grow together. A default has an
// empty choice list and keeps its place among the items; its colon is optional.
StmtPtr VerilogStatementParser::caseStatement(int line)
{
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

// for (init; cond; step) body: a block of the init and a while loop.
StmtPtr VerilogStatementParser::forLoop(int line)
{
    // The step is read before the body but appended after it. For (i = 0; i < 3; i = i + 1) the
    // body runs with i at 0, 1 and 2, and i is 3 afterwards. Initialization and step must be
    // blocking assignments, and assignment() leaves the semicolons and the parenthesis to be
    // consumed here.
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

// Builds an If on the negated condition around a Wait for the condition itself, both using the
// same expression node. The test in front is needed because the wait alone would look for a change
// and miss a condition that is already true.
StmtPtr VerilogStatementParser::waitStatement(int line)
{
    // wait (c) goes on at once when c holds, else at the change that makes it hold
    expectOp("(");
    ExprPtr cond = expression();
    expectOp(")");
    auto w = makeStmt(StmtKind::Wait, line);
    w->cond = cond;
    auto s = makeStmt(StmtKind::If, line);
    s->conds.push_back(negated(cond, line));
    s->branches.push_back(StmtList{w});
    if (acceptOp(";"))
        return s;
    auto b = makeStmt(StmtKind::Block, line);
    b->body.push_back(s);
    b->body.push_back(statement());
    return b;
}

// Each entry of the body is one branch, so a begin ... end group counts as a single branch whose
// statements stay in order.
StmtPtr VerilogStatementParser::forkStatement(int line)
{
    // fork [: name] <branch>... join: every statement a branch started at once
    auto f = makeStmt(StmtKind::Fork, line);
    if (acceptOp(":"))
        f->label = expectIdent("a block name");
    blockDeclarations();
    while (!acceptWord("join")) {
        // Tested before a branch is read, because these words would otherwise be taken for the
        // start of a statement.
        if (isWord("join_any") || isWord("join_none"))
            unsupported(tok().line, "SystemVerilog " + tok().text);
        if (atEnd() || isWord("endmodule"))
            throw SyntaxError{tok().line, "Missing \"join\" of the fork begun at line " + std::to_string(line) + "."};
        f->body.push_back(statement());
    }
    return f;
}

// repeat (n) body: a for loop over 1 to n with a hidden variable.
StmtPtr VerilogStatementParser::repeatLoop(int line)
{
    // The range is 1 to n, so repeat (3) counts 1, 2, 3. The variable's name starts with "$",
    // which a Verilog identifier cannot, so it does not collide with a declared name; the line
    // number is added to tell loops on different lines apart.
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

// Takes the task name itself and checks only the shape of the call. Accepted tasks mostly become
// Display statements told apart by callee, and their arguments keep their source order, on which
// the code that runs them depends.
StmtPtr VerilogStatementParser::systemTask(int line)
{
    const std::string name = take().text;
    if (name == "$finish") {
        auto s = makeStmt(StmtKind::Finish, line);
        if (acceptOp("(")) {
            if (!isOp(")"))
                s->value = expression();
            expectOp(")");
        }
        expectSemicolon();
        return s;
    }
    if (name == "$readmemh" || name == "$readmemb") {
        // $readmemh("file", mem [, start [, end]])
        auto s = makeStmt(StmtKind::Display, line);
        s->callee = name;
        expectOp("(");
        do s->args.push_back(expression()); while (acceptOp(","));
        expectOp(")");
        expectSemicolon();
        // VerilogTasks::readMemory uses the first two arguments without testing that they exist,
        // so this check is what guarantees them.
        if (s->args.size() < 2 || s->args.size() > 4)
            throw SyntaxError{line, name + " takes a file name, a memory and up to two addresses."};
        // The memory is looked up and written back as a whole by its name, so a select or another
        // expression cannot stand here.
        if (s->args[1]->kind != ExprKind::Name)
            throw SyntaxError{line, name + " needs the name of a memory."};
        return s;
    }
    if (name == "$display" || name == "$write" || name == "$strobe" || name == "$monitor"
        || name == "$monitoron" || name == "$monitoroff" || name == "$stop" || name == "$timeformat"
        || name == "$fdisplay" || name == "$fwrite" || name == "$fclose" || name == "$fflush" || name == "$info"
        || name == "$warning" || name == "$error" || name == "$fatal") {
        auto s = makeStmt(StmtKind::Display, line);
        s->callee = name;
        if (acceptOp("(")) {
            if (!isOp(")")) {
                do s->args.push_back(expression()); while (acceptOp(","));
            }
            expectOp(")");
        }
        expectSemicolon();
        return s;
    }
    // The waveform is what the simulator's own trace records: these are
    // read and left out, with a warning.
    if (name.compare(0, 5, "$dump") == 0 || name == "$printtimescale") {
        if (acceptOp("("))
            skipToClosingParen();
        expectSemicolon();
        Diagnostic d;
        d.file = path_;
        d.line = line;
        d.error = false;
        d.message = name + " is ignored: the simulator records waveforms with its own trace commands.";
        result_.diagnostics.push_back(d);
        // A Null statement keeps the place filled, so the ignored task can still be the body of an
        // if or a loop.
        return makeStmt(StmtKind::Null, line);
    }
    unsupported(line, "system task " + name);
}

// SystemVerilog's immediate assertion: assert (expr) [pass] [else fail];
// without a fail statement a false one is an error of no message.
StmtPtr VerilogStatementParser::immediateAssertion(int line)
{
    // The tree is an If whose first branch is the pass statement and whose second is the failure.
    // assert (c) else f; leaves the pass branch Null, and assert (c); gets a Null pass and a
    // $error without arguments.
    if (isOp("#") || isWord("final"))
        unsupported(line, "SystemVerilog deferred assertion");
    if (isWord("property"))
        unsupported(line, "SystemVerilog concurrent assertion");
    auto s = makeStmt(StmtKind::If, line);
    expectOp("(");
    s->conds.push_back(expression());
    expectOp(")");
    StmtPtr pass = makeStmt(StmtKind::Null, line);
    StmtPtr fail;
    if (!acceptOp(";")) {
        if (!isWord("else"))
            pass = statement();
        if (acceptWord("else"))
            fail = statement();
    }
    if (!fail) {
        fail = makeStmt(StmtKind::Display, line);
        fail->callee = "$error";
    }
    s->branches.push_back(StmtList{pass});
    s->branches.push_back(StmtList{fail});
    return s;
}

// reg/integer declarations at the head of a named block: locals of a
// function or task, else regs of the module.
void VerilogStatementParser::blockDeclarations()
{
    while (isWord("reg") || isWord("integer") || isWord("time")) {
        // In a function or task the declaration is read into a temporary holder and its locals are
        // copied over. The keyword is left for subprogramDecl here, whereas the module path takes
        // it before calling netDecl, where time is declared with the Integer kind.
        if (blockDecls_) {
            SubprogramDecl holder;
            subprogramDecl(holder, false);
            for (ObjectDecl& d : holder.locals)
                blockDecls_->push_back(d);
            continue;
        }
        // With neither destination set there is nowhere to put a declaration, so the keyword is
        // reported as misplaced.
        if (!blockUnit_)
            fail("a statement");
        const std::string w = take().text;
        netDecl(*blockUnit_, w == "reg" ? VerilogNetKind::Reg : VerilogNetKind::Integer, PortMode::None);
    }
}

// casez / casex: a choice bit that is z or ? (casex: x too) matches
// any bit; the branches become an if chain with masked compares.
StmtPtr VerilogStatementParser::wildcardCase(int line)
{
    // The conditions keep the order of the items, so the first matching item wins. A default may
    // stand anywhere: it is held back and added as the last branch, which makes it the else of the
    // chain.
    const bool x = take().text == "casex";
    expectOp("(");
    ExprPtr sel = expression();
    expectOp(")");
    auto s = makeStmt(StmtKind::If, line);
    StmtList fallback;
    bool hasDefault = false;
    while (!acceptWord("endcase")) {
        if (atEnd() || isWord("endmodule"))
            throw SyntaxError{tok().line, "Missing \"endcase\"."};
        if (acceptWord("default")) {
            acceptOp(":");
            fallback = StmtList{statement()};
            hasDefault = true;
            continue;
        }
        ExprPtr any;
        do {
            ExprPtr choice = expression();
            ExprPtr test;
            if (choice->kind == ExprKind::Literal && choice->literal.kind == Value::Kind::Vector) {
                // For casez and the choice 1Z0? the mask becomes 1010 and the value 1000, so 1100
                // and 1001 both match, since each gives 1000 under the mask. Value bits at ignored
                // places must be 0, or the masked selector could never equal them. An X is ignored
                // only for casex.
                std::string mask = choice->literal.s, value = choice->literal.s;
                bool wild = false;
                for (std::size_t k = 0; k < mask.size(); ++k) {
                    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(mask[k])));
                    const bool dontCare = c == 'Z' || c == '?' || (x && c == 'X');
                    wild = wild || dontCare;
                    mask[k] = dontCare ? '0' : '1';
                    if (dontCare)
                        value[k] = '0';
                }
                if (wild) {
                    auto m = makeExpr(ExprKind::Literal, choice->line);
                    m->literal = Value::vector(mask);
                    auto v = makeExpr(ExprKind::Literal, choice->line);
                    v->literal = Value::vector(value);
                    test = makeBinary("==", makeBinary("v&", sel, m, choice->line), v, choice->line);
                }
            }
            // Choices that are not vector literals, and literals without an ignored bit, are
            // compared directly.
            if (!test)
                test = makeBinary("==", sel, choice, choice->line);
            any = any ? makeBinary("||", any, test, choice->line) : test;
        } while (acceptOp(","));
        expectOp(":");
        s->conds.push_back(any);
        s->branches.push_back(StmtList{statement()});
    }
    if (hasDefault)
        s->branches.push_back(fallback);
    // With a default alone there is no condition to build an If on, so its statement is returned
    // in a block; a case without items gives an empty block.
    if (s->conds.empty()) {
        auto b = makeStmt(StmtKind::Block, line);
        b->body = fallback;
        return b;
    }
    return s;
}

// Leaves the closing semicolon to the caller, because the step of a for loop ends with a
// parenthesis instead. With allowNonBlocking false a "<=" is refused as a syntax error.
StmtPtr VerilogStatementParser::assignment(bool allowNonBlocking)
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
        // The delay stands before the value in the source, as in q <= #2 d, so it must be read
        // first. Without one the waveform carries a null delay.
        if (acceptOp("#"))
            delay = delayValue();
        s->waveforms.push_back(Waveform{expression(), delay});
        return s;
    }
    fail("'=' or '<='");
}

} // namespace detail
} // namespace hdlmodel
