#include "substitutes/hdlmodel/ParserBase.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace hdlmodel {

namespace {

std::vector<std::string>& includeFolders()
{
    static std::vector<std::string> folders;
    return folders;
}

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
    if ((e->kind == ExprKind::Name || e->kind == ExprKind::Select || e->kind == ExprKind::Call) && !e->name.empty()
        && seen.insert(e->name).second) {
        auto n = makeExpr(ExprKind::Name, e->line);
        n->name = e->name;
        out.push_back(n);
    }
    for (const ExprPtr& a : e->args)
        collectNames(a, out, seen);
    collectNames(e->prefix, out, seen);
}

// An assignment target reads only its indices; the parts of {a, b} too.
void collectTargetNames(const ExprPtr& t, std::vector<ExprPtr>& out, std::set<std::string>& seen)
{
    if (t->kind == ExprKind::Concat) {
        for (const ExprPtr& part : t->args)
            collectTargetNames(part, out, seen);
        return;
    }
    for (const ExprPtr& a : t->args)
        collectNames(a, out, seen);
    if (t->prefix)
        collectTargetNames(t->prefix, out, seen);
}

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


bool identStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool identChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }

// Text macros, conditional compilation and file inclusion, done on the
// text before it is cut into tokens. Every line of the file keeps its
// number: skipped regions and directives leave their line breaks, and an
// included file is put on the line of its `include, its line breaks made
// blanks, so that diagnostics and breakpoints of the including file stay
// where they were.
class Preprocessor {
public:
    Preprocessor(std::vector<Diagnostic>& diagnostics) : diagnostics_(diagnostics) {}

    std::string run(const std::string& path, const std::string& text, int depth)
    {
        Source src{path, text, 0, 1};
        std::string out;
        std::vector<Cond> conds;
        while (src.pos < src.text.size()) {
            const char c = src.text[src.pos];
            const bool active = isActive(conds);
            if (c == '\n') {
                out += '\n';
                ++src.line;
                ++src.pos;
                continue;
            }
            if (c == '/' && at(src, 1) == '/') {
                while (src.pos < src.text.size() && src.text[src.pos] != '\n')
                    ++src.pos;
                continue;
            }
            if (c == '/' && at(src, 1) == '*') {
                src.pos += 2;
                while (src.pos < src.text.size() && !(src.text[src.pos] == '*' && at(src, 1) == '/')) {
                    if (src.text[src.pos] == '\n') {
                        out += '\n';
                        ++src.line;
                    }
                    ++src.pos;
                }
                src.pos = std::min(src.pos + 2, src.text.size());
                out += ' ';
                continue;
            }
            if (c == '"') {
                const std::size_t start = src.pos++;
                while (src.pos < src.text.size() && src.text[src.pos] != '"' && src.text[src.pos] != '\n') {
                    if (src.text[src.pos] == '\\')
                        ++src.pos;
                    ++src.pos;
                }
                if (src.pos < src.text.size() && src.text[src.pos] == '"')
                    ++src.pos;
                if (active)
                    out += src.text.substr(start, src.pos - start);
                continue;
            }
            if (c == '`') {
                directive(src, out, conds, depth);
                continue;
            }
            if (identStart(c)) { // a whole word, so that a macro name inside one is not taken
                const std::size_t start = src.pos;
                while (src.pos < src.text.size() && identChar(src.text[src.pos]))
                    ++src.pos;
                if (active)
                    out += src.text.substr(start, src.pos - start);
                continue;
            }
            if (active)
                out += c;
            ++src.pos;
        }
        if (!conds.empty())
            error(path, conds.back().line, "Missing `endif of the `ifdef at line " + std::to_string(conds.back().line) + ".");
        return out;
    }

private:
    struct Source {
        std::string path;
        const std::string& text;
        std::size_t pos;
        int line;
    };
    struct Cond {
        bool active;      // this branch is being read
        bool taken;       // some branch of this `ifdef was read
        bool outerActive; // the region around the `ifdef is read
        int line;         // of the `ifdef
    };
    struct Macro {
        bool hasParams = false;
        std::vector<std::string> params;
        std::string body;
    };

