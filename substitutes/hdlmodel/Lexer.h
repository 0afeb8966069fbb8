// Tokens of VHDL and Verilog source text.
#pragma once

#include "substitutes/hdlmodel/Ast.h"

#include <string>
#include <vector>

namespace hdlmodel {

enum class TokKind { Ident, Int, Real, Char, String, BitString, Based, Op, SysIdent, Directive, End, Bad };

struct Token {
    TokKind kind = TokKind::End;
    std::string text; // VHDL identifiers in lower case; operators as written
    int line = 0;
    std::int64_t ival = 0;
    double rval = 0;
    std::string bits; // BitString / Verilog sized numbers: the elements
    int width = 0;    // Verilog sized numbers
};

// Cuts the whole text into tokens. A lexical error gives a Bad token
// whose text is the message; the readers report it at its line.
std::vector<Token> tokenize(const std::string& text, Language language);

} // namespace hdlmodel
