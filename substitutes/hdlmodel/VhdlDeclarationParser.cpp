/*
 * Reads VHDL declarations into the lists of a DesignUnit. declaration() picks the reader by the
 * first word and takes that word, so the readers start behind it and some use prev() for its line.
 * Objects, ports, parameters and record fields share namesBeforeColon(), subtypeIndication() and
 * declareEach(), which makes one entry per name. Two things outlast a declaration: aliases_,
 * through which later names are resolved, and the package names recorded by use clauses.
 * Declarations must therefore be read in source order.
 */
#include "substitutes/hdlmodel/VhdlDeclarationParser.h"

namespace hdlmodel {
namespace detail {

// PortMode::None means that no mode word stood there and nothing was taken; the caller decides
// what a missing mode stands for.
PortMode VhdlDeclarationParser::mode()
{
    if (acceptWord("in")) return PortMode::In;
    if (acceptWord("out")) return PortMode::Out;
    if (acceptWord("inout")) return PortMode::Inout;
    if (acceptWord("buffer")) return PortMode::Buffer;
    return PortMode::None;
}

// ( a, b : in type := init; ... )
void VhdlDeclarationParser::interfaceList(std::vector<ObjectDecl>& out, ObjectClass cls, bool procedure)
{
    expectOp("(");
    do {
        // Has to come before namesBeforeColon(), which expects the generic's own name at this
        // place.
        if (cls == ObjectClass::Generic && (isWord("type") || isWord("function") || isWord("procedure")
                                            || isWord("impure") || isWord("pure") || isWord("package")))
            unsupported(tok().line, "generic " + std::string(isWord("type") ? "type" : isWord("package") ? "package" : "subprogram"));
        // Starts again from cls for every group between semicolons: a class word holds for the
        // names of its own group only.
        ObjectClass c = cls;
        bool explicitClass = false;
        if (acceptWord("signal")) { c = ObjectClass::Signal; explicitClass = true; }
        else if (acceptWord("variable")) { c = ObjectClass::Variable; explicitClass = true; }
        else if (acceptWord("constant")) { c = ObjectClass::Constant; explicitClass = true; }
        const std::vector<std::pair<std::string, int>> names = namesBeforeColon();
        const PortMode m = mode();
        // An out or inout parameter of a procedure is a variable unless its class is written. In
        // "signal a : in bit; n : out integer" a stays a Signal, while n becomes a Variable
        // although cls is Constant.
        if (procedure && !explicitClass && (m == PortMode::Out || m == PortMode::Inout))
            c = ObjectClass::Variable;
        TypeRef type = subtypeIndication();
        ExprPtr init;
        if (acceptOp(":="))
            init = expression();
        declareEach(out, names, c, type, init);
        // declareEach() appends at the end, so the new entries are the last names.size() ones:
        // with 3 entries before and 2 names read, k runs over 3 and 4. Just a port defaults to In;
        // a generic or parameter without a mode keeps None.
        for (std::size_t k = out.size() - names.size(); k < out.size(); ++k)
            out[k].mode = (cls == ObjectClass::Port && m == PortMode::None) ? PortMode::In : m;
    } while (acceptOp(";"));
    expectOp(")");
}

// file f : text [open mode] is "name"; / file f : text is in "name"; / file f : text;
// A file is a variable holding a handle; its opening is a call of
// file_open(name, mode) as the initial value.
void VhdlDeclarationParser::fileDecl(std::vector<ObjectDecl>& out)
{
    const std::vector<std::pair<std::string, int>> names = namesBeforeColon();
    TypeRef type = subtypeIndication();
    ExprPtr init;
    ExprPtr mode;
    if (acceptWord("open"))
        mode = expression();
    if (acceptWord("is")) {
        const int line = prev().line;
        // In the older form the direction stands between "is" and the file name, so it can be
        // looked for only now, and only when no "open" gave a mode.
        if (!mode && (isWord("in") || isWord("out"))) { // the older form
            auto m = makeExpr(ExprKind::Name, line);
            m->name = take().text == "in" ? "read_mode" : "write_mode";
            mode = m;
        }
        // A file with a name but no mode is opened for reading.
        if (!mode) {
            mode = makeExpr(ExprKind::Name, line);
            mode->name = "read_mode";
        }
        // Builds the call by hand: file f : text open write_mode is "o.txt" gets the initial value
        // file_open("o.txt", write_mode). Without "is" init stays null, and the variable starts
        // without an opened file.
        init = makeExpr(ExprKind::Call, line);
        init->name = "file_open";
        init->args.push_back(expression());
        init->args.push_back(mode);
    }
    expectSemicolon();
    declareEach(out, names, ObjectClass::Variable, type, init);
}

// Used for signals, constants, variables and the fields of records alike, the class word having
// been taken by the caller. A missing ":=" leaves init null, which is how declaration() recognises
// a deferred constant.
void VhdlDeclarationParser::objectDecl(std::vector<ObjectDecl>& out, ObjectClass cls)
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
std::vector<std::pair<std::string, int>> VhdlDeclarationParser::namesBeforeColon()
{
    std::vector<std::pair<std::string, int>> names;
    do {
        // Read before expectIdent(), which moves tok() on to the next token; a list spread over
        // several lines thus keeps the right line for each name.
        const int line = tok().line;
        names.push_back({expectIdent("a name"), line});
    } while (acceptOp(","));
    expectOp(":");
    return names;
}

// Appends one entry per name, in source order and always at the end of out, which interfaceList()
// relies on to set the modes. "a, b : integer := 3" gives two entries that hold the same
// initial-value tree, not two copies of it.
void VhdlDeclarationParser::declareEach(std::vector<ObjectDecl>& out, const std::vector<std::pair<std::string, int>>& names,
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

// The token after "is" decides the form: "(" an enumeration, then "range", "array" or "record".
// The type is added to the unit only after its semicolon, so a definition that is given up halfway
// leaves no entry.
void VhdlDeclarationParser::typeDecl(DesignUnit& u, bool isSubtype)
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
            // Character literals keep their quotes, so that '1' is stored as three characters and
            // cannot be confused with an identifier of the same letter.
            if (tok().kind == TokKind::Char)
                t.literals.push_back("'" + take().text + "'");
            else
                t.literals.push_back(expectIdent("an enumeration literal"));
        } while (acceptOp(","));
        expectOp(")");
    } else if (acceptWord("range")) {
        // A new integer type is kept as integer with a range: "type t is range 0 to 9" gets the
        // base integer and the bounds 0 and 9.
        t.base.name = "integer";
        t.base.line = t.line;
        t.base.range = range();
        if (isWord("units"))
            unsupported(tok().line, "physical type");
        // A literal such as 0.0 as a bound marks a floating-point type, which the integer base
        // above could not represent.
        for (const ExprPtr& bound : t.base.range->args)
            if (bound->kind == ExprKind::Literal && bound->literal.kind == Value::Kind::Real)
                unsupported(t.line, "floating-point type");
    } else if (acceptWord("array")) {
        t.isArray = true;
        expectOp("(");
        // "natural range <>" leaves the bounds to the object
        auto indexRange = [&]() -> ExprPtr {
            // Needs two tokens of lookahead, since a bounded index also may start with a name, as
            // in "a'range" or "n downto 0". The three tokens taken are the index type, "range" and
            // "<>"; the null result stands for an open index.
            if (tok().kind == TokKind::Ident && isWord("range", 1) && isOp("<>", 2)) {
                take();
                take();
                take();
                return nullptr;
            }
            return range();
        };
        t.indexRange = indexRange();
        if (acceptOp(",")) {
            t.twoDimensions = true;
            t.indexRange2 = indexRange();
            // The two negations compare only whether each index is null: both open or both bounded
            // pass, a mix does not.
            if (!t.indexRange != !t.indexRange2)
                unsupported(t.line, "array type of one constrained and one unconstrained index");
        }
        if (isOp(","))
            unsupported(tok().line, "array type of more than two dimensions");
        expectOp(")");
        expectWord("of");
        t.element = subtypeIndication();
    } else if (acceptWord("record")) {
        t.isRecord = true;
        while (!isWord("end")) {
            if (atEnd())
                fail("\"end record\"");
            // A field has the shape of an object declaration, "a, b : type;", so the same reader
            // serves; Constant is just the class it has to be given.
            objectDecl(t.fields, ObjectClass::Constant);
        }
        // Tested here because the loop above accepts "end" at once and would let an empty record
        // through.
        if (t.fields.empty())
            throw SyntaxError{t.line, "Record type \"" + t.name + "\" has no fields."};
        expectWord("end");
        expectWord("record");
        if (tok().kind == TokKind::Ident) {
            const Token& n = take();
            if (n.text != t.name)
                error(n.line, "Name \"" + n.text + "\" at the end does not match \"" + t.name + "\".");
        }
    } else if (isWord("access") || isWord("file") || isWord("protected")) {
        unsupported(tok().line, tok().text + " type");
    } else {
        fail("a type definition");
    }
    expectSemicolon();
    u.types.push_back(t);
}

