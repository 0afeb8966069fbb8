#include "apps/common/TimeText.h"

#include <gtest/gtest.h>

namespace NHdl {
namespace {

const std::uint64_t kNs = 1000000;

TEST(TimeText, ReadsTimesAsTypedExactly)
{
    struct SParseCase {
        const char* text;
        bool ok;
        std::uint64_t femtoseconds;
        const char* simulator;  // at a 1 ns resolution; "" when refused
    };
    const SParseCase cases[] = {
        {"100 ns", true, 100 * kNs, "100 ns"},
        {"100ns", true, 100 * kNs, "100 ns"},
        {"  10 NS ", true, 10 * kNs, "10 ns"},
        {"1.5 us", true, 1500 * kNs, "1500 ns"},
        {"1.5us", true, 1500 * kNs, "1500 ns"},
        {"2 sec", true, 2000000000 * kNs, "2 sec"},
        {"2 s", true, 2000000000 * kNs, "2 sec"},
        {"0.001 ms", true, 1000 * kNs, "1 us"},
        {"250", true, 250 * kNs, "250 ns"},  // the default unit
        {".5 us", true, 500 * kNs, "500 ns"},
        {"1.50000 ns", true, 1500000, ""},     // trailing zeros are exact
        {"1.5 ns", true, 1500000, ""},          // finer than 1 ns
        {"3 ps", true, 3000, ""},
        {"0.5 fs", false, 0, ""},               // finer than a femtosecond
        {"1.0 fs", true, 1, ""},
        {"abc", false, 0, ""},
        {"10 parsecs", false, 0, ""},
        {"-5 ns", false, 0, ""},
        {"", false, 0, ""},
        {".", false, 0, ""},
        {"99999999999999999999 ns", false, 0, ""},  // past 64 bits
        {"18446744 sec", false, 0, ""},
    };
    for (const SParseCase& c : cases) {
        std::uint64_t fs = 0;
        std::string error;
        EXPECT_EQ(c.ok, CTimeText::parse(c.text, "ns", fs, error)) << c.text << ": " << error;
        if (!c.ok) {
            EXPECT_NE(std::string::npos, error.find(std::string("'") + c.text + "'")) << error;
            continue;
        }
        EXPECT_EQ(c.femtoseconds, fs) << c.text;
        std::string sent;
        EXPECT_EQ(*c.simulator != 0, CTimeText::forSimulator(fs, kNs, sent, error)) << c.text;
        if (*c.simulator)
            EXPECT_EQ(c.simulator, sent) << c.text;
        else
            EXPECT_NE(std::string::npos, error.find("finer than the simulator's resolution of 1 ns")) << error;
    }
}

TEST(TimeText, ALongTextIsQuotedCutShort)
{
    for (const std::string& text : {std::string(1 << 20, '9'), std::string(1 << 20, 'x'), "1" + std::string(500, '0') + " ns"}) {
        std::uint64_t fs = 0;
        std::string error;
        EXPECT_FALSE(CTimeText::parse(text, "ns", fs, error));
        EXPECT_LT(error.size(), 300u) << error;
        EXPECT_NE(std::string::npos, error.find("... (" + std::to_string(text.size()) + " bytes)'")) << error;
    }
}

TEST(TimeText, AFemtosecondResolutionTakesAnyWholeTime)
{
    std::string sent;
    std::string error;
    ASSERT_TRUE(CTimeText::forSimulator(1500000, 1, sent, error)) << error;
    EXPECT_EQ("1500 ps", sent);
    ASSERT_TRUE(CTimeText::forSimulator(7, 1, sent, error)) << error;
    EXPECT_EQ("7 fs", sent);
    EXPECT_EQ("0 ns", CTimeText::format(0));
    EXPECT_EQ(0u, CTimeText::unitFactor("parsec"));
    EXPECT_EQ(1000u, CTimeText::unitFactor("PS"));
}

} // namespace
} // namespace NHdl
