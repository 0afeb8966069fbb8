// The design units of a library:
//   yast -r -lib work
//   # ENTITY cpu
//   # ARCH rtl
//   # VHDL PACKAGE cpu_pkg
//   # MODULE counter
//   >
// and, with -l, where each is declared:
//   # ENTITY cpu
//   # ARCH rtl
//   #     Source file: /work/hdl/cpu.vhd
//   #     Start location: /work/hdl/cpu.vhd:14

#include "backends/corvane/CorvaneParsers.h"

#include <climits>
#include <cstdlib>

namespace NHdl {
namespace corvane {

namespace {

// The text after the first header found in the line, to its end.
bool afterHeader(const std::string& line, const char* header, std::string& rest)
{
    const std::string::size_type at = line.find(header);
    if (at == std::string::npos)
        return false;
    rest = line.substr(at + std::string(header).size());
    return true;
}

bool afterEither(const std::string& line, const char* first, const char* second, std::string& rest)
{
    return afterHeader(line, first, rest) || afterHeader(line, second, rest);
}

// Leading decimal digits as an int; 0 when there are none, clamped when
// the program prints more than an int holds.
int leadingNumber(const std::string& text)
{
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

} // namespace

std::vector<SLibraryUnit> parseUnitList(const std::string& reply)
{
    std::vector<SLibraryUnit> units;
    SLibraryUnit unit;
    bool started = false;

    const std::vector<std::string> lines = replyLines(reply);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        std::string rest;
        EUnitKind kind = ukNone;
        if (afterHeader(line, "ENTITY ", rest)) {
            kind = ukEntity;
        } else if (afterEither(line, "ARCHITECTURE BODY ", "ARCH ", rest)) {
            unit.secondaryUnits.push_back(rest);
            continue;
        } else if (afterEither(line, "VHDL CONFIGURATION ", "CONFIG ", rest)) {
            kind = ukConfiguration;
        } else if (afterHeader(line, "VHDL PACKAGE ", rest)) {
            kind = ukPackage;
        } else if (afterHeader(line, "MODULE ", rest)) {
            kind = ukModule;
        } else {
            continue;
        }
        if (started)
            units.push_back(unit);
        unit = SLibraryUnit();
        unit.name = rest;
        unit.kind = kind;
        started = true;
    }
    if (started)
        units.push_back(unit);
    return units;
}

SLibraryUnitInfo parseUnitDetails(const std::string& reply, const std::string& unit,
                                  const std::string& secondaryUnit)
{
    SLibraryUnitInfo info;
    bool matched = false;

    const std::vector<std::string> lines = replyLines(reply);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        std::string rest;
        if (afterHeader(line, "ENTITY ", rest)) {
            info.kind = okEntity;
        } else if (afterEither(line, "ARCHITECTURE BODY ", "ARCH ", rest)) {
            if (!secondaryUnit.empty() && secondaryUnit != rest)
                continue;
            info.kind = okArchitecture;
            matched = true;
        } else if (afterEither(line, "VHDL CONFIGURATION ", "CONFIG ", rest)) {
            info.kind = okConfiguration;
            matched = true;
        } else if (afterHeader(line, "VHDL PACKAGE ", rest)) {
            info.kind = okPackage;
        } else if (afterHeader(line, "MODULE ", rest)) {
            info.kind = okModule;
            matched = true;
        } else if (matched) {
            if (info.file.empty() && afterHeader(line, "Source file: ", rest)) {
                info.file = rest;
                info.valid = true;
            }
            if (info.line == 0 && afterHeader(line, "Start location: ", rest)) {
                // "/work/hdl/cpu.vhd:14": the number after the last colon.
                const std::string::size_type colon = rest.rfind(':');
                const std::string number = colon == std::string::npos ? rest : rest.substr(colon + 1);
                info.line = leadingNumber(number);
                info.valid = true;
            }
        }
    }
    info.unit = unit;
    info.secondaryUnit = secondaryUnit;
    return info;
}

} // namespace corvane
} // namespace NHdl
