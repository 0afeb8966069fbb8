// Back end A: runs and steps. Every one ends with a time reading; a run
// stores where it stopped, a step where it now stands.

#include "backends/corvane/CorvaneProcess.h"

#include "backends/corvane/CorvaneCommandText.h"
#include "backends/corvane/CorvaneParsers.h"

namespace NHdl {

bool CCorvaneProcess::runCommand(const std::string& command, SSourceLocation& place)
{
    if (!sendCommand(command, false))
        return false;
    // Streamed: the user sees the run's output as it comes, and only the
    // lines the stop report is read from are kept.
    CCommandTransport::SReceive how;
    how.echo = m_echoReplies;
    how.stream = true;
    how.keepMarkers = corvane::stopLocationMarkers();
    const std::string reply = parsableText(m_transport.receive(how));
    place = corvane::parseStopLocation(reply);
    refreshCurrentTime();
    return true;
}

bool CCorvaneProcess::run() { return runCommand("run -all", m_stopLocation); }

bool CCorvaneProcess::runFor(const std::string& time)
{
    const corvane::CConsoleCommand command = corvane::CConsoleCommand("run ").time(time);
    return composed(command) && runCommand(command.text(), m_stopLocation);
}

bool CCorvaneProcess::stepInto() { return runCommand("step", m_currentLocation); }

bool CCorvaneProcess::stepOut() { return runCommand("step -out", m_currentLocation); }

bool CCorvaneProcess::stepOver() { return runCommand("step -over", m_currentLocation); }

} // namespace NHdl
