#pragma once
// A VCD file read the way the host program reads it (CVcdReader), then
// held to the rules the host forgives: every section closed by $end,
// scopes balanced by $enddefinitions, times that never go back, and no
// change of an undeclared code or before the first time.

#include "apps/common/VcdReader.h"

#include <string>

namespace NHdl {
namespace support {

struct SVcdCheck {
    SVcdDump dump;
    // The first rule the text breaks; empty when it keeps them all.
    std::string fault;
    // The $timescale text as written ("1 ns"), and whether $date and
    // $version were there.
    std::string timescale;
    bool hasDate = false;
    bool hasVersion = false;
    // After the definitions: the time stamps ("#n") and the value changes.
    int timestamps = 0;
    int changes = 0;

    bool valid() const { return fault.empty(); }
    // The variable "count" of scope "top/u1" exactly (a bit range after
    // the name is no part of it); null when there is none.
    const SVcdVariable* var(const std::string& scope, const std::string& name) const;
};

SVcdCheck checkVcd(const std::string& text);

// The value at a time (the last change at or before it), a vector's bits
// without their "b"; empty before the first change.
std::string valueAt(const SVcdVariable& variable, unsigned long long time);

} // namespace support
} // namespace NHdl
