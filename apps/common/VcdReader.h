#pragma once
// Reads a value change dump (VCD) as the simulators write it:
//   $timescale 1ns $end
//   $scope module top $end
//   $var wire 1 ! clk $end
//   $var reg 4 " count [3:0] $end
//   $upscope $end
//   $enddefinitions $end
//   #0
//   0!
//   b0000 "
// A file still being written may end in the middle of a line; what came
// before is kept.

#include <cstdint>
#include <string>
#include <vector>

namespace NHdl {

struct SVcdChange {
    std::uint64_t time = 0;
    // "0", "1", "x" or "z" for a scalar; "b" and the bits for a vector;
    // "r" and the number for a real; "s" and the text for a string.
    std::string value;
};

struct SVcdVariable {
    std::string type;       // wire, reg, integer, real, ...
    int width = 1;
    std::string id;         // the identifier code the changes use
    std::string name;       // the reference, with a bit range if one was given
    std::string scope;      // enclosing scopes joined with "."
    std::string fullName() const { return scope.empty() ? name : scope + "." + name; }
    std::vector<SVcdChange> changes;  // in time order
};

struct SVcdDump {
    std::uint64_t timescaleNumber = 1;
    std::string timescaleUnit = "ns";
    std::vector<SVcdVariable> variables;
    std::uint64_t firstTime = 0;
    std::uint64_t lastTime = 0;
    bool hasTime = false;

    // The variable a name stands for: the full name, or its tail after a
    // scope boundary; ":" and "/" count as scope separators, and letter
    // case is ignored (VHDL names). Null when none or when the tail is
    // ambiguous.
    const SVcdVariable* find(const std::string& name) const;
};

class CVcdReader {
public:
    // False with a message when the text is no VCD at all.
    static bool parse(const std::string& text, SVcdDump& dump, std::string& error);
    static bool readFile(const std::string& path, SVcdDump& dump, std::string& error);
};

} // namespace NHdl
