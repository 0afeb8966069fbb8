/*
 * Cuts a compile reply into lines, has each classified and passes it to the output call for its
 * kind, in reply order. An error at a source line is the one case where the text changes: file and
 * line number are appended as markup. Nothing is kept between calls.
 */
#include "backends/shell/ShellCompilerMessages.h"

#include "backends/shell/ShellCompileGrammars.h"
#include "output/ITrelOutput.h"
#include "plugin/IAccessor.h"

#include <boost/shared_ptr.hpp>

#include <vector>

namespace NHdl {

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
    if (!current.empty())
        lines.push_back(current);
    return lines;
}

} // namespace

std::string shellCompilerErrorMarkup(const std::string& line, const std::string& compiledFile, int lineNumber)
{
    // The printed line stays as it is in front; for c:/w/a.vhd and 12 the fields behind it hold
    // that path, 12 and a fixed severity of 3.
    return line + "<!#!><filepath>" + compiledFile + "</filepath><fileline>" + std::to_string(lineNumber)
        + "</fileline><severity>3</severity>";
}

void writeShellCompilerMessages(IAccessor* accessor, const std::string& compiledFile, const std::string& reply)
{
    // A null accessor gives an empty pointer too, so one test covers both ways of having no
    // output; the reply is then dropped without a word.
    boost::shared_ptr<ITrelOutput> out = accessor ? accessor->getOutput() : boost::shared_ptr<ITrelOutput>();
    if (!out)
        return;
    for (const std::string& line : nonEmptyLines(reply)) {
        const SShellCompilerLine kind = classifyShellCompilerLine(line);
        switch (kind.kind) {
        case EShellCompilerLine::ErrorAtLine:
            // The compiled file, not the one the line names: the shell may
            // print a path that the host would not find.
            out->write(0, shellCompilerErrorMarkup(line, compiledFile, kind.line));
            break;
        case EShellCompilerLine::ErrorSummary:
            out->writeError(0, line);
            break;
        case EShellCompilerLine::SuccessSummary:
            out->writeGreen(0, line);
            break;
        case EShellCompilerLine::Plain:
            out->write(0, line);
            break;
        }
    }
}

} // namespace NHdl
