#pragma once
// Shows the shell compiler's reply in the output window, line by line:
// error lines carry the compiled file and their line number so that the
// user can jump to the source, summary lines their colour.

#include <string>

namespace NHdl {

class IAccessor;

void writeShellCompilerMessages(IAccessor* accessor, const std::string& compiledFile, const std::string& reply);

// The line as written for an error at a line of the compiled file.
std::string shellCompilerErrorMarkup(const std::string& line, const std::string& compiledFile, int lineNumber);

} // namespace NHdl
