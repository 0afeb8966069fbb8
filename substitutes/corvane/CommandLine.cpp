#include "substitutes/corvane/CommandLine.h"

#include <cctype>
#include <cstdlib>

namespace corvane {

std::string trimmed(const std::string& s)
{
    std::size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

bool splitCommand(const std::string& line, std::vector<Word>& words)
{
    words.clear();
    std::size_t k = 0;
    const std::size_t n = line.size();
    while (k < n) {
        while (k < n && std::isspace(static_cast<unsigned char>(line[k]))) ++k;
        if (k >= n)
            break;
        Word w;
        if (line[k] == '"') {
            const std::size_t end = line.find('"', k + 1);
            if (end == std::string::npos)
                return false;
            w.text = line.substr(k + 1, end - k - 1);
            w.quoted = true;
            k = end + 1;
        } else if (line[k] == '{') {
            int depth = 1;
            std::size_t j = k + 1;
            bool inside = false;
            for (; j < n && depth > 0; ++j) {
                if (line[j] == '\\') inside = !inside;
                if (inside) continue;
                if (line[j] == '{') ++depth;
                if (line[j] == '}') --depth;
            }
            if (depth != 0)
                return false;
            w.text = line.substr(k + 1, j - k - 2);
            w.braced = true;
            k = j;
        } else {
            bool inside = false;
            std::size_t j = k;
            for (; j < n; ++j) {
                if (line[j] == '\\') inside = !inside;
                if (!inside && std::isspace(static_cast<unsigned char>(line[j])))
                    break;
            }
            w.text = line.substr(k, j - k);
            k = j;
        }
        words.push_back(w);
    }
    return true;
}

bool parseTime(const std::vector<Word>& words, std::size_t first, hdlmodel::Time unit, hdlmodel::Time* out)
{
    if (first >= words.size() || words.size() > first + 2)
        return false;
    std::string text = words[first].text;
    if (words.size() == first + 2)
        text += words[first + 1].text;
    std::size_t k = 0;
    while (k < text.size() && (std::isdigit(static_cast<unsigned char>(text[k])) || text[k] == '.')) ++k;
    const std::string number = text.substr(0, k);
    std::string u = trimmed(text.substr(k));
    if (number.empty() || number == ".")
        return false;
    // Unit names are VHDL identifiers: "10 NS" is "10 ns".
    for (char& c : u)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    hdlmodel::Time factor = unit;
    if (!u.empty()) {
        factor = hdlmodel::timeUnitFactor(u);
        if (factor == 0)
            return false;
    }
    const double v = std::atof(number.c_str());
    const double fs = v * static_cast<double>(factor) + 0.5;
    // A time past the last one the simulator can count is refused, not
    // wrapped round to some earlier time.
    if (v < 0 || !(fs < 9.2e18))
        return false;
    *out = static_cast<hdlmodel::Time>(fs);
    return true;
}

} // namespace corvane
