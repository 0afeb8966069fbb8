/*
 * Answers the managers' calls from public fields that a test sets beforehand. Most overrides first
 * call the shared double, for its log, and then return the scripted field. Starting, running and
 * stepping also pass through wait(), where a test can act in the middle of the call. A few calls
 * change the script's state as well: starting, stopping and exiting move loaded, and setting the
 * current library is remembered for the next query.
 */
#include "FakeSimulatorProcess.h"

#include <stdexcept>

namespace NHdl {
namespace test {

// The shared double logs each call in the form the tests expect; these
// overrides call it for that and answer from the script.
using Base = support::CFakeSimulatorProcess;

CFakeSimulatorProcess::CFakeSimulatorProcess()
{
    // None of these is overridden here, so the shared double answers them itself.
    quiet = {"getWorkingDirectory", "getCallStack", "getCurrentScopeObjects", "getScopeObjects",
             "getChildScopes", "getObjectValue", "getObjectType", "getObjectDeclaration",
             "traceAllSignals", "traceSignals", "isTracing"};
}

CFakeSimulatorProcess::~CFakeSimulatorProcess() {}

// The result is passed by value and so is settled before the callback runs: a callback that
// changes runResult affects the next run, not this one. Without a callback busy is left as the
// test set it; with one it ends up false.
bool CFakeSimulatorProcess::wait(bool result)
{
    if (whileWaiting) {
        busy = true;
        whileWaiting();
        busy = false;
    }
    return result;
}

bool CFakeSimulatorProcess::startSimulation(const SDesignTop& design)
{
    Base::startSimulation(design);
    const bool ok = wait(startResult);
    // Set only after the wait, so whileWaiting still sees the old value. A failed start leaves
    // loaded false even if a design was loaded before.
    loaded = ok;
    return ok;
}

bool CFakeSimulatorProcess::isStartPermitted()
{
    Base::isStartPermitted();
    return startPermitted;
}

// This and isSimulationLoaded bypass the shared double, so they leave nothing in the log.
bool CFakeSimulatorProcess::isRunning() { return running; }

bool CFakeSimulatorProcess::isSimulationLoaded() { return loaded; }

bool CFakeSimulatorProcess::isBusy(bool reportIfBusy)
{
    Base::isBusy(reportIfBusy);
    return busy;
}

bool CFakeSimulatorProcess::exit()
{
    Base::exit();
    // Both flags drop even when exitResult is false, unlike stopSimulation, where a refusal keeps
    // the design loaded.
    running = false;
    loaded = false;
    return exitResult;
}

bool CFakeSimulatorProcess::setWorkingDirectory(const std::string& directory)
{
    Base::setWorkingDirectory(directory);
    return true;
}

bool CFakeSimulatorProcess::stopSimulation()
{
    Base::stopSimulation();
    if (stopResult)
        loaded = false;
    return stopResult;
}

bool CFakeSimulatorProcess::breakRun()
{
    Base::breakRun();
    return breakResult;
}

bool CFakeSimulatorProcess::run()
{
    Base::run();
    // The call is already logged when it throws, but whileWaiting has not run and busy is
    // untouched.
    if (throwFromRun)
        throw std::runtime_error("run failed");
    return wait(runResult);
}

// Shares runResult with run but ignores throwFromRun.
bool CFakeSimulatorProcess::runFor(const std::string& t)
{
    Base::runFor(t);
    return wait(runResult);
}

SCurrentTime CFakeSimulatorProcess::getCurrentTime()
{
    Base::getCurrentTime();
    return time;
}

bool CFakeSimulatorProcess::stepInto()
{
    Base::stepInto();
    return wait(stepResult);
}

bool CFakeSimulatorProcess::stepOut()
{
    Base::stepOut();
    return wait(stepResult);
}

bool CFakeSimulatorProcess::stepOver()
{
    Base::stepOver();
    return wait(stepResult);
}

SSourceLocation CFakeSimulatorProcess::getCurrentLocation()
{
    Base::getCurrentLocation();
    return currentLocation;
}

std::vector<SLibraryUnit> CFakeSimulatorProcess::getLibraryUnits(const std::string& library)
{
    Base::getLibraryUnits(library);
    return units;
}

SLibraryUnitInfo CFakeSimulatorProcess::getLibraryUnitInfo(const std::string& unit,
                                                           const std::string& secondaryUnit,
                                                           const std::string& library)
{
    Base::getLibraryUnitInfo(unit, secondaryUnit, library);
    return unitInfo;
}

SBreakpointInfo CFakeSimulatorProcess::setBreakpoint(const SFileLine& place)
{
    Base::setBreakpoint(place);
    // A scripted placement replaces the whole answer and does not advance nextNumber, so the
    // callback has to supply its own numbers.
    if (placeBreakpoint)
        return placeBreakpoint(place);
    SBreakpointInfo info;
    info.valid = true;
    // The first default breakpoint gets 1, the second 2; a number is not reused after a delete.
    info.number = nextNumber++;
    info.file = place.file;
    info.line = place.line;
    return info;
}

bool CFakeSimulatorProcess::deleteBreakpoint(int number)
{
    Base::deleteBreakpoint(number);
    // Succeeds for every number not listed as refused, including one that was never handed out.
    return refusedDeletes.count(number) == 0;
}

// As back end A, which never resolves a name: it comes back unchanged, and
// the call is not logged.
SObjectValue CFakeSimulatorProcess::resolveObjectName(const std::string& name)
{
    SObjectValue value;
    value.text = name;
    return value;
}

SSourceLocation CFakeSimulatorProcess::getStopLocation()
{
    Base::getStopLocation();
    return stopLocation;
}

bool CFakeSimulatorProcess::createLibrary(const std::string& library)
{
    Base::createLibrary(library);
    return libraryResult;
}

bool CFakeSimulatorProcess::deleteLibrary(const std::string& library)
{
    Base::deleteLibrary(library);
    return libraryResult;
}

bool CFakeSimulatorProcess::removeLibrary(const std::string& library)
{
    Base::removeLibrary(library);
    return libraryResult;
}

bool CFakeSimulatorProcess::mapLibrary(const std::string& library, const std::string& directory)
{
    Base::mapLibrary(library, directory);
    return libraryResult;
}

bool CFakeSimulatorProcess::setCurrentLibrary(const std::string& library)
{
    Base::setCurrentLibrary(library);
    // Stored whatever the result: after a refused change to "lib3" the query still answers "lib3".
    currentLibrary = library;
    return libraryResult;
}

std::string CFakeSimulatorProcess::getCurrentLibrary()
{
    Base::getCurrentLibrary();
    return currentLibrary;
}

boost::shared_ptr<std::vector<SMapping> > CFakeSimulatorProcess::getLibraryMappings()
{
    Base::getLibraryMappings();
    // The caller shares this vector with the script; the pointer is null until a test sets it.
    return mappings;
}

int CFakeSimulatorProcess::compileFile(const boost::shared_ptr<IHdlFile>& file)
{
    Base::compileFile(file);
    return compileResult;
}

bool CFakeSimulatorProcess::checkVersion()
{
    Base::checkVersion();
    return versionOk;
}

std::string CFakeSimulatorProcess::getPathSeparator()
{
    Base::getPathSeparator();
    return pathSeparator;
}

bool CFakeSimulatorProcess::instanceExists(const std::string& path)
{
    Base::instanceExists(path);
    return instanceFound;
}

std::string CFakeSimulatorProcess::getTopInstanceName()
{
    Base::getTopInstanceName();
    return topInstance;
}

} // namespace test
} // namespace NHdl
