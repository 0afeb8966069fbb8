#include "substitutes/hdlmodel/VhdlUnitParser.h"

namespace hdlmodel {
namespace detail {

void VhdlUnitParser::run()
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
            aliases_.clear(); // an alias is seen in its own unit only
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
            else if (isWord("context"))
                unsupported(tok().line, isOp(";", 2) || isOp(".", 2) ? "context reference" : "context declaration");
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

void VhdlUnitParser::entity(DesignUnit& u)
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
    // Without this test the generic check in endOf would meet the next unit's keyword; here the
    // message can name the entity left open.
    if (isWord("architecture") || isWord("entity") || isWord("package"))
        throw SyntaxError{tok().line, "Missing \"end\" of entity \"" + u.name + "\"."};
    endOf("entity", nullptr, u.name);
}

void VhdlUnitParser::architecture(DesignUnit& u)
{
    u.kind = UnitKind::Architecture;
    u.name = expectIdent("an architecture name");
    expectWord("of");
    u.entityName = expectIdent("an entity name");
    expectWord("is");
    while (!isWord("begin")) {
        if (atEnd())
            fail("\"begin\"");
        // declaration() returns false when no declaration starts at the current token, which here
        // means neither a declaration nor "begin" was found.
        if (!declaration(u, false))
            fail("a declaration or \"begin\"");
    }
    take();
    concurrentStatements(u);
    endOf("architecture", nullptr, u.name);
}

void VhdlUnitParser::package(DesignUnit& u)
{
    u.kind = UnitKind::Package;
    u.name = expectIdent("a package name");
    selectedRoots_.insert(u.name);
    expectWord("is");
    if (isWord("new"))
        unsupported(tok().line, "package instantiation");
    if (isWord("generic"))
        unsupported(tok().line, "generic package");
    while (!isWord("end")) {
        if (atEnd() || isWord("package") || isWord("architecture") || isWord("entity"))
            throw SyntaxError{tok().line, "Missing \"end\" of package \"" + u.name + "\"."};
        if (!declaration(u, true))
            fail("a declaration or \"end\"");
    }
    endOf("package", nullptr, u.name);
}

void VhdlUnitParser::packageBody(DesignUnit& u)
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
    // The closing keyword is the pair "package body", so it is read here word by word: "end;",
    // "end p;", "end package body;" and "end package body p;" are all accepted for a body named p.
    if (acceptWord("package"))
        expectWord("body");
    if (tok().kind == TokKind::Ident) {
        const Token& t = take();
        if (t.text != u.name)
            error(t.line, "Name \"" + t.text + "\" at the end does not match \"" + u.name + "\".");
    }
    expectSemicolon();
}

void VhdlUnitParser::configuration(DesignUnit& u)
{
    u.kind = UnitKind::Configuration;
    u.name = expectIdent("a configuration name");
    expectWord("of");
    u.entityName = expectIdent("an entity name");
    expectWord("is");
    while (acceptWord("use")) {
        // The names are read only to get past them; nothing is stored for a use clause inside a
        // configuration.
        do selectedName(); while (acceptOp(","));
        expectSemicolon();
    }
    expectWord("for");
    u.configArch = expectIdent("an architecture name");
    // This call also consumes the "end for;" of the outer block, so only the end of the
    // configuration itself remains.
    blockConfiguration(u.bindings);
    endOf("configuration", nullptr, u.name);
}

// The items of a block configuration after "for <name>", up to and
// with its "end for;": component configurations and the block
// configurations of generates.
void VhdlUnitParser::blockConfiguration(std::vector<Binding>& out)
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
        // A ":" or "," after the first label marks a component configuration, as in "for u1, u2 :
        // inv". Anything else is the block configuration of a generate, whose items are read by
        // recursion into b.inner.
        if (!isOp(":") && !isOp(",")) {
            // for gen [(index)] ... end for;: the instances inside a generate
            if (acceptOp("(")) {
                skipToClosingParen();
            }
            Binding b;
            b.label = first;
            b.line = line;
            blockConfiguration(b.inner);
            out.push_back(b);
            continue;
        }
        std::vector<Binding> bs = componentBinding(first, line);
        // Two "end for;" follow each other in this case: the recursive call consumes the one of
        // the inner block, and the words expected below close the component configuration. Every
        // binding gets its own copy of the inner list.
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
    // The loop stopped with "end" and "for" as the next two tokens, so both can be taken
    // unchecked.
    take();
    take();
    expectSemicolon();
}

void VhdlUnitParser::acceptIdentAny()
{
    if (tok().kind == TokKind::Ident)
        take();
}

