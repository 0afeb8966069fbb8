#include "substitutes/hdlmodel/ParserBase.h"

#include <set>

namespace hdlmodel {

bool ReadResult::hasErrors() const
{
    for (const Diagnostic& d : diagnostics)
        if (d.error)
            return true;
    return false;
}

const char* unitKindWord(UnitKind kind)
{
    switch (kind) {
    case UnitKind::Entity: return "entity";
    case UnitKind::Architecture: return "architecture";
    case UnitKind::Package: return "package";
    case UnitKind::PackageBody: return "package body";
    case UnitKind::Configuration: return "configuration";
    case UnitKind::Module: return "module";
    }
    return "unit";
}

namespace {

using detail::SyntaxError;

ExprPtr makeExpr(ExprKind kind, int line)
{
    auto e = std::make_shared<Expr>();
    e->kind = kind;
    e->line = line;
    return e;
}

bool isTimeUnit(const std::string& w)
{
    return w == "fs" || w == "ps" || w == "ns" || w == "us" || w == "ms" || w == "sec";
}

class VhdlParser : public detail::ParserBase {
public:
    using ParserBase::ParserBase;

    void run()
    {
        std::vector<std::string> uses;
        while (!atEnd()) {
            try {
                if (acceptWord("library")) {
                    do selectedRoots_.insert(expectIdent("a library name")); while (acceptOp(","));
                    expectSemicolon();
                    continue;
                }
                if (acceptWord("use")) {
                    do uses.push_back(useName()); while (acceptOp(","));
                    expectSemicolon();
                    continue;
                }
                UnitPtr unit = std::make_shared<DesignUnit>();
                unit->file = path_;
                unit->line = tok().line;
                unit->uses = uses;
                uses.clear();
                if (acceptWord("entity"))
                    entity(*unit);
                else if (acceptWord("architecture"))
                    architecture(*unit);
                else if (acceptWord("package")) {
                    if (acceptWord("body"))
                        packageBody(*unit);
                    else
                        package(*unit);
                } else if (acceptWord("configuration"))
                    configuration(*unit);
                else
                    fail("a design unit (entity, architecture, package or configuration)");
                result_.file.units.push_back(unit);
            } catch (const SyntaxError& e) {
                error(e.line, e.message);
                result_.complete = false;
                return; // the rest of the file is not read after a syntax error
            }
        }
    }

private:
    // Names whose selected names denote declarations of a library or a
    // package (work.pkg.c, std.env.finish, pkg.c): every other prefix.field
    // selects a record field.
    std::set<std::string> selectedRoots_ = {"work", "std", "ieee"};

    // A use clause's name; its package becomes a selected-name root.
    std::string useName()
    {
        const std::string name = selectedName();
        const std::size_t dot = name.find('.');
        if (dot != std::string::npos) {
            const std::size_t dot2 = name.find('.', dot + 1);
            selectedRoots_.insert(name.substr(dot + 1, dot2 == std::string::npos ? std::string::npos : dot2 - dot - 1));
        }
        return name;
    }

    std::string selectedName()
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
    void endOf(const char* kw, const char* kw2, const std::string& name)
    {
        expectWord("end");
        if (kw && acceptWord(kw) && kw2)
            expectWord(kw2);
        if (tok().kind == TokKind::Ident && !isOp(";", 0)) {
            const Token& t = take();
            if (!name.empty() && t.text != name)
                error(t.line, "Name \"" + t.text + "\" at the end does not match \"" + name + "\".");
        }
        expectSemicolon();
    }

    // --- declarations ---

    TypeRef subtypeIndication()
    {
        TypeRef t;
        t.line = tok().line;
        t.name = expectIdent("a type name");
        while (acceptOp(".")) // ieee.std_logic_1164.std_logic
            t.name = expectIdent("a type name");
        if (acceptWord("range")) {
            t.range = range();
        } else if (isOp("(")) {
            take();
            if (acceptOp("<>")) {
            } else {
                t.range = range();
            }
            expectOp(")");
        }
        return t;
    }

    ExprPtr range()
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

    PortMode mode()
    {
        if (acceptWord("in")) return PortMode::In;
        if (acceptWord("out")) return PortMode::Out;
        if (acceptWord("inout")) return PortMode::Inout;
        if (acceptWord("buffer")) return PortMode::Buffer;
        return PortMode::None;
    }

