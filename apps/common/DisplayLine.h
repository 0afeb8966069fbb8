#pragma once
// One line of the output facility as a host program shows it: its text,
// how it looks and the source place it names. (The plug-in's own output
// records are another thing: output/OutputConventions.h.)

#include <string>

namespace NHdl {

struct SDisplayLine {
    // Report: red like an error, but shown as written (a design's own
    // assertion, not a refusal).
    enum EStyle { Plain, Green, Blue, Error, Report };
    std::string text;   // the message without its markup and line end
    EStyle style = Plain;
    std::string file;   // set when the line names a source place
    int line = 0;
};

} // namespace NHdl
