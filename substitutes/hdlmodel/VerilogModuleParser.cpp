/*
 * Reads modules into DesignUnits: run() goes from one to the next, and module() reads the header
 * and then calls moduleItem() until endmodule. Items land in the unit that is passed along; a
 * generate block's body is a unit of its own, so moduleItem() and the generate methods call each
 * other for nested blocks. Net delays and implicit wires are settled after the last item, because
 * a declaration may follow its use. Directives change the time unit, the precision and
 * implicitNets_, which stay in force across modules, while memories_ and generateCount_ start
 * empty in each.
 */
#include "substitutes/hdlmodel/VerilogModuleParser.h"

namespace hdlmodel {
namespace detail {

// The first SyntaxError ends the reading: it is recorded, complete becomes false, and the modules
// finished before it stay in the result. A unit is added only after module() returns, so a
// half-read one does not get into the list.
void VerilogModuleParser::run()
{
    while (!atEnd()) {
        try {
            if (tok().kind == TokKind::Directive) {
                directive(take());
                continue;
            }
            if (isWord("primitive"))
                unsupported(tok().line, "user-defined primitive");
            if (isWord("config"))
                unsupported(tok().line, "configuration");
            if (!acceptWord("module") && !acceptWord("macromodule"))
                fail("\"module\"");
            UnitPtr unit = std::make_shared<DesignUnit>();
            unit->kind = UnitKind::Module;
            unit->language = Language::Verilog;
            unit->file = path_;
            unit->line = prev().line;
            // Copied before the body is read, so a `timescale that comes later leaves these two
            // fields as they are.
            unit->timeUnit = timeUnit_;
            unit->timePrecision = timePrecision_;
            module(*unit);
            result_.file.units.push_back(unit);
        } catch (const SyntaxError& e) {
            error(e.line, e.message);
            result_.complete = false;
            return;
        }
    }
}

void VerilogModuleParser::directive(const Token& d)
{
    if (d.text == "`timescale") {
        timescale(d);
    } else if (d.text == "`default_nettype") {
        // none: an undeclared name is an error, not an implicit wire
        std::string kind = d.bits;
        // Trims both ends, so that " none\r" compares equal to none. For blank text the first
        // erase empties the string; the search then gives npos, whose + 1 wraps to 0, and the
        // second erase has nothing to remove.
        kind.erase(0, kind.find_first_not_of(" \t"));
        kind.erase(kind.find_last_not_of(" \t\r") + 1);
        implicitNets_ = kind != "none";
        if (kind != "none" && kind != "wire" && kind != "tri")
            unsupported(d.line, "`default_nettype " + kind);
    }
}

void VerilogModuleParser::timescale(const Token& d)
{
    // `timescale 1ns/1ps: the unit before the slash scales #delays.
    std::string text = d.bits;
    // Number and unit are picked out by hand, with blanks allowed around each: 10ns and 10 ns read
    // the same.
    std::string num, unit;
    std::size_t k = 0;
    while (k < text.size() && text[k] == ' ') ++k;
    while (k < text.size() && std::isdigit(static_cast<unsigned char>(text[k]))) num += text[k++];
    while (k < text.size() && text[k] == ' ') ++k;
    while (k < text.size() && std::isalpha(static_cast<unsigned char>(text[k]))) unit += text[k++];
    const Time f = timeUnitFactor(unit);
    // A factor of 0 marks a unit that is not known. The directive is reported and the earlier unit
    // stays in force.
    if (num.empty() || f == 0) {
        error(d.line, "Malformed `timescale directive.");
        return;
    }
    // After 10ns the unit is ten times the factor of ns, so #3 stands for 30 ns.
    timeUnit_ = std::atoll(num.c_str()) * f;
    // the precision after the slash: the smallest one sets the resolution of a load
    while (k < text.size() && text[k] == ' ') ++k;
    // Without a slash the earlier precision is kept.
    if (k < text.size() && text[k] == '/') {
        ++k;
        std::string pnum, punit;
        while (k < text.size() && text[k] == ' ') ++k;
        while (k < text.size() && std::isdigit(static_cast<unsigned char>(text[k]))) pnum += text[k++];
        while (k < text.size() && text[k] == ' ') ++k;
        while (k < text.size() && std::isalpha(static_cast<unsigned char>(text[k]))) punit += text[k++];
        const Time pf = timeUnitFactor(punit);
        if (pnum.empty() || pf == 0) {
            error(d.line, "Malformed `timescale directive.");
            return;
        }
        timePrecision_ = std::atoll(pnum.c_str()) * pf;
    }
}

void VerilogModuleParser::module(DesignUnit& u)
{
    // These belong to one module. Left over, a memory of the previous module would make a vector
    // of the same name here read as a memory.
    memories_.clear();
    generateCount_.clear();
    u.name = expectIdent("a module name");
    if (acceptOp("#")) {
        expectOp("(");
        do {
            // The keyword may be left out, as for B in #(parameter A = 1, B = 2). A type or range
            // is read past and not kept: the parameter is declared as an integer.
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
            // Direction, kind, sign and range carry over until the next direction word: input
            // [7:0] a, b gives both ports eight bits. In a header of bare names the mode stays
            // None.
            PortMode mode = PortMode::None;
            VerilogNetKind kind = VerilogNetKind::Wire;
            ExprPtr range;
            bool isSigned = false;
            do {
                if (isWord("input") || isWord("output") || isWord("inout")) {
                    const std::string m = take().text;
                    mode = m == "input" ? PortMode::In : m == "output" ? PortMode::Out : PortMode::Inout;
                    kind = VerilogNetKind::Wire;
                    if (acceptWord("reg") || acceptWord("logic")) kind = VerilogNetKind::Reg;
                    else if (acceptWord("integer")) kind = VerilogNetKind::Integer;
                    else acceptWord("wire");
                    isSigned = acceptWord("signed");
                    range = kind == VerilogNetKind::Integer ? nullptr : optionalRange();
                }
                ObjectDecl p;
                p.cls = ObjectClass::Port;
                p.line = tok().line;
                p.name = expectIdent("a port name");
                p.mode = mode;
                p.netKind = kind;
                p.type.name = kind == VerilogNetKind::Integer ? "integer" : "logic";
                p.type.range = range;
                p.type.isSigned = isSigned;
                p.type.line = p.line;
                u.ports.push_back(p);
                if (acceptOp("=")) { // output reg o = 0: as a variable's initializer
                    if (kind == VerilogNetKind::Wire)
                        fail("',' or ')'");
                    variableInitializer(u, p.name, expression(), p.line);
                }
            } while (acceptOp(","));
        }
        expectOp(")");
    }
    expectSemicolon();
    while (!acceptWord("endmodule")) {
        if (atEnd())
            throw SyntaxError{prev().line, "Missing \"endmodule\" of module \"" + u.name + "\"."};
        // A module cannot stand inside another here, so this word means that endmodule is lacking.
        // Stopping now lets the message name the module that was left open.
        if (isWord("module"))
            throw SyntaxError{tok().line, "Missing \"endmodule\" of module \"" + u.name + "\"."};
        moduleItem(u);
    }
    addNetDelays(u);
    if (implicitNets_)
        addImplicitNets(u, {});
}

// Chooses by the first word. Where the test is isWord, the keyword is left for the called method,
// which needs its line or text; acceptWord has taken it. The test for an identifier comes last,
// because a word that no keyword test has claimed is read as the unit of an instance.
void VerilogModuleParser::moduleItem(DesignUnit& u)
{
    const int line = tok().line;
    if (tok().kind == TokKind::Directive) {
        directive(take());
        return;
    }
    if (isWord("input") || isWord("output") || isWord("inout")) {
        const std::string m = take().text;
        const PortMode mode = m == "input" ? PortMode::In : m == "output" ? PortMode::Out : PortMode::Inout;
        VerilogNetKind kind = VerilogNetKind::Wire;
        if (acceptWord("reg") || acceptWord("logic")) kind = VerilogNetKind::Reg;
        else acceptWord("wire");
        netDecl(u, kind, mode);
        return;
    }
    if (acceptWord("wire") || acceptWord("tri")) { netDecl(u, VerilogNetKind::Wire, PortMode::None); return; }
    if (acceptWord("reg") || acceptWord("logic")) { netDecl(u, VerilogNetKind::Reg, PortMode::None); return; }
    if (acceptWord("integer") || acceptWord("time")) { netDecl(u, VerilogNetKind::Integer, PortMode::None); return; }
    // generate / endgenerate only bracket what may stand without them
    if (acceptWord("generate") || acceptWord("endgenerate"))
        return;
    // The names are not recorded, as forGenerate() takes its variable from the loop's own header.
    if (acceptWord("genvar")) {
        do expectIdent("a genvar name"); while (acceptOp(","));
        expectSemicolon();
        return;
    }
    if (isWord("for")) { forGenerate(u); return; }
    if (isWord("if")) { ifGenerate(u, nextGenerateNumber(u)); return; }
    if (isWord("case")) { caseGenerate(u); return; }
    if (isWord("function") || isWord("task")) { subprogram(u); return; }
    if (isGate()) { gatePrimitive(u); return; }
    if (isWord("specify")) { specifyBlock(); return; }
    // Read past up to the semicolon; nothing of it reaches the unit.
    if (acceptWord("specparam")) {
        while (!acceptOp(";")) {
            if (atEnd())
                fail("';'");
            take();
        }
        return;
    }
    refusedItem(line);
    // An event is held as a logic signal that begins at 0.
    if (acceptWord("event")) {
        do {
            ObjectDecl d;
            d.cls = ObjectClass::Signal;
            d.line = tok().line;
            d.name = expectIdent("an event name");
            d.netKind = VerilogNetKind::Reg;
            d.type.name = "logic";
            d.type.line = d.line;
            d.init = intLiteral(0, d.line);
            u.objects.push_back(d);
        } while (acceptOp(","));
        expectSemicolon();
        return;
    }
    if (acceptWord("real") || acceptWord("realtime")) { netDecl(u, VerilogNetKind::Reg, PortMode::None, "real"); return; }
    // A localparam becomes a constant among the objects, a parameter joins the generics of the
    // header. One keyword covers the whole list.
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
        if (isOp("("))
            unsupported(tok().line, "drive strength");
        // One delay serves the whole list: assign #2 a = x, b = y; delays both. Each assignment
        // gets a process of its own, since addNetDelays() and addImplicitNets() look at implicit
        // processes with a single assignment.
        ExprPtr delay;
        if (acceptOp("#"))
            delay = delayValue();
        do {
            const int at = tok().line;
            auto s = makeStmt(StmtKind::SignalAssign, at);
            s->target = lvalue();
            expectOp("=");
            s->waveforms.push_back(Waveform{expression(), delay});
            u.processes.push_back(implicitProcess("", at, s));
        } while (acceptOp(","));
        expectSemicolon();
        return;
    }
    if (isWord("always") || isWord("initial") || isWord("always_ff") || isWord("always_comb") || isWord("always_latch")) {
        const std::string kind = take().text;
        const bool once = kind == "initial";
        ProcessDecl p;
        p.line = line;
        p.runsOnce = once;
        // blockDecls_ may point at an enclosing list, so it is saved, set to null while this body
        // is read, and put back afterwards.
        std::vector<ObjectDecl>* outer = blockDecls_;
        blockUnit_ = &u;
        blockDecls_ = nullptr;
        // Both spellings, @* and @(*), are recognized by looking ahead before a token is taken.
        // Another event control, such as @(posedge clk), stays where it is and is read by
        // statement() as the start of the body.
        if (!once && isOp("@") && (isOp("*", 1) || (isOp("(", 1) && isOp("*", 2) && isOp(")", 3)))) {
            // always @*: run once at the start, then at every change of
            // what it reads, as combinational logic is meant to
            take();
            const bool parens = acceptOp("(");
            take();
            if (parens)
                expectOp(")");
            p.hasSensitivity = true;
            p.sensitiveToAll = true;
        } else if (kind == "always_comb" || kind == "always_latch") {
            // as always @*, and once at the start
            p.hasSensitivity = true;
            p.sensitiveToAll = true;
        }
        p.body.push_back(statement());
        blockDecls_ = outer;
        u.processes.push_back(p);
        return;
    }
    if (tok().kind == TokKind::Ident) {
        instance(u);
        return;
    }
    fail("a module item");
}

// A net's delay (wire #5 w) delays each continuous assignment and gate
// that drives it, after the delay of its own.
void VerilogModuleParser::addNetDelays(DesignUnit& u)
{
    std::map<std::string, ExprPtr> delays;
    for (const ObjectDecl& o : u.objects)
        if (o.netDelay)
            delays[o.name] = o.netDelay;
    if (delays.empty())
        return;
    for (ProcessDecl& p : u.processes) {
        // An always or initial block that assigns the same name is not a driver in this sense and
        // keeps its own timing.
        if (!p.implicit || p.body.size() != 1 || p.body[0]->kind != StmtKind::SignalAssign || !p.body[0]->target)
            continue;
        auto it = delays.find(p.body[0]->target->name);
        if (it == delays.end())
            continue;
        // wire #5 w driven by assign #2 w = a; gets 2 + 5, so 7 units. The sum is a new node,
        // because the old delay may be shared with the other assignments of the same list.
        for (Waveform& w : p.body[0]->waveforms)
            w.delay = w.delay ? makeBinary("+", w.delay, it->second, w.delay->line) : it->second;
    }
}

// An undeclared name connected to a port of an instance, or assigned by a
// continuous assignment, is an implicit wire of one bit (Verilog-2005
// 4.5), declared where it is used: in the module or its generate block.
void VerilogModuleParser::addImplicitNets(DesignUnit& u, std::set<std::string> declared)
{
    // The set comes by value: names added here reach the blocks nested in this unit, to which it
    // is passed on, but not the unit outside or a neighbouring block.
    for (const auto* list : {&u.ports, &u.objects, &u.generics})
        for (const ObjectDecl& o : *list)
            declared.insert(o.name);
    for (const SubprogramPtr& s : u.subprograms)
        declared.insert(s->name);
    auto implicitWire = [&](const ExprPtr& e) {
        // Only a plain name can become a wire. An open port (null), a select, a larger expression
        // and a dotted path into the hierarchy are passed over.
        if (!e || e->kind != ExprKind::Name || e->name.find('.') != std::string::npos || declared.count(e->name))
            return;
        ObjectDecl d;
        d.cls = ObjectClass::Signal;
        d.name = e->name;
        d.line = e->line;
        d.netKind = VerilogNetKind::Wire;
        d.type.name = "logic";
        d.type.line = e->line;
        u.objects.push_back(d);
        // Without this, a name connected to two instances would be declared twice.
        declared.insert(e->name);
    };
    for (const Instantiation& inst : u.instances)
        for (const Association& a : inst.portMap)
            implicitWire(a.actual);
    for (const ProcessDecl& p : u.processes)
        if (p.implicit && p.body.size() == 1 && p.body[0]->kind == StmtKind::SignalAssign)
            implicitWire(p.body[0]->target);
    // Comes after the unit's own instances and assignments, so that a wire implied out here is
    // already known in the blocks and is not declared again inside them.
    for (GenerateDecl& g : u.generates) {
        std::set<std::string> inner = declared;
        // Keeps a genvar that is connected to a port from being turned into a wire.
        if (g.isFor)
            inner.insert(g.loopVar);
        if (g.body)
            addImplicitNets(*g.body, inner);
        for (GenerateBranch& b : g.elseBranches)
            if (b.body)
                addImplicitNets(*b.body, declared);
    }
}

// Gives an empty unit for one block's items. Being separate from the outer unit, it lets the block
// have declarations of its own under names that the outer unit also uses.
std::shared_ptr<DesignUnit> VerilogModuleParser::generateBody(const DesignUnit& outer, int line)
{
    auto body = std::make_shared<DesignUnit>();
    body->kind = UnitKind::Module;
    body->language = Language::Verilog;
    body->file = path_;
    body->line = line;
    body->timeUnit = outer.timeUnit;
    return body;
}

// begin [: name] items end, or one item; the name (or genblk<n>) goes
// to the body.
void VerilogModuleParser::generateBlock(DesignUnit& body, int number)
{
    std::string label;
    if (acceptWord("begin")) {
        const int line = prev().line;
        if (acceptOp(":"))
            label = expectIdent("a generate block name");
        while (!acceptWord("end")) {
            // Stopping at endmodule keeps an unclosed block from running on into the next module.
            if (atEnd() || isWord("endmodule"))
                throw SyntaxError{tok().line, "Missing \"end\" of the generate block begun at line " + std::to_string(line) + "."};
            moduleItem(body);
        }
        // The name after end is read but not compared with the label.
        if (acceptOp(":"))
            expectIdent("a generate block name");
    } else {
        moduleItem(body);
    }
    // Without a label, number 2 gives the name genblk2.
    body.name = label.empty() ? "genblk" + std::to_string(number) : label;
}

// for (g = A; g < B; g = g + 1): the generate over A to B-1. The loop
// must count by one up or down to a bound on the genvar.
void VerilogModuleParser::forGenerate(DesignUnit& u)
{
    const int line = take().line;
    const int number = nextGenerateNumber(u);
    expectOp("(");
    acceptWord("genvar");
    const std::string var = expectIdent("a genvar name");
    expectOp("=");
    ExprPtr first = expression();
    expectOp(";");
    ExprPtr cond = expression();
    expectOp(";");
    const std::string stepVar = expectIdent("the genvar");
    expectOp("=");
    ExprPtr step = expression();
    expectOp(")");
    // Both g + 1 and 1 + g count up, but only g - 1 counts down, as 1 - g is not a step. The step
    // must also assign to the variable that the loop started with.
    int direction = 0;
    if (stepVar == var && step->kind == ExprKind::Binary && step->args.size() == 2) {
        const ExprPtr& a = step->args[0];
        const ExprPtr& b = step->args[1];
        auto isOne = [](const ExprPtr& e) {
            return e->kind == ExprKind::Literal && e->literal.kind == Value::Kind::Int && e->literal.i == 1;
        };
        auto isVar = [&](const ExprPtr& e) { return e->kind == ExprKind::Name && e->name == var; };
        if (step->op == "+" && ((isVar(a) && isOne(b)) || (isOne(a) && isVar(b))))
            direction = 1;
        else if (step->op == "-" && isVar(a) && isOne(b))
            direction = -1;
    }
    if (direction == 0)
        unsupported(line, "generate loop of a step other than 1 or -1");
    // The range needs the last value the genvar takes, while the condition gives a bound. The
    // result stays an expression, since the bound may use a parameter.
    ExprPtr last;
    if (cond->kind == ExprKind::Binary && cond->args.size() == 2) {
        const bool varLeft = cond->args[0]->kind == ExprKind::Name && cond->args[0]->name == var;
        const bool varRight = cond->args[1]->kind == ExprKind::Name && cond->args[1]->name == var;
        std::string op = cond->op;
        ExprPtr bound = varLeft ? cond->args[1] : cond->args[0];
        if (varRight && !varLeft) // N > g is g < N
            op = op == "<" ? ">" : op == ">" ? "<" : op == "<=" ? ">=" : op == ">=" ? "<=" : op;
        if (varLeft || varRight) {
            // g = 0; g < 4 counting up gives 4 - 1, so 0 to 3; g = 3; g >= 0 counting down gives 3
            // downto 0. With != the bound itself is left out, in either direction. A pair that
            // does not fit, such as g > 0 counting up, leaves last null and is refused below.
            if (op == "<" && direction > 0) last = makeBinary("-", bound, intLiteral(1, line), line);
            else if (op == "<=" && direction > 0) last = bound;
            else if (op == ">" && direction < 0) last = makeBinary("+", bound, intLiteral(1, line), line);
            else if (op == ">=" && direction < 0) last = bound;
            else if (op == "!=") last = makeBinary(direction > 0 ? "-" : "+", bound, intLiteral(1, line), line);
        }
    }
    if (!last)
        throw SyntaxError{line, "The condition of a generate loop must compare the genvar \"" + var
                                    + "\" with its bound in the direction it counts."};
    GenerateDecl g;
    g.isFor = true;
    g.line = line;
    g.loopVar = var;
    auto range = makeExpr(ExprKind::Range, line);
    range->op = direction > 0 ? "to" : "downto";
    range->args.push_back(first);
    range->args.push_back(last);
    g.range = range;
    g.body = generateBody(u, line);
    // The items are parsed a single time, with the genvar left as a name in their expressions.
    generateBlock(*g.body, number);
    g.label = g.body->name;
    u.generates.push_back(g);
}

// One generate per branch, its condition holding exactly when that
// branch is the one taken; at most one of them makes a block.
void VerilogModuleParser::addBranch(DesignUnit& u, const ExprPtr& taken, const ExprPtr& notBefore, int line, int number)
{
    GenerateDecl g;
    g.line = line;
    g.body = generateBody(u, line);
    // Reads the block from the current position, so the caller must already have taken the
    // condition or the labels in front of it.
    generateBlock(*g.body, number);
    g.label = g.body->name;
    // taken is null for else and default, notBefore is null for the first branch. if (A) ... else
    // if (B) ... else ... gives the conditions A, then !A && B, then !A && !B.
    g.cond = notBefore ? (taken ? makeBinary("&&", notBefore, taken, line) : notBefore) : taken;
    // Both are null when a case has nothing but a default, which is then taken unconditionally.
    if (!g.cond)
        g.cond = intLiteral(1, line);
    u.generates.push_back(g);
}

// notBefore holds when no earlier branch of the chain is taken. An else if passes it on with the
// same number, so the unnamed blocks of one chain share one genblk name.
void VerilogModuleParser::ifGenerate(DesignUnit& u, int number, ExprPtr notBefore)
{
    const int line = take().line;
    expectOp("(");
    ExprPtr cond = expression();
    expectOp(")");
    addBranch(u, cond, notBefore, line, number);
    // An if nested in the branch without begin has already looked for its own else by now, so an
    // else goes with the nearest if.
    if (!acceptWord("else"))
        return;
    ExprPtr none = notBefore ? makeBinary("&&", notBefore, negated(cond, line), line) : negated(cond, line);
    if (isWord("if")) { // else if: the same construct goes on
        ifGenerate(u, number, none);
        return;
    }
    addBranch(u, nullptr, none, prev().line, number);
}

void VerilogModuleParser::caseGenerate(DesignUnit& u)
{
    const int line = take().line;
    const int number = nextGenerateNumber(u);
    expectOp("(");
    ExprPtr sel = expression();
    expectOp(")");
    ExprPtr notBefore;
    bool sawDefault = false;
    int defaultLine = 0;
    std::size_t defaultAt = 0;
    while (!acceptWord("endcase")) {
        if (atEnd() || isWord("endmodule"))
            throw SyntaxError{tok().line, "Missing \"endcase\" of the case generate begun at line " + std::to_string(line) + "."};
        const int bline = tok().line;
        if (acceptWord("default")) {
            acceptOp(":");
            sawDefault = true;
            defaultLine = bline;
            // default may stand anywhere among the labels, yet its condition needs all of them. So
            // its place is kept and the block is parsed into a scratch unit, which is dropped,
            // just to get past it.
            defaultAt = pos_;
            // read past it now, make it after the other branches
            auto scratch = generateBody(u, bline);
            generateBlock(*scratch, number);
            continue;
        }
        // Several labels on one branch are joined by ||: 1, 2: gives sel == 1 || sel == 2.
        ExprPtr any;
        do {
            ExprPtr eq = makeBinary("==", sel, expression(), bline);
            any = any ? makeBinary("||", any, eq, bline) : eq;
        } while (acceptOp(","));
        expectOp(":");
        addBranch(u, any, notBefore, bline, number);
        // Labels 1 and 2 give sel == 1, then !(sel == 1) && sel == 2. If a label is repeated, the
        // earlier branch is therefore the one taken.
        notBefore = notBefore ? makeBinary("&&", notBefore, negated(any, bline), bline) : negated(any, bline);
    }
    if (sawDefault) {
        // Goes back to parse the default block again, now into the unit, and then returns to the
        // token after endcase. As the block is read twice, whatever its items set outside their
        // own unit must bear being set twice.
        const std::size_t resume = pos_;
        pos_ = defaultAt;
        addBranch(u, nullptr, notBefore, defaultLine, number);
        pos_ = resume;
    }
}

// function [automatic] [signed] [range | integer] f; ... endfunction,
// and the same with the parameters in parentheses after the name; the
// result is the local named after the function, returned at the end.
// task [automatic] t; ... endtask likewise, called as a statement.
void VerilogModuleParser::subprogram(DesignUnit& u)
{
    const bool isFunction = take().text == "function";
    const int line = prev().line;
    auto sp = std::make_shared<SubprogramDecl>();
    sp->isFunction = isFunction;
    sp->line = line;
    sp->hasBody = true;
    acceptWord("automatic");
    if (isFunction) {
        sp->returnType.isSigned = acceptWord("signed");
        sp->returnType.line = line;
        if (acceptWord("integer") || acceptWord("time")) {
            sp->returnType.name = "integer";
        } else {
            acceptWord("reg");
            // signed is accepted on either side of reg, so function signed [7:0] f and function
            // reg signed [7:0] f have the same type.
            if (acceptWord("signed"))
                sp->returnType.isSigned = true;
            sp->returnType.name = "logic";
            sp->returnType.range = optionalRange();
        }
    }
    sp->name = expectIdent(isFunction ? "a function name" : "a task name");
    if (acceptOp("(")) {
        if (!isOp(")")) {
            do {
                if (!subprogramDecl(*sp, true))
                    fail("\"input\", \"output\" or \"inout\"");
            } while (acceptOp(","));
        }
        expectOp(")");
    }
    expectSemicolon();
    // Takes the declarations in front of the body, one at a time, until subprogramDecl() finds no
    // more.
    while (subprogramDecl(*sp, false)) {
    }
    if (isFunction) {
        // An assignment such as f = a + 1; in the body goes to this local, which is put in front
        // of the others.
        ObjectDecl result;
        result.cls = ObjectClass::Variable;
        result.name = sp->name;
        result.line = line;
        result.type = sp->returnType;
        result.netKind = sp->returnType.name == "integer" ? VerilogNetKind::Integer : VerilogNetKind::Reg;
        sp->locals.insert(sp->locals.begin(), result);
    }
    const char* end = isFunction ? "endfunction" : "endtask";
    // While the body is read, blockDecls_ points at the subprogram's own locals. The earlier
    // pointer must be put back, or later declarations would go to this list.
    std::vector<ObjectDecl>* outer = blockDecls_;
    blockDecls_ = &sp->locals;
    while (!acceptWord(end)) {
        // The start of another subprogram cannot be a statement, so it is reported as a missing
        // end, under the name of the one left open.
        if (atEnd() || isWord("endmodule") || isWord("function") || isWord("task"))
            throw SyntaxError{tok().line, std::string("Missing \"") + end + "\" of \"" + sp->name + "\"."};
        sp->body.push_back(statement());
    }
    blockDecls_ = outer;
    if (acceptOp(":")) {
        const std::string closing = expectIdent("a name");
        // A wrong closing name is reported, but the reading goes on.
        if (closing != sp->name)
            error(prev().line, "Name \"" + closing + "\" at the end does not match \"" + sp->name + "\".");
    }
    if (isFunction) {
        auto ret = makeStmt(StmtKind::Return, prev().line);
        ret->value = makeExpr(ExprKind::Name, prev().line);
        ret->value->name = sp->name;
        sp->body.push_back(ret);
    }
    // Functions and tasks share one set of names within a unit. A repeat is reported and still
    // added to the list.
    for (const SubprogramPtr& other : u.subprograms)
        if (other->name == sp->name)
            error(line, "\"" + sp->name + "\" is already declared.");
    u.subprograms.push_back(sp);
}

// Serves ports and parameters alike. An empty formal means a connection by position, and a null
// actual a port left open, as in .q(). A bare () adds no entry.
void VerilogModuleParser::connections(std::vector<Association>& out)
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

void VerilogModuleParser::instance(DesignUnit& u)
{
    const std::string unit = take().text;
    std::vector<Association> params;
    if (acceptOp("#")) {
        // In foo #4 u1 (a); the single value without parentheses is the first parameter by
        // position.
        if (isOp("("))
            connections(params);
        else
            params.push_back(Association{"", primary()});
    }
    // foo #(4) a (x), b (y); makes two instances of foo, each with its own copy of the parameter
    // list.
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

} // namespace detail
} // namespace hdlmodel