    // ( a, b : in type := init; ... )
    void interfaceList(std::vector<ObjectDecl>& out, ObjectClass cls, bool procedure)
    {
        expectOp("(");
        do {
            ObjectClass c = cls;
            bool explicitClass = false;
            if (acceptWord("signal")) { c = ObjectClass::Signal; explicitClass = true; }
            else if (acceptWord("variable")) { c = ObjectClass::Variable; explicitClass = true; }
            else if (acceptWord("constant")) { c = ObjectClass::Constant; explicitClass = true; }
            std::vector<std::pair<std::string, int>> names;
            do {
                const int line = tok().line;
                names.push_back({expectIdent("a name"), line});
            } while (acceptOp(","));
            expectOp(":");
            const PortMode m = mode();
            if (procedure && !explicitClass && (m == PortMode::Out || m == PortMode::Inout))
                c = ObjectClass::Variable;
            TypeRef type = subtypeIndication();
            ExprPtr init;
            if (acceptOp(":="))
                init = expression();
            for (const auto& n : names) {
                ObjectDecl d;
                d.cls = c;
                d.name = n.first;
                d.line = n.second;
                d.type = type;
                d.init = init;
                d.mode = (cls == ObjectClass::Port && m == PortMode::None) ? PortMode::In : m;
                out.push_back(d);
            }
        } while (acceptOp(";"));
        expectOp(")");
    }

    // file f : text [open mode] is "name"; / file f : text is in "name"; / file f : text;
    // A file is a variable holding a handle; its opening is a call of
    // file_open(name, mode) as the initial value.
    void fileDecl(std::vector<ObjectDecl>& out)
    {
        const std::vector<std::pair<std::string, int>> names = namesBeforeColon();
        TypeRef type = subtypeIndication();
        ExprPtr init;
        ExprPtr mode;
        if (acceptWord("open"))
            mode = expression();
        if (acceptWord("is")) {
            const int line = prev().line;
            if (!mode && (isWord("in") || isWord("out"))) { // the older form
                auto m = makeExpr(ExprKind::Name, line);
                m->name = take().text == "in" ? "read_mode" : "write_mode";
                mode = m;
            }
            if (!mode) {
                mode = makeExpr(ExprKind::Name, line);
                mode->name = "read_mode";
            }
            init = makeExpr(ExprKind::Call, line);
            init->name = "file_open";
            init->args.push_back(expression());
            init->args.push_back(mode);
        }
        expectSemicolon();
        declareEach(out, names, ObjectClass::Variable, type, init);
    }

    void objectDecl(std::vector<ObjectDecl>& out, ObjectClass cls)
    {
        const std::vector<std::pair<std::string, int>> names = namesBeforeColon();
        TypeRef type = subtypeIndication();
        ExprPtr init;
        if (acceptOp(":="))
            init = expression();
        expectSemicolon();
        declareEach(out, names, cls, type, init);
    }

    // a, b, c :   (each name with its line)
    std::vector<std::pair<std::string, int>> namesBeforeColon()
    {
        std::vector<std::pair<std::string, int>> names;
        do {
            const int line = tok().line;
            names.push_back({expectIdent("a name"), line});
        } while (acceptOp(","));
        expectOp(":");
        return names;
    }

    static void declareEach(std::vector<ObjectDecl>& out, const std::vector<std::pair<std::string, int>>& names,
                            ObjectClass cls, const TypeRef& type, const ExprPtr& init)
    {
        for (const auto& n : names) {
            ObjectDecl d;
            d.cls = cls;
            d.name = n.first;
            d.line = n.second;
            d.type = type;
            d.init = init;
            out.push_back(d);
        }
    }

    void typeDecl(DesignUnit& u, bool isSubtype)
    {
        TypeDecl t;
        t.line = tok().line;
        t.name = expectIdent("a type name");
        t.isSubtype = isSubtype;
        expectWord("is");
        if (isSubtype) {
            t.base = subtypeIndication();
        } else if (acceptOp("(")) {
            do {
                if (tok().kind == TokKind::Char)
                    t.literals.push_back("'" + take().text + "'");
                else
                    t.literals.push_back(expectIdent("an enumeration literal"));
            } while (acceptOp(","));
            expectOp(")");
        } else if (acceptWord("range")) {
            t.base.name = "integer";
            t.base.line = t.line;
            t.base.range = range();
        } else if (acceptWord("array")) {
            t.isArray = true;
            expectOp("(");
            // "natural range <>" leaves the bounds to the object
            if (tok().kind == TokKind::Ident && isWord("range", 1) && isOp("<>", 2)) {
                take();
                take();
                take();
            } else {
                t.indexRange = range();
            }
            expectOp(")");
            expectWord("of");
            t.element = subtypeIndication();
        } else if (acceptWord("record")) {
            t.isRecord = true;
            while (!isWord("end")) {
                if (atEnd())
                    fail("\"end record\"");
                objectDecl(t.fields, ObjectClass::Constant);
            }
            if (t.fields.empty())
                throw SyntaxError{t.line, "Record type \"" + t.name + "\" has no fields."};
            expectWord("end");
            expectWord("record");
            if (tok().kind == TokKind::Ident) {
                const Token& n = take();
                if (n.text != t.name)
                    error(n.line, "Name \"" + n.text + "\" at the end does not match \"" + t.name + "\".");
            }
        } else {
            throw SyntaxError{tok().line, "Only enumeration, integer range, array and record types are supported."};
        }
        expectSemicolon();
        u.types.push_back(t);
    }

