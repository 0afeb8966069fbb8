/*
 * Splits command lines into words, reads time texts and translates between the model's "/" paths
 * and the shell's ":" names. The functions share no state and work only on their arguments.
 * shellName prepares paths for output, while modelPath prepares typed names for a search from the
 * root. Malformed lines and times are reported by a false result, not by an exception.
 */
#include "ShellWords.h"

#include <cctype>
#include <cstdint>

namespace zebshell {

bool splitWords(const std::string& line, std::vector<std::string>& words)
{
    words.clear();
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (true) {
        while (i < n && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i >= n)
            return true;
        std::string word;
        bool quoted = false;
        for (; i < n; ++i) {
            const char c = line[i];
            if (!quoted && (c == ' ' || c == '\t'))
                break;
            // Quotes only switch grouping and are not copied: a"b c" is the single word ab c, and
            // "" gives an empty word.
            if (c == '"') {
                quoted = !quoted;
            } else if (quoted && c == '\\' && i + 1 < n && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                word += line[++i];
            } else {
                word += c;
            }
        }
        if (quoted)
            return false;
        words.push_back(word);
    }
}

bool parseTime(const std::string& text, hdlmodel::Time& time)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    const std::size_t digits = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
        ++i;
    // Twelve digits at most always fit a long long, so std::stoll cannot throw.
    if (i == digits || i - digits > 12)
        return false;
    const long long value = std::stoll(text.substr(digits, i - digits));
    while (i < text.size() && text[i] == ' ')
        ++i;
    std::string unit = text.substr(i);
    while (!unit.empty() && unit.back() == ' ')
        unit.pop_back();
    // Unit names are VHDL identifiers: "10 NS" is "10 ns".
    for (char& c : unit)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A bare number counts in nanoseconds: "5" gives 5 * 1000000 fs.
    const hdlmodel::Time factor = unit.empty() ? hdlmodel::kNs : hdlmodel::timeUnitFactor(unit);
    // A span past the last time the simulator can count is no time; it
    // would wrap round to an earlier one.
    if (factor == 0 || value > INT64_MAX / factor)
        return false;
    time = value * factor;
    return true;
}

std::string shellName(const std::string& instancePath)
{
    std::string out = instancePath;
    for (char& c : out)
        if (c == '/')
            c = ':';
    // The root's slash has become a leading colon, which the shell's names lack.
    if (!out.empty() && out[0] == ':')
        out.erase(0, 1);
    return out;
}

std::string modelPath(const std::string& name)
{
    if (!name.empty() && (name[0] == ':' || name[0] == '/'))
        return name;
    return ":" + name;
}

} // namespace zebshell
