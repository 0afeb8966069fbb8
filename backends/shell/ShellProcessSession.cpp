// Back end B: starting the shell, the version check, loading and stopping
// a design, the working directory and the break event.

#include "backends/shell/EnvironmentExpansion.h"
#include "backends/shell/ShellCommandText.h"
#include "backends/shell/ShellParsers.h"
#include "backends/shell/ShellProcess.h"
#include "output/OutputConventions.h"

namespace NHdl {

bool CShellProcess::ensureStarted()
{
    if (m_transport.child().isRunning())
        return true;
    // A shell ended from a host work item while a read waits is not
    // started again under that read.
    if (m_transport.child().isBusy())
        return false;
    const SExpansion path = expandEnvironmentStrings(std::string(kExecutableTemplate) + ".exe",
                                                     kExpansionBufferSize, processEnvironmentLookup);
    // A path longer than the expansion buffer would be cut short and could
    // name some other program: it is not started at all.
    if (!path.fits || !m_transport.start(path.text, std::string(), std::string())) {
        if (boost::shared_ptr<ITrelOutput> out = output())
            out->writeErrorOnce(paneDialogue, "Cannot start '" + path.text + "'");
        return false;
    }
    readReply(false);
    return executeCommand("cd " + shell::quotedWord(m_workingDirectory), false, false);
}

bool CShellProcess::startSimulation(const SDesignTop& design)
{
    if (!ensureStarted())
        return false;
    stopSimulation();
    if (design.topLevel.empty()) {
        if (boost::shared_ptr<ITrelOutput> out = output())
            out->writeBlue(paneDialogue, "Please choose Top Level");
        return false;
    }
    if (!sendCommand("simstart -d " + shell::bareWord(design.topLevel), m_echoCommands))
        return false;
    // Only a load the shell answered at its prompt can have succeeded.
    const SReply load = receiveReply(m_echoReplies);
    if (load.end != EReplyEnd::prompt || load.text.find("Cannot start simulation.") != std::string::npos)
        return false;
    refreshCurrentTime();
    std::string processId;
    if (!queryTrimmed("kivhdl_proc_id", processId))
        return false;
    openBreakEvent(shell::parseLeadingNumber(processId));
    m_simulationLoaded = true;
    return true;
}

bool CShellProcess::stopSimulation()
{
    if (!m_transport.child().isRunning() || m_transport.child().isBusy())
        return false;
    if (!executeCommand("simstop", false, false))
        return false;
    refreshCurrentTime();
    m_simulationLoaded = false;
    return true;
}

// Protocol of the break event, "TrelBreakEvent" + the shell's process id:
// - the shell creates it, not signalled, when it loads a design, before it
//   answers "kivhdl_proc_id"; so the creation settings used here (manual
//   reset, initially signalled) take effect only if the shell made none,
//   and then no shell waits on it;
// - only this back end signals it, and only while a reply is awaited;
// - the shell looks at it while a run or a step executes and does not reset
//   it when a run begins, so a break given just after "run" was written
//   still stops that run; seeing it set, the shell stops, prints its stop
//   report and its prompt;
// - the shell resets it when it ends a command, and this back end resets it
//   after every reply it reads, so a break cannot outlive the read it was
//   meant for and stop a later run;
// - a name is removed by whoever created it when done with it; the shell
//   cannot do so when it is killed, so this back end removes the name of a
//   shell it ended (exit, destruction) or that was replaced by another.
void CShellProcess::openBreakEvent(int processId)
{
    const std::string name = kBreakEventPrefix + std::to_string(processId);
    // A name of an earlier shell (another process id) has no user left.
    closeBreakEvent(m_breakEvent.isOpen() && m_breakEvent.name() != name);
    m_breakEvent.createOrOpen(name, true);
}

void CShellProcess::closeBreakEvent(bool forgetName)
{
    if (!m_breakEvent.isOpen())
        return;
    const std::string name = m_breakEvent.name();
    const bool owner = m_breakEvent.isOwner();
    m_breakEvent.close();
    if (forgetName && !owner)
        CNamedEvent::removeName(name);
}

// The shell stops its run when the event is signalled; a break that
// cannot be signalled fails and says why.
bool CShellProcess::breakRun()
{
    if (!m_transport.child().isRunning() || !m_transport.child().isBusy())
        return false;
    if (!m_breakEvent.isOpen()) {
        m_transport.tellUndeliveredBreak("no design is loaded, so the shell watches no break event");
        return false;
    }
    if (!m_breakEvent.signal()) {
        m_transport.tellUndeliveredBreak("its break event " + m_breakEvent.name() + " could not be signalled");
        return false;
    }
    return true;
}

std::string CShellProcess::getWorkingDirectory()
{
    // The query's admission is the one look at the program. One that does
    // not run is where it was set up to start; one that runs but is busy
    // cannot be asked.
    std::string directory;
    EReplyEnd refusal = EReplyEnd::prompt;
    if (queryTrimmed("pwd", directory, &refusal))
        return directory;
    if (refusal == EReplyEnd::notRunning || (refusal == EReplyEnd::busy && !isRunning()))
        return m_workingDirectory;
    return std::string();
}

bool CShellProcess::checkVersion()
{
    if (!ensureStarted())
        return false;
    std::string versions[3];
    const char* const variables[3] = {"shell_version", "elwox_version", "kivhdl_version"};
    for (int i = 0; i < 3; ++i) {
        if (!queryTrimmed(variables[i], versions[i]))
            return false;
    }
    const std::string& shell = versions[0];
    const std::string& compiler = versions[1];
    const std::string& simulator = versions[2];
    const std::string expected = kExpectedVersion;
    if (shell == compiler && compiler == expected && expected == simulator)
        return true;
    if (boost::shared_ptr<ITrelOutput> out = output()) {
        out->writeError(paneVersionCheck, "Detected incorrect versions");
        out->writeError(paneVersionCheck, "Shell version = " + shell);
        out->writeError(paneVersionCheck, "Simulator version = " + simulator);
        out->writeError(paneVersionCheck, "Compiler version = " + compiler);
        out->writeError(paneVersionCheck, "Virtual Simulator version = " + expected);
    }
    return true;
}

} // namespace NHdl
