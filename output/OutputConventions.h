#pragma once
// What every writer to the output window shares: the pane numbers, the
// host facility every pane lands in, and the markup suffixes the window
// understands. Writers append the markup; nobody spells it out by hand.

#include "output/ITrelOutput.h"

#include <string>
#include <vector>

namespace NHdl {

// The pane argument of every ITrelOutput operation. It says who writes;
// it does not change where the text goes.
enum EOutputPane : int {
    paneCompiler = 0,     // compiler messages
    paneDialogue = 1,     // echoed commands and replies, status lines
    paneVersionCheck = 2  // the lines of a failed version check
};

// The host's log facility that shows every pane.
inline const char* const kOutputFacility = "HDL Simulation";

// The suffixes of a line: the marker, then the tags.
inline const char* const kGreenMarkup = "<!#!><color>green</color>";
inline const char* const kBlueMarkup = "<!#!><color>blue</color>";
inline const char* const kErrorMarkup = "<!#!><severity>3</severity>";

// A compiler error the user can jump to: the line, then the file and line
// number it refers to, marked as an error.
//   ** Error: top.vhd(12): near "end"<!#!><filepath>top.vhd</filepath><fileline>12</fileline><severity>3</severity>
inline std::string fileLineMarkup(const std::string& line, const std::string& file, int lineNumber)
{
    return line + "<!#!><filepath>" + file + "</filepath><fileline>" + std::to_string(lineNumber)
        + "</fileline><severity>3</severity>";
}

// One line for the output window and the write that shows it; a text that
// carries its own markup goes out with the plain write.
struct SOutputLine {
    enum EStyle { plain, green, error };
    EStyle style = plain;
    std::string text;
};

// Each line with its write, in order, to one pane.
inline void writeOutputLines(ITrelOutput& output, int pane, const std::vector<SOutputLine>& lines)
{
    for (const SOutputLine& line : lines) {
        switch (line.style) {
        case SOutputLine::plain: output.write(pane, line.text); break;
        case SOutputLine::green: output.writeGreen(pane, line.text); break;
        case SOutputLine::error: output.writeError(pane, line.text); break;
        }
    }
}

} // namespace NHdl
