#pragma once
// The reply readers of back end A: text in, record out, no process, no
// output window. The grammars (time line, stop place, breakpoint query,
// call stack, mapping line, compiler error line) are Spirit Classic
// parsers in their own translation units; the list scans walk the text
// character by character or line by line.

#include "output/OutputConventions.h"
#include "records/Records.h"
#include "process/ReplyLines.h"
#include "records/SimulatorRecords.h"

#include <string>
#include <string_view>
#include <vector>

namespace NHdl {
namespace corvane {

// The start-up notice the installation's own copy prints right after the
// first line of its answer to the load command.
extern const char* const kStartNotice;

// The reply cut into lines without its first line, which is the
// program's echo of the command.
std::vector<std::string> replyLines(const std::string& reply);
// The same lines read one after another in place, for replies that may be
// long; the reply must outlive the reader.
CReplyLines replyLineReader(const std::string& reply);
// The first of those lines: empty when there is none.
std::string_view firstReplyLine(const std::string& reply);

// The program refuses a command with "** Error" in its reply; these are
// the reply lines that say why (empty when it did not refuse).
std::vector<std::string> refusalLines(const std::string& reply);

// "echo $Now $delta" -> "# 1500 ns 3". The three texts are kept as far as
// the line matched, also when it did not match as a whole.
SCurrentTime parseTime(const std::string& reply);

// "# Stopped at /work/cpu.vhd line 42", the program's own report: the
// first line that begins with the marker. Invalid without such a line or
// without " line " in it.
SSourceLocation parseStopLocation(const std::string& reply);
// The texts the stop report's line begins with: a run keeps the first line
// that begins with each of them and its parser reads no other.
std::vector<std::string> stopLocationMarkers();

// "bp -query ..." -> "# 1 0 /work/cpu.vhd 42 1": the last integer is the
// breakpoint's number, the one after the file its line.
SBreakpointInfo parseBreakpointQuery(const std::string& reply);

// "tb" -> one frame per matching line, innermost first.
std::vector<SBoolStrIntStr> parseCallStack(const std::string& reply);

// One line of "zund": # "work" maps to directory /work/libs/work.
// The path keeps its closing full stop here.
bool parseMappingLine(const std::string& line, std::string& name, std::string& path);
// The whole "zund" listing; isWork marks the current library.
std::vector<SMapping> parseMappings(const std::string& reply, const std::string& currentLibrary);

// "# ** Error: /work/bad.vhd(12): ..." -> the line number.
bool parseCompilerErrorLine(const std::string& line, int& lineNumber);
// "dask failed" and whatever follows.
bool isCompilerFailureLine(const std::string& line);
// A compile reply with errors gives result 3, any other 1.
bool compileReplyHasErrors(const std::string& reply);

// The lines of a compile reply to show, error lines marked with the
// compiled file (not the one the message names) so that a click opens it.
std::vector<SOutputLine> compileOutputLines(const std::string& reply, const std::string& compiledFile);
// " -87", " -93", " -2002" or nothing.
std::string dialectOption(const std::string& dialect);

// "find instances {*}" -> "# {/top/u2 (rtl)} {/top/u1 (rtl)}", names
// from the end of the line towards its start.
std::vector<std::string> parseInstanceList(const std::string& reply);
// The top instance from the first entry of an instance list: /top/u1 with
// the separator / gives top.
std::string topInstanceFromEntry(const std::string& entry, const std::string& separator);

// "Show" -> "# {{Signal clk} {Variable {count}} {Architecture ..}}".
EObjectKind objectKindFromShowWord(const std::string& word);
std::vector<SObject> parseObjectList(const std::string& reply);

// "yast -r -lib work" -> the primary units with their architectures.
std::vector<SLibraryUnit> parseUnitList(const std::string& reply);
// "yast -l -r -lib  work cpu " -> where the unit (or the asked
// architecture) is declared.
SLibraryUnitInfo parseUnitDetails(const std::string& reply, const std::string& unit,
                                  const std::string& secondaryUnit);

// "examine {...}" -> "# 42".
SObjectValue parseValue(const std::string& reply);
// "describe {...}" -> every "# " line joined.
SObjectType parseDescription(const std::string& reply);

// "echo $PathSeparator" -> "# / ": the text between "# " and the last
// blank; empty when there is none.
std::string parsePathSeparator(const std::string& reply);
// "pwd" -> "# /work/sim": the rest of the line after the first "# ";
// empty when the reply holds no "# ".
std::string parseWorkingDirectory(const std::string& reply);
// The load reply without the start-up notice when the notice starts right
// after the first line break; otherwise unchanged.
std::string filterStartNotice(const std::string& reply);

} // namespace corvane
} // namespace NHdl
