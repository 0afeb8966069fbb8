// The predefined functions: edges, the conversions and resizing of
// numeric_std and std_logic_1164, shifts, minimum and maximum, to_string
// and math_real.
#include "substitutes/hdlmodel/Evaluator.h"

#include "substitutes/hdlmodel/Elements.h"
#include "substitutes/hdlmodel/Kernel.h"
#include "substitutes/hdlmodel/Reporter.h"
#include "substitutes/hdlmodel/TypeTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace hdlmodel {

// Compares the name with the known functions one after another and evaluates the arguments inside
// the case that matches. An empty optional means that the name, or in some cases its number of
// arguments, is not handled here, which the caller can tell apart from the plain Value() returned
// after a reported error.
std::optional<Value> Evaluator::predefined(const Expr& e, ProcessInst& p, const Type* expected)
{
    const std::string& n = e.name;
    // The argument is evaluated anew at each call of arg, so a case should fetch it once and keep
    // the result. A missing argument yields an empty Value and not an error.
    auto arg = [&](std::size_t k, const Type* t = nullptr) { return k < e.args.size() ? eval(*e.args[k], p, t) : Value(); };
    if (n == "rising_edge" || n == "falling_edge") {
        if (e.args.empty())
            return Value::boolean(false);
        // An edge needs the net, because it compares two values over time. An expression without a
        // net has no edge, and neither has a net whose last event lies in another cycle.
        Net* net = netOf(*e.args[0], p);
        if (!net || net->eventCycle != kernel_.cycle())
            return Value::boolean(false);
        // Only the first element counts, and a net without elements reads as 'X', which can never
        // make an edge.
        const char now = normaliseBit(bitsOf(net->value).empty() ? 'X' : bitsOf(net->value)[0]);
        const char old = normaliseBit(bitsOf(net->lastValue).empty() ? 'X' : bitsOf(net->lastValue)[0]);
        // Both sides must be definite: a change from 'X' to '1' is no rising edge, nor is one from
        // 'X' to '0' a falling one.
        return Value::boolean(n == "rising_edge" ? (now == '1' && old == '0') : (now == '0' && old == '1'));
    }
    if (n == "to_unsigned" || n == "to_signed" || n == "conv_std_logic_vector" || n == "to_stdlogicvector_int") {
        const std::int64_t v = toInteger(arg(0));
        const std::int64_t w = toInteger(arg(1));
        // The width is checked before it is narrowed to int and used to build a string, so a wild
        // argument ends in an error and not in a huge allocation.
        if (w <= 0 || w > 4096) {
            reporter_.runtimeError(p, e.line, "Bad width in " + n + ".");
            return Value();
        }
        const std::string base = n == "to_signed" ? "signed" : n == "to_unsigned" ? "unsigned" : "std_logic_vector";
        // The result is numbered w - 1 downto 0, so a width of 8 gives 7 downto 0.
        return Value::vector(integerToBits(v, static_cast<int>(w)), types_.vector(base, static_cast<int>(w) - 1, 0, true));
    }
    if (n == "to_integer" || n == "conv_integer" || n == "integer" || n == "natural" || n == "positive") {
        const Value v = arg(0);
        bool ok = true;
        // The flag ok is cleared when the value does not convert cleanly. That leads to a warning
        // and not an error, and the simulation goes on with i.
        const std::int64_t i = toInteger(v, &ok);
        // numeric_std's own warning, as its package body words it.
        if (!ok && n == "to_integer")
            reporter_.report(p, Severity::Warning, "NUMERIC_STD.TO_INTEGER: metavalue detected, returning 0", e.line);
        else if (!ok)
            reporter_.report(p, Severity::Warning, "The value of " + n + "(" + formatValue(v) + ") has metavalues; 0 is used.", e.line);
        return Value::integer(i);
    }
    if (n == "to_x01" || n == "to_x01z" || n == "to_ux01" || n == "to_bit" || n == "to_bitvector")
        return strengthStripped(e, p);
    if (n == "std_logic_vector" || n == "std_ulogic_vector" || n == "unsigned" || n == "signed" || n == "bit_vector"
        || n == "to_stdlogicvector" || n == "to_01") {
        Value v = arg(0);
        // An integer is accepted only where the context expects a vector, since that type supplies
        // the width the integer lacks.
        if (v.kind == Value::Kind::Int && expected && expected->isVector())
            v = convertTo(v, *expected);
        // signed'("1000"): a string literal of the type's elements
        if (v.kind == Value::Kind::String && !v.s.empty() && v.s.find_first_not_of("UX01ZWLH-") == std::string::npos)
            v = Value::vector(v.s);
        // A string that is empty or holds other characters has stayed a string and is refused here
        // with the other kinds.
        if (v.kind != Value::Kind::Vector) {
            reporter_.runtimeError(p, e.line, n + " needs a vector.");
            return Value();
        }
        std::string bits = v.s;
        // Elements that do not normalise to '1' become '0', metavalues included.
        if (n == "to_01")
            for (char& c : bits)
                c = normaliseBit(c) == '1' ? '1' : '0';
        const std::string base = (n == "to_stdlogicvector" || n == "to_01") ? "std_logic_vector" : n;
        const Type* vt = v.type;
        // The conversion keeps the bounds of a constrained argument: a vector declared 11 downto 4
        // is still indexed from 11 to 4 afterwards. Without such a type the bounds become size - 1
        // downto 0.
        const int left = vt && vt->isVector() && !vt->unconstrained ? vt->left : static_cast<int>(bits.size()) - 1;
        const int right = vt && vt->isVector() && !vt->unconstrained ? vt->right : 0;
        const bool downto = vt && vt->isVector() && !vt->unconstrained ? vt->downto : true;
        // to_01 leaves the kind of vector as it was, so a signed argument stays signed; the other
        // functions set it by their name.
        return Value::vector(bits, types_.vector(n == "to_01" && vt ? vt->baseName : base, left, right, downto));
    }
    if (n == "resize") {
        const Value v = arg(0);
        const std::int64_t w = toInteger(arg(1));
        if (v.kind != Value::Kind::Vector || w <= 0 || w > 4096) {
            reporter_.runtimeError(p, e.line, "Bad arguments of resize.");
            return Value();
        }
        const bool isSigned = v.type && v.type->isSigned;
        // A signed value is padded with its leftmost element and others with '0', so "1010" is
        // filled with ones when signed and with zeros when unsigned. The test for an empty string
        // protects the access to v.s[0].
        const std::string bits = padLeft(v.s, static_cast<std::size_t>(w), isSigned && !v.s.empty() ? v.s[0] : '0');
        return Value::vector(bits, types_.vector(v.type ? v.type->baseName : "unsigned", static_cast<int>(w) - 1, 0, true));
    }
    if (n == "shift_left" || n == "shift_right") {
        const Value v = arg(0);
        const std::int64_t k = toInteger(arg(1));
        if (v.kind != Value::Kind::Vector)
            return v;
        std::string bits = v.s;
        const std::size_t w = bits.size();
        // The count is held between 0 and the width, because substr throws when its start lies
        // past the end. A negative count shifts nothing, and one beyond the width leaves just fill
        // elements.
        const std::size_t s = static_cast<std::size_t>(std::min<std::int64_t>(std::max<std::int64_t>(k, 0), static_cast<std::int64_t>(w)));
        // Shifting "1011" left by 2 gives "1100". To the right by 1 it gives "1101" when signed,
        // where the leftmost element is repeated, and "0101" otherwise.
        if (n == "shift_left")
            bits = bits.substr(s) + std::string(s, '0');
        else
            bits = std::string(s, v.type && v.type->isSigned && w ? bits[0] : '0') + bits.substr(0, w - s);
        return Value::vector(bits, v.type);
    }
    if (n == "is_x") {
        const Value v = arg(0);
        return Value::boolean(!allBits(bitsOf(v)));
    }
    if (n == "minimum" || n == "maximum") {
        const Value a = arg(0), b = arg(1);
        const bool less = toInteger(a) < toInteger(b);
        // For minimum the answer is a when a is less; for maximum the comparison turns round and
        // gives b. Of two equal values minimum returns b and maximum a.
        return (n == "minimum") == less ? a : b;
    }
    if (n == "to_string")
        return Value::string(imageText(arg(0)));
    if (n == "real") {
        const Value v = arg(0);
        return v.kind == Value::Kind::Real ? v : Value::real(static_cast<double>(toInteger(v)));
    }
    {
        // math_real
        static const struct { const char* name; double (*f)(double); } unary[] = {
            {"floor", [](double x) { return std::floor(x); }}, {"ceil", [](double x) { return std::ceil(x); }},
            {"round", [](double x) { return std::round(x); }}, {"trunc", [](double x) { return std::trunc(x); }},
            {"sqrt", [](double x) { return std::sqrt(x); }},   {"log2", [](double x) { return std::log2(x); }},
            {"log10", [](double x) { return std::log10(x); }}, {"exp", [](double x) { return std::exp(x); }},
            {"sin", [](double x) { return std::sin(x); }},     {"cos", [](double x) { return std::cos(x); }},
            {"sign", [](double x) { return x > 0 ? 1.0 : x < 0 ? -1.0 : 0.0; }}};
        // A name from the table with another number of arguments does not match and drops through
        // to the end.
        for (const auto& u : unary)
            if (n == u.name && e.args.size() == 1) {
                const Value v = arg(0);
                // Integers are widened to double first, so floor(3) works as floor(3.0) does.
                return Value::real(u.f(v.kind == Value::Kind::Real ? v.r : static_cast<double>(toInteger(v))));
            }
        if (n == "log" && (e.args.size() == 1 || e.args.size() == 2)) { // log(x), log(x, base)
            const double x = toReal(arg(0));
            // The base is applied by dividing logarithms: log(8.0, 2.0) is ln 8 / ln 2, about 3.
            // The second argument is evaluated only if it is there.
            return Value::real(e.args.size() == 1 ? std::log(x) : std::log(x) / std::log(toReal(arg(1))));
        }
        if (n == "math_pi") return Value::real(3.14159265358979323846);
        // math_real's REALMAX and REALMIN: the larger and the smaller of two reals
        if ((n == "realmax" || n == "realmin") && e.args.size() == 2) {
            const double x = toReal(arg(0)), y = toReal(arg(1));
            return Value::real(n == "realmax" ? std::max(x, y) : std::min(x, y));
        }
    }
    return std::nullopt;
}

