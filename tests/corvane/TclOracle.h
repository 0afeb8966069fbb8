#pragma once
// The real Tcl interpreter (tclsh) reading command lines as a Tcl-based
// console would: each line is evaluated in an interpreter that has no
// commands at all, where every command called, also one inside [...],
// reaches a recorder instead of running. What each line did comes back as
// the calls it made, word by word, or as Tcl's error.

#include <string>
#include <vector>

namespace NHdl {
namespace test {

struct STclReading {
    enum EOutcome { ok, error, incomplete };
    EOutcome outcome = error;
    // The calls the line made, in order, each with all its words.
    std::vector<std::vector<std::string> > calls;
    std::string message;
};

// With standInVariables the interpreter holds the variables corvanesim
// knows, with its values before a design is loaded ($PathSeparator /,
// $Now and $now "0 ns", $delta 0, $resolution "1 ns", and env); without
// it, no variable at all. Fails the current test when tclsh cannot be run.
std::vector<STclReading> readWithTcl(const std::vector<std::string>& lines, bool standInVariables);

// One call and its words, for messages.
std::string describe(const STclReading& reading);

} // namespace test
} // namespace NHdl
