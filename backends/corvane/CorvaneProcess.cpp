// Back end A: construction, the command exchange and the small state
// operations.

#include "backends/corvane/CorvaneProcess.h"

#include "backends/corvane/CorvaneCommandText.h"
#include "backends/corvane/CorvaneParsers.h"
#include "output/OutputConventions.h"
#include "records/IAccessor.h"

namespace NHdl {

const char* const CCorvaneProcess::kPrompt = "> ";
// The program prints this instead of a prompt when a load fails badly. It
// ends only the load's read: in any other reply the words are output (a
// design's report may hold them).
const char* const CCorvaneProcess::kSecondStopMarker = "Error loading design";
const char* const CCorvaneProcess::kProgramArgument = "-c";

CCorvaneProcess::CCorvaneProcess(IAccessor* accessor, const SSimulatorSettings& settings)
    : m_executablePath(settings.executablePath),
      m_transport(accessor, kPrompt, true),
      m_accessor(accessor),
      m_workingDirectory(settings.workingDirectory),
      m_currentLibrary("work"),
      m_pathSeparator(":")
{
}

// The child process goes with the transport; a running program is killed
// without "exit".
CCorvaneProcess::~CCorvaneProcess() {}

boost::shared_ptr<ITrelOutput> CCorvaneProcess::output()
{
    return m_accessor ? m_accessor->getOutput() : boost::shared_ptr<ITrelOutput>();
}

void CCorvaneProcess::writePlain(const std::string& text)
{
    if (boost::shared_ptr<ITrelOutput> out = output())
        out->write(paneDialogue, text);
}

bool CCorvaneProcess::sendCommand(const std::string& text, bool echo, EReplyEnd* refusal)
{
    // admit refuses while busy, while the program does not run, and for a
    // text that would make more than one command line.
    if (!m_transport.admit(text, refusal))
        return false;
    return m_transport.send(text, echo);
}

SReply CCorvaneProcess::receiveReply(bool echo)
{
    CCommandTransport::SReceive how;
    how.echo = echo;
    return m_transport.receive(how);
}

// What the end of an exchange means here: only a reply that came whole up
// to the prompt is read for a value; a cut one, one that ended at the
// second stop marker and one that the program's end cut short give the
// parsers nothing, and so their empty or invalid result.
std::string CCorvaneProcess::readReply(bool echo) { return parsableText(receiveReply(echo)); }

bool CCorvaneProcess::executeCommand(const std::string& text, bool echoCommand, bool echoReply)
{
    if (!sendCommand(text, echoCommand))
        return false;
    receiveReply(echoReply);
    return true;
}

bool CCorvaneProcess::query(const std::string& command, std::string& reply, EReplyEnd* refusal)
{
    reply.clear();
    if (!sendCommand(command, false, refusal))
        return false;
    reply = readReply(false);
    return true;
}

void CCorvaneProcess::writeRefusal(const std::string& reply)
{
    boost::shared_ptr<ITrelOutput> out = output();
    const std::vector<std::string> lines = corvane::refusalLines(reply);
    for (std::size_t i = 0; out && i < lines.size(); ++i)
        out->writeError(paneDialogue, lines[i]);
}

bool CCorvaneProcess::queryAccepted(const std::string& command, std::string& reply)
{
    // A reply that did not come whole to the prompt holds no acceptance
    // either (readReply gives nothing to read then).
    if (!query(command, reply) || reply.empty())
        return false;
    if (corvane::refusalLines(reply).empty())
        return true;
    writeRefusal(reply);
    return false;
}

bool CCorvaneProcess::executeAccepted(const std::string& text)
{
    if (!sendCommand(text, m_echoCommands))
        return false;
    // Echoed as it came (the user sees the refusal there), so nothing more
    // is written for it.
    const std::string reply = readReply(m_echoReplies);
    return !reply.empty() && corvane::refusalLines(reply).empty();
}

bool CCorvaneProcess::composed(const corvane::CConsoleCommand& command)
{
    if (command.complete())
        return true;
    if (boost::shared_ptr<ITrelOutput> out = output())
        out->writeError(paneDialogue, command.refusal());
    return false;
}

bool CCorvaneProcess::isStartPermitted() { return m_startPermitted; }

bool CCorvaneProcess::isRunning() { return m_transport.child().isRunning(); }

bool CCorvaneProcess::isSimulationLoaded() { return m_simulationLoaded; }

bool CCorvaneProcess::isBusy(bool reportIfBusy)
{
    const bool busy = m_transport.child().isBusy();
    if (busy && reportIfBusy) {
        if (boost::shared_ptr<ITrelOutput> out = output())
            out->writeBlue(paneDialogue, "Simulator busy");
    }
    return busy;
}

bool CCorvaneProcess::setWorkingDirectory(const std::string& directory)
{
    m_workingDirectory = directory;
    return true;
}

bool CCorvaneProcess::checkVersion() { return true; }

std::string CCorvaneProcess::getPathSeparator() { return m_pathSeparator; }

std::string CCorvaneProcess::getTopInstanceName() { return m_topInstanceName; }

void CCorvaneProcess::setMessagePumpSuspended(bool suspended) { m_transport.child().setMessagePumpSuspended(suspended); }

SCurrentTime CCorvaneProcess::getCurrentTime() { return m_currentTime; }

SSourceLocation CCorvaneProcess::getCurrentLocation() { return m_currentLocation; }

SSourceLocation CCorvaneProcess::getStopLocation() { return m_stopLocation; }

bool CCorvaneProcess::setCurrentLibrary(const std::string& library)
{
    m_currentLibrary = library;
    return true;
}

std::string CCorvaneProcess::getCurrentLibrary() { return m_currentLibrary; }

} // namespace NHdl
