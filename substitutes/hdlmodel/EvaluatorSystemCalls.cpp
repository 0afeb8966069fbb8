// Verilog's system functions in expressions: times, $random, $clog2,
// $bits, the real conversions and math functions, $fopen, and the
// plusargs (none are given to this simulator).
#include "substitutes/hdlmodel/Evaluator.h"

#include "substitutes/hdlmodel/Elements.h"
#include "substitutes/hdlmodel/Kernel.h"
#include "substitutes/hdlmodel/TypeTable.h"
#include "substitutes/hdlmodel/VerilogTasks.h"

#include <cmath>
#include <cstring>
#include <map>
#include <set>

namespace hdlmodel {

// Lists the functions that systemCall hands to realFunction. A name added here needs its own case
// there too, because that function ends in a catch-all and would compute the new name as $hypot.
bool isRealFunction(const std::string& name)
{
    static const std::set<std::string> names = {"$sqrt", "$ln", "$log10", "$exp", "$pow", "$floor", "$ceil",
                                                "$sin", "$cos", "$tan", "$asin", "$acos", "$atan", "$atan2",
                                                "$hypot", "$sinh", "$cosh", "$tanh"};
    return names.count(name) != 0;
}

// Verilog-2005's real math functions, as C computes them.
double realFunction(const std::string& name, double x, double y)
{
    static const std::map<std::string, double (*)(double)> unary = {
        {"$sqrt", [](double v) { return std::sqrt(v); }},  {"$ln", [](double v) { return std::log(v); }},
        {"$log10", [](double v) { return std::log10(v); }}, {"$exp", [](double v) { return std::exp(v); }},
        {"$floor", [](double v) { return std::floor(v); }}, {"$ceil", [](double v) { return std::ceil(v); }},
        {"$sin", [](double v) { return std::sin(v); }},    {"$cos", [](double v) { return std::cos(v); }},
        {"$tan", [](double v) { return std::tan(v); }},    {"$asin", [](double v) { return std::asin(v); }},
        {"$acos", [](double v) { return std::acos(v); }},  {"$atan", [](double v) { return std::atan(v); }},
        {"$sinh", [](double v) { return std::sinh(v); }},  {"$cosh", [](double v) { return std::cosh(v); }},
        {"$tanh", [](double v) { return std::tanh(v); }}};
    // The one-argument functions ignore y, so a missing second argument, passed as 0.0, does no
    // harm to them.
    auto it = unary.find(name);
    if (it != unary.end())
        return it->second(x);
    if (name == "$pow")
        return std::pow(x, y);
    if (name == "$atan2")
        return std::atan2(x, y);
    // Of the names in isRealFunction only $hypot reaches this line: fifteen are in the map, and
    // $pow and $atan2 are tested above.
    return std::hypot(x, y);
}

Value Evaluator::systemCall(const Expr& e, ProcessInst& p)
{
    // kNs stands in when the process has no instance or entity, or the entity's unit is not above
    // zero, so the divisions below never meet a zero unit.
    if (e.name == "$time" || e.name == "$stime" || e.name == "$realtime") {
        // in the module's time unit: $realtime with its fraction, $time rounded
        const Time unit = p.instance && p.instance->entity && p.instance->entity->timeUnit > 0 ? p.instance->entity->timeUnit : kNs;
        if (e.name == "$realtime")
            return Value::real(static_cast<double>(kernel_.now()) / static_cast<double>(unit));
        // Adding half a unit before the integer division rounds to the nearest: with a unit of
        // 1000, a time of 1499 gives 1 and 1500 gives 2.
        return Value::integer((kernel_.now() + unit / 2) / unit);
    }
    if (e.name == "$random" || e.name == "$urandom")
        return Value::integer(tasks_.random(e, p));
    if (e.name == "$clog2") { // the bits an address of n words needs
        const std::uint64_t n = e.args.empty() ? 0 : static_cast<std::uint64_t>(toInteger(eval(*e.args[0], p)));
        std::int64_t bits = 0;
        // Finds the smallest bits with 2^bits >= n: 8 gives 3, 9 gives 4, and 0 and 1 both give 0.
        // The test against 64 comes first because shifting a 64-bit value by 64 is undefined in
        // C++.
        while (bits < 64 && (1ull << bits) < n)
            ++bits;
        return Value::integer(bits);
    }
    // The argument is really evaluated, not just its type looked at, so a function called in it
    // runs.
    if (e.name == "$bits" && !e.args.empty()) { // the width of the expression's value
        const Value v = eval(*e.args[0], p);
        switch (v.kind) {
        case Value::Kind::Int: return Value::integer(32);
        case Value::Kind::Real:
        case Value::Kind::Time: return Value::integer(64);
        case Value::Kind::String: return Value::integer(static_cast<std::int64_t>(stringBits(v.s).size()));
        // An array counts as the sum of its elements' widths: four elements of 8 bits give 32.
        case Value::Kind::Array: {
            std::int64_t bits = 0;
            for (const Value& element : v.elems)
                bits += static_cast<std::int64_t>(bitsOf(element).size());
            return Value::integer(bits);
        }
        default: return Value::integer(static_cast<std::int64_t>(bitsOf(v).size()));
        }
    }
    if (e.name == "$fopen")
        return Value::integer(tasks_.open(e, p));
    if (isRealFunction(e.name)) {
        // A missing argument counts as 0.0.
        auto arg = [&](std::size_t k) { return k < e.args.size() ? toReal(eval(*e.args[k], p)) : 0.0; };
        return Value::real(realFunction(e.name, arg(0), arg(1)));
    }
    if (e.name == "$realtobits" && !e.args.empty()) {
        const double r = toReal(eval(*e.args[0], p));
        std::uint64_t bits = 0;
        // Copies the bit pattern, not the number: 1.0 becomes the 64 bits 3FF0000000000000 in
        // hexadecimal. $bitstoreal below does the reverse copy, so the two undo each other, while
        // $rtoi and $itor convert the numeric value.
        std::memcpy(&bits, &r, sizeof bits);
        return Value::vector(integerToBits(static_cast<std::int64_t>(bits), 64), types_.vector("reg", 63, 0, true));
    }
    if (e.name == "$bitstoreal" && !e.args.empty()) {
        const std::uint64_t bits = static_cast<std::uint64_t>(toInteger(eval(*e.args[0], p)));
        double r = 0;
        std::memcpy(&r, &bits, sizeof r);
        return Value::real(r);
    }
    // No plusargs are given to this simulator: $test$plusargs and
    // $value$plusargs find none.
    if (e.name == "$test$plusargs" || e.name == "$value$plusargs")
        return Value::integer(0);
    // The cast drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
    if (e.name == "$rtoi" && !e.args.empty())
        return Value::integer(static_cast<std::int64_t>(toReal(eval(*e.args[0], p))));
    if (e.name == "$itor" && !e.args.empty())
        return Value::real(toReal(eval(*e.args[0], p)));
    // Reached by a name not handled above, and by $bits and the conversions when they are called
    // without an argument; the result is 0 and nothing is reported here.
    return Value::integer(0);
}

} // namespace hdlmodel
