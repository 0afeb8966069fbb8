/*
 * Prepares the output of the simulators for display in three steps that CSessionCore::onMessage
 * runs in turn. split cuts a message into lines, classify sets the style of each line after the
 * markup renderer has parsed it, and escapeControls makes the remaining control bytes visible.
 * Escaping comes last, so the wording checks of the back ends see the text as it was sent. The
 * functions keep no state between calls.
 */
#include "apps/common/SimulatorLines.h"

#include "backends/corvane/CorvaneWording.h"
#include "backends/shell/ShellWording.h"

#include <cstdio>

namespace NHdl {

namespace {

const char kMarker[] = "<!#!>";

} // namespace

std::vector<std::string> CSimulatorLines::split(const std::string& message)
{
    std::vector<std::string> lines;
    // A message that is nothing but the prompt yields no lines at all.
    if (message.find(kMarker) != std::string::npos || message.find('\n') == std::string::npos) {
        if (!shell::isPrompt(message))
            lines.push_back(message);
        return lines;
    }
    std::size_t start = 0;
    // The <= lets a closing line end produce one last empty line: "a\r\nb\n" gives "a", "b" and
    // "". The loop below drops the last one, while empty lines in the middle stay.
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
    while (!lines.empty() && (lines.back().empty() || shell::isPrompt(lines.back())))
        lines.pop_back();
    return lines;
}

void CSimulatorLines::classify(SDisplayLine& line, bool designOutput)
{
    // A line that already carries a file is left as it is.
    if (!line.file.empty())
        return;
    const std::string text = line.text;
    if (line.style == SDisplayLine::Error) {
        // The plug-in passing a refusal on: "error: " says what the
        // program's own marker said.
        line.text = corvane::withoutErrorMarker(text);
        return;
    }
    if (line.style != SDisplayLine::Plain)
        return;
    std::string reason;
    // The first match wins, so refusals and load failures are tried before design reports and
    // compile failures. The matching check is the last one run, and its reason replaces the text;
    // the other two branches keep the text whole.
    if (corvane::refusalReason(text, reason) || shell::refusalReason(text, designOutput, reason)
        || corvane::loadFailure(text, reason) || shell::loadFailure(text, reason)) {
        line.style = SDisplayLine::Error;
        line.text = reason;
    } else if (corvane::isDesignReport(text) || shell::isDesignReport(text, designOutput)) {
        line.style = SDisplayLine::Report;
    } else if (corvane::isCompileFailure(text) || shell::isCompileFailure(text)) {
        // The back end marks the VHDL compiler's summary itself.
        line.style = SDisplayLine::Error;
    }
}

std::string CSimulatorLines::escapeControls(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Without the cast, bytes from 0x80 up could be negative where char is signed, compare
        // below 0x20 and be escaped, which would break UTF-8 text.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if ((c < 0x20 && c != '\t' && c != '\n') || c == 0x7f) {
            // The carriage return of a line end is the renderer's to drop.
            if (c == '\r' && (i + 1 == text.size() || text[i + 1] == '\n' || text[i + 1] == '\r')) {
                out += text[i];
                continue;
            }
            // Four characters and the terminating zero fit: ESC becomes \x1b.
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