    void component(DesignUnit& u)
    {
        ComponentDecl c;
        c.line = prev().line;
        c.name = expectIdent("a component name");
        acceptWord("is");
        if (acceptWord("generic")) {
            interfaceList(c.generics, ObjectClass::Generic, false);
            expectSemicolon();
        }
        if (acceptWord("port")) {
            interfaceList(c.ports, ObjectClass::Port, false);
            expectSemicolon();
        }
        endOf("component", nullptr, c.name);
        u.components.push_back(c);
    }

    SubprogramPtr subprogram(bool isFunction)
    {
        auto s = std::make_shared<SubprogramDecl>();
        s->line = prev().line;
        s->isFunction = isFunction;
        if (tok().kind == TokKind::String) // operator functions are read but never called
            s->name = "\"" + take().text + "\"";
        else
            s->name = expectIdent("a subprogram name");
        if (isOp("("))
            interfaceList(s->params, isFunction ? ObjectClass::Constant : ObjectClass::Constant, !isFunction);
        if (isFunction) {
            expectWord("return");
            s->returnType = subtypeIndication();
        }
        if (acceptOp(";"))
            return s;
        expectWord("is");
        while (!isWord("begin")) {
            if (acceptWord("variable"))
                objectDecl(s->locals, ObjectClass::Variable);
            else if (acceptWord("constant"))
                objectDecl(s->locals, ObjectClass::Constant);
            else if (acceptWord("file"))
                fileDecl(s->locals);
            else
                fail("a variable or constant declaration or \"begin\"");
        }
        take();
        s->body = sequence({"end"});
        s->hasBody = true;
        endOf(isFunction ? "function" : "procedure", nullptr, s->name);
        return s;
    }

    // Declarations of an architecture, package or package body; false at
    // the word that ends the declarative part.
    bool declaration(DesignUnit& u, bool inPackage)
    {
        if (acceptWord("signal")) { objectDecl(u.objects, ObjectClass::Signal); return true; }
        if (acceptWord("constant")) {
            // Deferred constants of a package have no value here.
            std::vector<std::pair<std::string, int>> names;
            do {
                const int line = tok().line;
                names.push_back({expectIdent("a name"), line});
            } while (acceptOp(","));
            expectOp(":");
            TypeRef type = subtypeIndication();
            ExprPtr init;
            if (acceptOp(":="))
                init = expression();
            expectSemicolon();
            for (const auto& n : names) {
                ObjectDecl d;
                d.cls = ObjectClass::Constant;
                d.name = n.first;
                d.line = n.second;
                d.type = type;
                d.init = init;
                bool replaced = false;
                for (ObjectDecl& o : u.objects)
                    if (o.name == d.name && !o.init) { o = d; replaced = true; }
                if (!replaced)
                    u.objects.push_back(d);
            }
            return true;
        }
        if (acceptWord("type")) { typeDecl(u, false); return true; }
        if (acceptWord("subtype")) { typeDecl(u, true); return true; }
        if (acceptWord("component")) { component(u); return true; }
        if (acceptWord("pure") || acceptWord("impure")) {
            expectWord("function");
            u.subprograms.push_back(subprogram(true));
            return true;
        }
        if (acceptWord("function")) { u.subprograms.push_back(subprogram(true)); return true; }
        if (acceptWord("procedure")) { u.subprograms.push_back(subprogram(false)); return true; }
        if (acceptWord("use")) {
            do u.uses.push_back(useName()); while (acceptOp(","));
            expectSemicolon();
            return true;
        }
        if (acceptWord("shared")) {
            expectWord("variable");
            objectDecl(u.objects, ObjectClass::Variable);
            return true;
        }
        if (acceptWord("file")) { fileDecl(u.objects); return true; }
        if (acceptWord("for")) {
            // a binding in the architecture: for u1 : comp use entity work.e(rtl);
            const int line = prev().line;
            const std::string first = expectIdent("an instance label");
            std::vector<Binding> bs = componentBinding(first, line);
            if (bs.empty() || (bs.front().entity.empty() && bs.front().configuration.empty()))
                throw SyntaxError{line, "A component binding needs \"use\"."};
            if (acceptWord("end")) { // the optional "end for;" of VHDL-2008
                expectWord("for");
                expectSemicolon();
            }
            u.bindings.insert(u.bindings.end(), bs.begin(), bs.end());
            return true;
        }
        (void)inPackage;
        return false;
    }

