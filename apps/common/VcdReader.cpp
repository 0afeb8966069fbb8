/*
 * Turns the text of a value change dump into variables with their changes over time, and looks a
 * variable up by name. The reader clears the caller's dump, drops an unfinished last line and
 * hands the rest to a one-pass parser, which takes blank-separated tokens as definitions until
 * "$enddefinitions" and as value changes after it. The two phases meet in a map from identifier
 * code to positions in the dump's variable list, so one change reaches each variable sharing that
 * code. Text that ends early keeps what was read, while malformed definitions fail with a message.
 */
#include "apps/common/VcdReader.h"

#include "apps/common/HostText.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

namespace NHdl {

namespace {

// Scope separators of the simulators' own names all become ".".
std::string normalisedName(const std::string& name)
{
    // Leading separators go, so that an absolute path compares equal to joined scope names:
    // "/TOP/u1:Clk" becomes "top.u1.clk".
    std::string out = CHostText::lower(name);
    std::replace(out.begin(), out.end(), ':', '.');
    std::replace(out.begin(), out.end(), '/', '.');
    while (!out.empty() && out[0] == '.')
        out.erase(0, 1);
    return out;
}

// "clk [0]" and "count[3:0]" are the same variable as "clk" and "count".
std::string withoutRange(const std::string& name)
{
    // The cut is at the first bracket, and the blank before it goes too: "count [3:0]" is cut to
    // "count " and then to "count". A name that begins with a bracket is kept, since cutting it
    // would leave nothing.
    std::string out = name;
    const std::size_t bracket = out.find('[');
    if (bracket != std::string::npos && bracket > 0)
        out.erase(bracket);
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

bool isDigits(const std::string& text)
{
    // Checked before text goes to strtoull or atoi, which would take a sign, skip blanks, or give
    // 0 for text that is no number.
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// Both readers advance the same stream, so untilEnd goes on right after the token that next
// returned. Line ends count as blanks and carry no meaning of their own.
class CTokens {
public:
    explicit CTokens(const std::string& text) : m_in(text) {}
    bool next(std::string& token) { return static_cast<bool>(m_in >> token); }
    // Everything up to the next "$end", joined by blanks.
    bool untilEnd(std::string& text)
    {
        // Only a "$end" standing as its own token closes the section. When the input runs out
        // first the result is false, and the text holds the words read so far.
        text.clear();
        std::string token;
        while (m_in >> token) {
            if (token == "$end")
                return true;
            if (!text.empty())
                text += ' ';
            text += token;
        }
        return false;
    }

private:
    std::istringstream m_in;
};

void applyTimescale(const std::string& text, SVcdDump& dump)
{
    // "1ns", "1 ns", "100 ps"
    std::size_t i = 0;
    // "100 ps" splits into "100" and " ps", and the blank is then removed. A part that is missing
    // leaves the dump's default, 1 or "ns", in place.
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
        ++i;
    std::string number = text.substr(0, i);
    std::string unit = text.substr(i);
    unit.erase(std::remove(unit.begin(), unit.end(), ' '), unit.end());
    if (isDigits(number))
        dump.timescaleNumber = std::strtoull(number.c_str(), nullptr, 10);
    if (!unit.empty())
        dump.timescaleUnit = unit;
}

} // namespace

const SVcdVariable* SVcdDump::find(const std::string& name) const
{
    // The range has to go before the separators are replaced, or the ":" in "[3:0]" would become a
    // scope boundary.
    const std::string wanted = normalisedName(withoutRange(name));
    if (wanted.empty())
        return nullptr;
    const SVcdVariable* tailMatch = nullptr;
    int tailMatches = 0;
    for (const SVcdVariable& v : variables) {
        const std::string full = normalisedName(withoutRange(v.fullName()));
        // A full match wins at once, even when several tails have matched before it.
        if (full == wanted)
            return &v;
        // The character before the tail must be a separator. For "clk", "top.u1.clk" matches
        // because position 6 holds a ".", while "top.myclk" does not, having a "y" there.
        if (full.size() > wanted.size() && full.compare(full.size() - wanted.size(), wanted.size(), wanted) == 0
            && full[full.size() - wanted.size() - 1] == '.') {
            // Two scopes may dump the same signal under one code; that is
            // still one signal.
            if (!tailMatch || tailMatch->id != v.id)
                ++tailMatches;
            if (!tailMatch)
                tailMatch = &v;
        }
    }
    // The pointer leads into the variables vector, so it is valid only while that vector is
    // neither changed nor destroyed.
    return tailMatches == 1 ? tailMatch : nullptr;
}

namespace {

// One reading of a dump: its definitions, then its value changes.
class CVcdParse {
public:
    CVcdParse(const std::string& text, SVcdDump& dump, std::string& error)
        : m_tokens(text), m_dump(dump), m_error(error)
    {
    }

    bool run()
    {
        std::string token;
        while (m_tokens.next(token)) {
            // The choice is made anew for each token, so the one after "$enddefinitions" is the
            // first to be read as a change.
            const EStep step = m_definitionsDone ? change(token) : definition(token);
            if (step == sFail)
                return false;
            if (step == sStop)
                break;
        }
        // Empty text ends up here, as does text that stops inside its very first "$scope", "$var"
        // or "$timescale".
        if (!m_sawHeader) {
            m_error = "not a value change dump (no definitions)";
            return false;
        }
        return true;
    }

private:
    // Go on, stop where the text ends early, or fail with the error said.
    enum EStep { sGoOn, sStop, sFail };

    EStep definition(const std::string& token)
    {
        std::string body;
        if (token == "$var")
            return m_tokens.untilEnd(body) ? variable(body) : sStop;
        if (token == "$scope") {
            if (!m_tokens.untilEnd(body))
                return sStop;
            std::istringstream fields(body);
            std::string kind, name;
            fields >> kind >> name;
            m_scopes.push_back(name);
        } else if (token == "$upscope") {
            // A surplus "$upscope" is ignored, and by itself it does not count as proof of a dump.
            m_tokens.untilEnd(body);
            if (!m_scopes.empty())
                m_scopes.pop_back();
            return sGoOn;
        } else if (token == "$timescale") {
            if (!m_tokens.untilEnd(body))
                return sStop;
            applyTimescale(body, m_dump);
        } else if (token == "$enddefinitions") {
            m_tokens.untilEnd(body);
            m_definitionsDone = true;
        } else if (token.size() > 1 && token[0] == '$') {
            // $date, $version, $comment and friends
            m_tokens.untilEnd(body);
        } else {
            // Ordinary text fails here at its first word, because before "$enddefinitions" each
            // section has to open with a "$" keyword.
            m_error = "not a value change dump (unexpected '" + token + "')";
            return sFail;
        }
        m_sawHeader = true;
        return sGoOn;
    }

    EStep variable(const std::string& body)
    {
        std::istringstream fields(body);
        SVcdVariable v;
        std::string width;
        fields >> v.type >> width >> v.id;
        std::string rest;
        // The name is the rest of the line because it may hold a blank: "reg 4 ! count [3:0]"
        // gives the type reg, width 4, code "!" and name "count [3:0]".
        std::getline(fields, rest);
        while (!rest.empty() && rest[0] == ' ')
            rest.erase(0, 1);
        v.name = rest;
        if (v.type.empty() || !isDigits(width) || v.id.empty() || v.name.empty()) {
            m_error = "malformed $var: " + body;
            return sFail;
        }
        v.width = std::atoi(width.c_str());
        std::string scope;
        for (const std::string& s : m_scopes)
            scope += (scope.empty() ? "" : ".") + s;
        v.scope = scope;
        // The size before push_back is the index the new variable gets. Indexes stay right as the
        // vector grows, where pointers into it would not.
        m_byId[v.id].push_back(m_dump.variables.size());
        m_dump.variables.push_back(v);
        m_sawHeader = true;
        return sGoOn;
    }

    EStep change(const std::string& token)
    {
        const char head = token[0];
        if (head == '#') {
            const std::string digits = token.substr(1);
            if (!isDigits(digits))
                return sGoOn;
            m_now = std::strtoull(digits.c_str(), nullptr, 10);
            // The first stamp sets firstTime, whatever its value. Changes that come before any
            // stamp are recorded at time 0.
            if (!m_dump.hasTime) {
                m_dump.firstTime = m_now;
                m_dump.hasTime = true;
            }
            m_dump.lastTime = std::max(m_dump.lastTime, m_now);
        } else if (head == '$') {
            // $dumpvars, $dumpall, $dumpon, $dumpoff and their $end
            std::string body;
            // For the other keywords only the word itself is dropped, so the values inside
            // "$dumpvars" are read as ordinary changes. The words of a comment would be taken for
            // changes too, hence the skip to its "$end".
            if (token == "$comment")
                m_tokens.untilEnd(body);
        } else if (head == 'b' || head == 'B' || head == 'r' || head == 'R' || head == 's' || head == 'S') {
            std::string id;
            if (!m_tokens.next(id))
                return sStop;
            std::string value = token;
            value[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(head)));
            // Bits are lowered as a whole, "B10XZ" to "b10xz", but the text of a string keeps its
            // case after the leading letter.
            if (value[0] == 'b')
                value = "b" + CHostText::lower(value.substr(1));
            record(id, value);
        } else {
            // Writers of VHDL designs may give a std_logic's own letter:
            // L and H are the levels 0 and 1, U, W and - unknown.
            const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(head)));
            // The two tables run in parallel: "H" is lowered to "h", found at index 5, and
            // levels[5] is "1". An addition to one needs its partner at the same place in the
            // other.
            static const char letters[] = "01xzlhuw-";
            static const char levels[] = "01xz01xxx";
            const char* at = std::strchr(letters, letter);
            // strchr also finds the terminating zero, so a zero byte in the input has to be turned
            // away by the second test.
            if (at && *at)
                record(token.substr(1), std::string(1, levels[at - letters]));
        }
        return sGoOn;
    }

