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
//  - constructs outside the subset are reported as not supported: in VHDL
//    type definitions other than enumeration, integer range, array and
//    record, guarded blocks and assignments, blocks with generics or
//    ports, open bindings and maps in bindings; in Verilog memories of
//    more than one dimension and defparam.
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