// Call it right after the word "component" was taken, as prev() supplies the line. Both the
// generic and the port clause may be missing, which leaves their lists empty, but generics have to
// come first.
void VhdlDeclarationParser::component(DesignUnit& u)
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

// Reads a declaration or a whole body, told apart by what follows the heading: ";" returns at once
// with hasBody not set here, "is" goes on to the locals and statements. The word "function" or
// "procedure" must be the token just taken.
SubprogramPtr VhdlDeclarationParser::subprogram(bool isFunction)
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
    // Aliases declared inside hold for this body only. The copy is put back after the statements,
    // which also restores an outer alias that a local one of the same name replaced; the outer
    // ones stay usable inside.
    const std::map<std::string, Alias> outerAliases = aliases_;
    while (!isWord("begin")) {
        if (acceptWord("alias"))
            aliasDecl(false);
        else if (acceptWord("variable"))
            objectDecl(s->locals, ObjectClass::Variable);
        else if (acceptWord("constant"))
            objectDecl(s->locals, ObjectClass::Constant);
        else if (acceptWord("file"))
            fileDecl(s->locals);
        else
            fail("a variable or constant declaration or \"begin\"");
    }
    take();
    // Stops in front of "end", which endOf() below expects to take itself.
    s->body = sequence({"end"});
    aliases_ = outerAliases;
    s->hasBody = true;
    endOf(isFunction ? "function" : "procedure", nullptr, s->name);
    return s;
}

