#include "apps/common/SimulatorLines.h"

#include <cstdio>

namespace NHdl {

namespace {

const char kShellPrompt[] = "shl> ";
const char kMarker[] = "<!#!>";

bool startsWith(const std::string& text, const std::string& head)
{
    return text.compare(0, head.size(), head) == 0;
}

bool endsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The shell reports a design's assertion as "Error: text (at 10 ns in
// top:u1)".
bool isShellReport(const std::string& text)
{
    const std::size_t at = text.rfind(" (at ");
    return endsWith(text, ")") && at != std::string::npos && text.find(" in ", at) != std::string::npos;
}

} // namespace

std::vector<std::string> CSimulatorLines::split(const std::string& message)
{
    std::vector<std::string> lines;
    if (message.find(kMarker) != std::string::npos || message.find('\n') == std::string::npos) {
        if (message != kShellPrompt)
            lines.push_back(message);
        return lines;
    }
    std::size_t start = 0;
    while (start <= message.size()) {
        std::size_t end = message.find('\n', start);
        if (end == std::string::npos)
            end = message.size();
        std::string line = message.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    // The prompt (and the line end before it) closes every shell reply.
    while (!lines.empty() && (lines.back().empty() || lines.back() == kShellPrompt))
        lines.pop_back();
    return lines;
}

void CSimulatorLines::classify(SDisplayLine& line, bool designOutput)
{
    if (!line.file.empty())
        return;
    const std::string& text = line.text;
    if (line.style == SDisplayLine::Error) {
        // The plug-in passing a refusal on: "error: " says what the
        // program's own marker said.
        for (const char* head : {"# ** Error: ", "** Error: "}) {
            if (startsWith(text, head)) {
                line.text = text.substr(std::string(head).size());
                return;
            }
        }
        return;
    }
    if (line.style != SDisplayLine::Plain)
        return;
    // Back end A: "# ** Error: (command) reason" refuses a command; the
    // console's own complaints about a command line have no parentheses.
    for (const char* head : {"# ** Error: ", "** Error: "}) {
        if (!startsWith(text, head))
            continue;
        const std::string reason = text.substr(std::string(head).size());
        if (startsWith(reason, "(") || startsWith(reason, "invalid command name") || startsWith(reason, "can't read")
            || startsWith(reason, "missing close")) {
            line.style = SDisplayLine::Error;
            line.text = reason;
        } else {
            line.style = SDisplayLine::Report;  // the design's own assertion
        }
        return;
    }
    if (startsWith(text, "# ** Failure: ") || startsWith(text, "** Failure: ")) {
        line.style = SDisplayLine::Report;
        return;
    }
    // Back end B.
    if (startsWith(text, "Error: ") || startsWith(text, "Failure: ")) {
        if (designOutput || isShellReport(text)) {
            line.style = SDisplayLine::Report;
        } else {
            line.style = SDisplayLine::Error;
            line.text = text.substr(text.find(' ') + 1);
        }
        return;
    }
    const std::string debugger = "dbg ERROR :";
    if (startsWith(text, debugger)) {
        const std::size_t reason = text.find_first_not_of(' ', debugger.size());
        line.style = SDisplayLine::Error;
        line.text = reason == std::string::npos ? std::string() : text.substr(reason);
        return;
    }
    // A load that failed, in either simulator's words.
    if (text == "# Cannot start simulation." || text == "Cannot start simulation." || text == "# Error loading design") {
        line.style = SDisplayLine::Error;
        line.text = text.compare(0, 2, "# ") == 0 ? text.substr(2) : text;
        return;
    }
    // The compilers' summaries: the back end marks the VHDL one itself.
    if (startsWith(text, "mirv failed") || startsWith(text, "dask failed")
        || startsWith(text, "-- Error found during syntax and semantics analysis"))
        line.style = SDisplayLine::Error;
}

std::string CSimulatorLines::escapeControls(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if ((c < 0x20 && c != '\t' && c != '\n') || c == 0x7f) {
            // The carriage return of a line end is the renderer's to drop.
            if (c == '\r' && (i + 1 == text.size() || text[i + 1] == '\n' || text[i + 1] == '\r')) {
                out += text[i];
                continue;
            }
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02x", c);
            out += code;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace NHdl
