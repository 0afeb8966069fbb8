/*
 * Copies the text into the result stretch by stretch, asking the caller's lookup for each name
 * between two percent signs.
 */
#include "backends/shell/EnvironmentExpansion.h"

namespace NHdl {

SExpansion expandEnvironmentStrings(const std::string& text, std::size_t bufferSize,
                                    const EnvironmentLookup& lookup)
{
    SExpansion result;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t open = text.find('%', pos);
        if (open == std::string::npos) {
            result.text.append(text, pos, std::string::npos);
            break;
        }
        result.text.append(text, pos, open - pos);
        const std::size_t close = text.find('%', open + 1);
        if (close == std::string::npos) {
            result.text.append(text, open, std::string::npos);
            break;
        }
        const std::string name = text.substr(open + 1, close - open - 1);
        std::string value;
        // An empty lookup leaves references as written; calling it would throw.
        if (!name.empty() && lookup && lookup(name, value))
            result.text += value;
        else
            result.text.append(text, open, close - open + 1);
        // The closing sign is used up: with A unset, "%A%B%" keeps "%A%", then "B%" has no pair.
        pos = close + 1;
    }
    // The 1 is for the NUL: 9 characters need a bufferSize of 10.
    result.fits = result.text.size() + 1 <= bufferSize;
    return result;
}

// processEnvironmentLookup is in EnvironmentExpansion.<platform>.cpp.

} // namespace NHdl