    // --- units ---

    void entity(DesignUnit& u)
    {
        u.kind = UnitKind::Entity;
        u.name = expectIdent("an entity name");
        expectWord("is");
        if (acceptWord("generic")) {
            interfaceList(u.generics, ObjectClass::Generic, false);
            expectSemicolon();
        }
        if (acceptWord("port")) {
            interfaceList(u.ports, ObjectClass::Port, false);
            expectSemicolon();
        }
        if (isWord("architecture") || isWord("entity") || isWord("package"))
            throw SyntaxError{tok().line, "Missing \"end\" of entity \"" + u.name + "\"."};
        endOf("entity", nullptr, u.name);
    }

    void architecture(DesignUnit& u)
    {
        u.kind = UnitKind::Architecture;
        u.name = expectIdent("an architecture name");
        expectWord("of");
        u.entityName = expectIdent("an entity name");
        expectWord("is");
        while (!isWord("begin")) {
            if (atEnd())
                fail("\"begin\"");
            if (!declaration(u, false))
                fail("a declaration or \"begin\"");
        }
        take();
        concurrentStatements(u);
        endOf("architecture", nullptr, u.name);
    }

    void package(DesignUnit& u)
    {
        u.kind = UnitKind::Package;
        u.name = expectIdent("a package name");
        selectedRoots_.insert(u.name);
        expectWord("is");
        while (!isWord("end")) {
            if (atEnd() || isWord("package") || isWord("architecture") || isWord("entity"))
                throw SyntaxError{tok().line, "Missing \"end\" of package \"" + u.name + "\"."};
            if (!declaration(u, true))
                fail("a declaration or \"end\"");
        }
        endOf("package", nullptr, u.name);
    }

    void packageBody(DesignUnit& u)
    {
        u.kind = UnitKind::PackageBody;
        u.name = expectIdent("a package name");
        u.entityName = u.name;
        expectWord("is");
        while (!isWord("end")) {
            if (atEnd() || isWord("package") || isWord("architecture") || isWord("entity"))
                throw SyntaxError{tok().line, "Missing \"end\" of package body \"" + u.name + "\"."};
            if (!declaration(u, true))
                fail("a subprogram body or \"end\"");
        }
        expectWord("end");
        if (acceptWord("package"))
            expectWord("body");
        if (tok().kind == TokKind::Ident) {
            const Token& t = take();
            if (t.text != u.name)
                error(t.line, "Name \"" + t.text + "\" at the end does not match \"" + u.name + "\".");
        }
        expectSemicolon();
    }

    void configuration(DesignUnit& u)
    {
        u.kind = UnitKind::Configuration;
        u.name = expectIdent("a configuration name");
        expectWord("of");
        u.entityName = expectIdent("an entity name");
        expectWord("is");
        while (acceptWord("use")) {
            do selectedName(); while (acceptOp(","));
            expectSemicolon();
        }
        expectWord("for");
        u.configArch = expectIdent("an architecture name");
        blockConfiguration(u.bindings);
        endOf("configuration", nullptr, u.name);
    }

    // The items of a block configuration after "for <name>", up to and
    // with its "end for;": component configurations and the block
    // configurations of generates.
    void blockConfiguration(std::vector<Binding>& out)
    {
        while (!(isWord("end") && isWord("for", 1))) {
            if (atEnd())
                fail("\"end for\"");
            if (acceptWord("use")) {
                do selectedName(); while (acceptOp(","));
                expectSemicolon();
                continue;
            }
            expectWord("for");
            const int line = prev().line;
            const std::string first = expectIdent("an instance or generate label");
            if (!isOp(":") && !isOp(",")) {
                // for gen [(index)] ... end for;: the instances inside a generate
                if (acceptOp("(")) {
                    int depth = 1;
                    while (depth > 0 && !atEnd()) {
                        if (isOp("(")) ++depth;
                        if (isOp(")")) --depth;
                        take();
                    }
                }
                Binding b;
                b.label = first;
                b.line = line;
                blockConfiguration(b.inner);
                out.push_back(b);
                continue;
            }
            std::vector<Binding> bs = componentBinding(first, line);
            if (acceptWord("for")) { // the bound architecture's own instances
                acceptIdentAny();
                std::vector<Binding> inner;
                blockConfiguration(inner);
                for (Binding& b : bs)
                    b.inner = inner;
            }
            expectWord("end");
            expectWord("for");
            expectSemicolon();
            out.insert(out.end(), bs.begin(), bs.end());
        }
        take();
        take();
        expectSemicolon();
    }

