#pragma once
/// @file
/// ISimulatorProcess: the contract every simulator back end fulfils.

#include "records/SimulatorRecords.h"

#include <boost/shared_ptr.hpp>

#include <set>
#include <string>
#include <vector>

namespace NHdl {

class IHdlFile;

/// The one contract through which the managers drive a simulator; the
/// Corvane back end and the shell back end fulfil it. A back end runs the
/// simulator program as a hidden child process, writes one command per line
/// to it and reads its reply up to the prompt, starting the program when an
/// operation first needs it.
///
/// Failure values: every operation that sends a command refuses while a
/// reply is awaited (isBusy()) or when the program does not run and cannot
/// be started: it sends nothing and returns false, an empty text or list,
/// or a record whose valid flag is false. A reply the back end cannot read
/// gives the same empty or invalid result. The user learns of failures from
/// the simulator traffic shown in the output window.
///
/// Threads: the host's main thread only. While a back end waits for a reply
/// it keeps the host's message loop turning, so host code may call in
/// again; breakRun() is the one operation meant for that.
class ISimulatorProcess {
public:
    /// Ends the program if it still runs.
    virtual ~ISimulatorProcess() {}
    /// Loads a design: starts the program if needed, ends a loaded
    /// simulation, then loads @p design. @return false when the top-level
    /// name is empty ("Please choose Top Level" is shown), the program is
    /// not available, or the simulator cannot start the simulation.
    virtual bool startSimulation(const SDesignTop& design) = 0;
    /// Whether the back end may still try to start its program: the
    /// Corvane back end stops trying after one failed start, so that the
    /// failure is told once; the shell back end gives false.
    virtual bool isStartPermitted() = 0;
    /// Whether the program's process exists and has not ended.
    virtual bool isRunning() = 0;
    /// Whether a design is loaded.
    virtual bool isSimulationLoaded() = 0;
    /// Whether a reply is awaited. With @p reportIfBusy, a true answer also
    /// shows "Simulator busy".
    virtual bool isBusy(bool reportIfBusy) = 0;
    /// Tells the program to exit and ends it. @return false when it could
    /// not be ended.
    virtual bool exit() = 0;
    /// The folder the program works in from its next start. @return true.
    virtual bool setWorkingDirectory(const std::string& directory) = 0;
    /// The program's folder as it says while it runs, else the folder given
    /// last. @return empty when the running program cannot be asked.
    virtual std::string getWorkingDirectory() = 0;
    /// Ends the loaded simulation. @return false when the program does not
    /// run, is busy, or refuses.
    virtual bool stopSimulation() = 0;
    /// Interrupts the command the program is busy with. @return false when
    /// nothing is awaited, or the interrupt could not be delivered.
    virtual bool breakRun() = 0;
    /// Runs until the simulation stops by itself (end, breakpoint, break),
    /// then keeps where it stopped and the time. @return true when the
    /// command was sent.
    virtual bool run() = 0;
    /// As run(), for @p time, a text passed on as it is ("100 ns").
    virtual bool runFor(const std::string& time) = 0;
    /// The time read after the last run, step, load or stop; sends nothing.
    /// @return invalid before the first reading.
    virtual SCurrentTime getCurrentTime() = 0;
    /// One step, into subprograms. @return true when the command was sent.
    virtual bool stepInto() = 0;
    /// Steps out of the current subprogram. @return true when sent.
    virtual bool stepOut() = 0;
    /// One step over subprogram calls. @return true when sent.
    virtual bool stepOver() = 0;
    /// Where the simulation stands now. @return invalid when no source line
    /// is known.
    virtual SSourceLocation getCurrentLocation() = 0;
    /// The design units of @p library. @return empty when there are none or
    /// the simulator cannot tell.
    virtual std::vector<SLibraryUnit> getLibraryUnits(const std::string& library) = 0;
    /// Where a design unit is declared; @p unit and @p secondaryUnit are
    /// copied into the result. @return invalid when the simulator cannot tell.
    virtual SLibraryUnitInfo getLibraryUnitInfo(const std::string& unit,
                                                const std::string& secondaryUnit,
                                                const std::string& library) = 0;
    /// The call stack, innermost frame first. @return empty with no
    /// simulation.
    virtual std::vector<SBoolStrIntStr> getCallStack() = 0;
    /// Sets a breakpoint at @p place (its file and line). @return the
    /// breakpoint as the simulator set it; invalid when it was not set.
    virtual SBreakpointInfo setBreakpoint(const SFileLine& place) = 0;
    /// Deletes the simulator's breakpoint @p number. @return false when the
    /// simulator did not delete it.
    virtual bool deleteBreakpoint(int number) = 0;
    /// The objects of the current scope, or of the enclosing scopes when it
    /// has none. @return empty with no simulation.
    virtual std::vector<SObject> getCurrentScopeObjects() = 0;
    /// The objects of @p scope. @return empty when it has none or is unknown.
    virtual std::vector<SObject> getScopeObjects(const std::string& scope) = 0;
    /// The full names of the scopes directly below @p scope; an empty scope
    /// means the top of the design. @return empty when there are none.
    virtual std::vector<std::string> getChildScopes(const std::string& scope) = 0;
    /// The current value of the object @p path, as text. @return invalid
    /// for an object the simulator does not know.
    virtual SObjectValue getObjectValue(std::string path) = 0;
    /// The full name of a name that may be short (seen from where the
    /// simulation stands). @return invalid, with the name as given, when it
    /// cannot be resolved (the Corvane back end never resolves).
    virtual SObjectValue resolveObjectName(const std::string& name) = 0;
    /// The kind and type of the object @p path. @return invalid for an
    /// object the simulator does not know.
    virtual SObjectType getObjectType(std::string path) = 0;
    /// Where the object @p path is declared. @return invalid when the
    /// simulator cannot tell (the Corvane back end never can).
    virtual SLibraryUnitInfo getObjectDeclaration(const std::string& path) = 0;
    /// Where the last run() or runFor() stopped; sends nothing.
    /// @return invalid when it stopped at no source line.
    virtual SSourceLocation getStopLocation() = 0;
    /// Creates @p library (the Corvane back end also maps it).
    /// @return false when the simulator refused.
    virtual bool createLibrary(const std::string& library) = 0;
    /// Deletes @p library with its contents (the Corvane back end also its
    /// mapping). @return false when the simulator refused.
    virtual bool deleteLibrary(const std::string& library) = 0;
    /// Removes @p library from the simulator's view (the Corvane back end:
    /// its mapping only). @return false when the simulator refused.
    virtual bool removeLibrary(const std::string& library) = 0;
    /// Maps @p library to @p directory. @return false when refused.
    virtual bool mapLibrary(const std::string& library, const std::string& directory) = 0;
    /// Makes @p library the current one. @return false when refused.
    virtual bool setCurrentLibrary(const std::string& library) = 0;
    /// The current library. @return empty when there is none.
    virtual std::string getCurrentLibrary() = 0;
    /// Every library mapping the simulator knows. @return a list, empty
    /// when the simulator cannot tell.
    virtual boost::shared_ptr<std::vector<SMapping> > getLibraryMappings() = 0;
    /// Compiles @p file and shows the compiler's messages, with file and
    /// line marked, in the output window.
    /// @return 0 not compiled (no simulator, a file it cannot take, nothing
    ///         sent), 1 compiled without errors, 3 compiled with errors;
    ///         never 2.
    virtual int compileFile(const boost::shared_ptr<IHdlFile>& file) = 0;
    /// Records every signal of the design into the waveform file.
    /// @return false when the commands could not be sent.
    virtual bool traceAllSignals() = 0;
    /// Records the signals @p names into waveform files named after
    /// @p fileBase. @return the back end's set of waveform file names,
    ///         valid until the next call; empty when nothing is recorded.
    virtual const std::set<std::string>& traceSignals(const std::vector<std::string>& names,
                                                      const std::string& fileBase) = 0;
    /// Whether any signal is being recorded.
    virtual bool isTracing() = 0;
    /// Checks that the simulator's tools fit this plug-in, before a
    /// simulation is started; versions that do not fit are shown as errors.
    /// @return false when the simulator cannot be asked; a misfit alone
    ///         does not give false.
    virtual bool checkVersion() = 0;
    /// The separator of hierarchical names (":" until the simulator says).
    virtual std::string getPathSeparator() = 0;
    /// Whether an instance @p path exists in the loaded design.
    /// @return false also when the simulator cannot tell.
    virtual bool instanceExists(const std::string& path) = 0;
    /// The name of the design's root instance, learned when it was loaded.
    /// @return empty when not known.
    virtual std::string getTopInstanceName() = 0;
    /// With @p suspended, the back end stops turning the host's message
    /// loop while it waits for a reply; false turns it again.
    virtual void setMessagePumpSuspended(bool suspended) = 0;
};

} // namespace NHdl
