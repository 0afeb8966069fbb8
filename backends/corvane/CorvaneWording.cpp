#include "backends/corvane/CorvaneWording.h"

namespace NHdl {
namespace corvane {

namespace {

// The marker comes with the program's "# " and, from some of its tools,
// without.
const char* const kErrorMarkers[] = {"# ** Error: ", "** Error: "};
const char* const kFailureMarkers[] = {"# ** Failure: ", "** Failure: "};

bool startsWith(const std::string& text, const std::string& head) { return text.compare(0, head.size(), head) == 0; }

// The text after an error marker; false when the line has none.
bool afterErrorMarker(const std::string& line, std::string& rest)
{
    for (const char* marker : kErrorMarkers) {
        if (startsWith(line, marker)) {
            rest = line.substr(std::string(marker).size());
            return true;
        }
    }
    return false;
}

} // namespace

bool refusalReason(const std::string& line, std::string& reason)
{
    std::string rest;
    if (!afterErrorMarker(line, rest))
        return false;
    // A command's refusal names the command in parentheses; the console's
    // complaints about a command line have none.
    if (!startsWith(rest, "(") && !startsWith(rest, "invalid command name") && !startsWith(rest, "can't read")
        && !startsWith(rest, "missing close"))
        return false;
    reason = rest;
    return true;
}

bool isDesignReport(const std::string& line)
{
    std::string rest;
    std::string reason;
    if (afterErrorMarker(line, rest))
        return !refusalReason(line, reason);
    for (const char* marker : kFailureMarkers) {
        if (startsWith(line, marker))
            return true;
    }
    return false;
}

bool loadFailure(const std::string& line, std::string& words)
{
    if (line != "# Cannot start simulation." && line != "# Error loading design")
        return false;
    words = line.substr(2);
    return true;
}

bool isCompileFailure(const std::string& line) { return startsWith(line, "dask failed"); }

std::string withoutErrorMarker(const std::string& line)
{
    std::string rest;
    return afterErrorMarker(line, rest) ? rest : line;
}

} // namespace corvane
} // namespace NHdl
