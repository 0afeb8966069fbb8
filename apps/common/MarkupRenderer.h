#pragma once
// Turns one line of the "HDL Simulation" facility into what a person sees
// in a terminal. A line is a text, optionally followed by "<!#!>" and tags:
//   Simulation initialized<!#!><color>blue</color>
//   # ** Error: broken.vhd(7): syntax error<!#!><filepath>/p/broken.vhd</filepath><fileline>7</fileline><severity>3</severity>
// A compiler error becomes "F:N: error: text", the form editors and
// terminals make clickable.

#include "apps/common/DisplayLine.h"

#include <string>

namespace NHdl {

class CMarkupRenderer {
public:
    explicit CMarkupRenderer(bool colour = false) : m_colour(colour) {}

    // A suffix that is not well-formed markup is kept as part of the text.
    static SDisplayLine parse(const std::string& message);

    // One terminal line, without the line end.
    std::string render(const SDisplayLine& line) const;
    std::string render(const std::string& message) const { return render(parse(message)); }

    bool colour() const { return m_colour; }
    void setColour(bool colour) { m_colour = colour; }

    // Whether colour suits a stream: a terminal, and NO_COLOR not set.
    static bool colourWanted(int fd);

private:
    bool m_colour;
};

} // namespace NHdl
