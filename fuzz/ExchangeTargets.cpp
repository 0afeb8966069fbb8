// The readers of the bytes the simulator's side hands the plug-in, apart
// from the reply grammars: the reply reader that finds where a reply begins
// and ends, the Windows command-line splitters and environment block by
// which a program and its settings reach the system, and the expansion of
// the shell's executable path.

#include "FuzzTarget.h"

#include "backends/shell/EnvironmentExpansion.h"
#include "process/CommandLine.h"
#include "process/ReplyReader.h"

#include <map>

namespace NHdl {
namespace fuzz {

namespace {

class CRecordingListener : public IReplyListener {
public:
    std::string unaskedText;
    std::vector<std::string> lines;
    std::string rest;
    void unasked(std::string_view text) override { unaskedText.append(text); }
    void replyLine(std::string_view line) override { lines.emplace_back(line); }
    void replyEnd(std::string_view text) override { rest = std::string(text); }
};

struct SOutcome {
    SReply reply;
    CRecordingListener heard;
    CReplyReader::EState state;
};

SOutcome readChunks(const SReadRules& rules, const std::vector<std::string>& chunks)
{
    SOutcome outcome;
    CReplyReader reader(rules, 4096, &outcome.heard);
    for (const std::string& chunk : chunks)
        reader.take(chunk.data(), chunk.size());
    outcome.state = reader.state();
    outcome.reply = reader.finish(false);
    return outcome;
}

// The first byte picks the rules (echo, stream, second marker); the rest
// is what the program printed, in the pieces its NUL bytes mark. However
// the pipe splits the bytes, the reader finds the same reply, the same
// unasked output and the same lines (the NULs it drops on their own).
void replyReaderTarget(const std::string& input)
{
    if (input.empty())
        return;
    const unsigned char mode = static_cast<unsigned char>(input[0]);
    SReadRules rules;
    rules.prompt = (mode & 8) ? "shl> " : "> ";
    if (mode & 1)
        rules.echo = "run -all";
    rules.stream = (mode & 2) != 0;
    if (rules.stream)
        rules.keepMarkers = {"# Stopped at ", "Hit breakpoint"};
    else if (mode & 4)
        rules.secondStopMarker = "Error loading design";
    const std::string bytes = input.substr(1);
    std::vector<std::string> pieces;
    std::string::size_type start = 0;
    for (std::string::size_type nul; (nul = bytes.find('\0', start)) != std::string::npos; start = nul + 1)
        pieces.push_back(bytes.substr(start, nul - start));
    pieces.push_back(bytes.substr(start));

    const SOutcome whole = readChunks(rules, {bytes});
    const SOutcome split = readChunks(rules, pieces);
    TREL_FUZZ_CHECK(whole.reply.text == split.reply.text);
    TREL_FUZZ_CHECK(whole.reply.trailing == split.reply.trailing);
    TREL_FUZZ_CHECK(whole.reply.end == split.reply.end);
    TREL_FUZZ_CHECK(whole.state == split.state);
    TREL_FUZZ_CHECK(whole.heard.unaskedText == split.heard.unaskedText);
    TREL_FUZZ_CHECK(whole.heard.lines == split.heard.lines);
    TREL_FUZZ_CHECK(whole.heard.rest == split.heard.rest);
    // Nothing is made up: what was kept, told or shown came from the bytes.
    TREL_FUZZ_CHECK(whole.reply.text.size() + whole.reply.trailing.size() <= bytes.size());
    TREL_FUZZ_CHECK(whole.heard.unaskedText.size() <= bytes.size());
    for (const std::string& line : whole.heard.lines)
        TREL_FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos || line.size() == CReplyReader::kStreamLineBytes);
    if (!rules.stream)
        TREL_FUZZ_CHECK(whole.reply.text.size() <= 4096);
}

// A word as the Windows C runtime wants it quoted: in quotes, the
// backslashes before a quote (and before the closing one) doubled.
std::string windowsQuoted(const std::string& word)
{
    std::string out = "\"";
    std::size_t backslashes = 0;
    for (char c : word) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        out.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    out.append(2 * backslashes, '\\');
    return out + "\"";
}

bool holdsNul(const std::string& text) { return text.find('\0') != std::string::npos; }

// The words of any argument text, quoted again by the same rules and split
// again, are the same words.
void windowsArgumentsTarget(const std::string& input)
{
    const std::vector<std::string> words = splitWindowsArguments(input);
    std::string again;
    for (const std::string& word : words) {
        TREL_FUZZ_CHECK(!holdsNul(word) || holdsNul(input));
        again += (again.empty() ? "" : " ") + windowsQuoted(word);
    }
    TREL_FUZZ_CHECK(splitWindowsArguments(again) == words);
}

// A command line: the program's word holds no quote (quotes only group it),
// and the arguments after it split as an argument text does.
void windowsCommandLineTarget(const std::string& input)
{
    const std::vector<std::string> words = splitWindowsCommandLine(input);
    if (words.empty())
        return;
    TREL_FUZZ_CHECK(words[0].find('"') == std::string::npos);
    // The program's word knows no backslash rules: plain quotes group it.
    std::string again = "\"" + words[0] + "\"";
    for (std::size_t i = 1; i < words.size(); ++i)
        again += " " + windowsQuoted(words[i]);
    TREL_FUZZ_CHECK(splitWindowsCommandLine(again) == words);
}

// The entries of a block are its NUL-ended texts up to an empty one: none
// is empty or holds a NUL, and joined with their NULs they begin the block.
void environmentBlockTarget(const std::string& input)
{
    const std::vector<std::string> entries = environmentEntries(input);
    std::string joined;
    for (const std::string& entry : entries) {
        TREL_FUZZ_CHECK(!entry.empty() && !holdsNul(entry));
        joined += entry;
        joined += '\0';
    }
    TREL_FUZZ_CHECK(input.compare(0, joined.size(), joined) == 0
                    || (joined.size() == input.size() + 1 && joined.compare(0, input.size(), input) == 0));
}

// The path template and, after a NUL, NAME=VALUE lines: the variables that
// are set. Nothing set leaves the text as it is; every set name written
// %NAME% is replaced, and nothing else is; fits says whether the text and
// its NUL stay within the buffer.
void environmentExpansionTarget(const std::string& input)
{
    const std::vector<std::string> parts = splitArguments(input, 2);
    const std::string& text = parts[0];
    std::map<std::string, std::string> variables;
    std::string::size_type start = 0;
    while (start < parts[1].size()) {
        std::string::size_type end = parts[1].find('\n', start);
        if (end == std::string::npos)
            end = parts[1].size();
        const std::string line = parts[1].substr(start, end - start);
        const std::string::size_type equals = line.find('=');
        if (equals != std::string::npos && equals > 0)
            variables[line.substr(0, equals)] = line.substr(equals + 1);
        start = end + 1;
    }
    const std::size_t buffer = 260;
    const SExpansion unset =
        expandEnvironmentStrings(text, buffer, [](const std::string&, std::string&) { return false; });
    TREL_FUZZ_CHECK(unset.text == text);
    TREL_FUZZ_CHECK(unset.fits == (text.size() + 1 <= buffer));
    const SExpansion set = expandEnvironmentStrings(text, buffer, [&](const std::string& name, std::string& value) {
        const auto found = variables.find(name);
        if (found == variables.end())
            return false;
        value = found->second;
        return true;
    });
    TREL_FUZZ_CHECK(set.fits == (set.text.size() + 1 <= buffer));
    if (text.find('%') == std::string::npos)
        TREL_FUZZ_CHECK(set.text == text);
    for (const auto& variable : variables) {
        if (variable.first.find('%') == std::string::npos && variable.second.find('%') == std::string::npos
            && text == "%" + variable.first + "%")
            TREL_FUZZ_CHECK(set.text == variable.second);
    }
}

} // namespace

const std::vector<SFuzzTarget>& exchangeTargets()
{
    static const std::vector<SFuzzTarget> targets = {
        {"reply_reader", replyReaderTarget},
        {"windows_arguments", windowsArgumentsTarget},
        {"windows_command_line", windowsCommandLineTarget},
        {"environment_block", environmentBlockTarget},
        {"environment_expansion", environmentExpansionTarget},
    };
    return targets;
}

} // namespace fuzz
} // namespace NHdl
