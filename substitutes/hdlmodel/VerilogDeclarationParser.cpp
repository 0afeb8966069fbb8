/*
 * Turns Verilog net, variable, memory and subprogram declarations into entries of a DesignUnit or
 * SubprogramDecl. netDecl reads the shared part of a declaration once, then loops over its names:
 * a name followed by a bracket goes to memory, and the initial value of a variable goes to
 * variableInitializer, which appends a process to the same unit. findObject tells these paths
 * whether a name is a port, already declared or new. The ports must be in the unit before a
 * direction is declared for them, because netDecl completes existing ports and does not create
 * them.
 */
#include "substitutes/hdlmodel/VerilogDeclarationParser.h"

namespace hdlmodel {
namespace detail {

// Ports are searched before the other objects, and an unknown name gives nullptr. The pointer
// refers into the unit's own containers, so use it before adding objects or ports.
ObjectDecl* VerilogDeclarationParser::findObject(DesignUnit& u, const std::string& name)
{
    for (ObjectDecl& o : u.ports)
        if (o.name == name)
            return &o;
    for (ObjectDecl& o : u.objects)
        if (o.name == name)
            return &o;
    return nullptr;
}

void VerilogDeclarationParser::netDecl(DesignUnit& u, VerilogNetKind kind, PortMode mode, const char* typeName)
{
    // An identifier straight after the parenthesis marks a strength such as (strong0, strong1); a
    // range would start with a bracket and a delay with #.
    if (isOp("(") && tok(1).kind == TokKind::Ident)
        unsupported(tok().line, "drive strength");
    ExprPtr delay;
    const bool isSigned = acceptWord("signed");
    // An integer or a named type has a fixed size, so no range is read for it. The range read here
    // serves all names of the declaration.
    ExprPtr range = kind == VerilogNetKind::Integer || typeName ? nullptr : optionalRange();
    if (acceptOp("#")) {
        if (kind != VerilogNetKind::Wire || mode != PortMode::None)
            fail("a name");
        // In #(3, 5) the comma stands two tokens after the parenthesis, which tells it from a
        // single delay in parentheses.
        if (isOp("(") && isOp(",", 2))
            unsupported(tok().line, "net delay of separate rise and fall times");
        delay = delayValue();
    }
    do {
        const int line = tok().line;
        const std::string name = expectIdent("a name");
        // A bracket after the name gives the bounds of a memory. The continue still runs the loop
        // condition, so a following comma is consumed and the next name read.
        if (isOp("[")) {
            memory(u, name, kind, range, line);
            continue;
        }
        ExprPtr init;
        if (acceptOp("="))
            init = expression();
        ObjectDecl* existing = findObject(u, name);
        // A second declaration completes a port, as in "output [7:0] q; reg q;". It overwrites
        // just what it states: the second part has no range, so q keeps [7:0] and becomes a reg.
        if (existing && existing->cls == ObjectClass::Port) {
            if (mode != PortMode::None)
                existing->mode = mode;
            if (kind == VerilogNetKind::Reg || kind == VerilogNetKind::Integer)
                existing->netKind = kind;
            if (range)
                existing->type.range = range;
            if (isSigned)
                existing->type.isSigned = true;
            if (kind == VerilogNetKind::Integer)
                existing->type.name = "integer";
            if (init && kind == VerilogNetKind::Wire)
                existing->init = init;
            else if (init)
                variableInitializer(u, name, init, line);
            continue;
        }
        // A direction is valid just for names in the port list; for others the error is reported,
        // nothing is added, and reading goes on with the next name.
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
        d.type.name = typeName ? typeName : kind == VerilogNetKind::Integer ? "integer" : "logic";
        d.type.range = range;
        d.type.isSigned = isSigned;
        d.type.line = line;
        d.init = kind == VerilogNetKind::Wire ? init : nullptr;
        d.netDelay = delay;
        u.objects.push_back(d);
        if (init && kind != VerilogNetKind::Wire)
            variableInitializer(u, name, init, line);
        if (init && kind == VerilogNetKind::Wire) {
            // wire w = e; is a continuous assignment (its delay added at the end of the module)
            auto s = makeStmt(StmtKind::SignalAssign, line);
            s->target = makeExpr(ExprKind::Name, line);
            s->target->name = name;
            s->waveforms.push_back(Waveform{init, nullptr});
            u.processes.push_back(implicitProcess("", line, s));
            // The process now drives the wire, so the expression must not stay as an initial value
            // too. The last object is still this one, as nothing was added to the list since.
            u.objects.back().init = nullptr;
        }
    } while (acceptOp(","));
    expectSemicolon();
}

// reg r = 1; is an assignment at time 0 (the variable is x before it), as
// Verilog-2005 defines it: what waits on a change of r sees it. Icarus
// Verilog gives it no edge (an @(posedge r) does not wake), and so does
// this model; the standard would count x to 1 as one.
void VerilogDeclarationParser::variableInitializer(DesignUnit& u, const std::string& name, const ExprPtr& init, int line)
{
    auto s = makeStmt(StmtKind::VarAssign, line);
    s->blocking = true;
    s->initializer = true;
    s->target = makeExpr(ExprKind::Name, line);
    s->target->name = name;
    s->value = init;
    ProcessDecl p;
    p.line = line;
    p.runsOnce = true;
    p.implicit = true;
    p.body.push_back(s);
    u.processes.push_back(p);
}

// reg [7:0] mem [0:15]: an array of words, read and written as mem[i]
// (and mem[i][b] for one bit of a word).
void VerilogDeclarationParser::memory(DesignUnit& u, const std::string& name, VerilogNetKind kind, const ExprPtr& wordRange, int line)
{
    // The caller has seen the opening bracket but not consumed it; this take does.
    const int rline = take().line;
    auto index = makeExpr(ExprKind::Range, rline);
    index->op = ":"; // the direction comes from the bounds
    index->args.push_back(expression());
    expectOp(":");
    index->args.push_back(expression());
    expectOp("]");
    if (isOp("["))
        unsupported(tok().line, "array of more than one dimension");
    // The check waits until the bounds are read, so that after an error the parser stands behind
    // the bracket and the caller can go on with the next name.
    if (findObject(u, name)) {
        error(line, "\"" + name + "\" is already declared.");
        return;
    }
    TypeDecl t;
    // Each memory gets an array type of its own, named after it. For reg [7:0] mem [0:15] the type
    // is mem_memory, its element carries [7:0], and the object's type carries [0:15].
    t.name = name + "_memory";
    t.isArray = true;
    t.line = line;
    t.element.name = kind == VerilogNetKind::Integer ? "integer" : "logic";
    t.element.range = wordRange;
    t.element.line = line;
    u.types.push_back(t);
    ObjectDecl d;
    d.cls = ObjectClass::Signal;
    d.name = name;
    d.line = line;
    d.netKind = kind;
    d.type.name = t.name;
    d.type.range = index;
    d.type.line = line;
    u.objects.push_back(d);
    memories_.insert(name);
}

// Parameter and local declarations: input/output/inout [reg] [signed]
// [range] names, reg [range] names, integer names.
bool VerilogDeclarationParser::subprogramDecl(SubprogramDecl& sp, bool inParens)
{
    // Without a direction the names are locals, with one they are parameters. When no declaration
    // word is found, false is returned before a token is consumed, so the caller can try something
    // else.
    PortMode mode = PortMode::None;
    if (isWord("input") || isWord("output") || isWord("inout")) {
        const std::string m = take().text;
        mode = m == "input" ? PortMode::In : m == "output" ? PortMode::Out : PortMode::Inout;
    } else if (!isWord("reg") && !isWord("integer") && !isWord("time")) {
        return false;
    }
    bool integer = false;
    if (acceptWord("integer") || acceptWord("time"))
        integer = true;
    else if (!acceptWord("reg"))
        acceptWord("wire");
    const bool isSigned = acceptWord("signed");
    ExprPtr range = integer ? nullptr : optionalRange();
    // Inside parentheses "input a, b, input c" stops before the second comma and leaves it to the
    // caller, which calls again for c; a and b share one direction and range.
    do {
        ObjectDecl d;
        d.type.isSigned = isSigned;
        d.cls = ObjectClass::Variable;
        d.line = tok().line;
        d.name = expectIdent("a name");
        d.mode = mode;
        d.netKind = integer ? VerilogNetKind::Integer : VerilogNetKind::Reg;
        d.type.name = integer ? "integer" : "logic";
        d.type.range = range;
        d.type.line = d.line;
        if (mode == PortMode::None && acceptOp("="))
            d.init = expression();
        (mode == PortMode::None ? sp.locals : sp.params).push_back(d);
        // In a parenthesised list a new direction starts after a comma.
        if (inParens && isOp(",") && (isWord("input", 1) || isWord("output", 1) || isWord("inout", 1)))
            break;
    } while (acceptOp(","));
    if (!inParens)
        expectSemicolon();
    return true;
}

} // namespace detail
} // namespace hdlmodel
