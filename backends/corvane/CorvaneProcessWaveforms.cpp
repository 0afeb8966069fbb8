// Back end A: recording signals into VCD files. The new signals of one
// request share one file; each later request that adds signals opens a
// further numbered file. Only a signal the program took counts as traced:
// one whose command could not be sent, or that the program refused (its
// reason is written to the output window), is sent again when asked again.

#include "backends/corvane/CorvaneProcess.h"

#include "backends/corvane/CorvaneCommandText.h"

#include "host/TrelUtils.h"

namespace NHdl {

const std::set<std::string>& CCorvaneProcess::traceSignals(const std::vector<std::string>& names,
                                                           const std::string& fileBase)
{
    // Numbered files of an earlier simulation would be mistaken for this
    // one's.
    if (m_tracedSignals.empty())
        removeExistingNumeratedFileNames(fileBase, 1);

    const std::string separator = getPathSeparator();
    const char separatorChar = separator.empty() ? ':' : separator[0];
    std::string file;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string fullName = waveNameStr2FullHierPathItem(names[i], separatorChar);
        if (m_tracedSignals.count(fullName))
            continue;
        // A name the program could not be given literally is not traced.
        const corvane::CConsoleCommand signal = corvane::CConsoleCommand("").braced(fullName, " ");
        if (!composed(signal))
            continue;
        std::string reply;
        if (file.empty()) {
            const std::string chosen = m_tracedSignals.empty()
                ? fileBase
                : genNumeratedFileName(fileBase, static_cast<int>(m_waveformFiles.size()));
            const corvane::CConsoleCommand open = corvane::CConsoleCommand("vcd files ").braced(chosen);
            if (!composed(open) || !queryAccepted(open.text(), reply))
                return m_waveformFiles;
            file = chosen;
            m_waveformFiles.insert(file);
        }
        if (!queryAccepted("vcd add -file {" + file + "} " + signal.text(), reply))
            continue;
        m_tracedSignals[fullName] = file;
        executeCommand("vcd flush {" + file + "}", false, false);
    }
    return m_waveformFiles;
}

bool CCorvaneProcess::traceAllSignals()
{
    const bool sent = executeCommand("vcd add -r :*", false, false);
    executeCommand("vcd flush", false, false);
    executeCommand("run -next", false, false);
    executeCommand("run -next", false, false);
    executeCommand("vcd flush", false, false);
    refreshCurrentTime();
    return sent;
}

bool CCorvaneProcess::isTracing() { return !m_tracedSignals.empty(); }

void CCorvaneProcess::forgetWaveforms()
{
    m_tracedSignals.clear();
    m_waveformFiles.clear();
}

} // namespace NHdl
