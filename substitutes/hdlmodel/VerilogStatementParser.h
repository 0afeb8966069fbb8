// Procedural statements of the Verilog reader (internal): blocks with
// their declarations, delays and event controls, if, case (casez, casex),
// loops, fork, disable, assignments, system tasks and task calls.
#pragma once

#include "substitutes/hdlmodel/VerilogDeclarationParser.h"

#include <set>
#include <string>
#include <vector>

namespace hdlmodel {
namespace detail {

class VerilogStatementParser : public VerilogDeclarationParser {
public:
    using VerilogDeclarationParser::VerilogDeclarationParser;

protected:
    StmtPtr eventControl(int line, const StmtPtr& following);
    StmtPtr statement();
    StmtPtr block(int line);
    StmtPtr immediateAssertion(int line);
    StmtPtr delayed(int line);
    StmtPtr eventControlled(int line);
    StmtPtr caseStatement(int line);
    StmtPtr forLoop(int line);
    StmtPtr waitStatement(int line);
    StmtPtr forkStatement(int line);
    StmtPtr repeatLoop(int line);
    StmtPtr systemTask(int line);
    void blockDeclarations();
    StmtPtr wildcardCase(int line);
    StmtPtr assignment(bool allowNonBlocking);

    std::set<std::string> disabled_;                 // block names a disable statement names

    std::vector<ObjectDecl>* blockDecls_ = nullptr;  // where named-block declarations go in a function or task

    DesignUnit* blockUnit_ = nullptr;                // else the module that owns the process
};

} // namespace detail
} // namespace hdlmodel
