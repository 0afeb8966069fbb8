/*
 * Splits a simulator message into its text and its trailing tags, then formats the result as one
 * terminal line. The static parse step fills an SDisplayLine with text, style and place, and
 * render turns that into a string, so a caller may also build or change the line in between. The
 * only state is the colour flag, which decides whether escape sequences are added and never
 * changes the wording. Markup that cannot be read in full is shown as plain text, so no part of a
 * message is lost.
 */
#include "apps/common/MarkupRenderer.h"

#include "apps/common/TerminalStreams.h"

#include <cstdlib>
#include <string>

namespace NHdl {

namespace {

const char kMarker[] = "<!#!>";

const char kReset[] = "\033[0m";
const char kGreen[] = "\033[32m";
const char kBlue[] = "\033[94m";
const char kRed[] = "\033[31m";
const char kBold[] = "\033[1m";

// Reads "<name>value</name>" at pos; false when the text there is not one.
bool readTag(const std::string& text, std::size_t& pos, std::string& name, std::string& value)
{
    if (pos >= text.size() || text[pos] != '<')
        return false;
    const std::size_t nameEnd = text.find('>', pos + 1);
    if (nameEnd == std::string::npos || nameEnd == pos + 1)
        return false;
    name = text.substr(pos + 1, nameEnd - pos - 1);
    // Refuses closing tags and tags with attributes or blanks in them.
    if (name.find_first_of("</ ") != std::string::npos)
        return false;
    const std::string closing = "</" + name + ">";
    const std::size_t valueEnd = text.find(closing, nameEnd + 1);
    if (valueEnd == std::string::npos)
        return false;
    value = text.substr(nameEnd + 1, valueEnd - nameEnd - 1);
    pos = valueEnd + closing.size();
    return true;
}

bool parseLineNumber(const std::string& text, int& number)
{
    // Nine digits at most keep the number within a 32-bit int (999999999 is below 2147483647), so
    // atoi cannot overflow. Signs and blanks are refused too.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    number = std::atoi(text.c_str());
    return true;
}

// Carriage returns before line ends (and at the end) are the simulator's
// line ends, not text a terminal should see.
std::string withoutLineEnd(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A run of carriage returns goes as a whole: "a\r\r\n" becomes "a\n" here and "a" after
        // the loop below. One in the middle of a line, as in "a\rb", stays.
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] == '\n' || text[i + 1] == '\r'))
            continue;
        out += text[i];
    }
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

bool startsWith(const std::string& text, const std::string& head)
{
    return text.compare(0, head.size(), head) == 0;
}

// Both simulators say the place again in their own words, which the
// clickable prefix already names:
//   # ** Error: broken.vhd(7): near end: syntax error
//   "/p/hdl/broken.vhd",line 7: Unknown identifier "b".
std::string compilerMessage(std::string text, int line)
{
    // The order matters: "** Error: " is only at the start once "# " is gone.
    if (startsWith(text, "# "))
        text.erase(0, 2);
    if (startsWith(text, "** Error: "))
        text.erase(0, 10);
    const std::string number = std::to_string(line);
    for (const std::string& place : {"(" + number + "):", "\",line " + number + ":"}) {
        const std::size_t at = text.find(place);
        if (at == std::string::npos)
            continue;
        std::size_t after = at + place.size();
        while (after < text.size() && text[after] == ' ')
            ++after;
        text.erase(0, after);
        break;
    }
    return text;
}

} // namespace

SDisplayLine CMarkupRenderer::parse(const std::string& message)
{
    SDisplayLine result;
    // The last marker counts, so an earlier one in the text itself stays part of the text.
    const std::size_t marker = message.rfind(kMarker);
    if (marker == std::string::npos) {
        result.text = withoutLineEnd(message);
        return result;
    }

    SDisplayLine marked;
    marked.text = withoutLineEnd(message.substr(0, marker));
    // sizeof counts the terminating zero, hence the minus one.
    std::size_t pos = marker + sizeof(kMarker) - 1;
    const std::string tail = withoutLineEnd(message.substr(pos));
    pos = 0;
    // A marker with nothing after it is not markup, so the message is then shown with its marker.
    bool wellFormed = !tail.empty();
    bool hasFile = false;
    bool hasLine = false;
    while (wellFormed && pos < tail.size()) {
        std::string name;
        std::string value;
        if (!readTag(tail, pos, name, value)) {
            wellFormed = false;
            break;
        }
        if (name == "color") {
            // An error style wins whatever the order of the tags: a colour after it is ignored
            // here, and a severity after a colour replaces the colour.
            if (value == "green" && marked.style != SDisplayLine::Error)
                marked.style = SDisplayLine::Green;
            else if (value == "blue" && marked.style != SDisplayLine::Error)
                marked.style = SDisplayLine::Blue;
        } else if (name == "severity") {
            if (value == "3")
                marked.style = SDisplayLine::Error;
        } else if (name == "filepath") {
            marked.file = value;
            hasFile = !value.empty();
        } else if (name == "fileline") {
            // With repeated tags the last one decides, so an unreadable number after a good one
            // drops the place.
            hasLine = parseLineNumber(value, marked.line);
        }
        // Other tags are the output window's business; the terminal shows
        // the text as it is.
    }
    // One bad tag discards everything collected in marked, including tags that were read properly
    // before it.
    if (!wellFormed) {
        result.text = withoutLineEnd(message);
        return result;
    }
    // File and line are kept only as a pair, because render looks at the file alone to decide
    // whether to print both.
    if (!hasFile || !hasLine) {
        marked.file.clear();
        marked.line = 0;
    }
    return marked;
}

std::string CMarkupRenderer::render(const SDisplayLine& line) const
{
    const bool place = !line.file.empty();
    if (line.style == SDisplayLine::Error) {
        if (place) {
            const std::string where = line.file + ":" + std::to_string(line.line) + ":";
            const std::string text = compilerMessage(line.text, line.line);
            // The plain and coloured forms carry the same words, such as "/p/broken.vhd:7: error:
            // syntax error". In colour the place is bold and only the word "error:" is red.
            if (!m_colour)
                return where + " error: " + text;
            return std::string(kBold) + where + kReset + " " + kRed + kBold + "error:" + kReset + " " + text;
        }
        if (!m_colour)
            return "error: " + line.text;
        return std::string(kRed) + "error: " + line.text + kReset;
    }
    // A report is printed without its place, even when it has one. An empty text gets no escapes.
    if (line.style == SDisplayLine::Report)
        return m_colour && !line.text.empty() ? std::string(kRed) + line.text + kReset : line.text;
    std::string text = line.text;
    if (place)
        text = line.file + ":" + std::to_string(line.line) + ": " + text;
    if (!m_colour || line.style == SDisplayLine::Plain || text.empty())
        return text;
    // Error, Report and Plain have returned by now, so a style other than Green is taken as blue.
    return std::string(line.style == SDisplayLine::Green ? kGreen : kBlue) + text + kReset;
}

bool CMarkupRenderer::colourWanted(int fd)
{
    // An empty NO_COLOR counts as not set.
    const char* noColour = std::getenv("NO_COLOR");
    if (noColour && *noColour)
        return false;
    const char* term = std::getenv("TERM");
    if (term && std::string(term) == "dumb")
        return false;
    return CTerminalStreams::showsEscapes(fd);
}

} // namespace NHdl
