// The lowest level of the Verilog reader (internal): expressions, the
// targets of assignments (selects, memory words, concatenations), ranges,
// and #delays scaled to the `timescale unit.
#pragma once

#include "substitutes/hdlmodel/ParserBase.h"

#include <set>
#include <string>

namespace hdlmodel {
namespace detail {

class VerilogExpressionParser : public ParserBase {
public:
    using ParserBase::ParserBase;

protected:
    ExprPtr optionalRange();
    static ExprPtr intLiteral(std::int64_t v, int line);
    static ExprPtr negated(const ExprPtr& e, int line);
    ExprPtr delayValue();
    ExprPtr lvalue();
    ExprPtr memoryWord(const ExprPtr& base);
    std::string hierarchicalName(const std::string& first);
    ExprPtr select(const ExprPtr& base);
    ExprPtr expression();
    ExprPtr level(int n);
    ExprPtr unary();
    ExprPtr primary();

    Time timeUnit_ = kNs;

    std::set<std::string> memories_;                 // array names of the module being read
};

} // namespace detail
} // namespace hdlmodel
