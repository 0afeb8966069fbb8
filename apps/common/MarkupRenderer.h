#pragma once
// Turns one line of the "HDL Simulation" facility into what a person sees
// in a terminal. A line is a text, optionally followed by "<!#!>" and tags:
//   Simulation initialized<!#!><color>blue</color>
//   # ** Error: broken.vhd(7): syntax error<!#!><filepath>/p/broken.vhd</filepath><fileline>7</fileline><severity>3</severity>
// A compiler error becomes "F:N: error: text", the form editors and
// terminals make clickable.

#include <string>

namespace NHdl {

struct SOutputLine {
    // Report: red like an error, but shown as written (a design's own
    // assertion, not a refusal).
    enum EStyle { Plain, Green, Blue, Error, Report };
    std::string text;   // the message without its markup and line end
    EStyle style = Plain;
    std::string file;   // set when the line names a source place
    int line = 0;
};

class CMarkupRenderer {
public:
    explicit CMarkupRenderer(bool colour = false) : colour_(colour) {}

    // A suffix that is not well-formed markup is kept as part of the text.
    static SOutputLine parse(const std::string& message);

    // One terminal line, without the line end.
    std::string render(const SOutputLine& line) const;
    std::string render(const std::string& message) const { return render(parse(message)); }

    bool colour() const { return colour_; }
    void setColour(bool colour) { colour_ = colour; }

    // Whether colour suits a stream: a terminal, and NO_COLOR not set.
    static bool colourWanted(int fd);

private:
    bool colour_;
};

} // namespace NHdl