namespace {

// Accepts a plain integer literal only. A null pointer, a constant's name or a sign in front (a
// Unary node) gives false and leaves *v as it was.
bool literalInteger(const ExprPtr& e, std::int64_t* v)
{
    if (!e || e->kind != ExprKind::Literal || e->literal.kind != Value::Kind::Int)
        return false;
    *v = e->literal.i;
    return true;
}

} // namespace

// alias name [: subtype] is object [(index or slice)]; (the word read).
// A subtype of a slice counts the alias's elements from its own bounds:
// literal ones, so that an index of the alias can be moved onto the
// object's.
void VhdlDeclarationParser::aliasDecl(bool inPackage)
{
    const int line = prev().line;
    const std::string aliasName = expectIdent("an alias name");
    TypeRef subtype;
    if (acceptOp(":"))
        subtype = subtypeIndication();
    expectWord("is");
    Alias a;
    // name() resolves aliases itself, so an alias of an alias is stored as the part of the object
    // that the first one names.
    a.named = name();
    if (isOp("["))
        unsupported(line, "alias of a subprogram");
    expectSemicolon();
    if (inPackage)
        unsupported(line, "alias declaration in a package");
    const ExprPtr& n = a.named;
    // Bounds need moving only if the alias has a range of its own and names a plain slice such as
    // v(15 downto 8); in other cases the offset keeps its initial value.
    if (subtype.range && subtype.range->kind == ExprKind::Range && n->kind == ExprKind::Call && !n->prefix
        && n->args.size() == 1 && n->args[0]->kind == ExprKind::Range) {
        std::int64_t aliasLeft = 0, aliasRight = 0, left = 0, right = 0;
        const Expr& r = *n->args[0];
        if (!literalInteger(subtype.range->args[0], &aliasLeft) || !literalInteger(subtype.range->args[1], &aliasRight)
            || !literalInteger(r.args[0], &left) || !literalInteger(r.args[1], &right) || r.op != subtype.range->op)
            unsupported(line, "alias of a slice whose bounds are not the same literals in the same direction");
        // The distance from the alias's bounds to the object's. For a : std_logic_vector(7 downto
        // 0) is v(15 downto 8) it is 15 - 7 = 8, so that aliasUse() turns a(3) into v(11).
        a.offset = left - aliasLeft;
    }
    // Entered last, so that the name being declared cannot be found while its own object is read.
    aliases_[aliasName] = a;
}

