// Back end B: running, stepping, the current location, the call stack and
// the simulation time.

#include "backends/shell/ShellParsers.h"
#include "backends/shell/ShellProcess.h"
#include "output/OutputConventions.h"
#include "process/RunTimeText.h"

namespace NHdl {

bool CShellProcess::run()
{
    if (!sendCommand("run", false))
        return false;
    // The read lasts as long as the simulation runs; breakRun ends it.
    m_stopLocation = shell::parseRunStop(readReply(m_echoReplies, true));
    // The time query is a command with its own reply, so it goes out only after the run's reply
    // has been read. True means that the run was sent: a reply that did not end whole reads as
    // empty and leaves no stop place.
    refreshCurrentTime();
    return true;
}

bool CShellProcess::runFor(const std::string& time)
{
    // A double quote would group words of the shell's line.
    if (!isRunTimeText(time, "\"")) {
        if (boost::shared_ptr<ITrelOutput> out = output())
            out->writeError(paneDialogue, runTimeRefusal(time));
        // Nothing was sent, so the stop location and time of the previous run stay.
        return false;
    }
    if (!sendCommand("run " + time, false))
        return false;
    m_stopLocation = shell::parseRunStop(readReply(m_echoReplies, true));
    refreshCurrentTime();
    return true;
}

// The three steps leave m_stopLocation as the last run set it; getCurrentLocation asks the shell
// for the place after a step.
bool CShellProcess::stepInto()
{
    if (!executeCommand("stepin", false, m_echoReplies, true))
        return false;
    refreshCurrentTime();
    return true;
}

bool CShellProcess::stepOut()
{
    if (!executeCommand("stepout", false, m_echoReplies, true))
        return false;
    refreshCurrentTime();
    return true;
}

bool CShellProcess::stepOver()
{
    if (!executeCommand("stepover", false, m_echoReplies, true))
        return false;
    refreshCurrentTime();
    return true;
}

SSourceLocation CShellProcess::getCurrentLocation()
{
    const std::string reply = sendCommand("where", false) ? readReply(false) : std::string();
    // Check valid before line: the number is stored while parsing, so it can be set although a
    // later part did not match.
    const SBoolStrIntStr frame = shell::parseLocation(reply);
    SSourceLocation location;
    location.valid = frame.valid;
    location.file = frame.file;
    location.line = frame.line;
    return location;
}

std::vector<SBoolStrIntStr> CShellProcess::getCallStack()
{
    const std::string reply = sendCommand("where", false) ? readReply(false) : std::string();
    // The list ends at the first frame that does not match; an unsent query gives an empty one.
    return shell::parseCallStack(reply);
}

void CShellProcess::refreshCurrentTime()
{
    // The old time stays when the query is not sent, but an unreadable reply replaces it.
    if (!sendCommand("currenttime", false))
        return;
    m_currentTime = shell::parseCurrentTime(readReply(false));
}

} // namespace NHdl