// std_logic_1164's To_X01, To_X01Z, To_UX01, To_bit and To_bitvector of
// an element or a vector: each element mapped to the values the function
// keeps; To_bit(s, xmap) maps the others to xmap ('0' unless given).
// A vector result counts from 1 (To_X01) or down to 0 (To_bitvector), as
// the package's bodies declare them.
Value Evaluator::strengthStripped(const Expr& e, ProcessInst& p)
{
    const std::string& n = e.name;
    const Value v = e.args.empty() ? Value() : eval(*e.args[0], p);
    const bool toBit = n == "to_bit" || n == "to_bitvector";
    char xmap = '0';
    // The replacement is read for the two bit conversions alone, and it is used only if it is a
    // single element; otherwise '0' stays.
    if (toBit && e.args.size() > 1) {
        const Value m = eval(*e.args[1], p);
        if (m.kind == Value::Kind::Logic && !m.s.empty())
            xmap = m.s[0];
    }
    // The elements UZH1W become XX11X with to_x01, XZ11X with to_x01z, UX11X with to_ux01 and
    // 00110 with to_bitvector. The weak L and H turn into 0 and 1 in each of them.
    auto mapped = [&](char c) {
        switch (c) {
        case '0': case 'L': return '0';
        case '1': case 'H': return '1';
        case 'U': return toBit ? xmap : n == "to_ux01" ? 'U' : 'X';
        case 'Z': return toBit ? xmap : n == "to_x01z" ? 'Z' : 'X';
        default: return toBit ? xmap : 'X';
        }
    };
    // A single element is answered as a single element, before the check that insists on a vector.
    if (v.kind == Value::Kind::Logic && !v.s.empty())
        return Value::logic(mapped(v.s[0]));
    if (v.kind != Value::Kind::Vector) {
        reporter_.runtimeError(p, e.line, n + " needs a std_ulogic or a vector of them.");
        return Value();
    }
    std::string bits = v.s;
    for (char& c : bits)
        c = mapped(c);
    const int length = static_cast<int>(bits.size());
    if (toBit)
        return Value::vector(bits, types_.vector("bit_vector", length - 1, 0, true));
    // The kind of vector is taken from the argument, so that an unsigned one stays unsigned.
    const std::string base = v.type && v.type->isVector() ? v.type->baseName : "std_logic_vector";
    return Value::vector(bits, types_.vector(base, 1, length, false));
}