// attribute name : type; / attribute name of names : class is value;
// The attributes a design declares for other tools (synthesis, timing)
// change nothing in a simulation: read and left out.
void VhdlDeclarationParser::attributeDecl()
{
    const int line = prev().line;
    expectIdent("an attribute name");
    if (acceptOp(":")) {
        selectedName();
    } else {
        expectWord("of");
        // Passes over the names and their class up to "is". The test for ";" ends the search at
        // this declaration instead of running into the next one.
        while (!acceptWord("is")) {
            if (atEnd() || isOp(";"))
                fail("\"is\"");
            take();
        }
        expression();
    }
    (void)line;
    expectSemicolon();
}

// Declarations of an architecture, package or package body; false at
// the word that ends the declarative part.
bool VhdlDeclarationParser::declaration(DesignUnit& u, bool inPackage)
{
    if (acceptWord("signal")) { objectDecl(u.objects, ObjectClass::Signal); return true; }
    if (acceptWord("constant")) {
        // Deferred constants of a package have no value here.
        std::vector<ObjectDecl> read;
        // Read into a list of its own first, because each constant may have to replace an entry
        // instead of being added.
        objectDecl(read, ObjectClass::Constant);
        for (const ObjectDecl& d : read) {
            bool replaced = false;
            // A full declaration takes the place of the deferred one: after "constant c :
            // integer;" a later "constant c : integer := 5;" overwrites that entry, and the unit
            // keeps a single c, at its old position.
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
        // useName() also records the package, so names selected from it are understood from this
        // point on.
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
    if (acceptWord("attribute")) { attributeDecl(); return true; }
    if (acceptWord("alias")) {
        aliasDecl(inPackage);
        return true;
    }
    if (isWord("group"))
        unsupported(tok().line, "group declaration");
    if (isWord("disconnect"))
        unsupported(tok().line, "disconnection specification");
    if (acceptWord("for")) {
        // a binding in the architecture: for u1 : comp use entity work.e(rtl);
        const int line = prev().line;
        const std::string first = expectIdent("an instance label");
        std::vector<Binding> bs = componentBinding(first, line);
        // componentBinding() lets the part after the component name be missing and then returns
        // bindings without a unit; here such a binding says nothing and is refused.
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

// <label> {, label} : component [use entity lib.e(a) | use configuration lib.c | use open] ;
// (the first label read already); one binding per label.
std::vector<Binding> VhdlDeclarationParser::componentBinding(const std::string& first, int line)
{
    std::vector<std::string> labels{first};
    while (acceptOp(","))
        labels.push_back(expectIdent("an instance label"));
    expectOp(":");
    const std::string component = expectIdent("a component name");
    Binding b;
    b.component = component;
    b.line = line;
    // [lib.]name: the library goes to the binding
    auto unitName = [&]() {
        // Cuts at the first dot: "work.e" sets the library to work and returns e. A name without a
        // dot leaves b.library untouched.
        std::string name = selectedName();
        const std::size_t dot = name.find('.');
        if (dot != std::string::npos) {
            b.library = name.substr(0, dot);
            name = name.substr(dot + 1);
        }
        return name;
    };
    if (acceptWord("use")) {
        if (acceptWord("entity")) {
            b.entity = unitName();
            if (acceptOp("(")) {
                b.arch = expectIdent("an architecture name");
                expectOp(")");
            }
        } else if (acceptWord("configuration")) {
            b.configuration = unitName();
        } else if (acceptWord("open")) {
            unsupported(line, "open binding");
        } else {
            fail("\"entity\" or \"configuration\"");
        }
        if (isWord("generic") || isWord("port"))
            unsupported(tok().line, tok().text + " map in a binding");
        // Belongs to the "use" part: without "use" no semicolon is taken, and the next token is
        // left to the caller.
        expectSemicolon();
    }
    std::vector<Binding> out;
    // b is filled once and copied per label: "u1, u2 : comp use entity work.e(rtl)" gives two
    // bindings that differ in the label alone.
    for (const std::string& l : labels) {
        b.label = l;
        out.push_back(b);
    }
    return out;
}

} // namespace detail
} // namespace hdlmodel
