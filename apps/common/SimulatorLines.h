#pragma once
// What a host makes of the simulators' own lines in the output: both
// back ends echo replies as plain text, so a refusal ("# ** Error: (run)
// Bad time", "Error: unknown command") would pass for an ordinary line,
// and a reply may bring control bytes and the shell's prompt along. What
// each simulator's words mean is said beside its back end's grammars
// (backends/corvane/CorvaneWording.h, backends/shell/ShellWording.h).

#include "apps/common/MarkupRenderer.h"

#include <string>
#include <vector>

namespace NHdl {

class CSimulatorLines {
public:
    // A message of the output facility as lines to show: a plain message
    // of several lines (the shell back end echoes a reply in one piece) is
    // cut into them, and the shell's prompt at its end is dropped. A
    // message with markup stays whole.
    static std::vector<std::string> split(const std::string& message);

    // Marks a plain line of either simulator by what it is: a refusal of a
    // command becomes an error with the simulator's reason as its text, a
    // report of the design at severity error or failure is shown as an
    // alarm but refuses nothing. Other lines stay as they are. During a
    // run (`designOutput`) the shell simulator's bare "Error: " lines are
    // the design's own ($display("Error: ...")), not refusals.
    static void classify(SDisplayLine& line, bool designOutput = false);

    // Control bytes as \xNN (tabs stay): a simulator's ESC sequences must
    // not reach the terminal.
    static std::string escapeControls(const std::string& text);
};

} // namespace NHdl
