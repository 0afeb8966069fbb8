#pragma once
// What a design prints and the waveform it leaves, read from an
// independent simulator's output and from a trelhost session on one of
// the stand-ins, in one form for both, and the differences between the
// two. Pure functions: text in, lines or differences out.
//
// A printed line becomes either the text the design wrote ($display,
// writeline) or a report, "<severity> @<time>: <message>":
//   GHDL:       tb.vhd:16:5:@42ns:(report note): hello 12
//   Icarus:     hello 12 (or ERROR: tb.sv:6: hello 12 / Time: 42 Scope: tb)
//   corvanesim: # ** Note: hello 12
//               #    at 42 ns, delta 0, in /tb
//   zebshell:   Note: hello 12 (at 42 ns in tb)
// all give "note @42 ns: hello 12" (or the plain text). What the programs
// say about the run itself (its end, a stop, a VCD file opened) is no
// line of the design's.

#include "apps/common/VcdReader.h"

#include <cstdint>
#include <string>
#include <vector>

namespace NHdl {
namespace reference {

enum class EReference { Ghdl, Icarus };
enum class EStandIn { Corvane, Shell };

// A variable's name without the bit range a writer may give with it:
// "count [3:0]" and "count[3:0]" are "count".
std::string withoutRange(std::string name);

// A reference's scope as the stand-ins name it: an iteration of a
// for-generate, "g[2]" (Icarus) or "g(2)" (GHDL), is the block "g_2".
std::string standInScope(const std::string& scope);

// "42 ns": femtoseconds in the largest unit that holds them whole.
std::string timeText(std::uint64_t femtoseconds);

// The design's lines in the whole output of a reference run. Icarus
// gives the time of a SystemVerilog severity task's report ("ERROR:
// t.sv:6: x is 3" and "Time: 1 Scope: tb") in the module's unit,
// `timeUnit` femtoseconds.
std::vector<std::string> referenceLines(EReference reference, const std::string& output,
                                        std::uint64_t timeUnit = 1000000);
// The design's lines in what trelhost showed while the stand-in ran.
std::vector<std::string> standInLines(EStandIn standIn, const std::string& runOutput);

// The first place where the two lists part, with the lines around it;
// empty when they are the same.
std::string compareLines(const std::vector<std::string>& reference, const std::vector<std::string>& ours);

// Every variable of the reference dump against the one of the same name
// (scopes joined by ".", no bit range, any case) in ours: for each that
// differs, the first time at which their values do, as
// "tb.cnt: at 15 ns the reference has 0010, ours 0011". Values compare
// as four-state bits extended to the variable's width (the letters of
// std_logic as a dump of four levels shows them: L and H as 0 and 1, U,
// W and - as x), reals as numbers; of several values at one time the
// last counts, and a value written again is no change. Variables only in
// ours are left out (the reference may not dump every type).
std::vector<std::string> compareWaves(const SVcdDump& reference, const SVcdDump& ours);

// Femtoseconds per unit of the dump's $timescale; 0 for a unit unknown.
std::uint64_t femtosecondsPerTick(const SVcdDump& dump);

} // namespace reference
} // namespace NHdl
