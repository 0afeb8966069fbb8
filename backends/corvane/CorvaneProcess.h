#pragma once
// Back end A. The Corvane simulator runs as a child process ("-c") that
// reads one command per line and answers up to its prompt "> ". The
// operations are spread over files by concern: CorvaneProcess.cpp
// (transport and small state), CorvaneProcessSession.cpp (start, load,
// stop, exit, break), CorvaneProcessRun.cpp, CorvaneProcessBreakpoints.cpp,
// CorvaneProcessObjects.cpp, CorvaneProcessLibraries.cpp (libraries and
// compilation) and CorvaneProcessWaveforms.cpp. The reply readers are
// declared in CorvaneParsers.h.

#include "backends/corvane/ICorvaneProcess.h"
#include "host/Filesystem.h"
#include "process/CommandTransport.h"
#include "process/SimulatorSettings.h"

#include <boost/shared_ptr.hpp>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace NHdl {

class IAccessor;
class ITrelOutput;

namespace corvane {
class CConsoleCommand;
}

class CCorvaneProcess : public ICorvaneProcess {
public:
    CCorvaneProcess(IAccessor* accessor, const SSimulatorSettings& settings);
    ~CCorvaneProcess() override;

    CCorvaneProcess(const CCorvaneProcess&) = delete;
    CCorvaneProcess& operator=(const CCorvaneProcess&) = delete;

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

    static const char* const kPrompt;
    static const char* const kSecondStopMarker;
    static const char* const kProgramArgument;

    // Whether the path names the installation's own copy of the program:
    // $QTA_HOME/hdl/win32/sim/win32xk_stu/trel.exe or .../trel.
    static bool isInstallationCopy(const std::string& executablePath);
    // SYSTEMROOT, TMP and an empty PATH as an environment block: entries
    // ended by NUL, one more NUL at the end.
    static std::string startEnvironment();

private:
    // Transport, shared by every concern. When the transport does not
    // admit the command, why goes to refusal.
    bool sendCommand(const std::string& text, bool echo, EReplyEnd* refusal = nullptr);
    // The reply and how it ended, logged and (with echo) shown.
    SReply receiveReply(bool echo);
    // The reply as far as a parser may read it: empty unless the program
    // answered whole at its prompt.
    std::string readReply(bool echo);
    bool executeCommand(const std::string& text, bool echoCommand, bool echoReply);
    bool ensureStarted();
    // sendCommand without echo, then readReply without echo; false when
    // the command was not sent.
    bool query(const std::string& command, std::string& reply, EReplyEnd* refusal = nullptr);
    // A command whose answer the caller's result cannot carry: false when
    // it was not sent or the program refused it, and then the program's
    // reason goes to the output window as an error.
    bool queryAccepted(const std::string& command, std::string& reply);
    // executeCommand with both echo flags for the library commands; false
    // also when the reply holds the failure marker.
    bool executeAccepted(const std::string& text);
    void writeRefusal(const std::string& reply);
    // True when every outside text of the command could be made safe;
    // otherwise the refusal is written as an error and nothing is sent.
    bool composed(const corvane::CConsoleCommand& command);

    bool queryPathSeparator();
    bool queryTopInstance();
    void refreshCurrentTime();
    void forgetWaveforms();
    // One run or step: the command, its echoed reply, the parsed place.
    bool runCommand(const std::string& command, SSourceLocation& place);

    boost::shared_ptr<ITrelOutput> output();
    void writePlain(const std::string& text);

    kvr::filesystem::path m_executablePath;
    CCommandTransport m_transport;
    IAccessor* m_accessor;
    SSourceLocation m_stopLocation;
    SCurrentTime m_currentTime;
    SSourceLocation m_currentLocation;
    bool m_echoReplies = true;
    bool m_echoCommands = true;
    bool m_simulationLoaded = false;
    std::string m_workingDirectory;
    std::string m_currentLibrary;
    std::map<std::string, std::string> m_tracedSignals;
    std::set<std::string> m_waveformFiles;
    std::string m_pathSeparator;
    std::string m_topInstanceName;
    bool m_startPermitted = true;
};

} // namespace NHdl
