/*
 * Converts between typed times and whole femtoseconds held in 64 bits. parse reads a number and
 * unit by integer arithmetic alone, so nothing is rounded: what does not fit or is finer than a
 * femtosecond is refused. forSimulator checks a time against the resolution and words it through
 * format, which picks the unit. All three share the unit table, parse by way of unitFactor.
 */
#include "apps/common/TimeText.h"

#include "apps/common/HostText.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace NHdl {

namespace {

// The factor is the number of femtoseconds in one unit.
struct SUnit {
    const char* name;
    std::uint64_t factor;
};

// Largest first, for format.
const SUnit kUnits[] = {{"sec", 1000000000000000ull}, {"ms", 1000000000000ull}, {"us", 1000000000ull},
                        {"ns", 1000000ull},           {"ps", 1000ull},          {"fs", 1ull}};

// The text as a message quotes it: a time is short, and whatever else was
// typed or sent is cut.
std::string quoted(const std::string& given) { return "'" + CHostText::cut(given, 80) + "'"; }

} // namespace

// Ignores case and takes "s" for "sec". 0 means an unknown unit, which parse must rule out before
// it divides by the factor.
std::uint64_t CTimeText::unitFactor(const std::string& unit)
{
    std::string u = unit;
    std::transform(u.begin(), u.end(), u.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (u == "s")
        u = "sec";
    for (const SUnit& known : kUnits) {
        if (u == known.name)
            return known.factor;
    }
    return 0;
}

// femtoseconds is written only on success. "1.5 ns" splits into 1, 5 and ns: 1 * 1000000, then 5 *
// 100000, makes 1500000.
bool CTimeText::parse(const std::string& given, const std::string& defaultUnit, std::uint64_t& femtoseconds,
                      std::string& error)
{
    const std::string text = CHostText::trimmed(given);
    std::size_t k = 0;
    while (k < text.size() && std::isdigit(static_cast<unsigned char>(text[k])))
        ++k;
    const std::string whole = text.substr(0, k);
    std::string fraction;
    if (k < text.size() && text[k] == '.') {
        ++k;
        while (k < text.size() && std::isdigit(static_cast<unsigned char>(text[k])))
            fraction += text[k++];
    }
    const std::string unitText = CHostText::trimmed(text.substr(k));
    const std::string unit = unitText.empty() ? defaultUnit : unitText;
    const std::uint64_t factor = unitFactor(unit);
    // Digits on one side of the point are enough, so ".5 us" and "5. ns" pass. A sign is not a
    // digit, so "-5 ns" leaves both parts empty and is refused.
    if ((whole.empty() && fraction.empty()) || factor == 0) {
        error = quoted(given) + " is no time; a time is a number and a unit (fs, ps, ns, us, ms, sec), as in 100 ns";
        return false;
    }
    const std::uint64_t limit = std::numeric_limits<std::uint64_t>::max();
    // Whole part: every digit must fit.
    std::uint64_t value = 0;
    for (char c : whole) {
        const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        // Tests value * 10 + digit against the limit without computing it, as the sum itself could
        // wrap round.
        if (value > (limit - digit) / 10) {
            error = quoted(given) + " is longer than a simulator can count";
            return false;
        }
        value = value * 10 + digit;
    }
    // Dividing the limit avoids the overflow: for sec it gives 18446, so 18446 sec passes and
    // 18447 sec does not.
    if (value > limit / factor) {
        error = quoted(given) + " is longer than a simulator can count";
        return false;
    }
    value *= factor;
    // Fraction: each digit is worth factor / 10^n femtoseconds, which must
    // be whole while the digit is not 0.
    std::uint64_t place = factor;
    for (char c : fraction) {
        const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        // Factors are powers of ten, so this holds once place is down to 1 femtosecond. Further
        // zeros are harmless: "0.0010 ps" is 1 fs, but "0.0005 ps" is refused at the 5.
        if (place % 10 != 0) {
            if (digit != 0) {
                error = quoted(given) + " is finer than a femtosecond";
                return false;
            }
            continue;
        }
        place /= 10;
        if (value > limit - digit * place) {
            error = quoted(given) + " is longer than a simulator can count";
            return false;
        }
        value += digit * place;
    }
    femtoseconds = value;
    return true;
}

bool CTimeText::forSimulator(std::uint64_t femtoseconds, std::uint64_t resolution, std::string& out,
                             std::string& error)
{
    // A resolution of 0 or 1 skips the check, which also keeps the remainder from dividing by
    // zero. With a resolution of 1000 (1 ps), 1500 is refused and 2000 becomes "2 ps".
    if (resolution > 1 && femtoseconds % resolution != 0) {
        error = format(femtoseconds) + " is finer than the simulator's resolution of " + format(resolution)
                + "; give a whole multiple of it";
        return false;
    }
    out = format(femtoseconds);
    return true;
}

std::string CTimeText::format(std::uint64_t femtoseconds)
{
    // Zero is a multiple of every unit and would otherwise come out as "0 sec".
    if (femtoseconds == 0)
        return "0 ns";
    // The largest unit that divides evenly wins, so the number stays whole: 1500000 is "1500 ps",
    // not 1.5 ns.
    for (const SUnit& u : kUnits) {
        if (femtoseconds % u.factor == 0)
            return std::to_string(femtoseconds / u.factor) + " " + u.name;
    }
    return std::to_string(femtoseconds) + " fs";
}

} // namespace NHdl
