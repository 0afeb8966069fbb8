#pragma once
// Reply grammars of the shell's compiler: the outcome of a whole reply and
// the kind of each message line.

#include <string>

namespace NHdl {

enum class EShellCompileOutcome {
    NotCompiled,     // none of the summary texts
    Completed,       // "Successfully completed"
    ErrorsFound,     // "Error found during"
    AlreadyDone      // "Already done"
};

// The first of "Successfully completed", "Error found during", "Already
// done" found in the reply decides.
EShellCompileOutcome classifyShellCompileReply(const std::string& reply);

// The result code of compileFile for an outcome: 0, 1 or 3.
int shellCompileResultCode(EShellCompileOutcome outcome);

enum class EShellCompilerLine {
    ErrorAtLine,     // "<file>",line <n>: <message>
    ErrorSummary,    // -- Error found during syntax ...
    SuccessSummary,  // -- Successfully completed syntax ... / -- Already done syntax and semantics analysis ...
    Plain
};

struct SShellCompilerLine {
    EShellCompilerLine kind = EShellCompilerLine::Plain;
    int line = 0; // for ErrorAtLine
};

SShellCompilerLine classifyShellCompilerLine(const std::string& line);

} // namespace NHdl