    static char at(const Source& s, std::size_t ahead)
    {
        return s.pos + ahead < s.text.size() ? s.text[s.pos + ahead] : '\0';
    }
    static bool isActive(const std::vector<Cond>& conds) { return conds.empty() || conds.back().active; }

    void error(const std::string& path, int line, const std::string& message)
    {
        Diagnostic d;
        d.file = path;
        d.line = line;
        d.message = message;
        diagnostics_.push_back(d);
    }

    static void skipBlanks(Source& s)
    {
        while (s.pos < s.text.size() && (s.text[s.pos] == ' ' || s.text[s.pos] == '\t'))
            ++s.pos;
    }
    static std::string word(Source& s)
    {
        skipBlanks(s);
        const std::size_t start = s.pos;
        while (s.pos < s.text.size() && identChar(s.text[s.pos]))
            ++s.pos;
        return s.text.substr(start, s.pos - start);
    }
    // The rest of the line; a backslash before the line break continues it
    // (the break is kept in `out` so that the lines keep their numbers).
    static std::string restOfLine(Source& s, std::string& out)
    {
        std::string text;
        while (s.pos < s.text.size() && s.text[s.pos] != '\n') {
            if (s.text[s.pos] == '\\' && at(s, 1) == '\n') {
                text += ' ';
                out += '\n';
                ++s.line;
                s.pos += 2;
                continue;
            }
            if (s.text[s.pos] == '/' && at(s, 1) == '/') {
                while (s.pos < s.text.size() && s.text[s.pos] != '\n')
                    ++s.pos;
                break;
            }
            text += s.text[s.pos++];
        }
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
            text.pop_back();
        return text;
    }

    void directive(Source& s, std::string& out, std::vector<Cond>& conds, int depth)
    {
        const int line = s.line;
        ++s.pos;
        const std::string name = word(s);
        const bool active = isActive(conds);
        if (name == "ifdef" || name == "ifndef") {
            const std::string m = word(s);
            const bool defined = macros_.count(m) != 0;
            const bool take = active && (name == "ifdef" ? defined : !defined);
            conds.push_back(Cond{take, take, active, line});
            return;
        }
        if (name == "elsif") {
            const std::string m = word(s);
            if (conds.empty()) {
                error(s.path, line, "`elsif without `ifdef.");
                return;
            }
            Cond& c = conds.back();
            c.active = c.outerActive && !c.taken && macros_.count(m) != 0;
            c.taken = c.taken || c.active;
            return;
        }
        if (name == "else") {
            if (conds.empty()) {
                error(s.path, line, "`else without `ifdef.");
                return;
            }
            Cond& c = conds.back();
            c.active = c.outerActive && !c.taken;
            c.taken = true;
            return;
        }
        if (name == "endif") {
            if (conds.empty())
                error(s.path, line, "`endif without `ifdef.");
            else
                conds.pop_back();
            return;
        }
        if (!active) {
            if (name == "define")
                restOfLine(s, out);
            return;
        }
        if (name == "define") {
            const std::string m = word(s);
            if (m.empty()) {
                error(s.path, line, "`define needs a macro name.");
                restOfLine(s, out);
                return;
            }
            Macro macro;
            if (at(s, 0) == '(') {
                macro.hasParams = true;
                ++s.pos;
                while (s.pos < s.text.size() && s.text[s.pos] != ')' && s.text[s.pos] != '\n') {
                    const std::string p = word(s);
                    if (!p.empty())
                        macro.params.push_back(p);
                    skipBlanks(s);
                    if (at(s, 0) == ',')
                        ++s.pos;
                    else if (at(s, 0) != ')' && p.empty())
                        ++s.pos;
                }
                if (at(s, 0) == ')')
                    ++s.pos;
            }
            skipBlanks(s);
            macro.body = restOfLine(s, out);
            macros_[m] = macro;
            return;
        }
        if (name == "undef") {
            macros_.erase(word(s));
            return;
        }
        if (name == "include") {
            skipBlanks(s);
            std::string file;
            if (at(s, 0) == '"') {
                ++s.pos;
                while (s.pos < s.text.size() && s.text[s.pos] != '"' && s.text[s.pos] != '\n')
                    file += s.text[s.pos++];
                if (at(s, 0) == '"')
                    ++s.pos;
            }
            if (file.empty()) {
                error(s.path, line, "`include needs a file name in double quotes.");
                return;
            }
            include(s, line, file, out, depth);
            return;
        }
        if (name == "timescale") { // the reader reads it as a token
            out += "`timescale " + restOfLine(s, out);
            return;
        }
        static const std::set<std::string> ignored = {"resetall", "celldefine", "endcelldefine", "default_nettype",
            "unconnected_drive", "nounconnected_drive", "pragma", "line", "begin_keywords", "end_keywords"};
        if (ignored.count(name)) {
            restOfLine(s, out);
            return;
        }
        auto it = macros_.find(name);
        if (it == macros_.end()) {
            error(s.path, line, "Undefined macro `" + name + ".");
            return;
        }
        std::vector<std::string> args;
        if (it->second.hasParams) {
            skipBlanks(s);
            if (at(s, 0) != '(') {
                error(s.path, line, "Macro `" + name + " needs its arguments.");
                return;
            }
            ++s.pos;
            int nesting = 0;
            std::string arg;
            while (s.pos < s.text.size()) {
                const char c = s.text[s.pos++];
                if (c == '\n') {
                    out += '\n';
                    ++s.line;
                    arg += ' ';
                    continue;
                }
                if ((c == ',' || c == ')') && nesting == 0) {
                    args.push_back(trimmed(arg));
                    arg.clear();
                    if (c == ')')
                        break;
                    continue;
                }
                if (c == '(' || c == '{' || c == '[') ++nesting;
                if (c == ')' || c == '}' || c == ']') --nesting;
                arg += c;
            }
            if (args.size() != it->second.params.size()) {
                error(s.path, line, "Macro `" + name + " takes " + std::to_string(it->second.params.size())
                                        + " arguments.");
                return;
            }
        }
        if (depth > 32) {
            error(s.path, line, "Macro `" + name + " expands without end.");
            return;
        }
        const std::string body = substitute(it->second, args);
        // The expansion may use other macros; it stays on this line.
        std::string expanded = run(s.path, body, depth + 1);
        for (char& c : expanded)
            if (c == '\n')
                c = ' ';
        out += expanded;
    }