    void acceptIdentAny()
    {
        if (tok().kind == TokKind::Ident)
            take();
    }

    // <label> {, label} : component [use entity lib.e(a) | use configuration lib.c | use open] ;
    // (the first label read already); one binding per label.
    std::vector<Binding> componentBinding(const std::string& first, int line)
    {
        std::vector<std::string> labels{first};
        while (acceptOp(","))
            labels.push_back(expectIdent("an instance label"));
        expectOp(":");
        const std::string component = expectIdent("a component name");
        Binding b;
        b.component = component;
        b.line = line;
        if (acceptWord("use")) {
            if (acceptWord("entity")) {
                std::string name = selectedName();
                const std::size_t dot = name.find('.');
                if (dot != std::string::npos) {
                    b.library = name.substr(0, dot);
                    name = name.substr(dot + 1);
                }
                b.entity = name;
                if (acceptOp("(")) {
                    b.arch = expectIdent("an architecture name");
                    expectOp(")");
                }
            } else if (acceptWord("configuration")) {
                std::string name = selectedName();
                const std::size_t dot = name.find('.');
                if (dot != std::string::npos) {
                    b.library = name.substr(0, dot);
                    name = name.substr(dot + 1);
                }
                b.configuration = name;
            } else if (acceptWord("open")) {
                throw SyntaxError{line, "Open bindings are not supported."};
            } else {
                fail("\"entity\" or \"configuration\"");
            }
            if (isWord("generic") || isWord("port"))
                throw SyntaxError{tok().line, "Generic and port maps in bindings are not supported."};
            expectSemicolon();
        }
        std::vector<Binding> out;
        for (const std::string& l : labels) {
            b.label = l;
            out.push_back(b);
        }
        return out;
    }

    // --- concurrent statements ---

    // Up to the "end" of the architecture or block, or the "elsif", "else"
    // or "end" that closes a branch of an if-generate.
    void concurrentStatements(DesignUnit& u, bool inGenerate = false)
    {
        while (!isWord("end")) {
            if (atEnd() || isWord("architecture") || isWord("entity") || isWord("package"))
                throw SyntaxError{tok().line, "Missing \"end\" of architecture \"" + u.name + "\"."};
            if (isWord("elsif") || isWord("else")) {
                if (inGenerate)
                    return;
                fail("a concurrent statement or \"end\"");
            }
            std::string label;
            const int line = tok().line;
            if (tok().kind == TokKind::Ident && isOp(":", 1)) {
                label = take().text;
                take();
            }
            if (isWord("process") || isWord("postponed")) {
                acceptWord("postponed");
                take();
                process(u, label, line);
            } else if (acceptWord("entity")) {
                Instantiation inst;
                inst.label = label;
                inst.line = line;
                inst.isEntity = true;
                const std::string name = selectedName();
                const std::size_t dot = name.rfind('.');
                inst.library = dot == std::string::npos ? "work" : name.substr(0, dot);
                inst.unit = dot == std::string::npos ? name : name.substr(dot + 1);
                if (acceptOp("(")) {
                    inst.arch = expectIdent("an architecture name");
                    expectOp(")");
                }
                maps(inst);
                u.instances.push_back(inst);
            } else if (acceptWord("component")) {
                Instantiation inst;
                inst.label = label;
                inst.line = line;
                inst.unit = expectIdent("a component name");
                maps(inst);
                u.instances.push_back(inst);
            } else if (!label.empty() && tok().kind == TokKind::Ident && !isWord("block")
                       && (isWord("port", 1) || isWord("generic", 1) || isOp(";", 1))) {
                Instantiation inst;
                inst.label = label;
                inst.line = line;
                inst.unit = take().text;
                maps(inst);
                u.instances.push_back(inst);
            } else if (isWord("for") || isWord("if")) {
                if (label.empty())
                    throw SyntaxError{tok().line, "A generate statement needs a label."};
                generate(u, label, line);
            } else if (acceptWord("with")) {
                ProcessDecl p;
                p.label = label;
                p.line = line;
                p.implicit = true;
                p.hasSensitivity = true;
                p.sensitiveToAll = true;
                p.body.push_back(selectedAssignment(line));
                u.processes.push_back(p);
            } else if (acceptWord("block")) {
                if (label.empty())
                    throw SyntaxError{line, "A block statement needs a label."};
                block(u, label, line);
            } else if (acceptWord("assert")) {
                ProcessDecl p;
                p.label = label;
                p.line = line;
                p.implicit = true;
                p.hasSensitivity = true;
                p.sensitiveToAll = true;
                auto s = std::make_shared<Stmt>();
                s->kind = StmtKind::Assert;
                s->line = line;
                assertRest(*s);
                p.body.push_back(s);
                u.processes.push_back(p);
            } else {
                ProcessDecl p;
                p.label = label;
                p.line = line;
                p.implicit = true;
                p.hasSensitivity = true;
                p.sensitiveToAll = true;
                auto s = std::make_shared<Stmt>();
                s->kind = StmtKind::SignalAssign;
                s->line = line;
                s->target = name();
                expectOp("<=");
                signalAssignRest(*s, true);
                p.body.push_back(s);
                u.processes.push_back(p);
            }
        }
    }

