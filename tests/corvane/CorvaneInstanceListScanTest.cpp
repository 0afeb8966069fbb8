#include "backends/corvane/CorvaneParsers.h"

#include <gtest/gtest.h>

namespace NHdl {
namespace {

struct InstanceCase {
    const char* reply;
    std::vector<std::string> names;
};

TEST(CorvaneInstanceListScan, NamesFromTheEndOfTheLine)
{
    const InstanceCase cases[] = {
        {"find instances {*}\r\n# {/top (rtl)}\r\n> ", {"/top"}},
        // Two entries come back with the second first.
        {"find instances {/top/*}\r\n# {/top/u1 (rtl)} {/top/u2 (behav)}\r\n> ", {"/top/u2", "/top/u1"}},
        // Without a parenthesised part.
        {"find blocks {/top/*}\r\n# {/top/gen1} {/top/gen2}\r\n> ", {"/top/gen2", "/top/gen1"}},
        // An escaped part may hold blanks and braces.
        {"find instances {/top/*}\r\n# {/top/\\my u1\\ (rtl)}\r\n> ", {"/top/\\my u1\\"}},
        {"find instances {/top/*}\r\n# {/top/\\a}b\\ (rtl)}\r\n> ", {"/top/\\a}b\\"}},
        // Nothing found.
        {"find instances {/top/x }\r\n# \r\n> ", {}},
        {"find instances {/top/x }\r\n# ** Error: no such instance\r\n> ", {}},
        // Only the line after the echo is read, whatever ends the lines,
        // also when the listing goes on after a continuation.
        {"find instances {*}\r\n# \r\n# {/top (rtl)}\r\n> ", {}},
        {"find instances {/top/*}\r\n# {/top/u1 (rtl)}\r\n# {/top/u2 (rtl)}\r\n> ", {"/top/u1"}},
        {"find instances {/top/*}\n# {/top/u1 (rtl)}\n{/top/u2 (rtl)}", {"/top/u1"}},
        {"find instances {/top/*}\r# {/top/u1 (rtl)}\r{/top/u2 (rtl)}", {"/top/u1"}},
        {"find instances {/top/*}\n\r\n{/top/u1 (rtl)}", {}},
        {"find instances {/top/*}\r\n{/top/u1 (rtl)}", {"/top/u1"}},
        {"find instances {*}\r\n", {}},
        {"find instances {*}", {}},
        {"", {}},
    };
    for (const InstanceCase& c : cases) {
        SCOPED_TRACE(c.reply);
        EXPECT_EQ(c.names, corvane::parseInstanceList(c.reply));
    }
}

// Long names come back whole and in order of the scan, however many.
TEST(CorvaneInstanceListScan, LongListingsOfLongNames)
{
    const std::string longName = "/top/" + std::string(300, 'a') + "\\x y\\";
    std::string reply = "find instances {/top/*}\r\n# ";
    std::vector<std::string> expected;
    for (int i = 0; i < 200; ++i) {
        const std::string name = longName + std::to_string(i);
        reply += (i ? " {" : "{") + name + " (rtl)}";
        expected.insert(expected.begin(), name);
    }
    EXPECT_EQ(expected, corvane::parseInstanceList(reply + "\r\n> "));
}

// A line that starts with its opening parenthesis: the scan ends there
// without stepping past the line's start.
TEST(CorvaneInstanceListScan, ParenthesisAtTheStartOfTheLine)
{
    EXPECT_TRUE(corvane::parseInstanceList("x\r\n(rtl)}\r\n> ").empty());
    EXPECT_EQ(std::vector<std::string>({"/a"}), corvane::parseInstanceList("x\r\n{/a (rtl)}\r\n> "));
}

struct TopCase {
    const char* entry;
    const char* separator;
    const char* top;
};

TEST(CorvaneInstanceListScan, TopInstanceFromTheFirstEntry)
{
    const TopCase cases[] = {
        {"/top/u1", "/", "top"},
        {"/top", "/", "top"},
        {":cpu_tb:u1", ":", "cpu_tb"},
        // A separator of several characters: any of them cuts.
        {"/top.u1", "./", "top"},
        {"top", "/", "top"},
        {"", "/", ""},
    };
    for (const TopCase& c : cases)
        EXPECT_EQ(c.top, corvane::topInstanceFromEntry(c.entry, c.separator)) << c.entry;
}

} // namespace
} // namespace NHdl
