/*
 * Reads the text of a value change dump into a list of variables, each with its own changes over
 * time, and looks variables up by name. The parser makes one pass over blank-separated tokens:
 * definitions build the variables and an index from identifier code to variable, then time marks
 * move the current time and value tokens are recorded through that index. Lookup compares names
 * without regard to case, separator style or bit range.
 */
#include "substitutes/hostapp/VcdReader.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

namespace NHdl {

namespace {

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Scope separators of the simulators' own names all become ".".
std::string normalisedName(const std::string& name)
{
    std::string out = lower(name);
    std::replace(out.begin(), out.end(), ':', '.');
    std::replace(out.begin(), out.end(), '/', '.');
    // A leading separator only marks the root, so "/TB/clk" and ":tb:clk" both end up as "tb.clk".
    while (!out.empty() && out[0] == '.')
        out.erase(0, 1);
    return out;
}

// "clk [0]" and "count[3:0]" are the same variable as "clk" and "count".
std::string withoutRange(const std::string& name)
{
    std::string out = name;
    const std::size_t bracket = out.find('[');
    // A name that begins with a bracket is left whole, since cutting there would leave nothing to
    // compare.
    if (bracket != std::string::npos && bracket > 0)
        out.erase(bracket);
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

bool isDigits(const std::string& text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// Splits the dump at white space, so line breaks carry no meaning to the parser. Both methods
// advance the same stream.
class CTokens {
public:
    explicit CTokens(const std::string& text) : in_(text) {}
    bool next(std::string& token) { return static_cast<bool>(in_ >> token); }
    // Everything up to the next "$end", joined by blanks.
    bool untilEnd(std::string& text)
    {
        text.clear();
        std::string token;
        while (in_ >> token) {
            if (token == "$end")
                return true;
            if (!text.empty())
                text += ' ';
            text += token;
        }
        // The text ran out before "$end"; what was collected so far stays in text.
        return false;
    }

private:
    std::istringstream in_;
};

// Splits leading digits from the unit, so "100 ps" gives 100 and "ps". A part that is absent
// leaves the dump's existing value alone.
void applyTimescale(const std::string& text, SVcdDump& dump)
{
    // "1ns", "1 ns", "100 ps"
    std::size_t i = 0;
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

// An exact match on the full name wins at once, even after tail matches were seen. Otherwise a
// name may leave out its outer scopes, provided that just one signal fits. The pointer refers into
// variables and lasts only as long as that vector is unchanged.
const SVcdVariable* SVcdDump::find(const std::string& name) const
{
    const std::string wanted = normalisedName(withoutRange(name));
    if (wanted.empty())
        return nullptr;
    const SVcdVariable* tailMatch = nullptr;
    int tailMatches = 0;
    for (const SVcdVariable& v : variables) {
        const std::string full = normalisedName(withoutRange(v.fullName()));
        if (full == wanted)
            return &v;
        // The character before the tail must be a separator: "dut.clk" fits "tb.dut.clk", where
        // index 10 - 7 - 1 = 2 holds the dot, but "clk" does not fit "tb.aclk".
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
    // Different signals sharing the tail make the name ambiguous, which is answered like an
    // unknown name.
    return tailMatches == 1 ? tailMatch : nullptr;
}

// Returns false with error set for text that is no dump or has a malformed $var; dump then holds
// whatever was read up to there. A dump that merely stops early still succeeds with what it has,
// once a definition was seen.
bool CVcdReader::parse(const std::string& rawText, SVcdDump& dump, std::string& error)
{
    dump = SVcdDump();
    error.clear();

    // A file still being written may stop in the middle of its last line.
    std::string text = rawText;
    // A cut line could still read as valid: "#2" may be the start of "#200". Everything after the
    // last line break is dropped, which empties a text without any.
    if (!text.empty() && text.back() != '\n') {
        const std::size_t lastLine = text.find_last_of('\n');
        text.erase(lastLine == std::string::npos ? 0 : lastLine + 1);
    }

    CTokens tokens(text);
    std::vector<std::string> scopes;
    // One code can stand for several variables, as when a signal is dumped in more than one scope.
    // Indices are stored because growing the vector would invalidate pointers.
    std::map<std::string, std::vector<std::size_t> > byId;
    bool definitionsDone = false;
    bool sawHeader = false;
    // Values that come before the first time mark are recorded at time 0.
    std::uint64_t now = 0;
    std::string token;

    auto record = [&](const std::string& id, const std::string& value) {
        std::map<std::string, std::vector<std::size_t> >::const_iterator it = byId.find(id);
        if (it == byId.end())
            return;
        for (std::size_t index : it->second) {
            std::vector<SVcdChange>& changes = dump.variables[index].changes;
            // A later value at the same time replaces the earlier one.
            if (!changes.empty() && changes.back().time == now)
                changes.back().value = value;
            else
                changes.push_back(SVcdChange{now, value});
        }
    };

    while (tokens.next(token)) {
        if (!definitionsDone) {
            if (token == "$var") {
                std::string body;
                if (!tokens.untilEnd(body))
                    break;
                std::istringstream fields(body);
                SVcdVariable v;
                std::string width;
                fields >> v.type >> width >> v.id;
                std::string rest;
                // The name is the rest of the body, since its range may be set off by a blank:
                // "wire 4 ! count [3:0]" gives the name "count [3:0]".
                std::getline(fields, rest);
                while (!rest.empty() && rest[0] == ' ')
                    rest.erase(0, 1);
                v.name = rest;
                if (v.type.empty() || !isDigits(width) || v.id.empty() || v.name.empty()) {
                    error = "malformed $var: " + body;
                    return false;
                }
                v.width = std::atoi(width.c_str());
                std::string scope;
                for (const std::string& s : scopes)
                    scope += (scope.empty() ? "" : ".") + s;
                v.scope = scope;
                byId[v.id].push_back(dump.variables.size());
                dump.variables.push_back(v);
                sawHeader = true;
            } else if (token == "$scope") {
                std::string body;
                if (!tokens.untilEnd(body))
                    break;
                std::istringstream fields(body);
                std::string kind, name;
                fields >> kind >> name;
                scopes.push_back(name);
                sawHeader = true;
            } else if (token == "$upscope") {
                std::string body;
                tokens.untilEnd(body);
                // A surplus $upscope is ignored, as pop_back on an empty vector is undefined.
                if (!scopes.empty())
                    scopes.pop_back();
            } else if (token == "$timescale") {
                std::string body;
                if (!tokens.untilEnd(body))
                    break;
                applyTimescale(body, dump);
                sawHeader = true;
            } else if (token == "$enddefinitions") {
                std::string body;
                tokens.untilEnd(body);
                definitionsDone = true;
                sawHeader = true;
            } else if (token.size() > 1 && token[0] == '$') {
                // $date, $version, $comment and friends
                std::string body;
                tokens.untilEnd(body);
                sawHeader = true;
            } else {
                error = "not a value change dump (unexpected '" + token + "')";
                return false;
            }
            continue;
        }

        // Safe to index, because stream extraction never yields an empty token.
        const char head = token[0];
        if (head == '#') {
            const std::string digits = token.substr(1);
            if (!isDigits(digits))
                continue;
            now = std::strtoull(digits.c_str(), nullptr, 10);
            if (!dump.hasTime) {
                dump.firstTime = now;
                dump.hasTime = true;
            }
            // The maximum keeps lastTime from falling if a later mark goes backwards.
            dump.lastTime = std::max(dump.lastTime, now);
        } else if (head == '$') {
            // $dumpvars, $dumpall, $dumpon, $dumpoff and their $end
            if (token == "$comment") {
                std::string body;
                // Skipped as a whole, or words of the comment would be taken for values. The other
                // keywords are passed over singly, so the values between $dumpvars and $end are
                // recorded.
                tokens.untilEnd(body);
            }
        } else if (head == 'b' || head == 'B' || head == 'r' || head == 'R' || head == 's' || head == 'S') {
            // These values are separate tokens from their code ("b1010 !"), unlike single-bit
            // ones, which are joined to it ("1!").
            std::string id;
            if (!tokens.next(id))
                break;
            std::string value = token;
            value[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(head)));
            if (value[0] == 'b')
                value = "b" + lower(value.substr(1));
            record(id, value);
        } else {
            // Writers of VHDL designs may give a std_logic's own letter:
            // L and H are the levels 0 and 1, U, W and - unknown.
            const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(head)));
            static const char letters[] = "01xzlhuw-";
            static const char levels[] = "01xz01xxx";
            // The two tables run in parallel: "H!" finds h at index 5 and records "1" for code
            // "!". strchr also matches the terminating zero, hence the test of *at.
            const char* at = std::strchr(letters, letter);
            if (at && *at)
                record(token.substr(1), std::string(1, levels[at - letters]));
        }
    }

    if (!sawHeader) {
        error = "not a value change dump (no definitions)";
        return false;
    }
    return true;
}

// An unreadable file leaves dump untouched, because parse() is what resets it.
bool CVcdReader::readFile(const std::string& path, SVcdDump& dump, std::string& error)
{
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
