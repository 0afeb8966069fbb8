// The top of the VHDL reader (internal): design units (entities,
// architectures, packages and their bodies, configurations) and their
// concurrent statements (processes, instances, generates, blocks and
// concurrent assignments).
#pragma once

#include "substitutes/hdlmodel/VhdlDeclarationParser.h"

#include <memory>
#include <string>
#include <vector>

namespace hdlmodel {
namespace detail {

class VhdlUnitParser : public VhdlDeclarationParser {
public:
    using VhdlDeclarationParser::VhdlDeclarationParser;
    void run();

protected:
    void entity(DesignUnit& u);
    void architecture(DesignUnit& u);
    void package(DesignUnit& u);
    void packageBody(DesignUnit& u);
    void configuration(DesignUnit& u);
    void blockConfiguration(std::vector<Binding>& out);
    void acceptIdentAny();
    void concurrentStatements(DesignUnit& u, bool inGenerate = false);
    std::shared_ptr<DesignUnit> blockBody(const DesignUnit& u, const std::string& label, int line);
    std::shared_ptr<DesignUnit> generateBranch(const DesignUnit& u, const std::string& label, int line);
    void branchEnd(const std::string& alternative);
    std::string alternativeLabel();
    void generate(DesignUnit& u, const std::string& label, int line);
    void caseGenerate(const DesignUnit& u, GenerateDecl& g);
    void block(DesignUnit& u, const std::string& label, int line);
    void endOfScope(const char* word, const std::string& label);
    void associations(std::vector<Association>& out);
    void maps(Instantiation& inst);
    void process(DesignUnit& u, const std::string& label, int line);
};

} // namespace detail
} // namespace hdlmodel
