#pragma once
// Back end B. The shell simulator runs as a child process that reads one
// command per line and answers up to its prompt "shl> ". The operations
// are spread over files by concern: ShellProcess.cpp (transport and small
// state), ShellProcessSession.cpp (start, versions, load, stop, break),
// ShellProcessRun.cpp, ShellProcessBreakpoints.cpp, ShellProcessObjects.cpp,
// ShellProcessLibraries.cpp, ShellProcessWaveforms.cpp and
// ShellProcessCompile.cpp. The reply readers are declared in ShellParsers.h.

#include "backends/shell/IShellProcess.h"
#include "backends/shell/NamedEvent.h"
#include "process/CommandTransport.h"
#include "process/SimulatorSettings.h"

#include <boost/shared_ptr.hpp>

#include <set>
#include <string>
#include <vector>

namespace NHdl {

class IAccessor;
class ITrelOutput;

class CShellProcess : public IShellProcess {
public:
    CShellProcess(IAccessor* accessor, const SSimulatorSettings& settings);
    ~CShellProcess() override;

    CShellProcess(const CShellProcess&) = delete;
    CShellProcess& operator=(const CShellProcess&) = delete;

    bool startSimulation(const SDesignTop& design) override;
    bool isStartPermitted() override;
    bool isRunning() override;
    bool isSimulationLoaded() override;
    bool isBusy(bool reportIfBusy) override;
    bool exit() override;
    bool setWorkingDirectory(const std::string& directory) override;
    std::string getWorkingDirectory() override;
    bool stopSimulation() override;
    bool breakRun() override;
    bool run() override;
    bool runFor(const std::string& time) override;
    SCurrentTime getCurrentTime() override;
    bool stepInto() override;
    bool stepOut() override;
    bool stepOver() override;
    SSourceLocation getCurrentLocation() override;
    std::vector<SLibraryUnit> getLibraryUnits(const std::string& library) override;
    SLibraryUnitInfo getLibraryUnitInfo(const std::string& unit, const std::string& secondaryUnit,
                                        const std::string& library) override;
    std::vector<SBoolStrIntStr> getCallStack() override;
    SBreakpointInfo setBreakpoint(const SFileLine& place) override;
    bool deleteBreakpoint(int number) override;
    std::vector<SObject> getCurrentScopeObjects() override;
    std::vector<SObject> getScopeObjects(const std::string& scope) override;
    std::vector<std::string> getChildScopes(const std::string& scope) override;
    SObjectValue getObjectValue(std::string path) override;
    SObjectValue resolveObjectName(const std::string& name) override;
    SObjectType getObjectType(std::string path) override;
    SLibraryUnitInfo getObjectDeclaration(const std::string& path) override;
    SSourceLocation getStopLocation() override;
    bool createLibrary(const std::string& library) override;
    bool deleteLibrary(const std::string& library) override;
    bool removeLibrary(const std::string& library) override;
    bool mapLibrary(const std::string& library, const std::string& directory) override;
    bool setCurrentLibrary(const std::string& library) override;
    std::string getCurrentLibrary() override;
    boost::shared_ptr<std::vector<SMapping> > getLibraryMappings() override;
    int compileFile(const boost::shared_ptr<IHdlFile>& file) override;
    bool traceAllSignals() override;
    const std::set<std::string>& traceSignals(const std::vector<std::string>& names,
                                              const std::string& fileBase) override;
    bool isTracing() override;
    bool checkVersion() override;
    std::string getPathSeparator() override;
    bool instanceExists(const std::string& path) override;
    std::string getTopInstanceName() override;
    void setMessagePumpSuspended(bool suspended) override;

    void setEchoReplies(bool echo) { m_echoReplies = echo; }
    void setEchoCommands(bool echo) { m_echoCommands = echo; }
    bool echoCommands() const { return m_echoCommands; }

    // The name of the break event opened by the last design load; empty
    // when none is open.
    std::string breakEventName() const { return m_breakEvent.name(); }

    // The shell's executable: the path template with its variables
    // expanded; fits is false when it exceeds the expansion buffer.
    static const char* const kExecutableTemplate;
    static const unsigned kExpansionBufferSize = 260;
    static const char* const kExpectedVersion;
    static const char* const kBreakEventPrefix;

private:
    // Transport, shared by every concern.
    bool ensureStarted();
    // When the transport does not admit the command, why goes to refusal.
    bool sendCommand(const std::string& text, bool echo, EReplyEnd* refusal = nullptr);
    // stream: a run or a step (see receiveReply).
    bool executeCommand(const std::string& text, bool echoCommand, bool echoReply, bool stream = false);
    // executeCommand under the echo flags, and false when the shell refused
    // the command; its reason is shown once (by the echo, or as an error).
    bool executeAccepted(const std::string& text);
    // The reply and how it ended, logged and (with echo) shown; a streamed
    // one as it arrives, keeping only what the run-stop grammar reads.
    SReply receiveReply(bool echo, bool stream = false);
    // The reply as far as a grammar may read it: empty unless the shell
    // answered whole at its prompt.
    std::string readReply(bool echo, bool stream = false);
    // readReply without echo, without the prompt and the line breaks
    // around it; empty when the command was not sent.
    bool queryTrimmed(const std::string& command, std::string& reply, EReplyEnd* refusal = nullptr);
    void refreshCurrentTime();
    void openBreakEvent(int processId);
    void closeBreakEvent(bool forgetName);

    boost::shared_ptr<ITrelOutput> output();
    // The shell's answer to a refused request, as an error in the output
    // window: the operation's result has no room for the reason.
    void writeRefusal(const std::string& reply);

    // False, with the reason as an error, for a library name the shell
    // would refuse: it is not sent.
    bool libraryNameTaken(const std::string& library);

    // The scope of the first "where" frame; false when "where" was not sent.
    bool currentScope(std::string& scope);

    CCommandTransport m_transport;
    IAccessor* m_accessor;
    SSourceLocation m_stopLocation;
    SCurrentTime m_currentTime;
    bool m_echoReplies = true;
    bool m_echoCommands = true;
    bool m_simulationLoaded = false;
    std::string m_workingDirectory;
    std::string m_currentLibrary;
    CNamedEvent m_breakEvent;
    std::set<std::string> m_noWaveformFiles;
};

} // namespace NHdl
