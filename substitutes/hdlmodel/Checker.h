// Name checks made after reading, with the library at hand.
//
// Checked:
//  - an architecture, package body or configuration whose entity or
//    package is neither in the file nor in the library;
//  - an identifier used in a statement, expression or assignment target
//    that is declared nowhere visible (ports, generics, signals,
//    constants, variables, loop variables, parameters, enumeration
//    literals, subprograms of the unit and of its used packages, the
//    predefined names);
//  - a signal assigned with := or a variable assigned with <=, and an
//    assignment to an input port;
//  - a component instantiation of a component that is not declared, an
//    entity instantiation of an entity that is not in the library;
//  - a use clause of a package that is not in the library.
#pragma once

#include "substitutes/hdlmodel/Ast.h"

#include <functional>
#include <string>
#include <vector>

namespace hdlmodel {

// Finds a compiled unit: library name ("work" is the library being
// compiled into), unit name, kind. Returns null when there is none.
using UnitFinder = std::function<UnitPtr(const std::string& library, const std::string& name, UnitKind kind)>;

void checkUnits(const SourceFile& file, const UnitFinder& find, std::vector<Diagnostic>& out);

// Names every VHDL unit may use without declaring them.
bool isPredefinedVhdlName(const std::string& name);

} // namespace hdlmodel
