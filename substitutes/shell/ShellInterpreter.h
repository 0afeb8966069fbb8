#pragma once
// The stand-in shell simulator: reads one command per line, answers each
// with its reply and the prompt "shl> ". A design is loaded into the HDL
// model; when a run stops at a breakpoint, a finished step or a break, the
// model waits inside the run while this shell answers the commands that
// inspect it, until a command goes on (run, a step) or ends the run.

#include "BreakWatcher.h"

#include "substitutes/hdlmodel/Simulation.h"

#include <atomic>
#include <istream>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace zebshell {

struct SShellOptions {
    std::string shellVersion = "78.25";
    std::string compilerVersion = "78.25";
    std::string simulatorVersion = "78.25";
    // The read-only list of the standard libraries.
    std::string standardIni;
};

class CShellInterpreter : public hdlmodel::ISimulationHost {
public:
    CShellInterpreter(std::istream& in, std::ostream& out, const SShellOptions& options);
    ~CShellInterpreter() override;

    // The banner, then commands until "exit" or the end of the input.
    int run();

    // The flag a SIGINT handler may raise as well.
    std::atomic<bool>& interruptFlag() { return interrupt_; }

    hdlmodel::Resume onStop(const hdlmodel::StopEvent& event) override;
    void onMessage(const hdlmodel::ReportMessage& message) override;

private:
    // What a command asks of a run that waits at a stop.
    enum class EAfterStop { None, Resume, EndRun };

    bool readLine(std::string& line);
    void reply(const std::string& text);
    // Answers one command; false after "exit". At a stop, commands that go
    // on or end the run set afterStop_ instead of acting.
    bool execute(const std::string& line, bool atStop);

    // Simulation commands (ShellSimulationCommands.cpp).
    std::string simStart(const std::string& top);
    std::string simStop();
    // Run and step reply themselves: at a stop from inside the run, at
    // its end from here.
    void runCommand(const std::string& time, bool atStop);
    void stepCommand(hdlmodel::Resume::Kind kind, bool atStop);
    void finishRun(hdlmodel::RunEnd end);
    std::string where();
    std::string currentTime();
    std::string breakAt(const std::string& lineText, const std::string& file);
    std::string deleteBreakpoint(const std::string& numberText);
    std::string showScopes(const std::string& scope);
    std::string showObjects(const std::string& scope);
    std::string value(const std::string& path);
    std::string showType(const std::string& path);
    std::string showDeclaration(const std::string& path);
    std::string dumpVars(const std::string& name);
    std::string stopReport(const hdlmodel::StopEvent& event);
    bool lookupObject(const std::string& path, hdlmodel::ObjectView& view);
    std::vector<hdlmodel::ObjectView> scopeObjects(const std::string& scope, bool& known);
    std::string processScope(const hdlmodel::ProcessInst& process) const;
    std::string frameScope(std::size_t index) const;
    void flushWaveforms();
    void openBreakEvent();
    void closeBreakEvent();

    // Library commands (ShellLibraryCommands.cpp).
    std::string createLibrary(const std::string& name);
    std::string removeLibrary(const std::vector<std::string>& args);
    std::string mapLibrary(const std::string& name, const std::string& dir);
    std::string setCurrentLibrary(const std::string& name);
    std::string showLibraries();
    std::string listUnits();
    std::string unitInfo(const std::string& unitText, const std::string& libraryText);
    std::string compile(const std::vector<std::string>& args);
    hdlmodel::LibraryMap libraryMap() const;
    std::string workingDirectory() const;

    std::istream& in_;
    std::ostream& out_;
    SShellOptions options_;
    std::string currentLibrary_ = "work";

    std::unique_ptr<hdlmodel::Simulation> simulation_;
    std::string loadedTop_;
    std::map<int, std::string> breakpointFiles_; // number → the file as it was asked for
    std::string vcdFile_;

    CBreakEvent breakEvent_;
    std::atomic<bool> interrupt_{false};
    std::unique_ptr<CBreakWatcher> watcher_;

    bool stopped_ = false;
    EAfterStop afterStop_ = EAfterStop::None;
    hdlmodel::Resume resume_;
    std::string commandAfterRun_; // a command that needs the run ended first
    bool exitRequested_ = false;
};

} // namespace zebshell