// Up to the "end" of the architecture or block, or the "elsif", "else"
// or "end" that closes a branch of an if-generate.
void VhdlUnitParser::concurrentStatements(DesignUnit& u, bool inGenerate)
{
    while (!isWord("end")) {
        if (atEnd() || isWord("architecture") || isWord("entity") || isWord("package"))
            throw SyntaxError{tok().line, "Missing \"end\" of architecture \"" + u.name + "\"."};
        if (isWord("elsif") || isWord("else") || isWord("when")) {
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
        if (isWord("postponed"))
            unsupported(tok().line, "postponed process or statement");
        if (acceptWord("process")) {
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
        } else if (isWord("for") || isWord("if") || isWord("case")) {
            if (label.empty())
                throw SyntaxError{tok().line, "A generate statement needs a label."};
            generate(u, label, line);
        } else if (acceptWord("with")) {
            StmtPtr s = selectedAssignment(line);
            refuseTimedAttributes(*s);
            u.processes.push_back(implicitProcess(label, line, s));
        } else if (acceptWord("block")) {
            if (label.empty())
                throw SyntaxError{line, "A block statement needs a label."};
            block(u, label, line);
        } else if (acceptWord("assert")) {
            StmtPtr s = makeStmt(StmtKind::Assert, line);
            assertRest(*s);
            u.processes.push_back(implicitProcess(label, line, s));
        } else {
            StmtPtr s = makeStmt(StmtKind::SignalAssign, line);
            s->target = name();
            expectOp("<=");
            signalAssignRest(*s, true);
            refuseTimedAttributes(*s);
            u.processes.push_back(implicitProcess(label, line, s));
        }
    }
}

// A generate or block body: a unit of its own that sees the enclosing
// one's components; the elaborator makes its block scopes.
std::shared_ptr<DesignUnit> VhdlUnitParser::blockBody(const DesignUnit& u, const std::string& label, int line)
{
    auto body = std::make_shared<DesignUnit>();
    body->kind = UnitKind::Architecture;
    body->language = Language::Vhdl;
    body->name = label;
    body->entityName = u.entityName;
    body->file = u.file;
    body->line = line;
    // This is a copy, so components declared inside the body stay there and do not reach the
    // enclosing unit. Bodies nested deeper inherit through the same copy.
    body->components = u.components;
    return body;
}

// Declarations (when "begin" follows them) and concurrent statements of
// one generate branch, up to its elsif, else or end.
std::shared_ptr<DesignUnit> VhdlUnitParser::generateBranch(const DesignUnit& u, const std::string& label, int line)
{
    auto body = blockBody(u, label, line);
    // "begin" is optional when a branch has no declarations, so a label followed by ":" also ends
    // this part. In "generate u: inv port map ..." the loop stops at u before trying a
    // declaration.
    while (!isWord("begin") && !isWord("end") && !isWord("elsif") && !isWord("else") && !isOp(":", 1)
           && declaration(*body, false)) {
    }
    acceptWord("begin");
    concurrentStatements(*body, true);
    return body;
}

// "end [alternative label];" closing one branch of an if-generate;
// "end generate" is left for the statement.
void VhdlUnitParser::branchEnd(const std::string& alternative)
{
    // The second token decides: "end;" and "end alt;" close just this branch, while "end generate"
    // closes the whole statement and is read by endOfScope. At "elsif" or "else" there is nothing
    // to consume.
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
std::string VhdlUnitParser::alternativeLabel()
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
void VhdlUnitParser::generate(DesignUnit& u, const std::string& label, int line)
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
    } else if (acceptWord("case")) {
        caseGenerate(u, g);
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

// label: case expr generate when [alt:] choices => ... {when ...} end
// generate [label];: the branches of an if-generate, each taken when the
// expression equals one of its choices (or lies in one of its ranges),
// "others" as the else branch.
void VhdlUnitParser::caseGenerate(const DesignUnit& u, GenerateDecl& g)
{
    const ExprPtr selector = expression();
    expectWord("generate");
    bool first = true;
    while (acceptWord("when")) {
        const int line = prev().line;
        const std::string alt = alternativeLabel();
        ExprPtr cond;
        if (!acceptWord("others")) {
            do {
                const ExprPtr c = range0();
                ExprPtr match;
                if (c->kind == ExprKind::Range) {
                    const bool up = c->op == "to";
                    match = makeBinary("and", makeBinary(">=", selector, c->args[up ? 0 : 1], line),
                                       makeBinary("<=", selector, c->args[up ? 1 : 0], line), line);
                } else {
                    match = makeBinary("=", selector, c, line);
                }
                cond = cond ? makeBinary("or", cond, match, line) : match;
            } while (acceptOp("|"));
        }
        expectOp("=>");
        std::shared_ptr<DesignUnit> body = generateBranch(u, g.label, line);
        branchEnd(alt);
        if (first) {
            g.cond = cond ? cond : makeBinary("=", selector, selector, line);
            g.body = body;
            first = false;
        } else {
            g.elseBranches.push_back(GenerateBranch{cond, body, line});
        }
        if (!cond)
            break;
    }
    if (first)
        fail("\"when\"");
}

// label: block [is] [decls] begin ... end block [label];
void VhdlUnitParser::block(DesignUnit& u, const std::string& label, int line)
{
    if (isOp("("))
        unsupported(tok().line, "guarded block");
    if (isWord("generic") || isWord("port"))
        unsupported(tok().line, "block with generics or ports");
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
void VhdlUnitParser::endOfScope(const char* word, const std::string& label)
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

void VhdlUnitParser::associations(std::vector<Association>& out)
{
    expectOp("(");
    do {
        Association a;
        // A positional entry leaves the formal empty, and "open" leaves the actual null. For "(clk
        // => c, open)" the result is clk with c, then an empty formal with no actual.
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

void VhdlUnitParser::maps(Instantiation& inst)
{
    // Both maps are optional but the generic one must come first. For "u1: inv;" neither is
    // present and only the semicolon is read.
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

void VhdlUnitParser::process(DesignUnit& u, const std::string& label, int line)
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
            for (const ExprPtr& e : p.sensitivity)
                refuseTimedAttributes(e, line);
        }
        expectOp(")");
    }
    acceptWord("is");
    const std::map<std::string, Alias> outerAliases = aliases_;
    while (!isWord("begin")) {
        if (acceptWord("alias"))
            aliasDecl(false);
        else if (acceptWord("variable"))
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
    aliases_ = outerAliases;
    expectWord("end");
    expectWord("process");
    if (tok().kind == TokKind::Ident) {
        const Token& t = take();
        if (t.text != label)
            error(t.line, "Name \"" + t.text + "\" at the end does not match the process label \"" + label + "\".");
    }
    expectSemicolon();
    u.processes.push_back(p);
}

} // namespace detail
} // namespace hdlmodel