    static std::string trimmed(const std::string& t)
    {
        std::size_t a = 0, b = t.size();
        while (a < b && std::isspace(static_cast<unsigned char>(t[a]))) ++a;
        while (b > a && std::isspace(static_cast<unsigned char>(t[b - 1]))) --b;
        return t.substr(a, b - a);
    }

    static std::string substitute(const Macro& m, const std::vector<std::string>& args)
    {
        if (!m.hasParams)
            return m.body;
        std::string out;
        std::size_t k = 0;
        while (k < m.body.size()) {
            if (identStart(m.body[k])) {
                std::size_t e = k;
                while (e < m.body.size() && identChar(m.body[e]))
                    ++e;
                const std::string w = m.body.substr(k, e - k);
                std::size_t p = 0;
                while (p < m.params.size() && m.params[p] != w)
                    ++p;
                out += p < m.params.size() ? args[p] : w;
                k = e;
                continue;
            }
            out += m.body[k++];
        }
        return out;
    }

    void include(Source& s, int line, const std::string& file, std::string& out, int depth)
    {
        if (depth > 16) {
            error(s.path, line, "`include \"" + file + "\" nests too deep.");
            return;
        }
        std::string dir;
        const std::size_t slash = s.path.find_last_of("/\\");
        if (slash != std::string::npos)
            dir = s.path.substr(0, slash + 1);
        const bool absolute = !file.empty() && (file[0] == '/' || file[0] == '\\' || (file.size() > 1 && file[1] == ':'));
        std::vector<std::string> candidates;
        if (!absolute && !dir.empty())
            candidates.push_back(dir + file);
        if (!absolute)
            for (const std::string& folder : includeFolders())
                candidates.push_back(folder + "/" + file);
        candidates.push_back(file);
        for (const std::string& c : candidates) {
            std::ifstream in(c, std::ios::binary);
            if (!in)
                continue;
            std::ostringstream buf;
            buf << in.rdbuf();
            const std::string text = buf.str();
            std::string included = run(c, text, depth + 1);
            for (char& ch : included)
                if (ch == '\n')
                    ch = ' ';
            out += included;
            return;
        }
        error(s.path, line, "Cannot open include file \"" + file + "\".");
    }

