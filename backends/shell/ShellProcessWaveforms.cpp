// Back end B: asking the shell to dump signals. It keeps no record of its
// own of what is dumped and has no waveform files to report; a signal it
// refuses is named in the output window with the shell's reason.

#include "backends/shell/ShellCommandText.h"
#include "backends/shell/ShellProcess.h"
#include "host/TrelUtils.h"

namespace NHdl {

bool CShellProcess::traceAllSignals()
{
    const bool sent = executeCommand("dumpvars", false, false);
    executeCommand("run 0", false, false);
    return sent;
}

const std::set<std::string>& CShellProcess::traceSignals(const std::vector<std::string>& names,
                                                         const std::string&)
{
    for (const std::string& name : names) {
        const std::string separator = getPathSeparator();
        const std::string full = waveNameStr2FullHierPathItem(name, separator.empty() ? ':' : separator[0]);
        // The shell takes the path without its leading separator.
        std::string reply;
        if (queryTrimmed("dumpvars " + shell::bareWord(full.empty() ? full : full.substr(1)), reply)
            && (reply.compare(0, 11, "dbg ERROR :") == 0 || reply.compare(0, 13, "send_sim_cmd:") == 0))
            writeRefusal(reply);
    }
    return m_noWaveformFiles;
}

} // namespace NHdl