    // A generate or block body: a unit of its own that sees the enclosing
    // one's components; the elaborator makes its block scopes.
    std::shared_ptr<DesignUnit> blockBody(const DesignUnit& u, const std::string& label, int line)
    {
        auto body = std::make_shared<DesignUnit>();
        body->kind = UnitKind::Architecture;
        body->language = Language::Vhdl;
        body->name = label;
        body->entityName = u.entityName;
        body->file = u.file;
        body->line = line;
        body->components = u.components;
        return body;
    }

    // Declarations (when "begin" follows them) and concurrent statements of
    // one generate branch, up to its elsif, else or end.
    std::shared_ptr<DesignUnit> generateBranch(const DesignUnit& u, const std::string& label, int line)
    {
        auto body = blockBody(u, label, line);
        while (!isWord("begin") && !isWord("end") && !isWord("elsif") && !isWord("else") && !isOp(":", 1)
               && declaration(*body, false)) {
        }
        acceptWord("begin");
        concurrentStatements(*body, true);
        return body;
    }

    // "end [alternative label];" closing one branch of an if-generate;
    // "end generate" is left for the statement.
    void branchEnd(const std::string& alternative)
    {
        if (!isWord("end") || isWord("generate", 1))
            return;
        take();
        if (tok().kind == TokKind::Ident && !isOp(";")) {
            const Token& t = take();
            if (t.text != alternative)
                error(t.line, "Name \"" + t.text + "\" at the end does not match the alternative label \""
                                  + alternative + "\".");
        }
        expectSemicolon();
    }

    // "alt:" before the condition of an if-generate branch (VHDL-2008).
    std::string alternativeLabel()
    {
        if (tok().kind == TokKind::Ident && isOp(":", 1) && !isOp(":=", 1)) {
            std::string alt = take().text;
            take();
            return alt;
        }
        return std::string();
    }

    // label: for i in range generate [decls begin] ... end generate [label];
    // label: if [alt:] cond generate ... {elsif [alt:] cond generate ...}
    //        [else [alt:] generate ...] end generate [label];
    void generate(DesignUnit& u, const std::string& label, int line)
    {
        GenerateDecl g;
        g.label = label;
        g.line = line;
        if (acceptWord("for")) {
            g.isFor = true;
            g.loopVar = expectIdent("a loop constant");
            expectWord("in");
            g.range = range();
            expectWord("generate");
            g.body = generateBranch(u, label, line);
        } else {
            expectWord("if");
            std::string alt = alternativeLabel();
            g.cond = expression();
            expectWord("generate");
            g.body = generateBranch(u, label, line);
            branchEnd(alt);
            while (isWord("elsif") || isWord("else")) {
                GenerateBranch b;
                b.line = tok().line;
                const bool isElse = take().text == "else";
                alt = alternativeLabel();
                if (!isElse)
                    b.cond = expression();
                expectWord("generate");
                b.body = generateBranch(u, label, b.line);
                branchEnd(alt);
                g.elseBranches.push_back(b);
                if (isElse)
                    break;
            }
        }
        endOfScope("generate", label);
        u.generates.push_back(g);
    }

    // label: block [is] [decls] begin ... end block [label];
    void block(DesignUnit& u, const std::string& label, int line)
    {
        if (isOp("("))
            throw SyntaxError{tok().line, "Guarded blocks are not supported."};
        if (isWord("generic") || isWord("port"))
            throw SyntaxError{tok().line, "Blocks with generics or ports are not supported."};
        acceptWord("is");
        GenerateDecl g;
        g.label = label;
        g.line = line;
        g.isBlock = true;
        g.body = blockBody(u, label, line);
        while (!isWord("begin")) {
            if (atEnd() || !declaration(*g.body, false))
                fail("a declaration or \"begin\"");
        }
        take();
        concurrentStatements(*g.body);
        endOfScope("block", label);
        u.generates.push_back(g);
    }