    std::vector<Diagnostic>& diagnostics_;
    std::map<std::string, Macro> macros_;
};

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
        // the precision after the slash: the smallest one sets the resolution of a load
        while (k < text.size() && text[k] == ' ') ++k;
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
        memories_.clear();
        generateCount_.clear();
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
                bool isSigned = false;
                do {
                    if (isWord("input") || isWord("output") || isWord("inout")) {
                        const std::string m = take().text;
                        mode = m == "input" ? PortMode::In : m == "output" ? PortMode::Out : PortMode::Inout;
                        kind = VerilogNetKind::Wire;
                        if (acceptWord("reg")) kind = VerilogNetKind::Reg;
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

    void netDecl(DesignUnit& u, VerilogNetKind kind, PortMode mode, const char* typeName = nullptr)
    {
        const bool isSigned = acceptWord("signed");
        ExprPtr range = kind == VerilogNetKind::Integer || typeName ? nullptr : optionalRange();
        do {
            const int line = tok().line;
            const std::string name = expectIdent("a name");
            if (isOp("[")) {
                memory(u, name, kind, range, line);
                continue;
            }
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
                if (isSigned)
                    existing->type.isSigned = true;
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
            d.type.name = typeName ? typeName : kind == VerilogNetKind::Integer ? "integer" : "logic";
            d.type.range = range;
            d.type.isSigned = isSigned;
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

    // reg [7:0] mem [0:15]: an array of words, read and written as mem[i]
    // (and mem[i][b] for one bit of a word).
    void memory(DesignUnit& u, const std::string& name, VerilogNetKind kind, const ExprPtr& wordRange, int line)
    {
        const int rline = take().line;
        auto index = makeExpr(ExprKind::Range, rline);
        index->op = ":"; // the direction comes from the bounds
        index->args.push_back(expression());
        expectOp(":");
        index->args.push_back(expression());
        expectOp("]");
        if (isOp("["))
            throw SyntaxError{tok().line, "Arrays of more than one dimension are not supported."};
        if (findObject(u, name)) {
            error(line, "\"" + name + "\" is already declared.");
            return;
        }
        TypeDecl t;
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
        if (acceptWord("integer") || acceptWord("time")) { netDecl(u, VerilogNetKind::Integer, PortMode::None); return; }
        // generate / endgenerate only bracket what may stand without them
        if (acceptWord("generate") || acceptWord("endgenerate"))
            return;
        if (acceptWord("genvar")) {
            do expectIdent("a genvar name"); while (acceptOp(","));
            expectSemicolon();
            return;
        }
        if (isWord("for")) { forGenerate(u); return; }
        if (isWord("if")) { ifGenerate(u, nextGenerateNumber(u)); return; }
        if (isWord("case")) { caseGenerate(u); return; }
        if (isWord("function") || isWord("task")) { subprogram(u); return; }
        if (isWord("defparam"))
            throw SyntaxError{line, "defparam is not supported; give the parameter value with #(...) where the module is instantiated."};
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
            std::vector<ObjectDecl>* outer = blockDecls_;
            blockUnit_ = &u;
            blockDecls_ = nullptr;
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

    // --- generate regions ---

    // Every generate construct of a scope takes the next number; an
    // unnamed one is the block genblk<number>.
    int nextGenerateNumber(const DesignUnit& scope) { return ++generateCount_[&scope]; }

    std::shared_ptr<DesignUnit> generateBody(const DesignUnit& outer, int line)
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
    void generateBlock(DesignUnit& body, int number)
    {
        std::string label;
        if (acceptWord("begin")) {
            const int line = prev().line;
            if (acceptOp(":"))
                label = expectIdent("a generate block name");
            while (!acceptWord("end")) {
                if (atEnd() || isWord("endmodule"))
                    throw SyntaxError{tok().line, "Missing \"end\" of the generate block begun at line " + std::to_string(line) + "."};
                moduleItem(body);
            }
            if (acceptOp(":"))
                expectIdent("a generate block name");
        } else {
            moduleItem(body);
        }
        body.name = label.empty() ? "genblk" + std::to_string(number) : label;
    }

    static ExprPtr intLiteral(std::int64_t v, int line)
    {
        auto e = makeExpr(ExprKind::Literal, line);
        e->literal = Value::integer(v);
        return e;
    }

    // for (g = A; g < B; g = g + 1): the generate over A to B-1. The loop
    // must count by one up or down to a bound on the genvar.
    void forGenerate(DesignUnit& u)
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
            throw SyntaxError{line, "A generate loop must step its genvar by 1 or -1 (" + var + " = " + var + " + 1)."};
        ExprPtr last;
        if (cond->kind == ExprKind::Binary && cond->args.size() == 2) {
            const bool varLeft = cond->args[0]->kind == ExprKind::Name && cond->args[0]->name == var;
            const bool varRight = cond->args[1]->kind == ExprKind::Name && cond->args[1]->name == var;
            std::string op = cond->op;
            ExprPtr bound = varLeft ? cond->args[1] : cond->args[0];
            if (varRight && !varLeft) // N > g is g < N
                op = op == "<" ? ">" : op == ">" ? "<" : op == "<=" ? ">=" : op == ">=" ? "<=" : op;
            if (varLeft || varRight) {
                if (op == "<" && direction > 0) last = binary("-", bound, intLiteral(1, line), line);
                else if (op == "<=" && direction > 0) last = bound;
                else if (op == ">" && direction < 0) last = binary("+", bound, intLiteral(1, line), line);
                else if (op == ">=" && direction < 0) last = bound;
                else if (op == "!=") last = binary(direction > 0 ? "-" : "+", bound, intLiteral(1, line), line);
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
        generateBlock(*g.body, number);
        g.label = g.body->name;
        u.generates.push_back(g);
    }

    // One generate per branch, its condition holding exactly when that
    // branch is the one taken; at most one of them makes a block.
    void addBranch(DesignUnit& u, const ExprPtr& taken, const ExprPtr& notBefore, int line, int number)
    {
        GenerateDecl g;
        g.line = line;
        g.body = generateBody(u, line);
        generateBlock(*g.body, number);
        g.label = g.body->name;
        g.cond = notBefore ? (taken ? binary("&&", notBefore, taken, line) : notBefore) : taken;
        if (!g.cond)
            g.cond = intLiteral(1, line);
        u.generates.push_back(g);
    }

    static ExprPtr negated(const ExprPtr& e, int line)
    {
        auto n = makeExpr(ExprKind::Unary, line);
        n->op = "!";
        n->args.push_back(e);
        return n;
    }

    void ifGenerate(DesignUnit& u, int number, ExprPtr notBefore = nullptr)
    {
        const int line = take().line;
        expectOp("(");
        ExprPtr cond = expression();
        expectOp(")");
        addBranch(u, cond, notBefore, line, number);
        if (!acceptWord("else"))
            return;
        ExprPtr none = notBefore ? binary("&&", notBefore, negated(cond, line), line) : negated(cond, line);
        if (isWord("if")) { // else if: the same construct goes on
            ifGenerate(u, number, none);
            return;
        }
        addBranch(u, nullptr, none, prev().line, number);
    }

    void caseGenerate(DesignUnit& u)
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
                defaultAt = pos_;
                // read past it now, make it after the other branches
                auto scratch = generateBody(u, bline);
                generateBlock(*scratch, number);
                continue;
            }
            ExprPtr any;
            do {
                ExprPtr eq = binary("==", sel, expression(), bline);
                any = any ? binary("||", any, eq, bline) : eq;
            } while (acceptOp(","));
            expectOp(":");
            addBranch(u, any, notBefore, bline, number);
            notBefore = notBefore ? binary("&&", notBefore, negated(any, bline), bline) : negated(any, bline);
        }
        if (sawDefault) {
            const std::size_t resume = pos_;
            pos_ = defaultAt;
            addBranch(u, nullptr, notBefore, defaultLine, number);
            pos_ = resume;
        }
    }

    // --- functions and tasks ---

    // Parameter and local declarations: input/output/inout [reg] [signed]
    // [range] names, reg [range] names, integer names.
    bool subprogramDecl(SubprogramDecl& sp, bool inParens)
    {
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

    // function [automatic] [signed] [range | integer] f; ... endfunction,
    // and the same with the parameters in parentheses after the name; the
    // result is the local named after the function, returned at the end.
    // task [automatic] t; ... endtask likewise, called as a statement.
    void subprogram(DesignUnit& u)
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
        while (subprogramDecl(*sp, false)) {
        }
        if (isFunction) {
            ObjectDecl result;
            result.cls = ObjectClass::Variable;
            result.name = sp->name;
            result.line = line;
            result.type = sp->returnType;
            result.netKind = sp->returnType.name == "integer" ? VerilogNetKind::Integer : VerilogNetKind::Reg;
            sp->locals.insert(sp->locals.begin(), result);
        }
        const char* end = isFunction ? "endfunction" : "endtask";
        std::vector<ObjectDecl>* outer = blockDecls_;
        blockDecls_ = &sp->locals;
        while (!acceptWord(end)) {
            if (atEnd() || isWord("endmodule") || isWord("function") || isWord("task"))
                throw SyntaxError{tok().line, std::string("Missing \"") + end + "\" of \"" + sp->name + "\"."};
            sp->body.push_back(statement());
        }
        blockDecls_ = outer;
        if (acceptOp(":")) {
            const std::string closing = expectIdent("a name");
            if (closing != sp->name)
                error(prev().line, "Name \"" + closing + "\" at the end does not match \"" + sp->name + "\".");
        }
        if (isFunction) {
            auto ret = makeStmt(StmtKind::Return, prev().line);
            ret->value = makeExpr(ExprKind::Name, prev().line);
            ret->value->name = sp->name;
            sp->body.push_back(ret);
        }
        for (const SubprogramPtr& other : u.subprograms)
            if (other->name == sp->name)
                error(line, "\"" + sp->name + "\" is already declared.");
        u.subprograms.push_back(sp);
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
            blockDeclarations();
            while (!acceptWord("end")) {
                if (atEnd() || isWord("endmodule"))
                    throw SyntaxError{tok().line, "Missing \"end\" of the block begun at line " + std::to_string(line) + "."};
                b->body.push_back(statement());
            }
            if (!b->label.empty() && disabled_.count(b->label)) {
                // a block that is disabled runs as a loop taken once, left by the disable
                b->kind = StmtKind::Loop;
                auto leave = makeStmt(StmtKind::Exit, prev().line);
                leave->label = b->label;
                b->body.push_back(leave);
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
        if (isWord("casez") || isWord("casex"))
            return wildcardCase(line);
        if (isWord("case")) {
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
        if (acceptWord("wait")) {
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
        if (acceptWord("fork")) {
            // fork [: name] <branch>... join: every statement a branch started at once
            auto f = makeStmt(StmtKind::Fork, line);
            if (acceptOp(":"))
                f->label = expectIdent("a block name");
            blockDeclarations();
            while (!acceptWord("join")) {
                if (isWord("join_any") || isWord("join_none"))
                    throw SyntaxError{tok().line, "\"" + tok().text + "\" is SystemVerilog; a fork ends with \"join\"."};
                if (atEnd() || isWord("endmodule"))
                    throw SyntaxError{tok().line, "Missing \"join\" of the fork begun at line " + std::to_string(line) + "."};
                f->body.push_back(statement());
            }
            return f;
        }
        if (acceptWord("disable")) {
            // disable <block>: leaves the named block it stands in
            auto s = makeStmt(StmtKind::Exit, line);
            s->label = expectIdent("a block name");
            expectSemicolon();
            disabled_.insert(s->label);
            return s;
        }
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
                if (s->args.size() < 2 || s->args.size() > 4)
                    throw SyntaxError{line, name + " takes a file name, a memory and up to two addresses."};
                if (s->args[1]->kind != ExprKind::Name)
                    throw SyntaxError{line, name + " needs the name of a memory."};
                return s;
            }
            if (name == "$display" || name == "$write" || name == "$strobe" || name == "$monitor"
                || name == "$monitoron" || name == "$monitoroff" || name == "$stop" || name == "$timeformat") {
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

    // reg/integer declarations at the head of a named block: locals of a
    // function or task, else regs of the module.
    void blockDeclarations()
    {
        while (isWord("reg") || isWord("integer") || isWord("time")) {
            if (blockDecls_) {
                SubprogramDecl holder;
                subprogramDecl(holder, false);
                for (ObjectDecl& d : holder.locals)
                    blockDecls_->push_back(d);
                continue;
            }
            if (!blockUnit_)
                fail("a statement");
            const std::string w = take().text;
            netDecl(*blockUnit_, w == "reg" ? VerilogNetKind::Reg : VerilogNetKind::Integer, PortMode::None);
        }
    }

    // casez / casex: a choice bit that is z or ? (casex: x too) matches
    // any bit; the branches become an if chain with masked compares.
    StmtPtr wildcardCase(int line)
    {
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
                        test = binary("==", binary("v&", sel, m, choice->line), v, choice->line);
                    }
                }
                if (!test)
                    test = binary("==", sel, choice, choice->line);
                any = any ? binary("||", any, test, choice->line) : test;
            } while (acceptOp(","));
            expectOp(":");
            s->conds.push_back(any);
            s->branches.push_back(StmtList{statement()});
        }
        if (hasDefault)
            s->branches.push_back(fallback);
        if (s->conds.empty()) {
            auto b = makeStmt(StmtKind::Block, line);
            b->body = fallback;
            return b;
        }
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

    // name, name[i], name[m:l], name[b +: w], mem[i], mem[i][b], or
    // {part, part, ...} of those (the parts take the value from the right).
    ExprPtr lvalue()
    {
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
        if (isOp("["))
            return memories_.count(e->name) ? memoryWord(e) : select(e);
        return e;
    }

    // mem[i] is an element of an array, read as the model reads mem(i);
    // a further [b] or [m:l] selects in that word.
    ExprPtr memoryWord(const ExprPtr& base)
    {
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

    ExprPtr select(const ExprPtr& base)
    {
        expectOp("[");
        auto s = makeExpr(ExprKind::Select, base->line);
        s->name = base->name;
        ExprPtr first = expression();
        if (isOp("+:") || isOp("-:")) {
            // v[b +: w] is v[b+w-1 : b]; v[b -: w] is v[b : b-w+1]
            const bool up = take().text == "+:";
            ExprPtr width = expression();
            ExprPtr span = binary("-", width, intLiteral(1, base->line), base->line);
            if (up) {
                s->args.push_back(binary("+", first, span, base->line));
                s->args.push_back(first);
            } else {
                s->args.push_back(first);
                s->args.push_back(binary("-", first, span, base->line));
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
                return memories_.count(e->name) ? memoryWord(e) : select(e);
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
    Time timePrecision_ = 0;
    std::set<std::string> memories_;                 // array names of the module being read
    std::set<std::string> disabled_;                 // block names a disable statement names
    std::map<const DesignUnit*, int> generateCount_; // generate constructs per scope so far
    std::vector<ObjectDecl>* blockDecls_ = nullptr;  // where named-block declarations go in a function or task
    DesignUnit* blockUnit_ = nullptr;                // else the module that owns the process
};

} // namespace

void setVerilogIncludeFolders(const std::vector<std::string>& folders) { includeFolders() = folders; }

ReadResult readVerilog(const std::string& path, const std::string& text)
{
    ReadResult result;
    result.file.path = path;
    result.file.language = Language::Verilog;
    Preprocessor pre(result.diagnostics);
    const std::string expanded = pre.run(path, text, 0);
    VerilogParser parser(path, tokenize(expanded, Language::Verilog), result);
    parser.run();
    return result;
}

} // namespace hdlmodel
