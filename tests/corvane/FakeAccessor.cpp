/*
 * Gives tests the collected output back, either as the texts of one style or as one string with a
 * newline after each text.
 */
#include "FakeAccessor.h"

namespace NHdl {
namespace test {

std::vector<std::string> CRecordingOutput::texts(const std::string& style) const
{
    std::vector<std::string> out;
    for (const SOutputLine& line : lines)
        if (line.style == style)
            out.push_back(line.text);
    return out;
}

std::string CRecordingOutput::all() const
{
    std::string out;
    for (const SOutputLine& line : lines)
        out += line.text + "\n";
    return out;
}

} // namespace test
} // namespace NHdl
