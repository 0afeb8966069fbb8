// Back end B: construction, the factory, the command exchange with the
// shell and the small operations that only read or pass on state.

#include "backends/shell/ShellProcess.h"

#include "backends/shell/ShellFactory.h"
#include "backends/shell/ShellParsers.h"
#include "output/OutputConventions.h"
#include "records/IAccessor.h"

namespace NHdl {

const char* const CShellProcess::kExecutableTemplate = "%QTA_HOME%/jw/%QTA_PLATFORM%/bin/zebshell";
const char* const CShellProcess::kExpectedVersion = "78.25";
const char* const CShellProcess::kBreakEventPrefix = "TrelBreakEvent";

boost::shared_ptr<ISimulatorProcess> createShellProcess(IAccessor* accessor, const SSimulatorSettings& settings)
{
    return boost::shared_ptr<ISimulatorProcess>(new CShellProcess(accessor, settings));
}

CShellProcess::CShellProcess(IAccessor* accessor, const SSimulatorSettings& settings)
    // The shell does not echo its commands: a reply begins with the first
    // byte after the command.
    : m_transport(accessor, shell::kPrompt, false)
    , m_accessor(accessor)
    , m_workingDirectory(settings.workingDirectory)
    , m_currentLibrary("current")
{
}

CShellProcess::~CShellProcess()
{
    // The shell is killed with the child process; its event name has no
    // user left then.
    closeBreakEvent(true);
}

boost::shared_ptr<ITrelOutput> CShellProcess::output()
{
    return m_accessor ? m_accessor->getOutput() : boost::shared_ptr<ITrelOutput>();
}

bool CShellProcess::sendCommand(const std::string& text, bool echo, EReplyEnd* refusal)
{
    if (!m_transport.admit(text, refusal))
        return false;
    return m_transport.send(text, echo);
}

bool CShellProcess::executeCommand(const std::string& text, bool echoCommand, bool echoReply, bool stream)
{
    if (!sendCommand(text, echoCommand))
        return false;
    receiveReply(echoReply, stream);
    return true;
}

bool CShellProcess::executeAccepted(const std::string& text)
{
    if (!sendCommand(text, m_echoCommands))
        return false;
    const std::string reply = readReply(m_echoReplies);
    if (reply.empty())
        return false;
    const std::vector<std::string> refusals = shell::refusalLines(reply);
    if (refusals.empty())
        return true;
    boost::shared_ptr<ITrelOutput> out = output();
    if (out && !m_echoReplies) {
        for (const std::string& line : refusals)
            out->writeError(paneDialogue, line);
    }
    return false;
}

SReply CShellProcess::receiveReply(bool echo, bool stream)
{
    CCommandTransport::SReceive how;
    how.echo = echo;
    // A run or a step is streamed: the user sees its output as it comes,
    // and only the line the stop report is read from is kept.
    how.stream = stream;
    if (stream)
        how.keepMarkers = shell::runStopMarkers();
    SReply reply = m_transport.receive(how);
    // A break that arrived too late to stop the command it was meant for
    // must not stop the next run.
    if (m_breakEvent.isOpen())
        m_breakEvent.reset();
    return reply;
}

void CShellProcess::writeRefusal(const std::string& reply)
{
    const std::string text = shell::cutPrompt(reply);
    boost::shared_ptr<ITrelOutput> out = output();
    if (!out || text.empty())
        return;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            out->writeError(paneDialogue, line);
        start = end + 1;
    }
}

// What the end of an exchange means here: only a reply that came whole up
// to the prompt is read for a value; a cut one and one that the shell's end
// cut short give the grammars nothing, and so their empty or invalid result.
std::string CShellProcess::readReply(bool echo, bool stream) { return parsableText(receiveReply(echo, stream)); }

bool CShellProcess::queryTrimmed(const std::string& command, std::string& reply, EReplyEnd* refusal)
{
    reply.clear();
    if (!sendCommand(command, false, refusal))
        return false;
    reply = shell::cutPrompt(readReply(false));
    return true;
}

bool CShellProcess::isStartPermitted() { return false; }

bool CShellProcess::isRunning() { return m_transport.child().isRunning(); }

bool CShellProcess::isSimulationLoaded() { return m_simulationLoaded; }

bool CShellProcess::isBusy(bool reportIfBusy)
{
    const bool busy = m_transport.child().isBusy();
    if (busy && reportIfBusy) {
        if (boost::shared_ptr<ITrelOutput> out = output())
            out->writeBlue(paneDialogue, "Simulator busy");
    }
    return busy;
}

bool CShellProcess::exit()
{
    sendCommand("exit", false);
    const bool terminated = m_transport.child().terminate();
    closeBreakEvent(true);
    return terminated;
}

bool CShellProcess::setWorkingDirectory(const std::string& directory)
{
    m_workingDirectory = directory;
    return true;
}

bool CShellProcess::isTracing() { return false; }

std::string CShellProcess::getPathSeparator() { return ":"; }

bool CShellProcess::instanceExists(const std::string&) { return false; }

std::string CShellProcess::getTopInstanceName() { return std::string(); }

void CShellProcess::setMessagePumpSuspended(bool suspended) { m_transport.child().setMessagePumpSuspended(suspended); }

SCurrentTime CShellProcess::getCurrentTime() { return m_currentTime; }

SSourceLocation CShellProcess::getStopLocation() { return m_stopLocation; }

std::string CShellProcess::getCurrentLibrary() { return m_currentLibrary; }

} // namespace NHdl
