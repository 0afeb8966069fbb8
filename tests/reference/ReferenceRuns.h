#pragma once
// Runs one design on an independent simulator (GHDL for VHDL-2008, Icarus
// Verilog for Verilog-2005) and through trelhost on a stand-in, each in a
// folder of its own, and gives what it printed and the waveform it left
// in the form ReferenceCompare.h compares.

#include "tests/reference/ReferenceCompare.h"
#include "tests/support/ScratchFolder.h"

#include <string>
#include <vector>

namespace NHdl {
namespace reference {

// One design of the table: its files (below the designs folder, in
// compile order, all VHDL or all Verilog), the top unit, how long it
// runs: a time ("300 ns") or empty, to the end (a Verilog design ends
// itself with $finish), and the files it writes (compared too).
struct SReferenceCase {
    std::string name;
    std::vector<std::string> files;
    std::string top;
    std::string until;
    std::vector<std::string> writes = {};
};

struct SDesignRun {
    std::string failure; // why there is nothing to compare; empty when it ran
    std::vector<std::string> lines;
    SVcdDump wave;
    std::string transcript; // everything the programs said, for a failure's message
    std::vector<std::string> written; // the text of each file of SReferenceCase::writes; "<none>" when missing
};

// The program's path on PATH; empty when it is not installed.
std::string installedProgram(const std::string& name);

// The case on the reference simulator of its language, in a folder below
// `scratch`. With `coarsest` > 0 (femtoseconds), a Verilog design's
// `timescale precisions finer than it are taken as that, as a simulator
// started with that resolution rounds them.
SDesignRun runReference(const SReferenceCase& c, const std::string& designs, const support::CScratchFolder& scratch,
                        std::uint64_t coarsest = 0);

// The case through trelhost on a stand-in: compiled, loaded, the signals
// the reference dumped traced (as "/top/u/s"), run, ended.
SDesignRun runStandIn(const SReferenceCase& c, EStandIn standIn, const std::string& designs,
                      const support::CScratchFolder& scratch, const SVcdDump& reference);

// What trelhost shows when it compiles the case's files on a stand-in.
std::string compileOnStandIn(const SReferenceCase& c, EStandIn standIn, const std::string& designs,
                             const support::CScratchFolder& scratch);

// The time unit of the case's first `timescale, in femtoseconds (1 s
// when there is none).
std::uint64_t firstTimeUnit(const SReferenceCase& c, const std::string& designs);

// The finest `timescale precision of the case's Verilog files, in
// femtoseconds; 0 for VHDL and for files without one.
std::uint64_t finestPrecision(const SReferenceCase& c, const std::string& designs);

} // namespace reference
} // namespace NHdl
