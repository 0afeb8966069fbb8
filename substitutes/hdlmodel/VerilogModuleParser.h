// The top of the Verilog reader (internal): `timescale, modules and their
// items (ports, parameters, continuous assignments, always and initial
// blocks, instances), generate regions, functions and tasks.
#pragma once

#include "substitutes/hdlmodel/VerilogStatementParser.h"

#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

namespace hdlmodel {
namespace detail {

class VerilogModuleParser : public VerilogStatementParser {
public:
    using VerilogStatementParser::VerilogStatementParser;
    void run();

protected:
    void timescale(const Token& d);
    void module(DesignUnit& u);
    void addNetDelays(DesignUnit& u);
    void addImplicitNets(DesignUnit& u, std::set<std::string> declared);
    void directive(const Token& d);
    void moduleItem(DesignUnit& u);
    std::shared_ptr<DesignUnit> generateBody(const DesignUnit& outer, int line);
    void generateBlock(DesignUnit& body, int number);
    void forGenerate(DesignUnit& u);
    void addBranch(DesignUnit& u, const ExprPtr& taken, const ExprPtr& notBefore, int line, int number);
    void ifGenerate(DesignUnit& u, int number, ExprPtr notBefore = nullptr);
    void caseGenerate(DesignUnit& u);
    void subprogram(DesignUnit& u);
    void connections(std::vector<Association>& out);
    void instance(DesignUnit& u);
    bool refusedItem(int line);
    bool isGate() const;
    void gatePrimitive(DesignUnit& u);
    void specifyBlock();

    // Every generate construct of a scope takes the next number; an
    // unnamed one is the block genblk<number>.
    int nextGenerateNumber(const DesignUnit& scope) { return ++generateCount_[&scope]; }

    Time timePrecision_ = 0;
    bool implicitNets_ = true; // `default_nettype none turns them off

    std::map<const DesignUnit*, int> generateCount_; // generate constructs per scope so far
};

} // namespace detail
} // namespace hdlmodel
