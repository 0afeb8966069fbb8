/*
 * Compares the text drawing of recorded signals with exact strings. Each test builds its signals
 * by hand, puts only the time range and timescale into a dump, and hands the signals to draw as
 * pointers; the dump's own variable list stays empty. The rows come back in the order of the
 * signals, with the time axis as the last row. The choice of the time step and the formatting of
 * single values are checked on their own as well, since the drawn rows depend on both.
 */
#include "apps/trelhost/WaveformDrawing.h"

#include <gtest/gtest.h>

namespace NHdl {
namespace {

// The fixed one-letter name matters: it makes a lone signal's row begin with "s" and two blanks,
// which the expected rows leave out. Changes are stored in the order given, so callers list them
// by rising time.
SVcdVariable variable(const std::string& type, int width, const std::vector<std::pair<std::uint64_t, std::string> >& changes)
{
    SVcdVariable v;
    v.type = type;
    v.width = width;
    v.id = "!";
    v.name = "s";
    for (const auto& c : changes)
        v.changes.push_back(SVcdChange{c.first, c.second});
    return v;
}

struct SRowCase {
    const char* what;
    SVcdVariable signal;
    std::uint64_t lastTime;
    int width;
    bool unicode;
    const char* row;  // after the name "s" and two blanks
};

TEST(WaveformDrawing, DrawsOneRowPerSignal)
{
    // With lastTime 8 and width 9 a column is one time unit: the change at 3 becomes the slash in
    // column 3, the one at 6 the backslash in column 6. With lastTime 9 and width 4 the step is 5,
    // so the second column takes in three changes and shows a bar. In a value box the bar uses up
    // the column of the change; "ff" between changes at 2 and 4 has one column left and becomes a
    // star.
    const SRowCase cases[] = {
        {"levels and edges", variable("wire", 1, {{0, "0"}, {3, "1"}, {6, "0"}}), 8, 9, true,
         "___/\xe2\x80\xbe\xe2\x80\xbe\\__"},
        {"levels and edges without unicode", variable("wire", 1, {{0, "0"}, {3, "1"}, {6, "0"}}), 8, 9, false,
         "___/--\\__"},
        {"unknown and high impedance", variable("wire", 1, {{0, "x"}, {2, "z"}, {4, "1"}}), 5, 6, false, "xx~~--"},
        {"a one-bit vector as some writers dump it", variable("reg", 1, {{0, "b0"}, {2, "b1"}}), 3, 4, false, "__/-"},
        {"more edges than a column shows", variable("wire", 1, {{0, "0"}, {1, "1"}, {2, "0"}, {3, "1"}}), 9, 4,
         false, "_|"},
        {"no value before the first change", variable("wire", 1, {{2, "1"}}), 4, 5, false, "  ---"},
        {"value boxes", variable("reg", 4, {{0, "b0"}, {4, "b1"}, {8, "b10"}}), 8, 9, true, "0   |1  |"},
        {"a value that does not fit is cut", variable("reg", 8, {{0, "b0"}, {2, "b11111111"}, {4, "b0"}}), 4, 5,
         false, "0 |*|"},
        {"a value that fits exactly", variable("reg", 8, {{0, "b11111111"}, {3, "b0"}}), 4, 5, false, "ff |0"},
        {"integers in decimal", variable("integer", 32, {{0, "b1100"}, {3, "b0"}}), 3, 4, false, "12 |"},
        {"a repeated value is no new box", variable("reg", 4, {{0, "b1"}, {2, "b1"}}), 3, 4, false, "1"},
    };
    for (const SRowCase& c : cases) {
        SVcdDump dump;
        dump.hasTime = true;
        dump.firstTime = 0;
        dump.lastTime = c.lastTime;
        SWaveOptions options;
        options.width = c.width;
        options.unicode = c.unicode;
        const std::vector<std::string> rows = CWaveformDrawing::draw(dump, {&c.signal}, options);
        // One signal row and the axis; the check comes before rows[0] is read.
        ASSERT_EQ(2u, rows.size()) << c.what;
        EXPECT_EQ(std::string("s  ") + c.row, rows[0]) << c.what;
    }
}

TEST(WaveformDrawing, LabelsTheTimeAxisEveryTenColumns)
{
    // The name column is as wide as the longest name plus two blanks, here 6 + 2 = 8. A unit is 10
    // ps, so column 10 is labelled 100ps; the label at column 20 runs on past the drawn width.
    SVcdDump dump;
    dump.hasTime = true;
    dump.lastTime = 20;
    dump.timescaleNumber = 10;
    dump.timescaleUnit = "ps";
    const SVcdVariable a = variable("wire", 1, {{0, "0"}});
    SVcdVariable b = variable("wire", 1, {{0, "1"}});
    b.name = "longer";
    SWaveOptions options;
    options.width = 21;
    options.unicode = false;
    const std::vector<std::string> rows = CWaveformDrawing::draw(dump, {&a, &b}, options);
    ASSERT_EQ(3u, rows.size());
    EXPECT_EQ("s       " + std::string(21, '_'), rows[0]);
    EXPECT_EQ("longer  " + std::string(21, '-'), rows[1]);
    EXPECT_EQ("        0ps       100ps     200ps", rows[2]);
}

TEST(WaveformDrawing, DrawsOnlyTheChosenRange)
{
    SVcdDump dump;
    dump.hasTime = true;
    dump.lastTime = 100;
    // The change at 0 lies before the range but still gives the level at its left edge. The change
    // at 50 shows in the column for 51, the one at 55 in its own. Eight columns never reach a
    // tenth, so the axis has one label.
    const SVcdVariable clk = variable("wire", 1, {{0, "0"}, {50, "1"}, {55, "0"}});
    SWaveOptions options;
    options.width = 11;
    options.unicode = false;
    options.hasFrom = true;
    options.from = 45;
    options.hasTo = true;
    options.to = 60;
    const std::vector<std::string> rows = CWaveformDrawing::draw(dump, {&clk}, options);
    ASSERT_EQ(2u, rows.size());
    // 15 units in steps of 2: eight columns, t = 45, 47, ... 59.
    EXPECT_EQ("s  ___/-\\__", rows[0]);
    EXPECT_EQ("   45ns", rows[1]);
}

TEST(WaveformDrawing, ChoosesRoundSteps)
{
    struct SStepCase {
        std::uint64_t span;
        int width;
        std::uint64_t step;
    };
    // The step is the smallest round one with which width - 1 steps reach the span: ten steps of
    // 10 cover 100 but not 101, which therefore takes 20. A single column has no steps to spread,
    // and the answer is 1.
    const SStepCase cases[] = {
        {0, 64, 1}, {7, 8, 1}, {8, 8, 2}, {100, 11, 10}, {1000, 64, 20}, {101, 11, 20}, {4000, 9, 500}, {1, 1, 1},
    };
    for (const SStepCase& c : cases)
        EXPECT_EQ(c.step, CWaveformDrawing::stepFor(c.span, c.width)) << c.span << " over " << c.width;
}

TEST(WaveformDrawing, FormatsValuesForAPerson)
{
    struct SValueCase {
        const char* type;
        int width;
        const char* value;
        SWaveOptions::ERadix radix;
        const char* shown;
    };
    // Auto shows a reg in hexadecimal and an integer as signed decimal, so 32 bits ending in 10
    // after thirty ones are -2. A single x makes the whole value x. Binary restores the leading
    // zeros up to the declared width: b10 in 4 bits is 0010.
    const SValueCase cases[] = {
        {"reg", 4, "b1010", SWaveOptions::Auto, "a"},
        {"reg", 12, "b101011110000", SWaveOptions::Auto, "af0"},
        {"reg", 4, "b1010", SWaveOptions::Decimal, "10"},
        {"reg", 4, "b10", SWaveOptions::Binary, "0010"},
        {"integer", 32, "b101", SWaveOptions::Auto, "5"},
        {"integer", 32, "b11111111111111111111111111111110", SWaveOptions::Auto, "-2"},
        {"integer", 32, "b11111111111111111111111111111110", SWaveOptions::Hex, "fffffffe"},
        {"reg", 4, "b1x01", SWaveOptions::Auto, "x"},
        {"reg", 4, "bzzzz", SWaveOptions::Auto, "z"},
        {"reg", 4, "bxxxx", SWaveOptions::Auto, "x"},
        {"real", 64, "r2.5", SWaveOptions::Auto, "2.5"},
        {"wire", 1, "1", SWaveOptions::Auto, "1"},
        {"reg", 4, "", SWaveOptions::Auto, ""},
    };
    for (const SValueCase& c : cases) {
        SVcdVariable v = variable(c.type, c.width, {});
        EXPECT_EQ(c.shown, CWaveformDrawing::formatValue(v, c.value, c.radix)) << c.type << " " << c.value;
    }
}

} // namespace
} // namespace NHdl
