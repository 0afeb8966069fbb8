// The two readers: source text in, design units and diagnostics out.
//
// Checks made while reading (each gives file, line and message):
//  - lexical errors: illegal characters, unterminated strings and
//    extended identifiers, malformed literals;
//  - syntax errors: an unexpected token, a missing "end" (the file ends or
//    another unit begins inside a unit), a statement without its ';'
//    (reported at the line where the statement ends, reading goes on);
//  - a closing name that differs from the unit's, process's or
//    subprogram's own name;
//  - constructs outside the subset, at their line, as "<construct> is not
//    supported by this simulator" (the stand-ins' READMEs list them);
//  - a specify block is a warning: read and left out.
// Name checks that need the library (unknown identifiers, unknown
// entities and components) are made by checkUnits (Checker.h).
#pragma once

#include "substitutes/hdlmodel/Ast.h"

#include <string>
#include <vector>

namespace hdlmodel {

struct ReadResult {
    SourceFile file;
    std::vector<Diagnostic> diagnostics;
    bool complete = true; // false after a syntax error that stopped the reading
    bool hasErrors() const;
};

ReadResult readVhdl(const std::string& path, const std::string& text);
ReadResult readVerilog(const std::string& path, const std::string& text);
// The folders an `include is looked for in after the including file's
// own folder, as a compiler's +incdir+ gives them; until changed again.
void setVerilogIncludeFolders(const std::vector<std::string>& folders);
// By extension: .v/.sv/.vl Verilog, everything else VHDL.
Language languageOfPath(const std::string& path);
ReadResult readSource(const std::string& path, const std::string& text, Language language);

} // namespace hdlmodel