    void record(const std::string& id, const std::string& value)
    {
        const auto it = m_byId.find(id);
        if (it == m_byId.end())
            return;
        for (std::size_t index : it->second) {
            std::vector<SVcdChange>& changes = m_dump.variables[index].changes;
            // A later value at the same time replaces the earlier one.
            if (!changes.empty() && changes.back().time == m_now)
                changes.back().value = value;
            else
                changes.push_back(SVcdChange{m_now, value});
        }
    }

    CTokens m_tokens;
    SVcdDump& m_dump;
    std::string& m_error;
    std::vector<std::string> m_scopes;
    std::map<std::string, std::vector<std::size_t> > m_byId;
    bool m_definitionsDone = false;
    bool m_sawHeader = false;
    std::uint64_t m_now = 0;
};

} // namespace

bool CVcdReader::parse(const std::string& rawText, SVcdDump& dump, std::string& error)
{
    dump = SVcdDump();
    error.clear();
    // A file still being written may stop in the middle of its last line.
    std::string text = rawText;
    // A cut line could still look valid: "#1500" stopped after "#15" would read as time 15. Text
    // without a single line end becomes empty and is then refused as no dump.
    if (!text.empty() && text.back() != '\n') {
        const std::size_t lastLine = text.find_last_of('\n');
        text.erase(lastLine == std::string::npos ? 0 : lastLine + 1);
    }
    return CVcdParse(text, dump, error).run();
}

bool CVcdReader::readFile(const std::string& path, SVcdDump& dump, std::string& error)
{
    // When the file cannot be opened, the caller's dump is left as it was, since only parse resets
    // it.
    std::ifstream in(path.c_str(), std::ios::in | std::ios::binary);
    if (!in) {
        error = "cannot read '" + path + "'";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), dump, error);
}

} // namespace NHdl
