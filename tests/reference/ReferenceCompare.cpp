#include "tests/reference/ReferenceCompare.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <sstream>

namespace NHdl {
namespace reference {

namespace {

// A line break at the end of the text adds no empty last line, and empty text gives no lines. The
// carriage return is dropped so that the patterns, which must match whole lines, and the
// comparison see the same text from either kind of line ending.
std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool startsWith(const std::string& text, const char* head) { return text.rfind(head, 0) == 0; }

std::string lower(std::string text)
{
    // The parameter is unsigned char because tolower is undefined for negative values, which a
    // plain char can hold for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Returns 0 for an unknown unit, which the callers test for before they use the factor. Case is
// ignored, and "sec" is accepted beside "s" because timeText writes it.
std::uint64_t unitFactor(const std::string& unit)
{
    static const struct {
        const char* name;
        std::uint64_t fs;
    } units[] = {{"fs", 1ULL},
                 {"ps", 1000ULL},
                 {"ns", 1000000ULL},
                 {"us", 1000000000ULL},
                 {"ms", 1000000000000ULL},
                 {"s", 1000000000000000ULL},
                 {"sec", 1000000000000000ULL}};
    const std::string u = lower(unit);
    for (const auto& k : units)
        if (u == k.name)
            return k.fs;
    return 0;
}

// "42ns", "42 ns", "2.5 ns": femtoseconds; false for anything else.
bool parseTime(const std::string& text, std::uint64_t& fs)
{
    static const std::regex form("\\s*([0-9]+)(?:\\.([0-9]+))?\\s*([a-zA-Z]+)\\s*");
    std::smatch m;
    if (!std::regex_match(text, m, form))
        return false;
    const std::uint64_t factor = unitFactor(m[3]);
    if (factor == 0)
        return false;
    fs = std::strtoull(m[1].str().c_str(), nullptr, 10) * factor;
    // The fraction is added digit by digit in whole numbers, which avoids rounding. For "2.5 ns"
    // the factor is 1000000: 2 gives 2000000, scale drops to 100000 and 5 adds 500000, in all
    // 2500000. Digits finer than a femtosecond add nothing, since scale has become 0.
    std::uint64_t scale = factor;
    for (char digit : m[2].str()) {
        scale /= 10;
        fs += static_cast<std::uint64_t>(digit - '0') * scale;
    }
    return true;
}

std::string reportLine(const std::string& severity, const std::string& time, const std::string& message)
{
    std::uint64_t fs = 0;
    // Parsing and printing again makes equal times look equal: "1500ps" becomes "1500 ps" and
    // "0ms" becomes "0 ns". Text that is no time is kept as it stands, so the report is not lost.
    const std::string when = parseTime(time, fs) ? timeText(fs) : time;
    return lower(severity) + " @" + when + ": " + message;
}

// What corvanesim says about a run of its own, not the design's output.
bool isCorvaneRunLine(const std::string& text)
{
    // The whole line has to match, so a design's line that only contains such words is kept.
    static const std::regex runLine("Simulation ended at .*|Simulation finished at .*|Run interrupted|"
                                    "Stopped at .* line [0-9]+|Breakpoint [0-9]+ hit");
    return std::regex_match(text, runLine);
}

bool isShellRunLine(const std::string& text)
{
    static const std::regex runLine("(Simulation ended|Simulation finished|Run ended|Simulation interrupted|"
                                    "Run aborted|Simulation failed) at .*|Break at line .*");
    return std::regex_match(text, runLine);
}

// trelhost's own lines among the simulator's: the stop and its event.
bool isHostLine(const std::string& line)
{
    // The two escaped bytes are the UTF-8 form of the » sign. Only the start of a line is tested,
    // as the rest varies with the stop.
    return startsWith(line, "Simulation stopped at time ") || startsWith(line, "  \xc2\xbb ")
        || startsWith(line, "Simulation finished") || startsWith(line, "trel> ");
}

std::vector<std::string> ghdlLines(const std::string& output)
{
    // The file part may hold no colon, so the first colon ends it. The message may hold any number
    // of them: "bad: a:b" comes through whole.
    static const std::regex report("[^:]*:[0-9]+:[0-9]+:@([0-9.]+[a-z]+):\\((?:report|assertion) "
                                   "(note|warning|error|failure)\\): (.*)");
    static const std::regex tool("\\S*ghdl[^:\\s]*:(info|error|warning):.*");
    std::vector<std::string> out;
    bool trace = false; // the lines of a failure's back trace
    for (const std::string& line : splitLines(output)) {
        std::smatch m;
        if (std::regex_match(line, tool)) {
            trace = true;
            continue;
        }
        // Back trace lines are dropped only in an unbroken run after a message of the tool itself.
        // The same words printed by the design elsewhere are kept, because the first other line
        // clears trace.
        if (trace && (startsWith(line, "in process ") || startsWith(line, "  from: ")))
            continue;
        trace = false;
        if (std::regex_match(line, m, report))
            out.push_back(reportLine(m[2], m[1], m[3]));
        else
            out.push_back(line);
    }
    return out;
}

// A report takes two lines here, the message and then its time, so severity and message wait in
// pending until the next line shows whether a time follows.
std::vector<std::string> icarusLines(const std::string& output, std::uint64_t timeUnit)
{
    static const std::regex report("(ERROR|WARNING|INFO|FATAL): [^:]*:[0-9]+: (.*)");
    static const std::regex where(" +Time: ([0-9]+) Scope: .*");
    std::vector<std::string> out;
    std::string severity, message;
    bool pending = false;
    for (const std::string& line : splitLines(output)) {
        std::smatch m;
        if (pending && std::regex_match(line, m, where)) {
            // The time is a bare count of units: 12 with a timeUnit of 1000000 is 12000000 fs,
            // shown as "12 ns".
            out.push_back(severity + " @" + timeText(std::stoull(m[1].str()) * timeUnit) + ": " + message);
            pending = false;
            continue;
        }
        // The line after the report was not its time. The report goes out without one, ahead of
        // the current line, which is then handled like any other, so the order is kept.
        if (pending)
            out.push_back(severity + ": " + message);
        pending = false;
        if (std::regex_match(line, m, report)) {
            const std::string word = m[1];
            severity = word == "ERROR" ? "error" : word == "WARNING" ? "warning" : word == "INFO" ? "note" : "failure";
            message = m[2];
            pending = true;
        } else if (!startsWith(line, "VCD info: ") && !startsWith(line, "VCD warning: ")) {
            out.push_back(line);
        }
    }
    if (pending)
        out.push_back(severity + ": " + message);
    return out;
}

std::vector<std::string> corvaneLines(const std::string& runOutput)
{
    static const std::regex report("\\*\\* (Note|Warning|Error|Failure): (.*)");
    static const std::regex where("   at (.*), delta [0-9]+, in .*");
    std::vector<std::string> out;
    std::string severity;
    std::vector<std::string> pending; // a report's lines until its "at" line
    for (const std::string& line : splitLines(runOutput)) {
        // Simulator output is marked by "# ", and a lone "#" is an empty line the design printed,
        // kept as such. Everything else in the session's text is skipped.
        if (line.empty() || line[0] != '#' || (line.size() > 1 && line[1] != ' '))
            continue;
        const std::string text = line.size() > 2 ? line.substr(2) : std::string();
        std::smatch m;
        if (!pending.empty()) {
            // This test has to come before the one for continuation lines: the "at" line also
            // starts with three spaces and would be taken for message text.
            if (std::regex_match(text, m, where)) {
                // Only the first line of a message carries severity and time. The others follow as
                // plain lines, so "first" and "second" at 1500 ps give "warning @1500 ps: first"
                // and "second".
                out.push_back(reportLine(severity, m[1], pending.front()));
                out.insert(out.end(), pending.begin() + 1, pending.end());
                pending.clear();
                continue;
            }
            if (startsWith(text, "   ")) {
                pending.push_back(text.substr(3));
                continue;
            }
            // The current line belongs to something else. What was collected is put out as plain
            // text, and the line itself goes on to the tests below, since it may open the next
            // report.
            out.insert(out.end(), pending.begin(), pending.end()); // no "at" line came
            pending.clear();
        }
        if (std::regex_match(text, m, report)) {
            severity = m[1];
            pending.push_back(m[2]);
        } else if (!isCorvaneRunLine(text)) {
            out.push_back(text);
        }
    }
    // Output that stops in the middle of a report still gives the lines collected so far.
    out.insert(out.end(), pending.begin(), pending.end());
    return out;
}

std::vector<std::string> shellLines(const std::string& runOutput)
{
    static const std::regex report("(Note|Warning|Error|Failure): (.*)");
    // The first group is greedy and the last may hold no parentheses, so the place is the final
    // pair on the line. "(x) in a message (at 2 ns in tb)" keeps "(x)" in its message.
    static const std::regex ending("(.*) \\(at ([^()]*) in [^()]*\\)");
    std::vector<std::string> out;
    std::string severity;
    std::vector<std::string> pending; // a report's lines until the one with "(at ...)"
    for (const std::string& line : splitLines(runOutput)) {
        if (isHostLine(line) || isShellRunLine(line))
            continue;
        std::smatch m;
        if (pending.empty()) {
            if (!std::regex_match(line, m, report)) {
                out.push_back(line);
                continue;
            }
            severity = m[1];
            pending.push_back(m[2]);
        } else {
            pending.push_back(line);
        }
        // A copy is needed: the match refers into the string it was made on, and pending.back() is
        // overwritten below before m[2] is read.
        const std::string last = pending.back();
        if (std::regex_match(last, m, ending)) {
            pending.back() = m[1];
            out.push_back(reportLine(severity, m[2], pending.front()));
            out.insert(out.end(), pending.begin() + 1, pending.end());
            pending.clear();
        }
    }
    out.insert(out.end(), pending.begin(), pending.end());
    return out;
}

// ------------------------------------------------------------ waves

char fourState(char c)
{
    // Everything other than 0, 1, L, H and Z counts as x, in either case. That covers U, W and the
    // dash of std_logic.
    switch (std::tolower(static_cast<unsigned char>(c))) {
    case '0': case 'l': return '0';
    case '1': case 'h': return '1';
    case 'z': return 'z';
    default: return 'x';
    }
}

// One value as the comparison sees it: "r" and the number for a real,
// else the bits at the variable's full width.
std::string canonicalValue(const std::string& value, const SVcdVariable& variable)
{
    if (value.empty())
        return value;
    if (value[0] == 'r' || variable.type == "real") {
        char text[64];
        // Going through a double removes differences of spelling: "r5.0e-1" and "r0.5" both give
        // "r0.5". Seventeen digits are enough to keep two different doubles apart.
        std::snprintf(text, sizeof text, "%.17g", std::strtod(value.c_str() + (value[0] == 'r' ? 1 : 0), nullptr));
        return std::string("r") + text;
    }
    std::string bits;
    for (char c : value[0] == 'b' ? value.substr(1) : value)
        bits += fourState(c);
    if (bits.empty())
        return bits;
    const std::size_t width = static_cast<std::size_t>(std::max(variable.width, 1));
    // Dumps may shorten a vector on the left. The missing bits are 0 when the first one is 1,
    // otherwise a repeat of the first: at width 4, "11" becomes "0011" and "z1" becomes "zzz1".
    // Values already longer than the width stay as they are.
    if (bits.size() < width)
        bits.insert(0, width - bits.size(), bits[0] == '1' ? '0' : bits[0]);
    return bits;
}

std::string shownValue(const std::string& canonical, const SVcdVariable& variable)
{
    if (canonical.empty())
        return "no value";
    if (canonical[0] == 'r')
        return canonical.substr(1);
    // An integer is shown in decimal only when all its bits are known; with an x or z in it the
    // bits are shown.
    if (variable.type == "integer" && canonical.find_first_not_of("01") == std::string::npos) {
        std::int64_t n = 0;
        for (char c : canonical)
            n = n * 2 + (c == '1' ? 1 : 0);
        // With 32 bits and the top one set, the value is negative in two's complement: 32 ones
        // read as 4294967295, less 4294967296, is -1.
        if (canonical.size() == 32 && canonical[0] == '1')
            n -= static_cast<std::int64_t>(1) << 32;
        return std::to_string(n);
    }
    return canonical;
}

struct SChangeAt {
    std::uint64_t fs;
    std::string value;
};

std::vector<SChangeAt> timeline(const SVcdVariable& variable, std::uint64_t tick)
{
    // The reader keeps the last value of each time already.
    std::vector<SChangeAt> out;
    for (const SVcdChange& c : variable.changes) {
        const std::string v = canonicalValue(c.value, variable);
        // Comparing canonical forms means a value repeated in another spelling adds no entry.
        // Times are put on the common scale here, so the two timelines can be merged directly.
        if (out.empty() || out.back().value != v)
            out.push_back(SChangeAt{c.time * tick, v});
    }
    return out;
}

std::string nameOf(const SVcdVariable& v) { return withoutRange(v.fullName()); }

// The name of a reference's variable with its scopes named as ours.
std::string standInNameOf(const SVcdVariable& v)
{
    // Scope and name are treated apart because brackets mean different things in them: in the
    // scope an iteration, which is renamed, in the name a bit range, which is cut off.
    const std::string scope = standInScope(v.scope);
    const std::string name = withoutRange(v.name);
    return scope.empty() ? name : scope + "." + name;
}

} // namespace

std::string withoutRange(std::string name)
{
    const std::size_t bracket = name.find('[');
    // A bracket in first place is not taken for a range, since cutting there would leave no name.
    if (bracket != std::string::npos && bracket > 0)
        name.erase(bracket);
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    return name;
}

std::string standInScope(const std::string& scope)
{
    // Only brackets around plain digits count as an iteration. Each one in the path is replaced,
    // so "tb.u[3].g(1)" becomes "tb.u_3.g_1".
    static const std::regex iteration("([^.\\[\\(]+)[\\[\\(]([0-9]+)[\\]\\)]");
    return std::regex_replace(scope, iteration, "$1_$2");
}

std::string timeText(std::uint64_t fs)
{
    static const struct {
        const char* name;
        std::uint64_t fs;
    } units[] = {{"sec", 1000000000000000ULL}, {"ms", 1000000000000ULL}, {"us", 1000000000ULL},
                 {"ns", 1000000ULL},           {"ps", 1000ULL},          {"fs", 1ULL}};
    // Zero divides evenly by every unit and would otherwise come out as "0 sec".
    if (fs == 0)
        return "0 ns";
    // The units run from largest to smallest, so the first that divides evenly wins: 1500000 fs is
    // no whole number of ns and gives "1500 ps".
    for (const auto& u : units)
        if (fs % u.fs == 0)
            return std::to_string(fs / u.fs) + " " + u.name;
    return std::to_string(fs) + " fs";
}

std::vector<std::string> referenceLines(EReference reference, const std::string& output, std::uint64_t timeUnit)
{
    return reference == EReference::Ghdl ? ghdlLines(output) : icarusLines(output, timeUnit);
}

std::vector<std::string> standInLines(EStandIn standIn, const std::string& runOutput)
{
    return standIn == EStandIn::Corvane ? corvaneLines(runOutput) : shellLines(runOutput);
}

std::string compareLines(const std::vector<std::string>& reference, const std::vector<std::string>& ours)
{
    std::size_t k = 0;
    // Afterwards k is the first index that differs, or the length of the shorter list when one
    // merely continues the other.
    while (k < reference.size() && k < ours.size() && reference[k] == ours[k])
        ++k;
    if (k == reference.size() && k == ours.size())
        return std::string();
    std::ostringstream out;
    out << "printed line " << k + 1 << ": the reference has "
        << (k < reference.size() ? "\"" + reference[k] + "\"" : std::string("no more lines")) << ", ours "
        << (k < ours.size() ? "\"" + ours[k] + "\"" : std::string("no more lines")) << "\n";
    // Up to two lines before the difference and two after it are shown: for k = 5, indices 3 to 7.
    // Near the start the window begins at 0, which also keeps the unsigned subtraction from
    // wrapping.
    const std::size_t from = k > 2 ? k - 2 : 0;
    out << "reference:\n";
    for (std::size_t i = from; i < reference.size() && i < k + 3; ++i)
        out << "  " << reference[i] << "\n";
    out << "ours:\n";
    for (std::size_t i = from; i < ours.size() && i < k + 3; ++i)
        out << "  " << ours[i] << "\n";
    return out.str();
}

std::uint64_t femtosecondsPerTick(const SVcdDump& dump)
{
    return dump.timescaleNumber * unitFactor(dump.timescaleUnit);
}

std::vector<std::string> compareWaves(const SVcdDump& reference, const SVcdDump& ours)
{
    std::vector<std::string> differences;
    const std::uint64_t refTick = femtosecondsPerTick(reference);
    const std::uint64_t ourTick = femtosecondsPerTick(ours);
    // Without both tick lengths the times have no common scale, so this is the single difference
    // returned.
    if (refTick == 0 || ourTick == 0) {
        differences.push_back("unknown $timescale: " + reference.timescaleUnit + " / " + ours.timescaleUnit);
        return differences;
    }
    for (const SVcdVariable& r : reference.variables) {
        const std::string name = nameOf(r);
        const SVcdVariable* o = ours.find(standInNameOf(r));
        if (!o || lower(nameOf(*o)) != lower(standInNameOf(r))) {
            differences.push_back(name + ": not in our dump");
            continue;
        }
        if ((r.type == "real") != (o->type == "real") || (r.type != "real" && r.width != o->width)) {
            differences.push_back(name + ": the reference has a " + r.type + " of " + std::to_string(r.width)
                                  + " bits, ours a " + o->type + " of " + std::to_string(o->width));
            continue;
        }
        const std::vector<SChangeAt> a = timeline(r, refTick);
        const std::vector<SChangeAt> b = timeline(*o, ourTick);
        std::size_t i = 0;
        std::size_t j = 0;
        // Both values start empty, so a side whose first change comes later than the other's
        // differs at once and is shown as "no value".
        std::string va;
        std::string vb;
        while (i < a.size() || j < b.size()) {
            // The next time is the earlier of the two heads; a side that has run out counts as the
            // largest value and no longer decides. Both sides are moved up to t before the
            // comparison, so changes at the same time are seen together.
            const std::uint64_t t = std::min(i < a.size() ? a[i].fs : UINT64_MAX, j < b.size() ? b[j].fs : UINT64_MAX);
            while (i < a.size() && a[i].fs == t)
                va = a[i++].value;
            while (j < b.size() && b[j].fs == t)
                vb = b[j++].value;
            if (va != vb) {
                differences.push_back(name + ": at " + timeText(t) + " the reference has " + shownValue(va, r)
                                      + ", ours " + shownValue(vb, *o));
                break;
            }
        }
    }
    return differences;
}

} // namespace reference
} // namespace NHdl
