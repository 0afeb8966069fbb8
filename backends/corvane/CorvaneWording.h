#pragma once
// What the Corvane simulator's own lines say, for a host that shows them:
// pure functions of one line of its output, beside the grammars that read
// its replies, so that a changed message is changed in this folder.

#include <string>

namespace NHdl {
namespace corvane {

// "# ** Error: (vsim-3170) Could not find 'nothing'." refuses a command,
// and so do the console's own complaints ("# ** Error: invalid command
// name "fly""): true with the reason after the marker.
bool refusalReason(const std::string& line, std::string& reason);
// "# ** Error: Assertion failed" (no command named) and
// "# ** Failure: ...": the design's own report, which refuses nothing.
bool isDesignReport(const std::string& line);
// "# Cannot start simulation." and "# Error loading design": the load
// failed; true with the words without the "# ".
bool loadFailure(const std::string& line, std::string& words);
// "dask failed: 2 errors in ...": the compiler's summary of a failed
// compile.
bool isCompileFailure(const std::string& line);
// A line the plug-in passes on as an error, without the program's marker:
// "# ** Error: (bp) No statement at line 3" gives "(bp) No statement at
// line 3". Any other line as it is.
std::string withoutErrorMarker(const std::string& line);

} // namespace corvane
} // namespace NHdl