// T'image and to_string: a time in its primary unit (fs), as the
// language defines the image of a physical type; a real with 16
// significant digits, its exponent given unless it is 0 (1.5e3, 5.0e-1,
// 2.5), as GHDL writes it (the language leaves the form to the tool);
// the rest as examine shows it.
std::string imageText(const Value& v)
{
    if (v.kind == Value::Kind::Time)
        return std::to_string(v.i) + " fs";
    // Zero, infinities and NaN are left to formatValue; the search for an exponent below relies on
    // a finite number.
    if (v.kind == Value::Kind::Real && std::isfinite(v.r) && v.r != 0) {
        char text[64];
        // One digit before the point and fifteen after it make the 16 significant digits. The
        // longest such text is far shorter than the buffer.
        std::snprintf(text, sizeof text, "%.15e", v.r);
        std::string mantissa = text;
        const std::size_t e = mantissa.find('e');
        // The exponent is read before it is cut off. atoi copes with the sign and leading zeros,
        // so "+03" becomes 3 and "-01" becomes -1.
        const int exponent = std::atoi(mantissa.c_str() + e + 1);
        mantissa.erase(e);
        // One digit is kept after the point. 1500.0 is printed as 1.500000000000000e+03 and ends
        // as 1.5e3, while 2.0 keeps its last zero.
        while (mantissa.size() > 2 && mantissa.back() == '0' && mantissa[mantissa.size() - 2] != '.')
            mantissa.pop_back();
        return exponent == 0 ? mantissa : mantissa + "e" + std::to_string(exponent);
    }
    return formatValue(v);
}

} // namespace hdlmodel
