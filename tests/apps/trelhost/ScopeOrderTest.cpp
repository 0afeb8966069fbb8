/*
 * Holds naturalLess to a strict "comes before" over scope paths, first pair by pair from a table
 * and then as the comparator std::sort uses, with digit runs compared as numbers and everything
 * else by character.
 */
#include "apps/trelhost/ScopeOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace NHdl {
namespace {

struct SOrderCase {
    const char* a;
    const char* b;
    bool less;  // a before b
};

TEST(ScopeOrder, ComparesNumbersByValueAndTheRestByCharacter)
{
    // Numbers of equal value still need a fixed order: a7 goes before a007, while a08 goes after
    // a7 because 8 is more than 7. The last pair has 20 and 21 digits, more than a 64-bit integer
    // holds, so the comparison cannot rest on converting them.
    const SOrderCase cases[] = {
        {"/top/g_2", "/top/g_10", true},
        {"/top/g_10", "/top/g_2", false},
        {"/top/g_0", "/top/g_0", false},
        {"top:g_1:p_tap", "top:g_1", false},
        {"top:g_1", "top:g_1:p_tap", true},
        {"/top/u1", "/top/u2", true},
        {"/top/u9", "/top/v0", true},
        {"a007", "a7", false},
        {"a7", "a007", true},
        {"a08", "a7", false},
        {"x", "", false},
        {"", "x", true},
        {"g_99999999999999999999", "g_100000000000000000000", true},
    };
    for (const SOrderCase& c : cases)
        EXPECT_EQ(c.less, naturalLess(c.a, c.b)) << c.a << " < " << c.b;
}

TEST(ScopeOrder, PutsTheChildrenOfAScopeInReadingOrder)
{
    // As back end A hands them out: last first.
    std::vector<std::string> scopes = {"/fsm/g_tap_11", "/fsm/g_tap_10", "/fsm/g_tap_2", "/fsm/g_tap_1",
                                       "/fsm/g_tap_0"};
    std::sort(scopes.begin(), scopes.end(), naturalLess);
    EXPECT_EQ((std::vector<std::string>{"/fsm/g_tap_0", "/fsm/g_tap_1", "/fsm/g_tap_2", "/fsm/g_tap_10",
                                        "/fsm/g_tap_11"}),
              scopes);
}

} // namespace
} // namespace NHdl
