/*
 * Reads the shell compiler's reply in two ways: as one outcome with its result code, and as the
 * list of lines for the output window. Both rest on classifyCompilerLine, the grammar for a single
 * line, which the outcome scan uses to find errors and compileOutputLines uses to pick a line's
 * form. No state is kept between calls, so the functions may be called in either order on the same
 * reply.
 */
#include "backends/shell/ShellParsers.h"

#include "backends/shell/ShellGrammarSupport.h"

namespace NHdl {
namespace shell {

using namespace boost::spirit::classic;

// Any error decides before any success: a reply that says both had errors.
ECompileOutcome classifyCompileReply(const std::string& reply)
{
    if (reply.find("Error found during") != std::string::npos)
        return ECompileOutcome::ErrorsFound;
    // A reply may hold error lines and no error summary, so each line is tried before a success
    // text is believed. In "a\r\nb" the scan sees "a", an empty piece between CR and LF, then "b";
    // the empty piece is Plain and does no harm.
    std::string::size_type start = 0;
    while (start < reply.size()) {
        std::string::size_type end = reply.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = reply.size();
        if (classifyCompilerLine(reply.substr(start, end - start)).kind == ECompilerLine::ErrorAtLine)
            return ECompileOutcome::ErrorsFound;
        start = end + 1;
    }
    if (reply.find("Successfully completed") != std::string::npos)
        return ECompileOutcome::Completed;
    if (reply.find("Already done") != std::string::npos)
        return ECompileOutcome::AlreadyDone;
    return ECompileOutcome::NotCompiled;
}

int compileResultCode(ECompileOutcome outcome)
{
    // Completed and AlreadyDone share code 1, so a caller that must tell them apart needs the
    // outcome itself.
    switch (outcome) {
    case ECompileOutcome::Completed:
    case ECompileOutcome::AlreadyDone:
        return 1;
    case ECompileOutcome::ErrorsFound:
        return 3;
    case ECompileOutcome::NotCompiled:
        break;
    }
    return 0;
}

// "c:/w/a.vhd",line 12: undefined signal x
// -- Error found during syntax analysis of a.vhd
// -- Successfully completed syntax and semantics analysis
SCompilerLine classifyCompilerLine(const std::string& line)
{
    SCompilerLine result;
    // The parser may store a number here before a later part of the line fails, so it is copied to
    // the result only after a full match.
    int number = 0;
    // The file part stops at the first quote followed by ",line ", because a Spirit repetition
    // does not give characters back. The first sample line above yields 12; a line with a blank
    // before its opening quote stays Plain.
    if (parseWhole(line, ch_p('"') >> +(textSet() - str_p("\",line ")) >> str_p("\",line ") >> int_p[assign_a(number)]
                             >> ch_p(':') >> rest())) {
        result.kind = ECompilerLine::ErrorAtLine;
        result.line = number;
    } else if (parseWhole(line, str_p("-- Error found during syntax") >> rest())) {
        // Narrower than the test for the whole reply: an "Error found during" text without
        // "syntax" makes the outcome ErrorsFound, yet its line is shown as Plain.
        result.kind = ECompilerLine::ErrorSummary;
    } else if (parseWhole(line, (str_p("-- Already done syntax and semantics analysis") >> rest())
                                    | (str_p("-- Successfully completed syntax") >> rest()))) {
        result.kind = ECompilerLine::SuccessSummary;
    }
    return result;
}

namespace {

// Runs of CR and LF separate lines; empty lines are dropped.
std::vector<std::string> nonEmptyLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string current;
    for (char c : text) {
        if (c == '\r' || c == '\n') {
            if (!current.empty())
                lines.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    // The last line may end without a line break.
    if (!current.empty())
        lines.push_back(current);
    return lines;
}

} // namespace

std::vector<SOutputLine> compileOutputLines(const std::string& reply, const std::string& compiledFile)
{
    std::vector<SOutputLine> shown;
    for (const std::string& line : nonEmptyLines(reply)) {
        const SCompilerLine kind = classifyCompilerLine(line);
        switch (kind.kind) {
        case ECompilerLine::ErrorAtLine:
            // The compiled file, not the one the line names: the shell may
            // print a path that the host would not find.
            shown.push_back({SOutputLine::plain, fileLineMarkup(line, compiledFile, kind.line)});
            break;
        case ECompilerLine::ErrorSummary:
            shown.push_back({SOutputLine::error, line});
            break;
        case ECompilerLine::SuccessSummary:
            shown.push_back({SOutputLine::green, line});
            break;
        case ECompilerLine::Plain:
            shown.push_back({SOutputLine::plain, line});
            break;
        }
    }
    return shown;
}

} // namespace shell
} // namespace NHdl
