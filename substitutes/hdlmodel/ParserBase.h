// Token cursor shared by the two readers, and the node makers they use
// (internal).
#pragma once

#include "substitutes/hdlmodel/Lexer.h"
#include "substitutes/hdlmodel/Reader.h"

#include <memory>
#include <string>
#include <vector>

namespace hdlmodel {
namespace detail {

inline ExprPtr makeExpr(ExprKind kind, int line)
{
    auto e = std::make_shared<Expr>();
    e->kind = kind;
    e->line = line;
    return e;
}

inline StmtPtr makeStmt(StmtKind kind, int line)
{
    auto s = std::make_shared<Stmt>();
    s->kind = kind;
    s->line = line;
    return s;
}

inline ExprPtr makeBinary(const std::string& op, ExprPtr a, ExprPtr b, int line)
{
    auto e = makeExpr(ExprKind::Binary, line);
    e->op = op;
    // The left operand is always args[0] and the right one args[1].
    e->args.push_back(std::move(a));
    e->args.push_back(std::move(b));
    return e;
}

// A concurrent statement as the process it stands for: sensitive to all
// it reads, and listed as no process of the design's own.
inline ProcessDecl implicitProcess(const std::string& label, int line, StmtPtr statement)
{
    ProcessDecl p;
    p.label = label;
    p.line = line;
    p.implicit = true;
    p.hasSensitivity = true;
    p.sensitiveToAll = true;
    p.body.push_back(std::move(statement));
    return p;
}

// Thrown inside a reader only, caught where a unit's reading starts.
struct SyntaxError {
    // Carried in the exception because the line to report may be that of an earlier token than the
    // current one.
    int line;
    std::string message;
};

class ParserBase {
public:
    // The token list must not be empty, since the cursor falls back on its last token. The result
    // is held by reference and must outlive the parser.
    ParserBase(const std::string& path, std::vector<Token> tokens, ReadResult& result)
        : path_(path), toks_(std::move(tokens)), result_(result)
    {
    }

protected:
    const Token& tok(std::size_t ahead = 0) const
    {
        const std::size_t k = pos_ + ahead;
        return k < toks_.size() ? toks_[k] : toks_.back();
    }
    const Token& prev() const { return pos_ > 0 ? toks_[pos_ - 1] : toks_[0]; }
    bool atEnd() const { return tok().kind == TokKind::End; }
    const Token& take()
    {
        const Token& t = tok();
        if (pos_ < toks_.size() - 1)
            ++pos_;
        return t;
    }
    bool isOp(const char* op, std::size_t ahead = 0) const
    {
        return tok(ahead).kind == TokKind::Op && tok(ahead).text == op;
    }
    bool isWord(const char* w, std::size_t ahead = 0) const
    {
        return tok(ahead).kind == TokKind::Ident && tok(ahead).text == w;
    }
    bool acceptOp(const char* op)
    {
        if (!isOp(op))
            return false;
        take();
        return true;
    }
    bool acceptWord(const char* w)
    {
        if (!isWord(w))
            return false;
        take();
        return true;
    }
    [[noreturn]] void fail(const std::string& expected) const
    {
        const Token& t = tok();
        if (t.kind == TokKind::Bad)
            throw SyntaxError{t.line, t.text};
        if (t.kind == TokKind::End)
            throw SyntaxError{prev().line, "Unexpected end of file: expected " + expected + "."};
        throw SyntaxError{t.line, "near \"" + shown(t) + "\": syntax error, expected " + expected + "."};
    }
    // A construct of the language outside what the model simulates:
    // refused at its line in words that say so, never as the design's
    // mistake.
    [[noreturn]] static void unsupported(int line, const std::string& construct)
    {
        throw SyntaxError{line, construct + " is not supported by this simulator"};
    }
    static std::string shown(const Token& t)
    {
        if (t.kind == TokKind::String)
            return "\\\"" + t.text + "\\\"";
        if (t.kind == TokKind::Char)
            return "'" + t.text + "'";
        return t.text;
    }
    void expectOp(const char* op)
    {
        if (!acceptOp(op))
            fail(std::string("'") + op + "'");
    }
    void expectWord(const char* w)
    {
        if (!acceptWord(w))
            fail(std::string("\"") + w + "\"");
    }
    // A missing ';' is reported at the line of the statement's last token;
    // reading goes on as if it were there.
    void expectSemicolon()
    {
        if (acceptOp(";"))
            return;
        if (tok().kind == TokKind::Bad || tok().kind == TokKind::End)
            fail("';'");
        if (tok().line > prev().line) {
            error(prev().line, "Missing ';' at the end of the statement.");
            return;
        }
        fail("';'");
    }
    // Past the ")" that closes a group whose "(" was taken, nested groups included.
    void skipToClosingParen()
    {
        int depth = 1;
        while (depth > 0 && !atEnd()) {
            if (isOp("("))
                ++depth;
            if (isOp(")"))
                --depth;
            take();
        }
    }
    std::string expectIdent(const char* what)
    {
        if (tok().kind != TokKind::Ident)
            fail(what);
        return take().text;
    }
    void error(int line, const std::string& message)
    {
        Diagnostic d;
        d.file = path_;
        d.line = line;
        d.message = message;
        result_.diagnostics.push_back(d);
    }

    std::string path_;
    std::vector<Token> toks_;
    std::size_t pos_ = 0;
    ReadResult& result_;
};

} // namespace detail
} // namespace hdlmodel
