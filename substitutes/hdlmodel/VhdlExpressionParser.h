// The lowest level of the VHDL reader (internal): names, expressions,
// ranges and type marks, and the "end ... [name];" that closes every
// construct. A selected name whose prefix is a library or a package
// (work.pkg.c, std.env.finish) is told from a record field (r.lo) here.
#pragma once

#include "substitutes/hdlmodel/ParserBase.h"

#include <map>
#include <set>
#include <string>

namespace hdlmodel {
namespace detail {

class VhdlExpressionParser : public ParserBase {
public:
    using ParserBase::ParserBase;

protected:
    std::string useName();
    std::string selectedName();
    void endOf(const char* kw, const char* kw2, const std::string& name);
    TypeRef subtypeIndication();
    ExprPtr range();
    ExprPtr range0();
    ExprPtr expression();
    ExprPtr relation();
    ExprPtr shift();
    ExprPtr simple();
    ExprPtr term();
    ExprPtr factor();
    ExprPtr primary();
    ExprPtr nameOfOthers();
    ExprPtr name();
    static bool isSimulatedAttribute(const std::string& name);

    // Names whose selected names denote declarations of a library or a
    // package (work.pkg.c, std.env.finish, pkg.c): every other prefix.field
    // selects a record field.
    std::set<std::string> selectedRoots_ = {"work", "std", "ieee"};

    // alias a [: t] is object [(part)]: every use of the alias reads as the
    // part it names, and an alias whose subtype counts its elements from
    // other (literal) bounds moves an index of it by `offset`.
    struct Alias {
        ExprPtr named;
        std::int64_t offset = 0;
    };
    std::map<std::string, Alias> aliases_;
    ExprPtr aliasUse(const Alias& a, int line);
};

} // namespace detail
} // namespace hdlmodel
