#pragma once
// Draws recorded signals as text, one row per signal over a time axis:
//   top.clk    _/‾\_/‾\_/‾\_/‾\_
//   top.count  0   |1   |2   |3
//              0ns      10ns
// One-bit signals get levels and edges, wider ones boxes with their value.

#include "apps/common/VcdReader.h"

#include <cstdint>
#include <string>
#include <vector>

namespace NHdl {

struct SWaveOptions {
    int width = 64;              // columns of the drawing, names not counted
    bool hasFrom = false;
    std::uint64_t from = 0;      // in the dump's time units
    bool hasTo = false;
    std::uint64_t to = 0;
    bool unicode = true;         // the overline for a high level; "-" if false
    enum ERadix { Auto, Hex, Decimal, Binary } radix = Auto;
};

class CWaveformDrawing {
public:
    // The rows, then the time axis. Each column stands for one step of
    // time, chosen as 1, 2 or 5 times a power of ten so that the range fits.
    static std::vector<std::string> draw(const SVcdDump& dump,
                                         const std::vector<const SVcdVariable*>& signals,
                                         const SWaveOptions& options);

    // The time one column stands for.
    static std::uint64_t stepFor(std::uint64_t span, int width);
    // The same for the range the options choose out of the dump.
    static std::uint64_t stepFor(const SVcdDump& dump, const SWaveOptions& options);

    // A value as a person reads it: decimal for integers, hex for vectors.
    static std::string formatValue(const SVcdVariable& variable, const std::string& value,
                                   SWaveOptions::ERadix radix = SWaveOptions::Auto);
};

} // namespace NHdl
