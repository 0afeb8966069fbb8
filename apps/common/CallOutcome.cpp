/*
 * Searches the call's error lines for the first that names both a file and a line, and removes it.
 */
#include "apps/common/CallOutcome.h"

#include <algorithm>

namespace NHdl {

std::string SCallOutcome::takeReasonAbout(const std::string& fileName, int line)
{
    const std::string lineText = "line " + std::to_string(line) + " ";
    const auto match = std::find_if(errors.begin(), errors.end(), [&](const std::string& e) {
        return e.find(lineText) != std::string::npos && e.find(fileName) != std::string::npos;
    });
    if (match == errors.end())
        return std::string();
    const std::string reason = *match;
    errors.erase(match);
    return reason;
}

} // namespace NHdl
