#pragma once
// The reply readers of back end B: text in, record out, no process, no
// output window. The grammars are Spirit Classic parsers in their own
// translation units, one per concern (ShellRunParsers.cpp,
// ShellBreakpointParsers.cpp, ShellLibraryParsers.cpp,
// ShellCompileParsers.cpp, ShellObjectParsers.cpp); the plain text
// handling is in ShellReplyText.cpp.

#include "output/OutputConventions.h"
#include "records/Records.h"
#include "records/SimulatorRecords.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace NHdl {
namespace shell {

extern const char* const kPrompt; // "shl> "

// A reply without the prompt that ends it and without the line breaks
// around that prompt: "78.25\r\nshl> " gives "78.25". Text before the
// last line break stays as the shell printed it.
std::string cutPrompt(const std::string& reply);

// The lines of a reply by which the shell refused a command, without
// their line breaks:
//   Error: Library "nosuch" not found.
//   shl>
// A refusal is a line of its own that begins with "Error:".
std::vector<std::string> refusalLines(const std::string& reply);

// The leading decimal digits of a text as an int; 0 when it starts with
// no digit or the digits do not fit an int. "1234\nshl> " gives 1234.
int parseLeadingNumber(const std::string& text);

// The "currenttime" reply; the cycle goes into delta.
SCurrentTime parseCurrentTime(const std::string& reply);

// The stop report of "run" / "run <time>"; invalid without a breakpoint hit.
SSourceLocation parseRunStop(const std::string& reply);
// The texts the run-stop report's line begins with: a run keeps the first
// line that begins with each of them and the grammar reads no other.
std::vector<std::string> runStopMarkers();

// The first frame of a "where" reply, with its scope; valid when it matched.
SBoolStrIntStr parseLocation(const std::string& reply);

// The confirmation of "breakat <line> <file>"; the number, line and file
// are the ones the shell reports.
SBreakpointInfo parseBreakpointSet(const std::string& reply);

// Whether the reply to "delete <n>" confirms a removal.
bool parseBreakpointRemoved(const std::string& reply);

// Every frame at the start of a "where" reply, in reply order; the frames
// are not marked valid.
std::vector<SBoolStrIntStr> parseCallStack(const std::string& reply);

// The mappings of a "showlibraries" reply, as the shell printed them (the
// "WORK" alias line still among them); its warning lines are skipped. A
// line that is neither is skipped too, and goes to unreadable when given:
// the rest of the list is still read.
std::vector<SMapping> parseMappingLines(const std::string& reply, std::vector<std::string>* unreadable = nullptr);

// Marks the standard libraries and the one the last "WORK" alias names,
// and drops that alias entry.
void resolveWorkAlias(std::vector<SMapping>& mappings);

// parseMappingLines, then resolveWorkAlias.
boost::shared_ptr<std::vector<SMapping> > parseLibraryMappings(const std::string& reply,
                                                               std::vector<std::string>* unreadable = nullptr);

enum class ECompileOutcome {
    NotCompiled,     // none of the summary texts
    Completed,       // "Successfully completed"
    ErrorsFound,     // "Error found during"
    AlreadyDone      // "Already done"
};

// Errors first: "Error found during" anywhere, or a line that reports an
// error at a line of a file; else "Successfully completed", then "Already
// done"; else not compiled.
ECompileOutcome classifyCompileReply(const std::string& reply);

// The result code of compileFile for an outcome: 0, 1 or 3.
int compileResultCode(ECompileOutcome outcome);

enum class ECompilerLine {
    ErrorAtLine,     // "<file>",line <n>: <message>
    ErrorSummary,    // -- Error found during syntax ...
    SuccessSummary,  // -- Successfully completed syntax ... / -- Already done syntax and semantics analysis ...
    Plain
};

struct SCompilerLine {
    ECompilerLine kind = ECompilerLine::Plain;
    int line = 0; // for ErrorAtLine
};

SCompilerLine classifyCompilerLine(const std::string& line);

// The compiler's reply line by line as the output window is to show it:
// error lines carry the compiled file and their line number so that the
// user can jump to the source, summary lines their colour.
std::vector<SOutputLine> compileOutputLines(const std::string& reply, const std::string& compiledFile);

// The names of a "showscopes" reply; empty unless the whole reply is a
// list of names, and empty when the shell answers "Noobject" or "unknown".
std::vector<std::string> parseScopeList(const std::string& reply);

// The object lines at the start of a "showobjects" reply, in reply order.
std::vector<SObject> parseObjectList(const std::string& reply);

// The unit lines at the start of a "yast" reply.
std::vector<SLibraryUnit> parseLibraryUnits(const std::string& reply);

// The "unitinfo" reply: file and line; unit and secondaryUnit are copied
// from the arguments.
SLibraryUnitInfo parseUnitInfo(const std::string& reply, const std::string& unit,
                               const std::string& secondaryUnit);

// The "value" reply; valid when a value text is left.
SObjectValue parseValue(const std::string& reply);

// The "showtype" reply: kind word and type text.
SObjectType parseObjectType(const std::string& reply);

// The "showdeclaration" reply; unit and secondaryUnit stay empty.
SLibraryUnitInfo parseObjectDeclaration(const std::string& reply);

} // namespace shell
} // namespace NHdl
