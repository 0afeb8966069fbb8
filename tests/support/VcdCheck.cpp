/*
 * Judges a VCD text in two stages. checkVcd first has CVcdReader parse it into the dump, and a
 * parse error ends the check there with the reader's message as the fault. Otherwise the text is
 * split into words and firstFault walks them once, header then changes, filling in the counts and
 * header facts as it goes and stopping at the first broken rule. var and valueAt then look things
 * up in the parsed dump, not in the words.
 */
#include "VcdCheck.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <sstream>
#include <vector>

namespace NHdl {
namespace support {

namespace {

// The rules, on the text's blank-separated words.
std::string firstFault(const std::vector<std::string>& words, SVcdCheck& check)
{
    std::set<std::string> codes;
    std::size_t open = 0;
    std::size_t k = 0;
    // Up to the next $end; false when there is none.
    auto body = [&](std::string& text) {
        text.clear();
        // Words are joined by single blanks, whatever spacing the text had. On success k ends just
        // past $end, on the next section's keyword.
        for (++k; k < words.size() && words[k] != "$end"; ++k)
            text += (text.empty() ? "" : " ") + words[k];
        if (k >= words.size())
            return false;
        ++k;
        return true;
    };
    std::string text;
    for (;;) {
        if (k >= words.size())
            return "no $enddefinitions";
        const std::string word = words[k];
        if (word == "$enddefinitions") {
            if (open)
                return "open scope at $enddefinitions";
            if (!body(text))
                return "$enddefinitions without $end";
            break;
        }
        if (word == "$date" || word == "$version" || word == "$timescale" || word == "$comment") {
            if (!body(text))
                return word + " without $end";
            check.hasDate = check.hasDate || word == "$date";
            check.hasVersion = check.hasVersion || word == "$version";
            if (word == "$timescale")
                check.timescale = text;
        } else if (word == "$scope") {
            // One blank in the joined text means exactly two words, such as "module top".
            if (!body(text) || std::count(text.begin(), text.end(), ' ') != 1)
                return "bad $scope";
            ++open;
        } else if (word == "$upscope") {
            if (!open || !body(text) || !text.empty())
                return "bad $upscope";
            --open;
        } else if (word == "$var") {
            if (!body(text))
                return "$var without $end";
            std::istringstream fields(text);
            std::string type, width, code, name;
            if (!(fields >> type >> width >> code >> name))
                return "short $var";
            // A set, as several variables may share one code.
            codes.insert(code);
        } else {
            return "unexpected " + word + " in the header";
        }
    }
    // Below every valid time, so "#0" is accepted first and a change seen while it is still -1 has
    // no time yet. Equal times in a row pass.
    long long now = -1;
    while (k < words.size()) {
        const std::string word = words[k++];
        if (word[0] == '#') {
            const long long time = std::atoll(word.c_str() + 1);
            if (time < now)
                return "time goes back at " + word;
            now = time;
            ++check.timestamps;
            continue;
        }
        // Only the keywords are skipped; values inside a dump block are checked and counted like
        // other changes.
        if (word == "$dumpvars" || word == "$end" || word == "$dumpall" || word == "$dumpon" || word == "$dumpoff")
            continue;
        // A scalar has its code attached: "1!" gives "!". A vector or real has it in the next
        // word, taken here so that a code starting with '#' is not read as a time.
        std::string code = word.substr(1);
        if (word[0] == 'b' || word[0] == 'B' || word[0] == 'r' || word[0] == 'R') {
            if (k >= words.size())
                return "vector change without code";
            code = words[k++];
        }
        if (!codes.count(code))
            return "change of unknown code " + code;
        if (now < 0)
            return "change before the first time";
        ++check.changes;
    }
    return std::string();
}

std::string withoutRange(const std::string& name)
{
    // "count [3:0]" is cut to "count ", then loses its blank; without a bracket the whole name
    // stays.
    std::string out = name.substr(0, name.find('['));
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

} // namespace

// The result points into dump, so it must not outlive this SVcdCheck.
const SVcdVariable* SVcdCheck::var(const std::string& scope, const std::string& name) const
{
    std::string dotted = scope;
    std::replace(dotted.begin(), dotted.end(), '/', '.');
    for (const SVcdVariable& v : dump.variables)
        if (v.scope == dotted && withoutRange(v.name) == name)
            return &v;
    return nullptr;
}

SVcdCheck checkVcd(const std::string& text)
{
    SVcdCheck check;
    std::string error;
    if (!CVcdReader::parse(text, check.dump, error)) {
        check.fault = error;
        return check;
    }
    // As the host reads it: a file still being written may stop in the
    // middle of its last line.
    std::vector<std::string> words;
    // With no line break at all, npos + 1 wraps to 0 and no words remain, which gives "no
    // $enddefinitions".
    std::istringstream in(text.substr(0, text.find_last_of('\n') + 1));
    for (std::string word; in >> word;)
        words.push_back(word);
    check.fault = firstFault(words, check);
    return check;
}

std::string valueAt(const SVcdVariable& variable, unsigned long long time)
{
    std::string value;
    // No early exit: the last match in list order wins, which relies on changes being stored in
    // time order. With changes at 0, 10 and 20, time 15 gives the one at 10.
    for (const SVcdChange& change : variable.changes)
        if (change.time <= time)
            value = change.value;
    if (!value.empty() && value[0] == 'b')
        value.erase(0, 1);
    return value;
}

} // namespace support
} // namespace NHdl