    // end generate [label]; / end block [label];
    void endOfScope(const char* word, const std::string& label)
    {
        expectWord("end");
        expectWord(word);
        if (tok().kind == TokKind::Ident) {
            const Token& t = take();
            if (t.text != label)
                error(t.line, "Name \"" + t.text + "\" at the end does not match the " + word + " label \"" + label + "\".");
        }
        expectSemicolon();
    }

    // with sel select target <= value [after d] when choices, ... ;
    // read as a case statement with one signal assignment per alternative.
    StmtPtr selectedAssignment(int line)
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
            throw SyntaxError{prev().line, "Guarded signal assignments are not supported."};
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

    // A choice: an expression or a range of them.
    ExprPtr range0()
    {
        ExprPtr first = expression();
        if (isWord("to") || isWord("downto")) {
            auto r = makeExpr(ExprKind::Range, first->line);
            r->op = take().text;
            r->args.push_back(first);
            r->args.push_back(expression());
            return r;
        }
        return first;
    }

    void associations(std::vector<Association>& out)
    {
        expectOp("(");
        do {
            Association a;
            if (tok().kind == TokKind::Ident && isOp("=>", 1)) {
                a.formal = take().text;
                take();
            }
            if (!acceptWord("open"))
                a.actual = expression();
            out.push_back(a);
        } while (acceptOp(","));
        expectOp(")");
    }

    void maps(Instantiation& inst)
    {
        if (acceptWord("generic")) {
            expectWord("map");
            associations(inst.genericMap);
        }
        if (acceptWord("port")) {
            expectWord("map");
            associations(inst.portMap);
        }
        expectSemicolon();
    }

    void process(DesignUnit& u, const std::string& label, int line)
    {
        ProcessDecl p;
        p.label = label;
        p.line = line;
        if (acceptOp("(")) {
            p.hasSensitivity = true;
            if (acceptWord("all")) {
                p.sensitiveToAll = true;
            } else {
                do p.sensitivity.push_back(name()); while (acceptOp(","));
            }
            expectOp(")");
        }
        acceptWord("is");
        while (!isWord("begin")) {
            if (acceptWord("variable"))
                objectDecl(p.variables, ObjectClass::Variable);
            else if (acceptWord("constant"))
                objectDecl(p.variables, ObjectClass::Constant);
            else if (acceptWord("file"))
                fileDecl(p.variables);
            else if (isWord("type") || isWord("subtype") || isWord("function") || isWord("procedure")
                     || isWord("pure") || isWord("impure"))
                declaration(u, false); // kept with the enclosing unit's, where the process finds them
            else
                fail("a variable declaration or \"begin\"");
        }
        take();
        p.body = sequence({"end"});
        expectWord("end");
        acceptWord("postponed");
        expectWord("process");
        if (tok().kind == TokKind::Ident) {
            const Token& t = take();
            if (t.text != label)
                error(t.line, "Name \"" + t.text + "\" at the end does not match the process label \"" + label + "\".");
        }
        expectSemicolon();
        u.processes.push_back(p);
    }

    // --- sequential statements ---

    StmtList sequence(std::set<std::string> stops)
    {
        StmtList out;
        while (!(tok().kind == TokKind::Ident && stops.count(tok().text))) {
            if (atEnd())
                throw SyntaxError{prev().line, "Unexpected end of file: missing \"end\"."};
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
    void delayMechanism(bool& transport, ExprPtr& reject)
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

    void signalAssignRest(Stmt& s, bool conditional)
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
        s.target = nullptr;
    }

    void assertRest(Stmt& s)
    {
        s.cond = expression();
        if (acceptWord("report"))
            s.value = expression();
        if (acceptWord("severity"))
            s.severity = expression();
        expectSemicolon();
    }

    StmtPtr statement()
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
            s->kind = StmtKind::SignalAssign;
            s->target = target;
            signalAssignRest(*s, true);
            return s;
        }
        if (acceptOp(":=")) {
            s->kind = StmtKind::VarAssign;
            s->target = target;
            s->value = expression();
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
        ExprPtr left = relation();
        while (tok().kind == TokKind::Ident) {
            const std::string w = tok().text;
            if (w != "and" && w != "or" && w != "xor" && w != "nand" && w != "nor" && w != "xnor")
                break;
            const int line = take().line;
            left = binary(w, left, relation(), line);
        }
        return left;
    }

    ExprPtr relation()
    {
        ExprPtr left = shift();
        static const char* const ops[] = {"=", "/=", "<", "<=", ">", ">=", nullptr};
        for (int k = 0; ops[k]; ++k)
            if (isOp(ops[k])) {
                const int line = take().line;
                return binary(ops[k], left, shift(), line);
            }
        return left;
    }

