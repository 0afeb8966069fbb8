// Back end A's reply readers under arbitrary text. Beyond "no crash, no
// leak, no undefined behaviour", each row checks what its callers rely on
// where that is a plain property of the result.

#include "FuzzTarget.h"

#include "backends/corvane/CorvaneCommandText.h"
#include "backends/corvane/CorvaneParsers.h"
#include "substitutes/corvane/CommandLine.h"

#include <cstring>

namespace NHdl {
namespace fuzz {

namespace {

bool onlyTimeTokenCharacters(const std::string& text)
{
    for (char c : text) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ','
            || c == '.';
        if (!ok)
            return false;
    }
    return true;
}

bool holdsLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

void replyLinesTarget(const std::string& input)
{
    const std::vector<std::string> lines = corvane::replyLines(input);
    for (const std::string& line : lines)
        TREL_FUZZ_CHECK(!holdsLineBreak(line));
    consume(lines.size());
}

void timeTarget(const std::string& input)
{
    const SCurrentTime time = corvane::parseTime(input);
    // "# 1500 ns 3": a valid time has all three tokens, each of the token set.
    if (time.valid)
        TREL_FUZZ_CHECK(!time.time.empty() && !time.unit.empty() && !time.delta.empty());
    TREL_FUZZ_CHECK(onlyTimeTokenCharacters(time.time) && onlyTimeTokenCharacters(time.unit)
                    && onlyTimeTokenCharacters(time.delta));
}

// A stop is the program's own report: the first line that begins with the
// marker names the file and the number the result gives.
void stopLocationTarget(const std::string& input)
{
    const SSourceLocation location = corvane::parseStopLocation(input);
    if (location.valid) {
        const std::string marker = "# Stopped at ";
        std::string::size_type at = input.find(marker);
        while (at != std::string::npos && at > 0 && input[at - 1] != '\n' && input[at - 1] != '\r')
            at = input.find(marker, at + 1);
        TREL_FUZZ_CHECK(at != std::string::npos);
        const std::string report = input.substr(at, input.find_first_of("\r\n", at) - at);
        const std::string named = marker + location.file + " line ";
        TREL_FUZZ_CHECK(report.compare(0, named.size(), named) == 0);
        TREL_FUZZ_CHECK(!location.file.empty() && !holdsLineBreak(location.file));
    }
    consume(location.file.size());
}

// The program's reasons for a refusal: the reply lines after the echo that
// hold "** Error", each whole, in order, and none when no line holds it.
void refusalLinesTarget(const std::string& input)
{
    const std::vector<std::string> refusals = corvane::refusalLines(input);
    const std::vector<std::string> lines = corvane::replyLines(input);
    std::vector<std::string> expected;
    for (const std::string& line : lines) {
        if (line.find("** Error") != std::string::npos)
            expected.push_back(line);
    }
    TREL_FUZZ_CHECK(refusals == expected);
    for (const std::string& refusal : refusals)
        TREL_FUZZ_CHECK(!holdsLineBreak(refusal));
}

void breakpointQueryTarget(const std::string& input)
{
    const SBreakpointInfo info = corvane::parseBreakpointQuery(input);
    // A file read back is a name: not empty, one line, no blank at its ends.
    if (info.valid)
        TREL_FUZZ_CHECK(!info.file.empty() && !holdsLineBreak(info.file) && info.file.front() != ' '
                        && info.file.back() != ' ');
    consume(info.file.size() + static_cast<std::size_t>(info.valid));
}

void callStackTarget(const std::string& input)
{
    const std::vector<SBoolStrIntStr> frames = corvane::parseCallStack(input);
    for (const SBoolStrIntStr& frame : frames)
        consume(frame.file.size() + frame.scope.size());
}

void mappingLineTarget(const std::string& input)
{
    std::string name = "before";
    std::string path = "before";
    if (corvane::parseMappingLine(input, name, path)) {
        // Blanks after the directory are none of it.
        TREL_FUZZ_CHECK(!path.empty() && path.back() != ' ' && path.front() != ' ');
        consume(name.size() + path.size());
    }
}

// The words the stand-in console reads from "x " + text; none for a line it
// refuses. It knows no variable, so a substitution cannot pass.
std::vector<std::string> consoleWords(const std::string& text)
{
    std::vector<corvanesim::Word> words;
    std::string error;
    std::vector<std::string> out;
    if (!corvanesim::splitCommand("x " + text, words, corvanesim::VariableReader(), error))
        return out;
    for (const corvanesim::Word& w : words)
        out.push_back(w.text);
    return out;
}

// Whatever the text, quoted as back end A quotes it, it is one literal word
// to a Tcl-based console; braced as it stands, it is one exactly when the
// back end lets it be.
void consoleWordTarget(const std::string& input)
{
    if (input.find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
        return;
    const std::vector<std::string> expected = {"x", input};
    TREL_FUZZ_CHECK(consoleWords(corvane::bareWord(input)) == expected);
    TREL_FUZZ_CHECK(consoleWords(corvane::quotedWord(input)) == expected);
    TREL_FUZZ_CHECK(corvane::fitsInBraces(input) == (consoleWords("{" + input + "}") == expected));
    // Characters taken as they are keep their bytes.
    if (!input.empty() && input.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_./:-")
            == std::string::npos)
        TREL_FUZZ_CHECK(corvane::bareWord(input) == input && corvane::quotedWord(input) == "\"" + input + "\"");
}

// A command put together from outside texts is sent only when each of them
// reaches the console as the one word it is; a braced text that cannot
// stand in braces is refused, and says so.
void consoleCommandTarget(const std::string& input)
{
    const std::vector<std::string> parts = splitArguments(input, 3);
    for (const std::string& part : parts) {
        if (holdsLineBreak(part))
            return;
    }
    corvane::CConsoleCommand command("x ");
    command.word(parts[0]).literal(" ").quoted(parts[1]).literal(" ").braced(parts[2]);
    TREL_FUZZ_CHECK(command.complete() == corvane::fitsInBraces(parts[2]));
    TREL_FUZZ_CHECK(command.complete() == command.refusal().empty());
    if (command.complete())
        TREL_FUZZ_CHECK(consoleWords(command.text().substr(2))
                        == std::vector<std::string>({"x", parts[0], parts[1], parts[2]}));
}

void mappingsTarget(const std::string& input)
{
    const std::vector<std::string> args = splitArguments(input, 2);
    const std::vector<SMapping> mappings = corvane::parseMappings(args[0], args[1]);
    for (const SMapping& mapping : mappings)
        TREL_FUZZ_CHECK(!holdsLineBreak(mapping.name) && !holdsLineBreak(mapping.path));
}

void compilerErrorLineTarget(const std::string& input)
{
    int line = -12345;
    const bool matched = corvane::parseCompilerErrorLine(input, line);
    if (!matched)
        TREL_FUZZ_CHECK(line == -12345); // a mismatch leaves the number alone
    else
        TREL_FUZZ_CHECK(input.compare(0, 12, "# ** Error: ") == 0);
}

void compilerFailureLineTarget(const std::string& input)
{
    if (corvane::isCompilerFailureLine(input))
        TREL_FUZZ_CHECK(input.compare(0, 11, "dask failed") == 0);
}

void compileReplyErrorsTarget(const std::string& input)
{
    TREL_FUZZ_CHECK(corvane::compileReplyHasErrors(input) == (input.find("** Error") != std::string::npos));
}

// The compile-output writer of back end A: what the output window gets.
void compileOutputLinesTarget(const std::string& input)
{
    const std::vector<std::string> args = splitArguments(input, 2);
    const std::vector<SOutputLine> lines = corvane::compileOutputLines(args[0], args[1]);
    for (const SOutputLine& line : lines) {
        TREL_FUZZ_CHECK(!line.text.empty());
        // Markup would break with a line break in it: one shown line is one line.
        if (!holdsLineBreak(args[1]))
            TREL_FUZZ_CHECK(!holdsLineBreak(line.text));
    }
}

void instanceListTarget(const std::string& input)
{
    const std::vector<std::string> names = corvane::parseInstanceList(input);
    for (const std::string& name : names)
        consume(name.size());
}

void topInstanceTarget(const std::string& input)
{
    const std::vector<std::string> args = splitArguments(input, 2);
    const std::string top = corvane::topInstanceFromEntry(args[0], args[1]);
    TREL_FUZZ_CHECK(top.size() <= args[0].size());
}

void showWordTarget(const std::string& input)
{
    consume(static_cast<std::size_t>(corvane::objectKindFromShowWord(input)));
}

void objectListTarget(const std::string& input)
{
    const std::vector<SObject> objects = corvane::parseObjectList(input);
    for (const SObject& object : objects)
        consume(object.name.size());
}

void unitListTarget(const std::string& input)
{
    const std::vector<SLibraryUnit> units = corvane::parseUnitList(input);
    for (const SLibraryUnit& unit : units)
        consume(unit.name.size() + unit.secondaryUnits.size());
}

void unitDetailsTarget(const std::string& input)
{
    const std::vector<std::string> args = splitArguments(input, 3);
    const SLibraryUnitInfo info = corvane::parseUnitDetails(args[0], args[1], args[2]);
    consume(info.file.size() + info.detail.size());
}

void valueTarget(const std::string& input)
{
    const SObjectValue value = corvane::parseValue(input);
    if (value.valid)
        TREL_FUZZ_CHECK(!holdsLineBreak(value.text));
}

void descriptionTarget(const std::string& input)
{
    const SObjectType type = corvane::parseDescription(input);
    TREL_FUZZ_CHECK(!holdsLineBreak(type.type));
}

void pathSeparatorTarget(const std::string& input)
{
    const std::string separator = corvane::parsePathSeparator(input);
    TREL_FUZZ_CHECK(!holdsLineBreak(separator));
}

void workingDirectoryTarget(const std::string& input)
{
    const std::string directory = corvane::parseWorkingDirectory(input);
    TREL_FUZZ_CHECK(!holdsLineBreak(directory));
}

void startNoticeTarget(const std::string& input)
{
    const std::string filtered = corvane::filterStartNotice(input);
    const std::size_t notice = std::strlen(corvane::kStartNotice);
    TREL_FUZZ_CHECK(filtered == input || filtered.size() + notice == input.size());
}

} // namespace

const std::vector<SFuzzTarget>& corvaneTargets()
{
    static const std::vector<SFuzzTarget> targets = {
        {"corvane_reply_lines", replyLinesTarget},
        {"corvane_time", timeTarget},
        {"corvane_stop_location", stopLocationTarget},
        {"corvane_refusal_lines", refusalLinesTarget},
        {"corvane_console_command", consoleCommandTarget},
        {"corvane_breakpoint_query", breakpointQueryTarget},
        {"corvane_call_stack", callStackTarget},
        {"corvane_mapping_line", mappingLineTarget},
        {"corvane_console_word", consoleWordTarget},
        {"corvane_mappings", mappingsTarget},
        {"corvane_compiler_error_line", compilerErrorLineTarget},
        {"corvane_compiler_failure_line", compilerFailureLineTarget},
        {"corvane_compile_reply_errors", compileReplyErrorsTarget},
        {"corvane_compile_output_lines", compileOutputLinesTarget},
        {"corvane_instance_list", instanceListTarget},
        {"corvane_top_instance", topInstanceTarget},
        {"corvane_show_word", showWordTarget},
        {"corvane_object_list", objectListTarget},
        {"corvane_unit_list", unitListTarget},
        {"corvane_unit_details", unitDetailsTarget},
        {"corvane_value", valueTarget},
        {"corvane_description", descriptionTarget},
        {"corvane_path_separator", pathSeparatorTarget},
        {"corvane_working_directory", workingDirectoryTarget},
        {"corvane_start_notice", startNoticeTarget},
    };
    return targets;
}

} // namespace fuzz
} // namespace NHdl
