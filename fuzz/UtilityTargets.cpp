// The text utilities of the sibling library, fed what a reply or a host
// name could hold. The properties are the ones the back ends build on.

#include "FuzzTarget.h"

#include "host/TrelUtils.h"

namespace NHdl {
namespace fuzz {

namespace {

void splitOutputLinesTarget(const std::string& input)
{
    const std::vector<std::string> lines = splitOutputLines(input);
    std::size_t total = 0;
    for (const std::string& line : lines) {
        TREL_FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos);
        total += line.size();
    }
    TREL_FUZZ_CHECK(total <= input.size());
}

void escapeIdentifierTarget(const std::string& input)
{
    const std::string escaped = escapeIdentifier(input);
    // Escaping what is already safe changes nothing.
    TREL_FUZZ_CHECK(escapeIdentifier(escaped) == escaped);
    if (escaped != input) {
        // A name that had to be escaped comes back whole when the escapes go.
        TREL_FUZZ_CHECK(removeEscapedIdentifiers(escaped) == input);
    }
}

void removeEscapedIdentifiersTarget(const std::string& input)
{
    const std::string cleaned = removeEscapedIdentifiers(input);
    TREL_FUZZ_CHECK(cleaned.size() <= input.size());
}

void waveNameTarget(const std::string& input)
{
    // The first byte picks the separator, the rest is the name.
    const char separator = input.empty() ? '/' : input[0];
    const std::string name = input.empty() ? std::string() : input.substr(1);
    const std::string full = waveNameStr2FullHierPathItem(name, separator);
    TREL_FUZZ_CHECK(!full.empty() && full[0] == separator);
    TREL_FUZZ_CHECK(full.size() == name.size() || full.size() == name.size() + 1);
}

void numeratedFileNameTarget(const std::string& input)
{
    // The first four bytes are the number, the rest the base name.
    int number = 0;
    for (std::size_t i = 0; i < 4 && i < input.size(); ++i)
        number = static_cast<int>((static_cast<unsigned>(number) << 8) | static_cast<unsigned char>(input[i]));
    const std::string base = input.size() > 4 ? input.substr(4) : std::string();
    const std::string name = genNumeratedFileName(base, number);
    const std::string suffix = "_" + std::to_string(number);
    TREL_FUZZ_CHECK(name.size() == base.size() + suffix.size());
    TREL_FUZZ_CHECK(name.find(suffix) != std::string::npos);
}

void endsWithNoCaseTarget(const std::string& input)
{
    const std::vector<std::string> args = splitArguments(input, 3);
    if (endsWithNoCase(args[0], args[1], args[2])) {
        TREL_FUZZ_CHECK(!args[1].empty() && args[1].size() <= args[0].size());
        TREL_FUZZ_CHECK(equalNoCase(args[0].substr(args[0].size() - args[1].size()), args[1]));
    }
    // A text always ends with itself.
    if (!args[0].empty())
        TREL_FUZZ_CHECK(endsWithNoCase(args[0], args[0], args[2]));
}

void filePathsEqualTarget(const std::string& input)
{
    const std::vector<std::string> args = splitArguments(input, 2);
    const bool forward = filePathsEqual(args[0], args[1]);
    TREL_FUZZ_CHECK(forward == filePathsEqual(args[1], args[0]));
    TREL_FUZZ_CHECK(filePathsEqual(args[0], args[0]));
}

} // namespace

const std::vector<SFuzzTarget>& utilityTargets()
{
    static const std::vector<SFuzzTarget> targets = {
        {"utils_split_output_lines", splitOutputLinesTarget},
        {"utils_escape_identifier", escapeIdentifierTarget},
        {"utils_remove_escaped_identifiers", removeEscapedIdentifiersTarget},
        {"utils_wave_name_full_path", waveNameTarget},
        {"utils_numerated_file_name", numeratedFileNameTarget},
        {"utils_ends_with_no_case", endsWithNoCaseTarget},
        {"utils_file_paths_equal", filePathsEqualTarget},
    };
    return targets;
}

} // namespace fuzz
} // namespace NHdl
