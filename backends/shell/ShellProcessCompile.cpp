// Back end B: compiling one file into the shell's current library.

#include "backends/shell/ShellCommandText.h"
#include "backends/shell/ShellParsers.h"
#include "backends/shell/ShellProcess.h"
#include "host/HdlFile.h"
#include "output/OutputConventions.h"

namespace NHdl {

int CShellProcess::compileFile(const boost::shared_ptr<IHdlFile>& file)
{
    if (!ensureStarted() || !file)
        return 0;
    const std::string path = file->getPath().string();
    if (!sendCommand("dask " + shell::quotedWord(path) + " -udebug -uindex -urange", m_echoCommands))
        return 0;
    // Not echoed whole: the messages are shown line by line below, whatever
    // the end of the reply; the result needs the shell's answer.
    const SReply answer = receiveReply(false);
    const shell::ECompileOutcome outcome = shell::classifyCompileReply(answer.text);
    if (boost::shared_ptr<ITrelOutput> out = output())
        writeOutputLines(*out, paneCompiler, shell::compileOutputLines(answer.text, path));
    if (!answered(answer.end))
        return 0;
    // Messages cut off at the reply limit may hide errors.
    return answer.end == EReplyEnd::cut ? 3 : shell::compileResultCode(outcome);
}

} // namespace NHdl
