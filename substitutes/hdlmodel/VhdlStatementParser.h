// Sequential statements of the VHDL reader (internal): assignments with
// their delay mechanisms and conditions, if, case, loops, exit and next,
// wait, report, assert, return and procedure calls.
#pragma once

#include "substitutes/hdlmodel/VhdlExpressionParser.h"

#include <set>
#include <string>

namespace hdlmodel {
namespace detail {

class VhdlStatementParser : public VhdlExpressionParser {
public:
    using VhdlExpressionParser::VhdlExpressionParser;

protected:
    StmtPtr selectedAssignment(int line);
    StmtList sequence(std::set<std::string> stops);
    void delayMechanism(bool& transport, ExprPtr& reject);
    void signalAssignRest(Stmt& s, bool conditional);
    void conditionalVariableAssign(Stmt& s);
    void refuseTimedAttributes(const ExprPtr& e, int line);
    void refuseTimedAttributes(const Stmt& s);
    void assertRest(Stmt& s);
    StmtPtr statement();
};

} // namespace detail
} // namespace hdlmodel
