/*
 * Turns recorded value changes into rows of text. Drawing first settles the time range, the step
 * per column and the number of columns, then counts for each signal and column how many changes
 * lie at or before that column's time. These counts drive both drawing styles: the count gives the
 * value to show, and the difference from the column before tells how many changes fell in between.
 * The functions hold no state, and a row is built as one string per column because a glyph may
 * take several bytes.
 */
#include "apps/trelhost/WaveformDrawing.h"

#include "apps/common/HostText.h"

#include <algorithm>

namespace NHdl {

namespace {

typedef std::vector<std::string> CCells;  // one glyph (maybe several bytes) per column

std::string join(const CCells& cells)
{
    std::string out;
    for (const std::string& c : cells)
        out += c;
    return out;
}

// A width of one is not enough: a real or an event of width 1 has no level to draw and goes
// through the segment drawing, which prints its value as text.
bool isOneBit(const SVcdVariable& v)
{
    return v.width == 1 && v.type != "real" && v.type != "integer" && v.type != "string"
           && v.type != "realtime" && v.type != "event";
}

// The level of a one-bit value: "b1" as some writers dump it is "1".
char levelOf(const std::string& value)
{
    // The empty value stands for the time before the first change; the blank returned here leaves
    // those columns empty instead of showing them as unknown.
    if (value.empty())
        return ' ';
    if (value[0] == 'b' && value.size() > 1)
        return value.back();
    return value[0];
}

// How many changes lie at or before t.
std::size_t changesUpTo(const std::vector<SVcdChange>& changes, std::uint64_t t)
{
    // The binary search needs the changes sorted by time. With changes at 0, 5 and 5, time 4 gives
    // 1 and time 5 gives 3, so the last of several changes at one time wins.
    return static_cast<std::size_t>(
        std::upper_bound(changes.begin(), changes.end(), t,
                         [](std::uint64_t time, const SVcdChange& c) { return time < c.time; })
        - changes.begin());
}

std::string valueAt(const std::vector<SVcdChange>& changes, std::size_t upTo)
{
    return upTo == 0 ? std::string() : changes[upTo - 1].value;
}

std::string bitsToHex(const std::string& bits)
{
    static const char digits[] = "0123456789abcdef";
    std::string padded = bits;
    // Padding on the left keeps the digits aligned to the low end: "10110" becomes "00010110" and
    // gives "16". Leading zero digits go again below, but an all-zero value keeps one.
    while (padded.size() % 4 != 0)
        padded.insert(padded.begin(), '0');
    std::string out;
    for (std::size_t i = 0; i < padded.size(); i += 4) {
        int nibble = 0;
        for (std::size_t j = 0; j < 4; ++j)
            nibble = nibble * 2 + (padded[i + j] == '1' ? 1 : 0);
        out += digits[nibble];
    }
    const std::size_t first = out.find_first_not_of('0');
    return first == std::string::npos ? "0" : out.substr(first);
}

std::string timeLabel(const SVcdDump& dump, std::uint64_t t)
{
    return std::to_string(t * dump.timescaleNumber) + dump.timescaleUnit;
}

} // namespace

std::uint64_t CWaveformDrawing::stepFor(std::uint64_t span, int width)
{
    if (width < 2)
        width = 2;
    // One column fewer than the width, since the drawing has a column at both ends of the range. A
    // span of 1000 at width 64 needs at least 1062 / 63 = 16 per column, which the loop rounds up
    // to 20; that makes 51 columns.
    const std::uint64_t columns = static_cast<std::uint64_t>(width - 1);
    std::uint64_t raw = (span + columns - 1) / columns;
    if (raw == 0)
        raw = 1;
    for (std::uint64_t power = 1;; power *= 10) {
        for (std::uint64_t factor : {1u, 2u, 5u}) {
            if (factor * power >= raw)
                return factor * power;
        }
        // The last power tried is 10^18, whose products still fit 64 bits. One power further, 2 *
        // 10^19 would wrap around, so larger steps stay unrounded.
        if (power > UINT64_MAX / 100)
            return raw;
    }
}

namespace {

void rangeOf(const SVcdDump& dump, const SWaveOptions& options, std::uint64_t& from, std::uint64_t& to)
{
    from = options.hasFrom ? options.from : (dump.hasTime ? dump.firstTime : 0);
    to = options.hasTo ? options.to : dump.lastTime;
    // The times are unsigned, so an end before the start would make the span wrap to a huge
    // number; such a range shrinks to a single moment instead.
    if (to < from)
        to = from;
}

} // namespace

std::uint64_t CWaveformDrawing::stepFor(const SVcdDump& dump, const SWaveOptions& options)
{
    std::uint64_t from = 0;
    std::uint64_t to = 0;
    rangeOf(dump, options, from, to);
    // Must apply the same lower limit to the width as the drawing does, or the step reported here
    // would differ from the one drawn.
    return stepFor(to - from, std::max(options.width, 2));
}

std::string CWaveformDrawing::formatValue(const SVcdVariable& variable, const std::string& value,
                                          SWaveOptions::ERadix radix)
{
    if (value.empty())
        return std::string();
    const char head = value[0];
    if (head == 'r' || head == 's')
        return value.substr(1);
    if (head != 'b')
        return value;
    std::string bits = value.substr(1);
    if (bits.empty())
        return "?";
    if (bits.find_first_not_of("01") != std::string::npos) {
        // A vector that is wholly one unknown digit shows that digit, so "bzzzz" gives "z"; a
        // mixture such as "b1z0x" gives "x", as no number can stand for it.
        if (bits.find_first_not_of(bits[0]) == std::string::npos)
            return std::string(1, bits[0]);
        return "x";
    }
    // A dump may leave out leading zeros; sign extension needs the width.
    if (static_cast<int>(bits.size()) < variable.width)
        bits.insert(0, static_cast<std::size_t>(variable.width) - bits.size(), '0');
    if (radix == SWaveOptions::Binary)
        return bits;
    const bool decimal = radix == SWaveOptions::Decimal || (radix == SWaveOptions::Auto && variable.type == "integer");
    // More than 64 bits would overflow the sum below, so such a value is shown in hex even when
    // decimal was asked for.
    if (!decimal || bits.size() > 64)
        return bitsToHex(bits);
    std::uint64_t number = 0;
    for (char b : bits)
        number = number * 2 + (b == '1' ? 1 : 0);
    // Two's complement: "11111110" in an integer of width 8 is 254 - 256 = -2. The padding above
    // has to come first, or "b101" of a 32-bit integer would pass for negative and read 5 - 8 =
    // -3.
    if (variable.type == "integer" && bits.size() > 1 && bits[0] == '1' && bits.size() < 64) {
        const std::int64_t negative = static_cast<std::int64_t>(number) - (static_cast<std::int64_t>(1) << bits.size());
        return std::to_string(negative);
    }
    return std::to_string(number);
}

namespace {

// A one-bit signal: a level per column, an edge where it changes once, a
// bar where it changes more often than a column can show.
void drawLevels(const std::vector<SVcdChange>& changes, const std::vector<std::size_t>& upTo, const std::string& high,
                CCells& cells)
{
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const char now = levelOf(valueAt(changes, upTo[i]));
        // The first column has no predecessor, so it shows a plain level and no edge. Elsewhere a
        // slope needs exactly one change between 0 and 1; a single change from x to 1 just shows
        // the new level.
        const std::size_t seen = i == 0 ? 0 : upTo[i] - upTo[i - 1];
        const char before = i == 0 ? ' ' : levelOf(valueAt(changes, upTo[i - 1]));
        std::string glyph;
        if (seen >= 2)
            glyph = "|";  // more edges than one column can show
        else if (seen == 1 && before == '0' && now == '1')
            glyph = "/";
        else if (seen == 1 && before == '1' && now == '0')
            glyph = "\\";
        else if (now == '0')
            glyph = "_";
        else if (now == '1')
            glyph = high;
        else if (now == 'z')
            glyph = "~";
        else if (now == ' ')
            glyph = " ";
        else
            glyph = "x";
        cells[i] = glyph;
    }
}

// A vector: segments of one value; each later one opens with a bar, and a
// value that does not fit is cut with a mark.
void drawSegments(const SVcdVariable& v, const std::vector<std::size_t>& upTo, const SWaveOptions& options,
                  const std::string& clipped, CCells& cells)
{
    const std::vector<SVcdChange>& changes = v.changes;
    const int columns = static_cast<int>(cells.size());
    std::vector<int> starts;
    for (int i = 0; i < columns; ++i) {
        if (i == 0) {
            starts.push_back(0);
            continue;
        }
        const std::size_t seen = upTo[i] - upTo[i - 1];
        // A single change that repeats the old value opens no new segment. Two or more do, even if
        // the value ends up the same, because something happened in between that would otherwise
        // be lost.
        if (seen >= 2 || (seen == 1 && valueAt(changes, upTo[i]) != valueAt(changes, upTo[i - 1])))
            starts.push_back(i);
    }
    for (std::size_t s = 0; s < starts.size(); ++s) {
        const int start = starts[s];
        const int end = s + 1 < starts.size() ? starts[s + 1] : columns;
        int textStart = start;
        if (start > 0) {
            cells[static_cast<std::size_t>(start)] = "|";
            textStart = start + 1;
        }
        const std::string text = CWaveformDrawing::formatValue(v, valueAt(changes, upTo[start]), options.radix);
        const int room = end - textStart;
        if (room <= 0 || text.empty())
            continue;
        const bool fits = static_cast<int>(text.size()) <= room;
        // One column is kept for the mark: "1f3a" in a room of 3 shows "1f" and the mark, and in a
        // room of 1 only the mark.
        const int shown = fits ? static_cast<int>(text.size()) : room - 1;
        for (int k = 0; k < shown; ++k)
            cells[static_cast<std::size_t>(textStart + k)] = std::string(1, text[static_cast<std::size_t>(k)]);
        if (!fits)
            cells[static_cast<std::size_t>(textStart + shown)] = clipped;
    }
}

} // namespace

