/*
 * Sorts single lines of simulator output by fixed wording, keeping no state between calls. For a
 * line with a severity head, refusalReason and isDesignReport apply the same test in opposite
 * senses, so with equal designOutput exactly one of them returns true.
 */
#include "backends/shell/ShellWording.h"

namespace NHdl {
namespace shell {

namespace {

bool startsWith(const std::string& text, const std::string& head) { return text.compare(0, head.size(), head) == 0; }

bool endsWith(const std::string& text, const std::string& tail)
{
    // The size test comes first because the unsigned subtraction would wrap on a shorter text and
    // make compare throw.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool hasSeverityHead(const std::string& line) { return startsWith(line, "Error: ") || startsWith(line, "Failure: "); }

// "Error: text (at 10 ns in top:u1)".
bool hasReportTail(const std::string& line)
{
    // Searching from the right skips an earlier " (at " inside the message text itself.
    const std::size_t at = line.rfind(" (at ");
    return endsWith(line, ")") && at != std::string::npos && line.find(" in ", at) != std::string::npos;
}

const char kDebuggerError[] = "dbg ERROR :";

} // namespace

bool isPrompt(const std::string& line) { return line == "shl> "; }

bool refusalReason(const std::string& line, bool designOutput, std::string& reason)
{
    if (hasSeverityHead(line)) {
        if (designOutput || hasReportTail(line))
            return false;
        reason = line.substr(line.find(' ') + 1);
        return true;
    }
    if (!startsWith(line, kDebuggerError))
        return false;
    // sizeof counts the terminating null, hence the minus 1: the search starts at index 11, just
    // past the colon.
    const std::size_t first = line.find_first_not_of(' ', sizeof kDebuggerError - 1);
    // A line with nothing after the colon still counts as a refusal, with an empty reason.
    reason = first == std::string::npos ? std::string() : line.substr(first);
    return true;
}

bool isDesignReport(const std::string& line, bool designOutput)
{
    return hasSeverityHead(line) && (designOutput || hasReportTail(line));
}

bool loadFailure(const std::string& line, std::string& words)
{
    if (line != "Cannot start simulation.")
        return false;
    words = line;
    return true;
}

bool isCompileFailure(const std::string& line)
{
    return startsWith(line, "mirv failed") || startsWith(line, "-- Error found during syntax and semantics analysis");
}

} // namespace shell
} // namespace NHdl
