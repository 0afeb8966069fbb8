// Back end A: finding and starting the program, loading a design, ending
// the simulation and the program, interrupting a run.

#include "backends/corvane/CorvaneProcess.h"

#include "backends/corvane/CorvaneCommandText.h"
#include "backends/corvane/CorvaneParsers.h"
#include "host/TrelUtils.h"
#include "output/OutputConventions.h"

#include <cstdlib>

namespace NHdl {

namespace {

std::string environmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

} // namespace

bool CCorvaneProcess::isInstallationCopy(const std::string& executablePath)
{
    const std::string home = environmentValue("QTA_HOME");
    if (home.empty())
        return false;
    const std::string folder = home + "/hdl" + "/win32" + "/sim" + "/win32xk_stu";
    return filePathsEqual(executablePath, folder + "/trel.exe") || filePathsEqual(executablePath, folder + "/trel");
}

std::string CCorvaneProcess::startEnvironment()
{
    std::string block;
    block += "SYSTEMROOT=" + environmentValue("SYSTEMROOT");
    block += '\0';
    block += "TMP=" + environmentValue("TMP");
    block += '\0';
    block += "PATH=";
    block += '\0';
    block += '\0';
    return block;
}

bool CCorvaneProcess::ensureStarted()
{
    // One failed start is reported once; every later attempt stays silent.
    if (!m_startPermitted)
        return false;
    if (isRunning())
        return true;
    // A program ended from a host work item while a read waits is not
    // started again under that read.
    if (isBusy(false))
        return false;

    const std::string program = m_executablePath.string();
    const std::string environment = isInstallationCopy(program) ? startEnvironment() : std::string();
    if (!m_transport.start(program, kProgramArgument, environment)) {
        m_startPermitted = false;
        if (boost::shared_ptr<ITrelOutput> out = output()) {
            out->writeError(paneDialogue, program.empty() ? std::string("Cannot start Corvane")
                                                   : "Cannot start Corvane '" + program + "'");
            out->writeError(paneDialogue, "Use Setup->Settings->HDL Simulation->Corvane Executable File to point to the trel.exe");
        }
        return false;
    }
    readReply(false); // the start-up banner up to the first prompt
    if (!executeCommand("cd " + corvane::quotedWord(m_workingDirectory), false, false))
        return false;
    return queryPathSeparator();
}

bool CCorvaneProcess::queryPathSeparator()
{
    std::string reply;
    if (!query("echo $PathSeparator", reply))
        return false;
    const std::string separator = corvane::parsePathSeparator(reply);
    if (separator.empty())
        return false;
    m_pathSeparator = separator;
    return true;
}

bool CCorvaneProcess::startSimulation(const SDesignTop& design)
{
    if (!ensureStarted())
        return false;
    stopSimulation();
    if (design.topLevel.empty()) {
        if (boost::shared_ptr<ITrelOutput> out = output())
            out->writeBlue(paneDialogue, "Please choose Top Level");
        return false;
    }
    // lib.unit is one word as the program reads it.
    const std::string command = "trel -noquib -t 1ns "
        + corvane::bareWord(escapeIdentifier(design.library) + "." + escapeIdentifier(design.topLevel));
    if (!sendCommand(command, m_echoCommands))
        return false;
    m_simulationLoaded = true;

    // Only this read ends at the second stop marker too.
    CCommandTransport::SReceive how;
    how.secondStopMarker = kSecondStopMarker;
    const SReply load = m_transport.receive(how);
    std::string reply = load.text;
    // The log has the notice already; only the output window is spared it.
    if (isInstallationCopy(m_executablePath.string()))
        reply = corvane::filterStartNotice(reply);
    m_transport.echoReply(reply, load.end, load.trailing);

    // Only a load the program answered at its prompt can have succeeded: a
    // read ended by "Error loading design", cut, or cut short by the end of
    // the program is a failed load.
    if (load.end != EReplyEnd::prompt || reply.empty() || reply.find("Cannot start simulation.") != std::string::npos
        || !isRunning()) {
        m_simulationLoaded = false;
        return false;
    }
    refreshCurrentTime();
    if (!isRunning()) {
        m_simulationLoaded = false;
        return false;
    }
    queryTopInstance();
    forgetWaveforms();
    return true;
}

bool CCorvaneProcess::queryTopInstance()
{
    std::string reply;
    if (!query("find instances {*}", reply))
        return false;
    const std::vector<std::string> names = corvane::parseInstanceList(reply);
    if (names.empty())
        return false;
    m_topInstanceName = corvane::topInstanceFromEntry(names.front(), m_pathSeparator);
    return true;
}

void CCorvaneProcess::refreshCurrentTime()
{
    std::string reply;
    if (query("echo $Now $delta", reply))
        m_currentTime = corvane::parseTime(reply);
    // Flushing goes on even when the time query could not be sent.
    if (m_tracedSignals.empty())
        return;
    for (std::set<std::string>::const_iterator file = m_waveformFiles.begin(); file != m_waveformFiles.end(); ++file)
        executeCommand("vcd flush {" + *file + "}", false, false);
}

bool CCorvaneProcess::stopSimulation()
{
    if (!isRunning() || isBusy(false))
        return false;
    const bool wasLoaded = m_simulationLoaded;
    m_simulationLoaded = false;
    if (!executeCommand("quit -sim", false, false)) {
        m_simulationLoaded = wasLoaded;
        return false;
    }
    forgetWaveforms();
    refreshCurrentTime();
    return true;
}

bool CCorvaneProcess::exit()
{
    sendCommand("exit", false);
    forgetWaveforms();
    return m_transport.child().terminate();
}

std::string CCorvaneProcess::getWorkingDirectory()
{
    // The query's admission is the one look at the program. One that does
    // not run is where it was set up to start; one that runs but is busy
    // cannot be asked.
    std::string reply;
    EReplyEnd refusal = EReplyEnd::prompt;
    if (query("pwd", reply, &refusal))
        return corvane::parseWorkingDirectory(reply);
    if (refusal == EReplyEnd::notRunning || (refusal == EReplyEnd::busy && !isRunning()))
        return m_workingDirectory;
    return std::string();
}

// Meant for the one moment when a reply is awaited: the program gets Ctrl+C
// and the pending read sees its answer. One that cannot reach the program
// fails and says why.
bool CCorvaneProcess::breakRun()
{
    if (!isRunning() || !isBusy(false))
        return false;
    std::string why;
    if (m_transport.child().sendInterrupt(&why))
        return true;
    m_transport.tellUndeliveredBreak(why);
    return false;
}

} // namespace NHdl
