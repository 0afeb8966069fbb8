#pragma once
// Reply grammars of the shell's compiler: the outcome of a whole reply,
// the kind of each message line, and the lines the output window shows.

#include "output/OutputConventions.h"

#include <string>
#include <vector>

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

// The compiler's reply line by line as the output window is to show it:
// error lines carry the compiled file and their line number so that the
// user can jump to the source, summary lines their colour.
std::vector<SOutputLine> shellCompilerOutputLines(const std::string& reply, const std::string& compiledFile);

} // namespace NHdl
