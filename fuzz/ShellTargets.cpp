// Back end B's reply grammars, its plain reply helpers and its compiler
// output lines under arbitrary text.

#include "FuzzTarget.h"

#include "backends/shell/ShellCommandText.h"
#include "backends/shell/ShellParsers.h"
#include "process/RunTimeText.h"
#include "substitutes/shell/ShellWords.h"

#include <boost/shared_ptr.hpp>

namespace NHdl {
namespace fuzz {

namespace {

bool holdsLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

// Checks the parser against a second, simpler reading of the input: a valid location must be
// traceable to one line of the text. An invalid one is accepted without further checks, so a stop
// the parser misses isn't noticed here.
void runStopTarget(const std::string& input)
{
    const SSourceLocation location = shell::parseRunStop(input);
    // A breakpoint hit or a run the break event stopped, as the shell's own
    // report: a line that begins with its form and names the place.
    if (location.valid) {
        TREL_FUZZ_CHECK(!location.file.empty() && !holdsLineBreak(location.file));
        // The blank-enclosed "of" before the name and the comma after it tie the match to the
        // whole file name; a parser that returned only the tail of a path would fail.
        const std::string place = " of " + location.file + ",";
        bool reported = false;
        // The bound includes input.size() so that empty input and the empty text after a final
        // line break still count as a line; substr accepts that position. A "\r\n" pair yields an
        // extra empty line, which matches neither form.
        for (std::string::size_type line = 0; line <= input.size() && !reported;) {
            const std::string::size_type end = input.find_first_of("\r\n", line);
            const std::string text = input.substr(line, end == std::string::npos ? std::string::npos : end - line);
            // 23 and 14 are the lengths of the two literals, so compare tests a prefix. They must
            // change along with the wording.
            reported = (text.compare(0, 23, "Hit breakpoint at line ") == 0 || text.compare(0, 14, "Break at line ") == 0)
                       && text.find(place) != std::string::npos;
            if (end == std::string::npos)
                break;
            line = end + 1;
        }
        TREL_FUZZ_CHECK(reported);
    }
}

void locationTarget(const std::string& input)
{
    const SBoolStrIntStr frame = shell::parseLocation(input);
    if (frame.valid)
        TREL_FUZZ_CHECK(!frame.file.empty() && !frame.scope.empty());
}

// Unlike a single location, a frame of the stack must come back with valid unset, while its file
// and scope must still be filled.
void callStackTarget(const std::string& input)
{
    const std::vector<SBoolStrIntStr> frames = shell::parseCallStack(input);
    for (const SBoolStrIntStr& frame : frames)
        TREL_FUZZ_CHECK(!frame.file.empty() && !frame.scope.empty() && !frame.valid);
}

void currentTimeTarget(const std::string& input)
{
    const SCurrentTime time = shell::parseCurrentTime(input);
    if (time.valid)
        TREL_FUZZ_CHECK(!time.time.empty() && !time.unit.empty() && !time.delta.empty());
}

// No property is stated for this result. The fields go to consume so that the call is kept, and a
// crash or a sanitizer report is the only finding.
void breakpointSetTarget(const std::string& input)
{
    const SBreakpointInfo info = shell::parseBreakpointSet(input);
    consume(info.file.size() + static_cast<std::size_t>(info.valid));
}

void breakpointRemovedTarget(const std::string& input)
{
    consume(static_cast<std::size_t>(shell::parseBreakpointRemoved(input)));
}

// Runs the classification and its mapping to a code as one chain. Whatever the reply, the code
// must be 0, 1 or 3; a 2 or a negative number is a finding.
void compileReplyTarget(const std::string& input)
{
    const int code = shell::compileResultCode(shell::classifyCompileReply(input));
    TREL_FUZZ_CHECK(code == 0 || code == 1 || code == 3);
}

void compilerLineTarget(const std::string& input)
{
    const shell::SCompilerLine line = shell::classifyCompilerLine(input);
    consume(static_cast<std::size_t>(line.line) + static_cast<std::size_t>(line.kind));
}

// What back end B shows of a compiler reply.
void compilerMessagesTarget(const std::string& input)
{
    // The reply comes before the first NUL and the second argument after it. Without a NUL the
    // second argument is empty, and the line break check below then applies.
    const std::vector<std::string> args = splitArguments(input, 2);
    const std::vector<SOutputLine> lines = shell::compileOutputLines(args[0], args[1]);
    for (const SOutputLine& line : lines) {
        TREL_FUZZ_CHECK(!line.text.empty());
        // Markup would break with a line break in it: one shown line is one line.
        if (!holdsLineBreak(args[1]))
            TREL_FUZZ_CHECK(!holdsLineBreak(line.text));
    }
    // At most one line shown per line of the reply.
    std::size_t lineEnds = 0;
    // Counts "\r\n" as two, so the bound is loose for such replies: "a\r\nb" gives 2 line ends and
    // allows 3 shown lines. The added 1 covers a last line without a break.
    for (char c : args[0])
        lineEnds += (c == '\r' || c == '\n') ? 1 : 0;
    TREL_FUZZ_CHECK(lines.size() <= lineEnds + 1);
}

void mappingLinesTarget(const std::string& input)
{
    std::vector<SMapping> mappings = shell::parseMappingLines(input);
    // Works on the list in place and before the checks, so they cover the names and paths it
    // leaves as well as the parsed ones.
    shell::resolveWorkAlias(mappings);
    for (const SMapping& mapping : mappings)
        TREL_FUZZ_CHECK(!holdsLineBreak(mapping.name) && !holdsLineBreak(mapping.path));
}

void libraryMappingsTarget(const std::string& input)
{
    const boost::shared_ptr<std::vector<SMapping> > mappings = shell::parseLibraryMappings(input);
    // The parser may return a null pointer, which is an accepted outcome and must not be
    // dereferenced.
    if (mappings)
        consume(mappings->size());
}

void libraryUnitsTarget(const std::string& input)
{
    const std::vector<SLibraryUnit> units = shell::parseLibraryUnits(input);
    for (const SLibraryUnit& unit : units)
        consume(unit.name.size() + unit.secondaryUnits.size());
}

void unitInfoTarget(const std::string& input)
{
    const std::vector<std::string> args = splitArguments(input, 3);
    const SLibraryUnitInfo info = shell::parseUnitInfo(args[0], args[1], args[2]);
    // The two names must come back exactly as passed in, whatever the reply says. That includes
    // empty names, when the input has too few NULs, and a third part that itself holds NULs.
    TREL_FUZZ_CHECK(info.unit == args[1] && info.secondaryUnit == args[2]);
}

void scopeListTarget(const std::string& input)
{
    const std::vector<std::string> names = shell::parseScopeList(input);
    for (const std::string& name : names)
        TREL_FUZZ_CHECK(!name.empty() && !holdsLineBreak(name));
}

void objectListTarget(const std::string& input)
{
    const std::vector<SObject> objects = shell::parseObjectList(input);
    for (const SObject& object : objects)
        TREL_FUZZ_CHECK(!object.name.empty());
}

void valueTarget(const std::string& input)
{
    const SObjectValue value = shell::parseValue(input);
    if (value.valid)
        TREL_FUZZ_CHECK(!value.text.empty());
}

void objectTypeTarget(const std::string& input)
{
    const SObjectType type = shell::parseObjectType(input);
    consume(type.kind.size() + type.type.size());
}

void objectDeclarationTarget(const std::string& input)
{
    const SLibraryUnitInfo info = shell::parseObjectDeclaration(input);
    // This parser is given no unit names, so it must leave both fields empty rather than fill them
    // from the text.
    TREL_FUZZ_CHECK(info.unit.empty() && info.secondaryUnit.empty());
}

void cutPromptTarget(const std::string& input)
{
    const std::string text = shell::cutPrompt(input);
    // The result must be a prefix of the input: text may be cut from the end, but nothing before
    // the cut may change.
    TREL_FUZZ_CHECK(text.size() <= input.size() && input.compare(0, text.size(), text) == 0);
}

void leadingNumberTarget(const std::string& input)
{
    // Holds for text without digits and for numbers too large for the type as well: neither may
    // show up as a negative value.
    TREL_FUZZ_CHECK(shell::parseLeadingNumber(input) >= 0);
}

// Whatever the text, quoted as back end B quotes it, the shell reads it as
// one word by its rule; a text that needs no quotes keeps its bytes.
void commandWordTarget(const std::string& input)
{
    // The explicit length 3 keeps the NUL in the set; built from the bare literal, the string
    // would end before it. Texts with any of these three characters are outside the property.
    if (input.find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
        return;
    const std::vector<std::string> expected = {"x", input};
    std::vector<std::string> words;
    // The vector is reused for the next call, so splitWords must replace its contents: appending
    // would leave four words where two are expected. An empty input must still come back as a
    // second, empty word.
    TREL_FUZZ_CHECK(zebshell::splitWords("x " + shell::bareWord(input), words) && words == expected);
    TREL_FUZZ_CHECK(zebshell::splitWords("x " + shell::quotedWord(input), words) && words == expected);
    // For example, abc must stay abc, while "a b" or a text with a quote is left to the round trip
    // above.
    if (!input.empty() && input.find_first_of(" \t\"") == std::string::npos)
        TREL_FUZZ_CHECK(shell::bareWord(input) == input);
}

// A run time goes into the line as it is: accepted, the shell reads the
// line as "run" and the time's own blank-separated words, nothing grouped
// or joined, and no word of it is an option.
void runTimeTarget(const std::string& input)
{
    if (!isRunTimeText(input, "\""))
        return;
    std::vector<std::string> expected = {"run"};
    std::string word;
    // The added blank ends the last word inside the loop. "10  ns" gives run, 10, ns: the doubled
    // blank finds an empty word and adds nothing.
    for (char c : input + " ") {
        if (c == ' ' || c == '\t') {
            if (!word.empty())
                expected.push_back(word);
            word.clear();
        } else {
            TREL_FUZZ_CHECK(c != '\n' && c != '\r' && c != '\0');
            word += c;
        }
    }
    // The size is tested first because a text of blanks alone would leave no second word to index.
    // Words are never stored empty, so reading the first character is fine.
    TREL_FUZZ_CHECK(expected.size() > 1 && expected[1][0] != '-');
    std::vector<std::string> words;
    TREL_FUZZ_CHECK(zebshell::splitWords("run " + input, words) && words == expected);
}

} // namespace

const std::vector<SFuzzTarget>& shellTargets()
{
    // Each name is what TREL_FUZZ_TARGET is compared with, so renaming a row needs the same change
    // in the build. The table is static, which keeps the returned reference valid for the whole
    // run.
    static const std::vector<SFuzzTarget> targets = {
        {"shell_run_stop", runStopTarget},
        {"shell_location", locationTarget},
        {"shell_call_stack", callStackTarget},
        {"shell_current_time", currentTimeTarget},
        {"shell_breakpoint_set", breakpointSetTarget},
        {"shell_breakpoint_removed", breakpointRemovedTarget},
        {"shell_compile_reply", compileReplyTarget},
        {"shell_compiler_line", compilerLineTarget},
        {"shell_compiler_messages", compilerMessagesTarget},
        {"shell_mapping_lines", mappingLinesTarget},
        {"shell_library_mappings", libraryMappingsTarget},
        {"shell_library_units", libraryUnitsTarget},
        {"shell_unit_info", unitInfoTarget},
        {"shell_scope_list", scopeListTarget},
        {"shell_object_list", objectListTarget},
        {"shell_value", valueTarget},
        {"shell_object_type", objectTypeTarget},
        {"shell_object_declaration", objectDeclarationTarget},
        {"shell_cut_prompt", cutPromptTarget},
        {"shell_leading_number", leadingNumberTarget},
        {"shell_command_word", commandWordTarget},
        {"shell_run_time", runTimeTarget},
    };
    return targets;
}

} // namespace fuzz
} // namespace NHdl
