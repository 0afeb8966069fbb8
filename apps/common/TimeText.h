#pragma once
// Simulation times as a person types them ("1.5 us", "10ns", "250 PS")
// and as the simulators take them: a whole number and a unit. A time is
// converted exactly or refused; a simulator would round a fraction to its
// resolution without a word ("run 1.5 ns" running 2 ns).

#include <cstdint>
#include <string>

namespace NHdl {

class CTimeText {
public:
    // Femtoseconds in a unit (fs, ps, ns, us, ms, sec or s, any case); 0
    // for anything else.
    static std::uint64_t unitFactor(const std::string& unit);

    // A number with an optional fraction and a unit, with or without a
    // blank between them; without a unit, `defaultUnit`. False with a
    // message for anything else, a fraction finer than a femtosecond, or
    // a time past what 64 bits of femtoseconds hold.
    static bool parse(const std::string& text, const std::string& defaultUnit, std::uint64_t& femtoseconds,
                      std::string& error);

    // The time as the simulator is given it: a whole number in the largest
    // unit that holds it exactly ("1500 ps" for 1.5 ns). False, naming the
    // resolution, for a time that is no whole multiple of it.
    static bool forSimulator(std::uint64_t femtoseconds, std::uint64_t resolution, std::string& out,
                             std::string& error);

    // "1500 ps", "2 ns", "0 ns".
    static std::string format(std::uint64_t femtoseconds);
};

} // namespace NHdl
