/*
 * Matches a whole name against a wildcard pattern by walking both strings together from the left.
 * matchFrom consumes one pattern element per character and hands bracket sets to matchSet; at a
 * star it calls itself for the possible remainders of the name. Both work on indexes, so neither
 * string is copied.
 */
#include "substitutes/corvane/GlobMatch.h"

namespace corvanesim {

namespace {

// The set starting at p[i] == '['; sets i past it. False with i unchanged
// when the set is not closed: the '[' is then a plain character.
bool matchSet(const std::string& p, std::size_t& i, char c, bool& hit)
{
    std::size_t j = i + 1;
    bool negate = false;
    if (j < p.size() && (p[j] == '!' || p[j] == '^')) {
        negate = true;
        ++j;
    }
    bool found = false;
    bool first = true;
    // The first member is taken even when it is ']', so "[]a]" holds ']' and 'a'.
    while (j < p.size() && (first || p[j] != ']')) {
        first = false;
        char lo = p[j];
        if (lo == '\\' && j + 1 < p.size())
            lo = p[++j];
        char hi = lo;
        // A '-' right before the closing ']' is a plain member: "[a-]" matches 'a' or '-'.
        if (j + 2 < p.size() && p[j + 1] == '-' && p[j + 2] != ']') {
            hi = p[j + 2];
            if (hi == '\\' && j + 3 < p.size())
                hi = p[++j + 2];
            j += 2;
        }
        if (lo <= c && c <= hi)
            found = true;
        ++j;
    }
    if (j >= p.size())
        return false;
    i = j + 1;
    hit = found != negate;
    return true;
}

bool matchFrom(const std::string& p, std::size_t i, const std::string& s, std::size_t k)
{
    while (i < p.size()) {
        const char c = p[i];
        if (c == '*') {
            while (i < p.size() && p[i] == '*')
                ++i;
            if (i == p.size())
                return true;
            // Starting at k lets the star stand for an empty run: for "a*b" and "ab" the rest "b"
            // is first tried at index 1.
            for (std::size_t from = k; from <= s.size(); ++from) {
                if (matchFrom(p, i, s, from))
                    return true;
            }
            return false;
        }
        if (k == s.size())
            return false;
        if (c == '?') {
            ++i;
            ++k;
            continue;
        }
        if (c == '[') {
            bool hit = false;
            std::size_t next = i;
            // An unclosed '[' falls through and is compared as itself.
            if (matchSet(p, next, s[k], hit)) {
                if (!hit)
                    return false;
                i = next;
                ++k;
                continue;
            }
        }
        char plain = c;
        if (c == '\\' && i + 1 < p.size())
            plain = p[++i];
        if (plain != s[k])
            return false;
        ++i;
        ++k;
    }
    return k == s.size();
}

} // namespace

bool globMatch(const std::string& pattern, const std::string& name) { return matchFrom(pattern, 0, name, 0); }

} // namespace corvanesim
