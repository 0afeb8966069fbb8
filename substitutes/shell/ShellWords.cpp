#include "ShellWords.h"

#include <cctype>
#include <cstdint>

namespace zebshell {

SCommandLine splitCommand(const std::string& line)
{
    SCommandLine out;
    const std::size_t blank = line.find(' ');
    out.word = line.substr(0, blank);
    if (blank != std::string::npos)
        out.rest = line.substr(blank + 1);
    return out;
}

std::vector<std::string> splitArguments(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        if (i >= text.size())
            break;
        std::string arg;
        if (text[i] == '"') {
            const std::size_t close = text.find('"', i + 1);
            arg = text.substr(i + 1, close == std::string::npos ? std::string::npos : close - i - 1);
            i = close == std::string::npos ? text.size() : close + 1;
        } else {
            while (i < text.size() && text[i] != ' ' && text[i] != '\t')
                arg += text[i++];
        }
        out.push_back(arg);
    }
    return out;
}

bool parseTime(const std::string& text, hdlmodel::Time& time)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    const std::size_t digits = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
        ++i;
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
