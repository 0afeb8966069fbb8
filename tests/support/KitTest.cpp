// The test-support kit itself: scratch folders go with what is in them,
// the environment guard puts back what it found, and the VCD check holds
// a file to the rules the host program's reader forgives.

#include "Environment.h"
#include "ScratchFolder.h"
#include "VcdCheck.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace NHdl {
namespace {

namespace fs = std::filesystem;
using namespace support;

// Both folders are made with the same prefix, so their paths can differ only in the part drawn at
// random.
TEST(ScratchFolder, EachIsFreshAndGoesWithItsContents)
{
    std::string kept;
    {
        const CScratchFolder a("trel-kit");
        const CScratchFolder b("trel-kit");
        EXPECT_NE(a.path(), b.path());
        EXPECT_TRUE(fs::is_directory(a.path()));
        EXPECT_TRUE(fs::is_empty(a.path()));
        // The mixed line ends show that neither writing nor reading translates them, and "deep/er"
        // that the folders on the way are made.
        const std::string file = a.write("deep/er/f.txt", "one\ntwo\r\n");
        EXPECT_EQ(a.file("deep/er/f.txt"), file);
        EXPECT_EQ("one\ntwo\r\n", readFile(file));
        EXPECT_EQ(2, lineOf(file, "two"));
        EXPECT_EQ(0, lineOf(file, "three"));
        b.copyFilesFrom(a.file("deep/er"), "copy");
        EXPECT_EQ("one\ntwo\r\n", b.read("copy/f.txt"));
        // Copied to a string outside the block, because the folder object and its path are gone
        // when the check after the block runs.
        kept = a.path();
    }
    EXPECT_FALSE(fs::exists(kept));
}

// Whatever the variable was before, it is that again afterwards.
TEST(EnvironmentGuard, PutsBackWhatItFoundInReverseOrder)
{
    const char* const name = "TREL_KIT_TEST_VARIABLE";
    // An unset variable comes back as a marker text, since a std::string must not be built from a
    // null pointer and an empty value would look the same.
    auto value = []() -> std::string {
        const char* v = std::getenv("TREL_KIT_TEST_VARIABLE");
        return v ? v : "<unset>";
    };
    // Starts from a known state: a value inherited from the shell would otherwise be what the
    // guard puts back.
    unsetEnvironmentVariable(name);
    {
        CEnvironmentGuard guard(name, "first");
        EXPECT_EQ("first", value());
        // The guard has now changed one name three times, finding it unset, then "first", then
        // "second". Undone newest first this ends at unset; undone oldest first it would leave
        // "second".
        guard.set(name, "second").unset(name);
        EXPECT_EQ("<unset>", value());
        {
            const CEnvironmentGuard inner(name, "inner");
            EXPECT_EQ("inner", value());
        }
        EXPECT_EQ("<unset>", value());
    }
    EXPECT_EQ("<unset>", value());
    // The other case: the variable has a value beforehand, and the guard's only change is to
    // remove it.
    setEnvironmentVariable(name, "before");
    {
        CEnvironmentGuard guard;
        guard.unset(name);
        EXPECT_EQ("<unset>", value());
    }
    EXPECT_EQ("before", value());
    unsetEnvironmentVariable(name);
}

// Two nested scopes with one variable each: clk has the code ! in top, count the code " in top/u1.
// Both scopes are closed, so value changes can be appended directly.
const char* const kHeader = "$date today $end\n$version the writer $end\n$timescale 1 ns $end\n"
                            "$scope module top $end\n$var wire 1 ! clk $end\n"
                            "$scope module u1 $end\n$var reg 4 \" count [3:0] $end\n$upscope $end\n"
                            "$upscope $end\n$enddefinitions $end\n";

TEST(VcdCheck, AGoodFileGivesItsVariablesAndValues)
{
    const SVcdCheck check = checkVcd(std::string(kHeader) + "#0\n$dumpvars\n0!\nb0000 \"\n$end\n#5\n1!\n#10\n0!\nb0001 \"\n");
    ASSERT_TRUE(check.valid()) << check.fault;
    EXPECT_TRUE(check.hasDate);
    EXPECT_TRUE(check.hasVersion);
    EXPECT_EQ("1 ns", check.timescale);
    // The times are #0, #5 and #10. The five changes are two at #0, inside $dumpvars, one at #5
    // and two at #10.
    EXPECT_EQ(3, check.timestamps);
    EXPECT_EQ(5, check.changes);
    const SVcdVariable* clk = check.var("top", "clk");
    const SVcdVariable* count = check.var("top/u1", "count");
    ASSERT_NE(nullptr, clk);
    ASSERT_NE(nullptr, count);
    EXPECT_EQ(nullptr, check.var("top", "count"));
    EXPECT_EQ(4, count->width);
    // Times between and after the stamps count too: at 4 the values of #0 still hold, and at 99
    // those of #10.
    const struct {
        unsigned long long time;
        const char* clk;
        const char* count;
    } cases[] = {{0, "0", "0000"}, {4, "0", "0000"}, {5, "1", "0000"}, {10, "0", "0001"}, {99, "0", "0001"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_EQ(c.clk, valueAt(*clk, c.time));
        EXPECT_EQ(c.count, valueAt(*count, c.time));
    }
}

TEST(VcdCheck, EachBrokenRuleIsTheFault)
{
    const std::string head = kHeader;
    // Rows whose fault lies in the header bring their own; the last three append value changes to
    // the good header, so that only the changes can be at fault.
    const struct {
        const char* what;
        std::string text;
        const char* fault;
    } cases[] = {
        {"section without $end", "$date today\n", "$date without $end"},
        {"no end of definitions", "$scope module top $end\n$var wire 1 ! clk $end\n$upscope $end\n",
         "no $enddefinitions"},
        {"open scope", "$scope module top $end\n$var wire 1 ! clk $end\n$enddefinitions $end\n",
         "open scope at $enddefinitions"},
        {"upscope too many", "$upscope $end\n$enddefinitions $end\n", "bad $upscope"},
        // These two the host refuses itself.
        {"variable without a name", "$var wire 1 ! $end\n$enddefinitions $end\n", "malformed $var: wire 1 !"},
        {"stray word in the header", "hello\n$enddefinitions $end\n",
         "not a value change dump (unexpected 'hello')"},
        {"time goes back", head + "#5\n1!\n#4\n0!\n", "time goes back at #4"},
        {"unknown code", head + "#0\n1?\n", "change of unknown code ?"},
        {"change before any time", head + "1!\n", "change before the first time"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SVcdCheck check = checkVcd(c.text);
        EXPECT_FALSE(check.valid());
        // Compares the whole message, so a text refused for some other reason fails the test as
        // well.
        EXPECT_EQ(c.fault, check.fault);
    }
    // A line still being written is left out, as the host reads it.
    EXPECT_TRUE(checkVcd(head + "#0\n1!\nb00").valid());
}

} // namespace
} // namespace NHdl
