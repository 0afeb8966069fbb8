// Declarations of the Verilog reader (internal): nets, variables and
// memories of a module, and the parameters and locals of functions and
// tasks.
#pragma once

#include "substitutes/hdlmodel/VerilogExpressionParser.h"

#include <string>

namespace hdlmodel {
namespace detail {

class VerilogDeclarationParser : public VerilogExpressionParser {
public:
    using VerilogExpressionParser::VerilogExpressionParser;

protected:
    ObjectDecl* findObject(DesignUnit& u, const std::string& name);
    void netDecl(DesignUnit& u, VerilogNetKind kind, PortMode mode, const char* typeName = nullptr);
    void memory(DesignUnit& u, const std::string& name, VerilogNetKind kind, const ExprPtr& wordRange, int line);
    static void variableInitializer(DesignUnit& u, const std::string& name, const ExprPtr& init, int line);
    bool subprogramDecl(SubprogramDecl& sp, bool inParens);
};

} // namespace detail
} // namespace hdlmodel
