// Back end B: asking the shell to dump signals. It keeps no record of its
// own of what is dumped and has no waveform files to report.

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
        executeCommand("dumpvars " + (full.empty() ? full : full.substr(1)), false, false);
    }
    return noWaveformFiles_;
}

} // namespace NHdl
