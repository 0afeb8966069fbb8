/*
 * Steps processes through their statements on an explicit stack, in which a cursor marks the next
 * statement of one list. start and resume enter run, which fetches a statement, moves the cursor
 * on and hands the statement to execute; compound statements only push a cursor, and their bodies
 * run in later rounds of the same loop. A procedure call pushes a frame for that loop too, while a
 * function, called in the middle of an expression, gets a nested run and passes its result through
 * lastReturn_. A wait leaves run with its position kept in the ProcessInst, from which resume goes
 * on.
 */
#include "substitutes/hdlmodel/Executor.h"

#include "substitutes/hdlmodel/Assigner.h"
#include "substitutes/hdlmodel/Evaluator.h"
#include "substitutes/hdlmodel/Forks.h"
#include "substitutes/hdlmodel/Kernel.h"
#include "substitutes/hdlmodel/Operators.h"
#include "substitutes/hdlmodel/Reporter.h"
#include "substitutes/hdlmodel/StepControl.h"
#include "substitutes/hdlmodel/TextFiles.h"
#include "substitutes/hdlmodel/TypeTable.h"
#include "substitutes/hdlmodel/VerilogDisplay.h"
#include "substitutes/hdlmodel/VerilogTasks.h"

#include <algorithm>

namespace hdlmodel {

namespace {

// Only a plain, lower-case name is recognised. A missing severity, another kind of expression or
// an unknown name gives the fallback, which is Note for a report and Error for an assertion.
Severity severityOf(const ExprPtr& e, Severity fallback)
{
    if (!e || e->kind != ExprKind::Name)
        return fallback;
    if (e->name == "note") return Severity::Note;
    if (e->name == "warning") return Severity::Warning;
    if (e->name == "error") return Severity::Error;
    if (e->name == "failure") return Severity::Failure;
    return fallback;
}

} // namespace

void Executor::start(ProcessInst& p)
{
    p.started = true;
    p.state = ProcessInst::State::Ready;
    ++p.activation;
    statementsThisActivation_ = 0;
    // Frame 0 belongs to the process body and stays with its locals; subprogram frames above it
    // are dropped without copying parameters back.
    p.frames.resize(1);
    p.frames[0].cursors.clear();
    // The cursor's fields are the list, the index of the next statement, the loop whose body the
    // list is (null if none), and the loop's current value, last value and step.
    p.frames[0].cursors.push_back(Cursor{&p.decl->body, 0, nullptr, 0, 0, 1});
    run(p, 1);
}

void Executor::resume(ProcessInst& p)
{
    kernel_.clearWait(p);
    p.state = ProcessInst::State::Ready;
    ++p.activation;
    statementsThisActivation_ = 0;
    // Empty cursors mean that the process had reached the end of its body and was waiting on its
    // sensitivity list, so it starts again from the top. After a wait inside the body the cursors
    // already stand behind the wait statement.
    if (p.frames.size() == 1 && p.frames[0].cursors.empty())
        p.frames[0].cursors.push_back(Cursor{&p.decl->body, 0, nullptr, 0, 0, 1});
    run(p, 1);
}

// Returned from here means that the frame at minDepth has been popped. With minDepth 1 that does
// not arise, since only frames with a subprogram are popped, and the process body has none.
ExecStatus Executor::run(ProcessInst& p, std::size_t minDepth)
{
    while (true) {
        // Tested in every round, because a function called inside the last statement's expressions
        // may have stopped the kernel without that showing in the statement's own status.
        if (kernel_.aborted())
            return ExecStatus::Aborted;
        if (kernel_.finished())
            return ExecStatus::Finished;
        if (p.frames.size() < minDepth)
            return ExecStatus::Returned;
        // Fetched anew in every round: the last statement may have pushed or popped frames, which
        // makes older references invalid.
        Frame& f = p.frames.back();
        if (f.cursors.empty()) {
            // A subprogram ran off its end. For a procedure that is a normal return; a function
            // reports an error and gives an empty value.
            if (f.sub) {
                if (f.sub->isFunction) {
                    reporter_.runtimeError(p, f.sub->line, "Function \"" + f.sub->name + "\" ends without a return statement.");
                    lastReturn_ = Value();
                }
                popFrame(p);
                continue;
            }
            if (p.decl->runsOnce) {
                p.state = ProcessInst::State::Done;
                if (forks_.isBranch(p))
                    forks_.branchDone(p);
                return ExecStatus::Done;
            }
            // The process suspends with no cursors left, which is what resume looks for to restart
            // the body. The -1 means no timeout.
            if (p.decl->hasSensitivity) {
                kernel_.suspendOn(p, p.sensitivity, nullptr, -1);
                return ExecStatus::Suspended;
            }
            // Without a sensitivity list the body starts over at once, so a wait inside it has to
            // end the activation.
            f.cursors.push_back(Cursor{&p.decl->body, 0, nullptr, 0, 0, 1});
            continue;
        }
        Cursor& c = f.cursors.back();
        if (c.pc >= c.list->size()) {
            endOfList(p);
            continue;
        }
        const Stmt& s = *(*c.list)[c.pc];
        // Moved on before the statement runs, so that a wait resumes behind itself. It also has to
        // happen here because execute may push cursors or frames, after which c can dangle; s
        // belongs to the design and stays valid.
        ++c.pc;
        // A Block only groups statements, so it is not a step of its own; the statements in it
        // pass the checkpoint one by one.
        if (s.kind != StmtKind::Block && !steps_.checkpoint(p, s))
            return ExecStatus::Aborted;
        // Counts since the last start or resume. Statements of called functions count as well, as
        // their nested run uses the same member.
        if (++statementsThisActivation_ > 20000000) {
            reporter_.runtimeError(p, s.line, "Process \"" + p.name + "\" runs without waiting; the simulation is stopped.");
            kernel_.finish();
            return ExecStatus::Finished;
        }
        const ExecStatus st = execute(s, p);
        // Returned from execute only means that the statement is done, so the loop goes on; each
        // other status leaves run.
        if (st == ExecStatus::Suspended || st == ExecStatus::Finished || st == ExecStatus::Aborted || st == ExecStatus::Done)
            return st;
    }
}

// The end of a list of statements: the next round of the loop whose body
// it is (its variable stepped, its condition tested again), else the
// statement after it.
void Executor::endOfList(ProcessInst& p)
{
    Frame& f = p.frames.back();
    Cursor& c = f.cursors.back();
    const Stmt* loop = c.loop;
    // Blocks, branches and whole bodies carry no loop, so the cursor below simply continues.
    if (!loop) {
        f.cursors.pop_back();
        return;
    }
    if (loop->kind == StmtKind::For) {
        // Compared before stepping, so the last value is included and never passed: 0 to 3 runs
        // the body with 0, 1, 2 and 3, then removes the loop variable.
        if (c.loopValue == c.loopEnd) {
            f.locals.erase(loop->loopVar);
            f.cursors.pop_back();
            return;
        }
        c.loopValue += c.step;
        f.locals[loop->loopVar].value = Value::integer(c.loopValue);
        c.pc = 0;
        return;
    }
    if (loop->kind == StmtKind::While) {
        const std::size_t depth = p.frames.size();
        const bool again = toCondition(evaluator_.eval(*loop->cond, p));
        // The condition may have called a function, whose frame can make the stack move in memory.
        // f and c are therefore not used after the evaluation; the cursor is fetched again, and
        // left alone if the stack is no longer as it was.
        if (p.frames.size() != depth || p.frames.back().cursors.empty())
            return;
        Cursor& c2 = p.frames.back().cursors.back();
        if (again)
            c2.pc = 0;
        else
            p.frames.back().cursors.pop_back();
        return;
    }
    // A plain loop starts over untested; it is left by an exit or a return.
    c.pc = 0;
}

// Fills a frame that is not on the stack yet, so the actuals are evaluated while the caller's
// frame is still on top. On false the error is already reported, and both callers give up the
// call.
bool Executor::bindParameters(const SubprogramDecl& sub, const std::vector<ExprPtr>& args, Frame& frame,
                              ProcessInst& p, bool procedure)
{
    for (std::size_t k = 0; k < sub.params.size(); ++k) {
        const ObjectDecl& prm = sub.params[k];
        // Actuals are matched by position; a parameter beyond the end of the list takes its
        // declared default.
        const ExprPtr actual = k < args.size() ? args[k] : prm.init;
        if (!actual) {
            reporter_.runtimeError(p, sub.line, "No value for parameter \"" + prm.name + "\" of \"" + sub.name + "\".");
            return false;
        }
        LocalVar lv;
        lv.name = prm.name;
        lv.cls = prm.cls;
        lv.line = prm.line;
        // A parameter declared without a mode is an in parameter.
        lv.mode = prm.mode == PortMode::None ? PortMode::In : prm.mode;
        lv.type = evaluator_.resolveType(prm.type, p);
        // A signal parameter is bound to the caller's net itself, not to a copy of its value, so
        // it has no entry in copyBack.
        if (prm.cls == ObjectClass::Signal) {
            lv.net = evaluator_.netOf(*actual, p);
            if (!lv.net) {
                reporter_.runtimeError(p, actual->line, "Parameter \"" + prm.name + "\" needs a signal.");
                return false;
            }
            if (lv.type->unconstrained)
                lv.type = lv.net->type;
        } else {
            const bool out = procedure && (prm.mode == PortMode::Out || prm.mode == PortMode::Inout);
            // An out parameter starts from its type's default, not from the caller's value. The
            // actual is evaluated all the same, since an unconstrained parameter takes its size
            // from it.
            if (prm.mode == PortMode::Out && procedure) {
                Value cur = evaluator_.eval(*actual, p);
                lv.value = lv.type->unconstrained ? cur : defaultValue(*lv.type);
            } else {
                lv.value = evaluator_.eval(*actual, p, lv.type->unconstrained ? nullptr : lv.type);
                if (!lv.type->unconstrained)
                    lv.value = convertTo(lv.value, *lv.type);
            }
            // An unconstrained vector parameter takes the bounds of its actual's type if that has
            // any; otherwise they are made from the length, so 8 elements get the bounds 7 and 0.
            if (lv.type->unconstrained && lv.value.kind == Value::Kind::Vector) {
                const Type* vt = lv.value.type;
                lv.type = vt && vt->isVector() && !vt->unconstrained
                    ? vt
                    : types_.vector(lv.type->baseName, static_cast<int>(lv.value.s.size()) - 1, 0, true);
                lv.value.type = lv.type;
            }
            // Keeps the actual as an expression, so that popFrame can assign to it when the
            // procedure ends.
            if (out)
                frame.copyBack.push_back({prm.name, actual});
        }
        frame.locals[prm.name] = lv;
        frame.localOrder.push_back(prm.name);
    }
    return true;
}

Value Executor::callFunction(const SubprogramPtr& sub, ScopeData* scope, const std::string& file, const Expr& call,
                             ProcessInst& p)
{
    if (!sub->hasBody) {
        reporter_.runtimeError(p, call.line, "Function \"" + sub->name + "\" has no body (is the package body compiled?).");
        return Value();
    }
    Frame f;
    f.sub = sub.get();
    f.scope = scope;
    f.file = file;
    if (!bindParameters(*sub, call.args, f, p, false))
        return Value();
    enter(std::move(f), *sub, p);
    // Taken with the new frame already pushed, so the nested run returns exactly when this frame
    // has been popped.
    const std::size_t depth = p.frames.size();
    const ExecStatus st = run(p, depth);
    // The function did not finish, so its frame and those above it are still there. They are
    // removed without copying back, which puts the caller's frame on top again for the rest of the
    // expression.
    if (st != ExecStatus::Returned) {
        while (p.frames.size() >= depth)
            p.frames.pop_back();
        if (st == ExecStatus::Suspended)
            reporter_.runtimeError(p, call.line, "Function \"" + sub->name + "\" contains a wait statement.");
        return Value();
    }
    Value r = lastReturn_;
    // Cleared so that no later call can pick up this value.
    lastReturn_ = Value();
    return r;
}

// A subprogram's frame (its parameters bound) goes on the stack; its
// locals are made in it, so that their initial values see the parameters.
void Executor::enter(Frame frame, const SubprogramDecl& sub, ProcessInst& p)
{
    p.frames.push_back(std::move(frame));
    evaluator_.declareLocals(sub.locals, p);
    // The frame is looked up again, because initial values of locals may call functions and so
    // move the stack.
    p.frames.back().cursors.push_back(Cursor{&sub.body, 0, nullptr, 0, 0, 1});
}

void Executor::popFrame(ProcessInst& p)
{
    // The frame is taken off first, so that the actuals below are resolved in the caller's frame,
    // where they were written. The moved frame keeps the parameter values alive until they are
    // assigned.
    Frame f = std::move(p.frames.back());
    p.frames.pop_back();
    for (const auto& cb : f.copyBack) {
        auto it = f.locals.find(cb.first);
        if (it != f.locals.end() && cb.second)
            assigner_.assignVariable(*cb.second, it->second.value, p);
    }
}

ExecStatus Executor::execute(const Stmt& s, ProcessInst& p)
{
    switch (s.kind) {
    case StmtKind::SignalAssign:
        assigner_.assignSignal(s, p);
        break;
    case StmtKind::VarAssign:
        assignVariable(s, p);
        break;
    case StmtKind::If:
        return executeIf(s, p);
    case StmtKind::Case:
        executeCase(s, p);
        break;
    case StmtKind::For:
        executeFor(s, p);
        break;
    // Only the first test is made here; endOfList makes the later ones. A condition that is false
    // at once skips the body entirely.
    case StmtKind::While:
        if (toCondition(evaluator_.eval(*s.cond, p)))
            p.frames.back().cursors.push_back(Cursor{&s.body, 0, &s, 0, 0, 1});
        break;
    case StmtKind::Loop:
        p.frames.back().cursors.push_back(Cursor{&s.body, 0, &s, 0, 0, 1});
        break;
    case StmtKind::Exit:
    case StmtKind::Next:
        return leaveLoop(s, p);
    case StmtKind::Wait:
        return executeWait(s, p);
    case StmtKind::Report:
        reporter_.report(p, severityOf(s.severity, Severity::Note), formatValue(evaluator_.eval(*s.value, p)), s.line);
        // The report may have ended the simulation, in which case no further statement may run.
        if (kernel_.finished())
            return ExecStatus::Finished;
        break;
    case StmtKind::Assert:
        if (!toCondition(evaluator_.eval(*s.cond, p))) {
            const std::string text = s.value ? formatValue(evaluator_.eval(*s.value, p)) : "Assertion violation.";
            reporter_.report(p, severityOf(s.severity, Severity::Error), text, s.line);
            if (kernel_.finished())
                return ExecStatus::Finished;
        }
        break;
    case StmtKind::Return:
        executeReturn(s, p);
        break;
    case StmtKind::Null:
        break;
    case StmtKind::ProcCall:
        return callProcedure(s, p);
    case StmtKind::Block:
        p.frames.back().cursors.push_back(Cursor{&s.body, 0, nullptr, 0, 0, 1});
        break;
    case StmtKind::Finish:
        kernel_.finish();
        return ExecStatus::Finished;
    case StmtKind::Fork:
        return forks_.start(s, p);
    case StmtKind::Display:
        // $stop, $readmemh and $timeformat are written as displays are
        if (tasks_.run(s, p) || display_.defer(s, p))
            break;
        // Reached only if the statement was neither run as a task nor deferred by the display.
        reporter_.plain(p, s.line, display_.text(s, p));
        break;
    }
    // An abort during the evaluation of the statement's expressions shows up here, for the cases
    // that leave the switch by break.
    return kernel_.aborted() ? ExecStatus::Aborted : ExecStatus::Returned;
}

void Executor::assignVariable(const Stmt& s, ProcessInst& p)
{
    if (s.target->kind == ExprKind::Concat) {
        assigner_.assignConcat(s, p, false);
        return;
    }
    Ref r = evaluator_.lookup(s.target->name, p);
    const Type* type = nullptr;
    // An indexed target may also come as a Call with arguments, as a(3) looks the same as a call.
    const bool part = s.target->kind == ExprKind::Select || s.target->kind == ExprKind::Field
        || (s.target->kind == ExprKind::Call && !s.target->args.empty());
    type = r.kind == Ref::Kind::Local ? r.local->type : r.kind == Ref::Kind::Object ? r.object->type : nullptr;
    if (part)
        type = evaluator_.targetType(*s.target, p, type);
    // The target's type, narrowed to the selected part if there is one, guides the evaluation. It
    // stays null if the name is neither a local nor an object.
    const Value v = evaluator_.eval(*s.value, p, type);
    assigner_.assignVariable(*s.target, v, p, s.initializer);
}

ExecStatus Executor::executeIf(const Stmt& s, ProcessInst& p)
{
    for (std::size_t k = 0; k < s.conds.size(); ++k) {
        const Value c = evaluator_.eval(*s.conds[k], p);
        // Checked before the condition is used, so that an aborted evaluation enters no branch.
        if (kernel_.aborted())
            return ExecStatus::Aborted;
        if (toCondition(c)) {
            p.frames.back().cursors.push_back(Cursor{&s.branches[k], 0, nullptr, 0, 0, 1});
            return ExecStatus::Returned;
        }
    }
    // One branch more than conditions means that the last one is the else branch.
    if (s.branches.size() > s.conds.size())
        p.frames.back().cursors.push_back(Cursor{&s.branches.back(), 0, nullptr, 0, 0, 1});
    return ExecStatus::Returned;
}

void Executor::executeCase(const Stmt& s, ProcessInst& p)
{
    const Value sel = evaluator_.eval(*s.value, p);
    for (std::size_t k = 0; k < s.branches.size(); ++k) {
        // A branch without choices matches any selector and is taken as soon as it is reached.
        bool match = s.choices[k].empty();
        for (const ExprPtr& ch : s.choices[k]) {
            if (ch->kind == ExprKind::Range) {
                const std::int64_t a = toInteger(evaluator_.eval(*ch->args[0], p)), b = toInteger(evaluator_.eval(*ch->args[1], p));
                const std::int64_t v = toInteger(sel);
                // The bounds may come in either order: 4 to 7 and 7 downto 4 both match 5.
                match = v >= std::min(a, b) && v <= std::max(a, b);
            } else {
                const Value cv = evaluator_.eval(*ch, p, sel.type);
                // Only a '-' in the choice is a wildcard, and only when the lengths agree: choice
                // 1-0 matches 100 and 110, but not 101.
                if ((cv.kind == Value::Kind::Vector || cv.kind == Value::Kind::String) && sel.kind == Value::Kind::Vector
                    && cv.s.size() == sel.s.size() && cv.s.find('-') != std::string::npos) {
                    // case?: '-' in the choice matches any element
                    match = true;
                    for (std::size_t k2 = 0; k2 < cv.s.size() && match; ++k2)
                        match = cv.s[k2] == '-' || normaliseBit(cv.s[k2]) == normaliseBit(sel.s[k2]);
                } else {
                    // The shared operator code is asked for equality by the name it has in the
                    // instance's language.
                    const char* equal = p.instance && p.instance->isVerilog() ? "==" : "=";
                    match = toCondition(binaryOperator(equal, sel, cv, *ch, p, reporter_));
                }
            }
            if (match)
                break;
        }
        if (match) {
            p.frames.back().cursors.push_back(Cursor{&s.branches[k], 0, nullptr, 0, 0, 1});
            return;
        }
    }
}

void Executor::executeFor(const Stmt& s, ProcessInst& p)
{
    std::int64_t lo = 0, hi = 0;
    int step = 1;
    evaluator_.loopBounds(*s.range, p, &lo, &hi, &step);
    // An empty range, such as 3 to 2 with step 1, runs the body not once and creates no loop
    // variable.
    if ((step > 0 && lo > hi) || (step < 0 && lo < hi))
        return;
    Frame& f = p.frames.back();
    LocalVar lv;
    lv.name = s.loopVar;
    lv.cls = ObjectClass::Constant;
    lv.type = types_.builtin(TypeKind::Integer, "integer");
    lv.value = Value::integer(lo);
    lv.line = s.line;
    f.locals[s.loopVar] = lv;
    // The first round starts with lo; endOfList steps the value and ends the loop after hi.
    f.cursors.push_back(Cursor{&s.body, 0, &s, lo, hi, step});
}

// exit and next: out of the innermost loop, or the one of the label; an
// exit naming a fork that runs disables it.
ExecStatus Executor::leaveLoop(const Stmt& s, ProcessInst& p)
{
    if (s.cond && !toCondition(evaluator_.eval(*s.cond, p)))
        return ExecStatus::Returned;
    // Only the cursors of the current frame are searched, so a subprogram cannot leave a loop of
    // its caller.
    std::vector<Cursor>& cs = p.frames.back().cursors;
    std::size_t k = cs.size();
    while (k > 0) {
        const Cursor& c = cs[k - 1];
        if (c.loop && (c.loop->kind == StmtKind::For || c.loop->kind == StmtKind::While || c.loop->kind == StmtKind::Loop)
            && (s.label.empty() || c.loop->label == s.label))
            break;
        // k ends as one more than the index of the loop's cursor, or 0 if none fits. Cursors of
        // blocks and branches inside the loop are passed over.
        --k;
    }
    ExecStatus disabled = ExecStatus::Returned;
    // Forks are tried only for an exit with a label that no enclosing loop in this frame carries.
    if (k == 0 && s.kind == StmtKind::Exit && !s.label.empty() && forks_.disable(s.label, p, &disabled))
        return disabled;
    if (k == 0) {
        reporter_.runtimeError(p, s.line, std::string(s.kind == StmtKind::Exit ? "exit" : "next") + " outside a loop.");
        return ExecStatus::Returned;
    }
    if (s.kind == StmtKind::Exit) {
        if (cs[k - 1].loop->kind == StmtKind::For)
            p.frames.back().locals.erase(cs[k - 1].loop->loopVar);
        // Drops the loop's cursor with all those nested in it, so execution goes on behind the
        // loop.
        cs.resize(k - 1);
    } else {
        cs.resize(k);
        // Keeps the loop's cursor but moves it to the end of the body, so that run calls
        // endOfList, which steps or tests the loop as after a full round.
        cs.back().pc = cs.back().list->size();
    }
    return ExecStatus::Returned;
}

ExecStatus Executor::executeWait(const Stmt& s, ProcessInst& p)
{
    if (p.frames.back().sub && p.frames.back().sub->isFunction) {
        reporter_.runtimeError(p, s.line, "A function cannot wait.");
        // This status ends the nested run, and callFunction then removes the function's frame; the
        // process itself is not suspended here.
        return ExecStatus::Suspended;
    }
    std::vector<Net*> nets;
    for (const ExprPtr& e : s.waitOn)
        if (Net* n = evaluator_.netOf(*e, p))
            if (std::find(nets.begin(), nets.end(), n) == nets.end())
                nets.push_back(n);
    // A wait with a condition but no signal list watches the nets that its condition reads.
    if (s.waitOn.empty() && s.cond)
        evaluator_.collectNets(*s.cond, p, nets);
    Time timeout = -1;
    if (s.waitFor) {
        Time t = kernel_.delayOf(evaluator_.eval(*s.waitFor, p));
        // The kernel gets an absolute time, not a duration: at time 100 a delay of 20 gives 120,
        // if rounding leaves it alone. A negative delay counts as 0, which keeps it apart from the
        // -1 for no timeout.
        timeout = kernel_.now() + kernel_.roundDelay(t < 0 ? 0 : t);
    }
    kernel_.suspendOn(p, nets, s.cond.get(), timeout);
    return ExecStatus::Suspended;
}

void Executor::executeReturn(const Stmt& s, ProcessInst& p)
{
    Frame& f = p.frames.back();
    if (!f.sub) {
        reporter_.runtimeError(p, s.line, "return outside a subprogram.");
        return;
    }
    if (f.sub->isFunction) {
        const SubprogramDecl* sub = f.sub;
        const Type* rt = evaluator_.resolveType(sub->returnType, p);
        Value v = s.value ? evaluator_.eval(*s.value, p, rt->unconstrained ? nullptr : rt) : Value();
        // A constrained return type converts the value; an unconstrained one leaves it with its
        // own type and length.
        if (!rt->unconstrained)
            v = convertTo(v, *rt);
        lastReturn_ = v;
    }
    // Copies out parameters back for a procedure. For a function it makes the stack smaller than
    // the depth callFunction passed, which ends the nested run. f is invalid afterwards.
    popFrame(p);
}

// A procedure of the design, a textio procedure, or std.env's stop and finish.
ExecStatus Executor::callProcedure(const Stmt& s, ProcessInst& p)
{
    // The design's own names are looked up first, so a procedure called stop in the design hides
    // the built-in one.
    Ref r = evaluator_.lookup(s.callee, p);
    if (r.kind != Ref::Kind::Subprogram) {
        if (textio_.procedure(s, p))
            return ExecStatus::Returned;
        if (s.callee == "stop" || s.callee == "finish") {
            kernel_.finish();
            return ExecStatus::Finished;
        }
        reporter_.runtimeError(p, s.line, "Unknown procedure \"" + s.callee + "\".");
        return ExecStatus::Returned;
    }
    if (r.sub->isFunction || !r.sub->hasBody) {
        reporter_.runtimeError(p, s.line, "\"" + s.callee + "\" cannot be called here.");
        return ExecStatus::Returned;
    }
    Frame f;
    f.sub = r.sub.get();
    f.scope = r.subScope;
    f.file = r.subFile;
    // The body does not run here: the frame is pushed and the current run goes on in it, which
    // lets a procedure wait and be resumed. If binding fails, the call is skipped.
    if (bindParameters(*r.sub, s.args, f, p, true))
        enter(std::move(f), *r.sub, p);
    return ExecStatus::Returned;
}

} // namespace hdlmodel
