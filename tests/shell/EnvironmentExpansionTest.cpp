/*
 * Checks the expansion of %NAME% references in two ways. Most cases go through expand, which looks
 * names up in a fixed table and so does not depend on the machine; the last test uses the real
 * process environment, changed through a guard. Both the expanded text and the flag telling
 * whether it fits a given buffer are checked.
 */
#include "backends/shell/EnvironmentExpansion.h"
#include "tests/support/Environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace NHdl {
namespace {

SExpansion expand(const std::string& text, std::size_t buffer = 260)
{
    static const std::map<std::string, std::string> variables = {
        {"QTA_HOME", "/opt/qta"}, {"QTA_PLATFORM", "linux"}, {"EMPTY", ""}, {"PCT", "%QTA_HOME%"}};
    // The lookup's result separates an unknown name from an empty value: false leaves the
    // reference as written, while true with an empty value removes it, so a%EMPTY%b becomes ab.
    return expandEnvironmentStrings(text, buffer, [](const std::string& name, std::string& value) {
        const auto found = variables.find(name);
        if (found == variables.end())
            return false;
        value = found->second;
        return true;
    });
}

TEST(EnvironmentExpansion, ExpandsReferencesAsTheWindowsCallDoes)
{
    // A pair of percents is kept whole and the scan goes on behind it. In "100%% %QTA_PLATFORM%"
    // the third percent therefore opens a reference, and the result is "100%% linux".
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"%QTA_HOME%/jw/%QTA_PLATFORM%/bin/zebshell.exe", "/opt/qta/jw/linux/bin/zebshell.exe"},
        {"no references", "no references"},
        {"%UNSET%/bin", "%UNSET%/bin"},
        {"a%EMPTY%b", "ab"},
        // After an unknown name the scan goes on behind its closing percent.
        {"%UNSET%QTA_HOME%", "%UNSET%QTA_HOME%"},
        {"%%", "%%"},
        {"100%% %QTA_PLATFORM%", "100%% linux"},
        {"50% off", "50% off"},
        {"%QTA_HOME", "%QTA_HOME"},
        // Values are not expanded again.
        {"%PCT%", "%QTA_HOME%"},
        // Names are taken exactly as written.
        {"%qta_home%", "%qta_home%"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const SExpansion result = expand(c.text);
        EXPECT_EQ(c.expected, result.text);
        EXPECT_TRUE(result.fits);
    }
}

TEST(EnvironmentExpansion, ReportsAnExpansionThatDoesNotFitTheBuffer)
{
    // The buffer of 260 must also hold the terminating null: 259 + 1 fits, 260 + 1 does not. The
    // text comes back in full length even when it does not fit. Lengths below 8 would wrap in the
    // subtraction below.
    struct Case {
        std::size_t length;
        bool fits;
    } cases[] = {{258, true}, {259, true}, {260, false}, {400, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        // "%QTA_HOME%" expands to 8 characters.
        const SExpansion result = expand("%QTA_HOME%" + std::string(c.length - 8, 'x'));
        EXPECT_EQ(c.length, result.text.size());
        EXPECT_EQ(c.fits, result.fits);
    }
}

TEST(EnvironmentExpansion, ProcessLookupReadsTheEnvironment)
{
    support::CEnvironmentGuard environment("TREL_SHELL_TEST_VAR", "value");
    environment.unset("TREL_SHELL_TEST_UNSET");
    std::string value;
    EXPECT_TRUE(processEnvironmentLookup("TREL_SHELL_TEST_VAR", value));
    EXPECT_EQ("value", value);
    EXPECT_FALSE(processEnvironmentLookup("TREL_SHELL_TEST_UNSET", value));
    // getenv would match "TREL_SHELL_TEST_VAR=..." for this prefix.
    environment.set("TREL_SHELL_TEST_EQ", "x=y");
    EXPECT_FALSE(processEnvironmentLookup("TREL_SHELL_TEST_EQ=x", value));
    EXPECT_EQ("a value b", expandEnvironmentStrings("a %TREL_SHELL_TEST_VAR% b", 260, processEnvironmentLookup).text);
}

} // namespace
} // namespace NHdl
