// CGatheredText: the bytes come back whole and in order, however the
// appends fall across the first text and the blocks that follow it.

#include "process/GatheredText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using NHdl::CGatheredText;

namespace {

const std::size_t kMiB = std::size_t(1) << 20;

// Bytes that differ from their neighbours at every block-sized offset, so
// that a piece put in the wrong place or dropped shows.
std::string pattern(std::size_t size)
{
    std::string text(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        text[i] = static_cast<char>('a' + (i * 7 + i / 4093) % 26);
    return text;
}

TEST(GatheredText, GivesBackEveryByteInOrder)
{
    struct Case {
        const char* name;
        std::size_t size;
        std::size_t chunk; // bytes per append; 0: one append of everything
    } cases[] = {
        {"nothing", 0, 0},
        {"a short reply in small appends", 100, 7},
        {"the first text exactly full", kMiB, 65536},
        {"one byte past the first text", kMiB + 1, 65536},
        {"several blocks in pipe-sized appends", 3 * kMiB + kMiB / 2, 65536},
        {"appends that straddle every boundary", 3 * kMiB + 5, 65537},
        {"one append across the first text and two blocks", 3 * kMiB - 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string expected = pattern(c.size);
        CGatheredText text;
        const std::size_t chunk = c.chunk ? c.chunk : std::max<std::size_t>(c.size, 1);
        for (std::size_t at = 0; at < c.size; at += chunk)
            text.append(expected.data() + at, std::min(chunk, c.size - at));
        EXPECT_EQ(c.size, text.size());
        const std::string taken = text.take();
        ASSERT_EQ(expected.size(), taken.size());
        EXPECT_TRUE(taken == expected);
        // Taken once: nothing is left, and the text can gather again.
        EXPECT_EQ(0u, text.size());
        EXPECT_EQ("", text.take());
        text.append("again", 5);
        EXPECT_EQ("again", text.take());
    }
}

} // namespace
