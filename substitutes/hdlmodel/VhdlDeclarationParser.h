// Declarations of the VHDL reader (internal): interface lists, signals,
// constants, variables and files, types, components, subprograms and the
// component bindings of architectures and configurations.
#pragma once

#include "substitutes/hdlmodel/VhdlStatementParser.h"

#include <string>
#include <utility>
#include <vector>

namespace hdlmodel {
namespace detail {

class VhdlDeclarationParser : public VhdlStatementParser {
public:
    using VhdlStatementParser::VhdlStatementParser;

protected:
    PortMode mode();
    void interfaceList(std::vector<ObjectDecl>& out, ObjectClass cls, bool procedure);
    void fileDecl(std::vector<ObjectDecl>& out);
    void objectDecl(std::vector<ObjectDecl>& out, ObjectClass cls);
    std::vector<std::pair<std::string, int>> namesBeforeColon();
    static void declareEach(std::vector<ObjectDecl>& out, const std::vector<std::pair<std::string, int>>& names,
                            ObjectClass cls, const TypeRef& type, const ExprPtr& init);
    void typeDecl(DesignUnit& u, bool isSubtype);
    void component(DesignUnit& u);
    SubprogramPtr subprogram(bool isFunction);
    void attributeDecl();
    void aliasDecl(bool inPackage);
    bool declaration(DesignUnit& u, bool inPackage);
    std::vector<Binding> componentBinding(const std::string& first, int line);
};

} // namespace detail
} // namespace hdlmodel