std::vector<std::string> CWaveformDrawing::draw(const SVcdDump& dump,
                                                const std::vector<const SVcdVariable*>& signals,
                                                const SWaveOptions& options)
{
    std::vector<std::string> rows;
    std::uint64_t from = 0;
    std::uint64_t to = 0;
    rangeOf(dump, options, from, to);
    const int maxWidth = std::max(options.width, 2);
    const std::uint64_t step = stepFor(to - from, maxWidth);
    // The extra one counts the column at the start of the range: a span of 100 with step 2 gives
    // 51 columns, at 0, 2 and so on up to 100.
    const int columns = static_cast<int>(std::min<std::uint64_t>((to - from) / step + 1,
                                                                 static_cast<std::uint64_t>(maxWidth)));

    std::size_t nameWidth = 0;
    for (const SVcdVariable* v : signals)
        nameWidth = std::max(nameWidth, v->fullName().size());
    const std::string high = options.unicode ? "\xe2\x80\xbe" : "-";
    const std::string clipped = options.unicode ? "\xe2\x80\xa6" : "*";

    for (const SVcdVariable* v : signals) {
        CCells cells(static_cast<std::size_t>(columns), " ");
        std::vector<std::size_t> upTo(static_cast<std::size_t>(columns));
        for (int i = 0; i < columns; ++i)
            upTo[i] = changesUpTo(v->changes, from + static_cast<std::uint64_t>(i) * step);
        if (isOneBit(*v))
            drawLevels(v->changes, upTo, high, cells);
        else
            drawSegments(*v, upTo, options, clipped, cells);
        std::string name = v->fullName();
        name.resize(nameWidth, ' ');
        rows.push_back(CHostText::trimmedEnd(name + "  " + join(cells)));
    }

    // Time axis: a label every ten columns where it has room.
    std::string axis(static_cast<std::size_t>(columns) + 16, ' ');
    int nextFree = 0;
    for (int c = 0; c < columns; c += 10) {
        if (c < nextFree)
            continue;
        const std::string label = timeLabel(dump, from + static_cast<std::uint64_t>(c) * step);
        if (axis.size() < static_cast<std::size_t>(c) + label.size())
            axis.resize(static_cast<std::size_t>(c) + label.size(), ' ');
        axis.replace(static_cast<std::size_t>(c), label.size(), label);
        // Leaves at least one blank between labels. A label of 12 characters at column 0 makes 13
        // the next free column, so column 10 gets none and column 20 is the next one labelled.
        nextFree = c + static_cast<int>(label.size()) + 1;
    }
    rows.push_back(CHostText::trimmedEnd(std::string(nameWidth + 2, ' ') + axis));
    return rows;
}

} // namespace NHdl
