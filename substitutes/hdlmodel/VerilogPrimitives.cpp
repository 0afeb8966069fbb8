// Module items of the Verilog reader beyond declarations, processes and
// instances: the gate primitives (each instance the continuous assignment
// of its gate's function), specify blocks (read and left out), and the
// items the model does not simulate, refused by name.
#include "substitutes/hdlmodel/VerilogModuleParser.h"

#include <set>

namespace hdlmodel {
namespace detail {

namespace {

const std::set<std::string>& gateNames()
{
    static const std::set<std::string> names = {"and",  "nand", "or",     "nor",    "xor",    "xnor",
                                                "buf",  "not",  "bufif0", "bufif1", "notif0", "notif1"};
    return names;
}

ExprPtr unary(const char* op, ExprPtr a, int line)
{
    auto e = makeExpr(ExprKind::Unary, line);
    e->op = op;
    e->args.push_back(std::move(a));
    return e;
}

ExprPtr highImpedance(int line)
{
    auto z = makeExpr(ExprKind::Literal, line);
    z->literal = Value::vector("Z");
    return z;
}

// A gate's input as its output drives it: z reads as x (~~z is x).
ExprPtr driven(ExprPtr in, int line) { return unary("v~", unary("v~", std::move(in), line), line); }

// The value a gate drives onto its output from its inputs.
ExprPtr gateFunction(const std::string& gate, const std::vector<ExprPtr>& in, int line)
{
    if (gate == "buf" || gate == "not")
        return gate == "not" ? unary("v~", in.back(), line) : driven(in.back(), line);
    if (gate.compare(0, 3, "buf") == 0 || gate.compare(0, 3, "not") == 0) {
        // bufif1 (out, data, control): the data while the control is 1, z while 0, x between
        ExprPtr data = gate[0] == 'n' ? unary("v~", in[0], line) : driven(in[0], line);
        auto c = makeExpr(ExprKind::Conditional, line);
        const bool activeHigh = gate.back() == '1';
        c->args = {in[1], activeHigh ? data : highImpedance(line), activeHigh ? highImpedance(line) : data};
        return c;
    }
    const bool inverted = gate[0] == 'n' || gate == "xnor";
    const std::string base = gate == "xnor" ? "xor" : inverted ? gate.substr(1) : gate;
    const char* op = base == "and" ? "v&" : base == "or" ? "v|" : "v^"; // the reader's names of the bitwise operators
    ExprPtr v = in[0];
    for (std::size_t k = 1; k < in.size(); ++k)
        v = makeBinary(op, v, in[k], line);
    if (in.size() == 1)
        v = driven(v, line);
    return inverted ? unary("v~", v, line) : v;
}

} // namespace

bool VerilogModuleParser::refusedItem(int line)
{
    static const std::set<std::string> switches = {"nmos",  "pmos",    "cmos",    "rnmos",  "rpmos",    "rcmos",
                                                   "tran",  "tranif0", "tranif1", "rtran",  "rtranif0", "rtranif1"};
    static const std::set<std::string> nets = {"wand", "wor", "triand", "trior", "trireg", "tri0", "tri1",
                                               "supply0", "supply1", "uwire"};
    static const std::set<std::string> systemVerilog = {
        "interface", "class",  "package",  "typedef",  "struct",   "union",      "enum",    "program",
        "clocking",  "modport", "property", "sequence", "covergroup", "import", "export", "bit",
        "byte",      "int",    "shortint", "longint",  "shortreal", "string",    "chandle", "constraint"};
    if (tok().kind != TokKind::Ident)
        return false;
    const std::string& w = tok().text;
    if (switches.count(w))
        unsupported(line, "switch primitive " + w);
    if (w == "pullup" || w == "pulldown")
        unsupported(line, w + " primitive");
    if (nets.count(w))
        unsupported(line, w + " net");
    if (systemVerilog.count(w))
        unsupported(line, "SystemVerilog " + w);
    if (w == "assert" || w == "assume" || w == "cover")
        unsupported(line, "SystemVerilog concurrent assertion");
    if (w == "defparam")
        unsupported(line, "defparam statement");
    return false;
}

// and [#d] [name] (out, in, ...) {, [name] (...)}; buf and not drive
// every output but the last terminal, which is their input.
void VerilogModuleParser::gatePrimitive(DesignUnit& u)
{
    const std::string gate = take().text;
    ExprPtr delay;
    if (isOp("(") && tok(1).kind == TokKind::Ident
        && (tok(1).text.find("strong") == 0 || tok(1).text.find("weak") == 0 || tok(1).text.find("pull") == 0
            || tok(1).text.find("highz") == 0 || tok(1).text.find("supply") == 0))
        unsupported(tok().line, "drive strength");
    if (acceptOp("#")) {
        if (isOp("(") && !isOp(")", 2) && isOp(",", 2))
            unsupported(prev().line, "gate delay of separate rise and fall times");
        delay = delayValue();
    }
    do {
        const int line = tok().line;
        if (tok().kind == TokKind::Ident)
            take(); // the instance's name
        if (isOp("["))
            unsupported(tok().line, "array of gate instances");
        expectOp("(");
        std::vector<ExprPtr> terminals;
        do terminals.push_back(expression()); while (acceptOp(","));
        expectOp(")");
        const bool oneInput = gate == "buf" || gate == "not";
        const bool controlled = gate.size() == 6 && gate.compare(3, 2, "if") == 0;
        if (terminals.size() < 2 || (controlled && terminals.size() != 3))
            throw SyntaxError{line, "A " + gate + " gate takes " + (controlled ? "an output, an input and a control."
                                                                                 : "an output and its inputs.")};
        const std::size_t outputs = oneInput ? terminals.size() - 1 : 1;
        const std::vector<ExprPtr> inputs(terminals.begin() + static_cast<std::ptrdiff_t>(outputs), terminals.end());
        for (std::size_t k = 0; k < outputs; ++k) {
            auto s = makeStmt(StmtKind::SignalAssign, line);
            s->target = terminals[k];
            s->waveforms.push_back(Waveform{gateFunction(gate, inputs, line), delay});
            u.processes.push_back(implicitProcess("", line, s));
        }
    } while (acceptOp(","));
    expectSemicolon();
}

bool VerilogModuleParser::isGate() const
{
    return tok().kind == TokKind::Ident && gateNames().count(tok().text) != 0;
}

// specify ... endspecify: path delays and timing checks, which this
// simulator does not model; the design runs as if they were not there.
void VerilogModuleParser::specifyBlock()
{
    const int line = take().line;
    while (!acceptWord("endspecify")) {
        if (atEnd() || isWord("endmodule"))
            throw SyntaxError{line, "Missing \"endspecify\" of the specify block."};
        take();
    }
    Diagnostic d;
    d.file = path_;
    d.line = line;
    d.message = "The specify block is ignored: its path delays and timing checks are not simulated.";
    d.error = false;
    result_.diagnostics.push_back(d);
}

} // namespace detail
} // namespace hdlmodel
