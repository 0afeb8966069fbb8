/*
 * Gives scope names one order and one spelling. The comparison walks both texts in step, taking a
 * run of digits as one number wherever both have one, and lets the first difference decide; the
 * spelling is a single pass that turns colons into slashes. Neither function keeps any state.
 */
#include "apps/trelhost/ScopeOrder.h"

namespace NHdl {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

bool naturalLess(const std::string& a, const std::string& b)
{
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            std::size_t endA = i;
            std::size_t endB = j;
            while (endA < a.size() && isDigit(a[endA]))
                ++endA;
            while (endB < b.size() && isDigit(b[endB]))
                ++endB;
            // Leading zeros do not make a number larger.
            std::size_t startA = i;
            std::size_t startB = j;
            while (startA + 1 < endA && a[startA] == '0')
                ++startA;
            while (startB + 1 < endB && b[startB] == '0')
                ++startB;
            // With leading zeros gone, the longer run is the larger number, and equal lengths
            // compare as text. Nothing is converted to an integer, so digit runs of any length
            // work without overflow.
            const std::size_t lengthA = endA - startA;
            const std::size_t lengthB = endB - startB;
            if (lengthA != lengthB)
                return lengthA < lengthB;
            const int order = a.compare(startA, lengthA, b, startB, lengthB);
            if (order != 0)
                return order < 0;
            // Equal numbers: fewer leading zeros first, so the order stays strict.
            if (endA - i != endB - j)
                return endA - i < endB - j;
            i = endA;
            j = endB;
            continue;
        }
        if (a[i] != b[j])
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
        ++i;
        ++j;
    }
    return a.size() - i < b.size() - j;
}

std::string slashName(const std::string& name)
{
    std::string out;
    bool escaped = false;
    for (char c : name) {
        // Each backslash toggles the state and is kept in the result: the colon in "\a:b\" stays,
        // while the one in "top:\a:b\" before the first backslash becomes a slash.
        if (c == '\\')
            escaped = !escaped;
        else if (!escaped && c == ':')
            c = '/';
        out += c;
    }
    if (out.empty() || out[0] != '/')
        out.insert(out.begin(), '/');
    return out;
}

} // namespace NHdl
