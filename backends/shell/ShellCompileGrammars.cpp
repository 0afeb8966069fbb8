/*
 * Sorts the shell compiler's output at two levels: a whole reply gets its outcome by plain text
 * search, which then maps to a result code, while a single line gets its kind from grammars tried
 * in turn.
 */
#include "backends/shell/ShellCompileGrammars.h"

#include "backends/shell/ShellGrammarSupport.h"

namespace NHdl {

using namespace boost::spirit::classic;
using namespace shellgrammar;

EShellCompileOutcome classifyShellCompileReply(const std::string& reply)
{
    // The order of the tests decides, not the position in the reply: an error summary followed by
    // a success summary still gives Completed.
    if (reply.find("Successfully completed") != std::string::npos)
        return EShellCompileOutcome::Completed;
    if (reply.find("Error found during") != std::string::npos)
        return EShellCompileOutcome::ErrorsFound;
    if (reply.find("Already done") != std::string::npos)
        return EShellCompileOutcome::AlreadyDone;
    return EShellCompileOutcome::NotCompiled;
}

int shellCompileResultCode(EShellCompileOutcome outcome)
{
    switch (outcome) {
    case EShellCompileOutcome::Completed:
    // Work already done counts as success.
    case EShellCompileOutcome::AlreadyDone:
        return 1;
    case EShellCompileOutcome::ErrorsFound:
        return 3;
    case EShellCompileOutcome::NotCompiled:
        // Leads to the 0 below, which also serves values outside the enumeration.
        break;
    }
    return 0;
}

// "c:/w/a.vhd",line 12: undefined signal x
// -- Error found during syntax analysis of a.vhd
// -- Successfully completed syntax and semantics analysis
SShellCompilerLine classifyShellCompilerLine(const std::string& line)
{
    SShellCompilerLine result;
    // A local takes the number, so that a line failing at the colon leaves result.line at 0.
    int number = 0;
    if (parseWhole(line, ch_p('"') >> +nameSet(kFileSet) >> str_p("\",line ") >> int_p[assign_a(number)]
                             >> ch_p(':') >> rest())) {
        result.kind = EShellCompilerLine::ErrorAtLine;
        result.line = number;
    } else if (parseWhole(line, str_p("-- Error found during syntax") >> rest())) {
        result.kind = EShellCompilerLine::ErrorSummary;
    } else if (parseWhole(line, (str_p("-- Already done syntax and semantics analysis") >> rest())
                                    | (str_p("-- Successfully completed syntax") >> rest()))) {
        result.kind = EShellCompilerLine::SuccessSummary;
    }
    // Without a match the kind is still Plain.
    return result;
}

} // namespace NHdl
