#pragma once
// What the shell simulator's own lines say, for a host that shows them:
// pure functions of one line of its output, beside the grammars that read
// its replies, so that a changed message is changed in this folder.

#include <string>

namespace NHdl {
namespace shell {

// "shl> ", which ends every reply.
bool isPrompt(const std::string& line);
// "Error: unknown command 'fly'" refuses a command, and so does the
// debugger's "dbg ERROR : no such object top:nothing": true with the
// reason. During a run (`designOutput`) a bare "Error: " line is the
// design's own ($display("Error: ...")), and a report of the design names
// its time and instance ("Error: bad value (at 10 ns in top:u1)").
bool refusalReason(const std::string& line, bool designOutput, std::string& reason);
// The design's own "Error: " or "Failure: " report, which refuses nothing.
bool isDesignReport(const std::string& line, bool designOutput);
// "Cannot start simulation.": the load failed; true with the words.
bool loadFailure(const std::string& line, std::string& words);
// "mirv failed ..." and "-- Error found during syntax and semantics
// analysis ...": the compilers' summaries of a failed compile.
bool isCompileFailure(const std::string& line);

} // namespace shell
} // namespace NHdl