    ExprPtr shift()
    {
        ExprPtr left = simple();
        static const char* const ops[] = {"sll", "srl", "sla", "sra", "rol", "ror", nullptr};
        for (int k = 0; ops[k]; ++k)
            if (isWord(ops[k])) {
                const int line = take().line;
                return binary(ops[k], left, simple(), line);
            }
        return left;
    }

    ExprPtr simple()
    {
        ExprPtr left;
        if (isOp("-") || isOp("+")) {
            const Token& t = take();
            auto u = makeExpr(ExprKind::Unary, t.line);
            u->op = t.text;
            u->args.push_back(term());
            left = u;
        } else {
            left = term();
        }
        while (isOp("+") || isOp("-") || isOp("&")) {
            const Token& t = take();
            const std::string op = t.text;
            left = binary(op, left, term(), t.line);
        }
        return left;
    }

    ExprPtr term()
    {
        ExprPtr left = factor();
        while (isOp("*") || isOp("/") || isWord("mod") || isWord("rem")) {
            const Token& t = take();
            const std::string op = t.text;
            left = binary(op, left, factor(), t.line);
        }
        return left;
    }

    ExprPtr factor()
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
            return binary("**", base, primary(), line);
        }
        return base;
    }

    ExprPtr primary()
    {
        const Token& t = tok();
        const int line = t.line;
        if (t.kind == TokKind::Int || t.kind == TokKind::Real) {
            take();
            if (tok().kind == TokKind::Ident && isTimeUnit(tok().text)) {
                const Time f = timeUnitFactor(take().text);
                auto e = makeExpr(ExprKind::Literal, line);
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
                if (e->args.size() == 1)
                    return e->args[0]; // a parenthesised expression
                return e;
            }
            if (e->args.size() == 1 && e->choices[0]->kind == ExprKind::Name && e->choices[0]->name == "others") {
                e->others = true;
                e->choices.clear();
            }
            return e;
        }
        if (t.kind == TokKind::Ident) {
            static const char* const reserved[] = {"then", "else", "elsif", "end", "begin", "is", "loop",
                                                   "when", "downto", "to", "after", "of", nullptr};
            for (int k = 0; reserved[k]; ++k)
                if (t.text == reserved[k])
                    fail("an expression");
            return name();
        }
        fail("an expression");
    }

    ExprPtr nameOfOthers()
    {
        ExprPtr choice = makeExpr(ExprKind::Name, tok().line);
        choice->name = take().text;
        return choice;
    }

    // name { .name | (args) | 'attr }
    ExprPtr name()
    {
        const Token& t = tok();
        if (t.kind != TokKind::Ident)
            fail("a name");
        take();
        auto e = makeExpr(ExprKind::Name, t.line);
        e->name = t.text;
        bool inLibrary = false; // lib.pkg.name: every part after a library or package root
        while (true) {
            if (isOp(".") && tok(1).kind == TokKind::Ident) {
                take();
                if (acceptWord("all"))
                    break;
                if (e->kind == ExprKind::Name && (inLibrary || selectedRoots_.count(e->name))) {
                    e->name = take().text; // names in libraries and packages keep their last part
                    inLibrary = true;
                    continue;
                }
                auto f = makeExpr(ExprKind::Field, e->line);
                f->name = e->name; // the object the chain starts at
                f->op = take().text;
                f->prefix = e;
                e = f;
                continue;
            }
            if (isOp("(")) {
                take();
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
                a->prefix = e;
                if (isOp("(") && (a->name == "image" || a->name == "pos" || a->name == "val" || a->name == "value"
                                   || a->name == "succ" || a->name == "pred" || a->name == "leftof"
                                   || a->name == "rightof")) {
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
};

} // namespace

Language languageOfPath(const std::string& path)
{
    const std::size_t dot = path.rfind('.');
    const std::string ext = dot == std::string::npos ? "" : path.substr(dot + 1);
    if (ext == "v" || ext == "sv" || ext == "vl" || ext == "V")
        return Language::Verilog;
    return Language::Vhdl;
}

ReadResult readVhdl(const std::string& path, const std::string& text)
{
    ReadResult result;
    result.file.path = path;
    result.file.language = Language::Vhdl;
    VhdlParser parser(path, tokenize(text, Language::Vhdl), result);
    parser.run();
    return result;
}

ReadResult readSource(const std::string& path, const std::string& text, Language language)
{
    return language == Language::Verilog ? readVerilog(path, text) : readVhdl(path, text);
}

} // namespace hdlmodel
